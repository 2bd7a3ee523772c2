#include "app/MyGlobalShortCut.h"
#include "app/MyWinEventFilter.h"
#include "platform/hotkeys.h"

#include <QCoreApplication>
#include <QDebug>

MyGlobalShortCut::MyGlobalShortCut(QString key, QObject *app) : QObject(nullptr)
{
    Q_UNUSED(app);
    sequence = QKeySequence(key, QKeySequence::NativeText);
    filter = new MyWinEventFilter(this);
    QCoreApplication::instance()->installNativeEventFilter(filter);
    if (!registerHotKey()) {
        heldElsewhere = platform::hotKeys().lastFailure() == platform::HotKeys::Failure::HeldByAnotherProgram;
        qWarning() << "hot key not registered:" << key;
    }
}

MyGlobalShortCut::~MyGlobalShortCut()
{
    unregisterHotKey();
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeNativeEventFilter(filter);
    delete filter;
}

bool MyGlobalShortCut::registerHotKey()
{
    const int mask = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (sequence.isEmpty()) {
        key = Qt::Key(0);
        mods = Qt::NoModifier;
    } else {
        const int combination = sequence[0];
        key = Qt::Key((combination ^ mask) & combination);
        mods = Qt::KeyboardModifiers(combination & mask);
    }
    const quint32 vk = nativeKeycode(key);
    const quint32 nm = nativeModifiers(mods);
    shortcuts.insert(qMakePair(vk, nm), this);
    return platform::hotKeys().registerHotKey(hotKeyId(vk, nm), nm, vk);
}

bool MyGlobalShortCut::unregisterHotKey()
{
    return platform::hotKeys().unregisterHotKey(hotKeyId(nativeKeycode(key), nativeModifiers(mods)));
}

void MyGlobalShortCut::activateShortcut() { emit activated(); }

quint32 MyGlobalShortCut::nativeModifiers(Qt::KeyboardModifiers m)
{
    quint32 native = 0;
    if (m & Qt::ShiftModifier)
        native |= platform::mod::Shift;
    if (m & Qt::ControlModifier)
        native |= platform::mod::Control;
    if (m & Qt::AltModifier)
        native |= platform::mod::Alt;
    if (m & Qt::MetaModifier)
        native |= platform::mod::Win;
    return native;
}

quint32 MyGlobalShortCut::nativeKeycode(Qt::Key k)
{
    using namespace platform;
    switch (k) {
    case Qt::Key_Space: return vk::Space;
    case Qt::Key_Asterisk: return vk::Multiply;
    case Qt::Key_Plus: return vk::Add;
    case Qt::Key_Comma: return vk::Separator;
    case Qt::Key_Minus: return vk::Subtract;
    case Qt::Key_Slash: return vk::Divide;
    case Qt::Key_Escape: return vk::Escape;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return vk::Tab;
    case Qt::Key_Backspace: return vk::Backspace;
    case Qt::Key_Return:
    case Qt::Key_Enter: return vk::Return;
    case Qt::Key_Insert: return vk::Insert;
    case Qt::Key_Delete: return vk::Delete;
    case Qt::Key_Pause: return vk::Pause;
    case Qt::Key_Print: return vk::Print;
    case Qt::Key_Clear: return vk::Clear;
    case Qt::Key_Home: return vk::Home;
    case Qt::Key_End: return vk::End;
    case Qt::Key_Left: return vk::Left;
    case Qt::Key_Up: return vk::Up;
    case Qt::Key_Right: return vk::Right;
    case Qt::Key_Down: return vk::Down;
    case Qt::Key_PageUp: return vk::PageUp;
    case Qt::Key_PageDown: return vk::PageDown;
    default: break;
    }
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return vk::Digit0 + (k - Qt::Key_0);
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return vk::LetterA + (k - Qt::Key_A);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return vk::F1 + (k - Qt::Key_F1);
    return 0;
}
