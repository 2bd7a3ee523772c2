#include "app/appresources.h"

#include <QtGlobal>

static void initBundle()
{
    Q_INIT_RESOURCE(newinface);
}

void initAppResources()
{
    static bool done = false;
    if (!done) {
        initBundle();
        done = true;
    }
}
