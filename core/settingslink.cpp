#include "core/settingslink.h"

SettingsLink &SettingsLink::instance()
{
    static SettingsLink link;
    return link;
}
