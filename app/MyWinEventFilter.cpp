#include "app/MyWinEventFilter.h"
#include "app/MyGlobalShortCut.h"
#include "platform/hotkeys.h"

MyWinEventFilter::MyWinEventFilter(MyGlobalShortCut *shortcut) : shortcut(shortcut) {}

MyWinEventFilter::~MyWinEventFilter() = default;

bool MyWinEventFilter::nativeEventFilter(const QByteArray &eventType, void *message, long *result)
{
    Q_UNUSED(result);
    quint32 virtualKey = 0;
    quint32 modifiers = 0;
    if (!platform::hotKeys().decodeHotKey(eventType, message, &virtualKey, &modifiers))
        return false;
    if (!shortcut->shortcuts.value(qMakePair(virtualKey, modifiers)))
        return false;
    shortcut->activateShortcut();
    return true;
}
