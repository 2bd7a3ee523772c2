#pragma once
#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <QPair>

class MyWinEventFilter;

// One system-wide hot key. The constructor registers the key and installs a
// native event filter that turns each hot-key message of the key (every
// auto-repeated press of a held key too) into one activated().
class MyGlobalShortCut : public QObject
{
    Q_OBJECT
public:
    // key: a key text such as "F18" or "Ctrl+Alt+K". app is not used.
    MyGlobalShortCut(QString key, QObject *app);
    ~MyGlobalShortCut() override;

    bool registerHotKey();
    bool unregisterHotKey();

    // Qt key -> virtual-key code; 0 for a key that is not in the table.
    static quint32 nativeKeycode(Qt::Key key);
    // Qt modifiers -> modifier flags (Shift 0x4, Control 0x2, Alt 0x1, Meta 0x8).
    static quint32 nativeModifiers(Qt::KeyboardModifiers mods);
    // The id a combination is registered under.
    static quint32 hotKeyId(quint32 virtualKey, quint32 modifiers) { return modifiers ^ virtualKey; }

    void activateShortcut();

    // The key could not be had because another program holds it.
    bool isHeldByAnotherProgram() const { return heldElsewhere; }

    // (virtual key, modifier flags) -> shortcut; holds exactly this object.
    QHash<QPair<quint32, quint32>, MyGlobalShortCut *> shortcuts;
    MyWinEventFilter *filter = nullptr;
    QKeySequence sequence;
    Qt::Key key = Qt::Key(0);
    Qt::KeyboardModifiers mods;

private:
    bool heldElsewhere = false;

signals:
    void activated();
};
