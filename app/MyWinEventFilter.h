#pragma once
#include <QAbstractNativeEventFilter>

class MyGlobalShortCut;

// Catches the hot-key messages of its shortcut among the application's
// native events.
class MyWinEventFilter : public QAbstractNativeEventFilter
{
public:
    explicit MyWinEventFilter(MyGlobalShortCut *shortcut);
    ~MyWinEventFilter() override;

    // Consumes (true) a hot-key message of a key its shortcut holds and emits
    // the shortcut's activated(); lets everything else pass. Never writes result.
    bool nativeEventFilter(const QByteArray &eventType, void *message, long *result) override;

    MyGlobalShortCut *shortcut;
};
