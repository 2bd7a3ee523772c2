#include "app/appresources.h"

#include <QtGlobal>

static void initBundles()
{
    Q_INIT_RESOURCE(newinface);
    Q_INIT_RESOURCE(newres);
    Q_INIT_RESOURCE(resource);
}

void initAppResources()
{
    static bool done = false;
    if (!done) {
        initBundles();
        done = true;
    }
}
