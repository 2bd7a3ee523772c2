// Device keys and the recording session.
//
// The device's keys arrive as global hot keys that repeat while a key is held
// and have no release of their own. Each key slot re-arms a release timer on
// every message; the timer firing is the release. One key at a time holds the
// take (mousekey); recordkey follows the take through its states:
//   0              idle
//   key            pressed, connectivity check pending
//   key + 10000    recording
#include "app/mainmenu.h"

#include "app/MyGlobalShortCut.h"
#include "app/road.h"
#include "windows/aiuimsg.h"
#include "windows/dockwnd.h"
#include "windows/mouseshowdialogex.h"
#include "core/inifileinf.h"
#include "core/langtexts.h"
#include "core/serviceconfig.h"
#include "settings/settingmenu.h"
#include "core/sharedtypes.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDeadlineTimer>

int firstkey129 = 0;
int firstkey130 = 0;
int firstkey131 = 0;
int firstkey132 = 0;

namespace {

constexpr int kNoKey = 255;
constexpr int kRecording = 10000;

// One hot-key message of a held key: the first three messages wait out the
// keyboard's initial repeat delay, later ones the repeat interval.
void rearmReleaseTimer(QTimer &timer, int &count)
{
    timer.stop();
    timer.start(count <= 2 ? 1000 : 100);
    ++count;
}

// A hot-key message of F18, F19 or F20.
void keyMessage(Widget *hub, int key, QTimer &timer, int &count)
{
    rearmReleaseTimer(timer, count);
    if (mousekey != kNoKey)
        return;   // another key holds the take
    // A take released a moment ago waits a few ms for its end; end it now,
    // before this key takes over, so that it is not dropped.
    if (hub->stoprecordtimer().isActive())
        QMetaObject::invokeMethod(hub, "StopRecordTimer", Qt::DirectConnection);
    if (mousekey != kNoKey)
        return;   // pressed again while that take's result road ran
    mousekey = key;
    hub->KeyRunInf(key, 1);
}

// The release timer of F18, F19 or F20 fired: the key was let go.
void keyReleased(Widget *hub, QTimer &timer, int &count)
{
    count = 0;
    timer.stop();
    hub->KeyRunInf(mousekey, 2);
    mousekey = kNoKey;
}

} // namespace

void Widget::KeyOne129() { keyMessage(this, 129, m_keytimer129, firstkey129); }
void Widget::KeyOne130() { keyMessage(this, 130, m_keytimer130, firstkey130); }
void Widget::KeyOne131() { keyMessage(this, 131, m_keytimer131, firstkey131); }

// F21 opens the settings window on its other-settings page, only while no
// key holds a take.
void Widget::KeyOne132()
{
    rearmReleaseTimer(m_keytimer132, firstkey132);
    if (mousekey != kNoKey)
        return;
    mousekey = 132;
    on_menu01_2_clicked();
}

void Widget::KeyOne129Over() { keyReleased(this, m_keytimer129, firstkey129); }
void Widget::KeyOne130Over() { keyReleased(this, m_keytimer130, firstkey130); }
void Widget::KeyOne131Over() { keyReleased(this, m_keytimer131, firstkey131); }

void Widget::KeyOne132Over()
{
    firstkey132 = 0;
    m_keytimer132.stop();
    mousekey = kNoKey;
}

bool Widget::KeyRunInf(int key, int type, bool flag)
{
    Q_UNUSED(flag);
    qDebug() << "KeyRunInf:" << key << type;
    if (!pickRoad(key))
        return false;

    if (type == 1) {
        m_stoprecordtimer.stop();
        qDebug() << "press down key :" << QDateTime::currentSecsSinceEpoch();
        m_settingmenu->hide();
        // An earlier take still being finished gets time to end first.
        m_netchecktimer.start(m_recordkey == 0 ? 20 : 500);
        m_recordkey = key;
        m_takereleased = false;
    } else if (type == 2) {
        qDebug() << "press up key :" << QDateTime::currentSecsSinceEpoch();
        m_netchecktimer.stop();
        m_takereleased = true;
        m_stoprecordtimer.start(20);
    }
    return true;
}

void Widget::checkNetWorkOnline()
{
    m_netchecktimer.stop();
    QHostInfo::lookupHost(serviceconfig::value("net/checkhost"), this, SLOT(onLookupHost(QHostInfo)));
}

void Widget::onLookupHost(QHostInfo info)
{
    // Only a pending check waits for an answer; a check superseded by a
    // newer press, or answered after the take went on, changes nothing.
    if (m_recordkey <= 0 || m_recordkey >= kRecording)
        return;
    if (info.error() != QHostInfo::NoError) {
        qDebug() << "Lookup failed:" << info.errorString();
        m_msgdialog->setCallbackFunc(nullptr);
        m_msgdialog->MenuShowPage(PageVoiceNeedsNetwork);
        m_msgdialog->show();
        m_recordkey = 0;
        return;
    }
    if (m_takereleased) {
        m_recordkey = 0;
        return;
    }
    qDebug() << "recordtimer2222";
    StartRecordTimer();
}

void Widget::StartRecordTimer()
{
    const int k = m_recordkey;
    m_recordkey = k + kRecording;
    m_typingpump->queue().forgetText();
    m_soundtxt.clear();
    StartRecorder();
    m_aiuimsg->setVisible(false);
    m_dockwnd->setVisible(false);
    if (Road *listening = road(RoadBy::Key, k))
        listening->showListening();
    m_dockwnd->ClearDockWndmsg();
}

void Widget::StopRecordTimer()
{
    m_stoprecordtimer.stop();
    if (m_recordkey < kRecording)
        return;
    const int take = m_recordkey;
    StopRecorder();
    StopRecorderResult();
    // The result road waits with events running: a key pressed meanwhile has
    // started a newer take, which its own release ends. Leave its state alone.
    if (m_recordkey == take)
        m_recordkey = 0;
    qDebug() << "stop result";
}

// Waits with the event loop running: timers, hot keys, audio and network
// replies are handled during the wait. Measured on the monotonic clock, so a
// change of the wall clock neither cuts the wait short nor stretches it.
// The thread sleeps until an event comes or the deadline's timer fires (a
// wait that only looked at pending events would keep a core busy). Not a
// nested event loop: deferred deletes stay for the main loop. Once the
// application is ending, nothing waits any more.
void Widget::delaymsec(int ms)
{
    const QDeadlineTimer deadline(ms, Qt::PreciseTimer);
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    while (!deadline.hasExpired() && !m_quitting) {
        if (!wake.isActive())
            wake.start(int(qMax<qint64>(1, deadline.remainingTime())));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

QList<MyGlobalShortCut *> registerDeviceKeys(Widget *hub)
{
    static const struct {
        const char *key;
        const char *slot;
    } kKeys[] = {
        {"F18", SLOT(KeyOne129())},
        {"F19", SLOT(KeyOne130())},
        {"F20", SLOT(KeyOne131())},
        {"F21", SLOT(KeyOne132())},
    };
    QList<MyGlobalShortCut *> keys;
    QStringList busy;
    for (const auto &k : kKeys) {
        auto *shortcut = new MyGlobalShortCut(QString::fromLatin1(k.key), hub);
        QObject::connect(shortcut, SIGNAL(activated()), hub, k.slot);
        keys.append(shortcut);
        if (shortcut->isHeldByAnotherProgram())
            busy << QString::fromLatin1(k.key);
    }
    if (!busy.isEmpty())
        showBusyKeysNotice(hub, busy);
    return keys;
}

// Desktops bind the device's key codes to other things (microphone mute,
// touchpad toggle), and a key that another program holds would otherwise just
// do nothing here: the user is told once, at start-up, which key it is and
// what to do. The other keys work as usual.
void showBusyKeysNotice(Widget *hub, const QStringList &keys)
{
    qWarning().noquote() << "device keys held by another program:" << keys.join(QStringLiteral(", "));
    if (!hub->msgdialog() || !hub->settings())
        return;
    const QString names = keys.join(QStringLiteral(", "));
    // Two lines that fit the dialog's text with all four keys named.
    uitext::LangTexts text{
        QStringLiteral("按键 %1 已被占用，\n请在系统键盘设置中取消其快捷键"),
        QStringLiteral("按鍵 %1 已被佔用，\n請在系統鍵盤設定中取消其快速鍵"),
        QStringLiteral("使用中のキー：%1\nキーボード設定で解除してください"),
        QStringLiteral("In use elsewhere: %1\nFree it in the keyboard settings.")};
    if (keys.size() > 1)
        text.en = QStringLiteral("In use elsewhere: %1\nFree them in the keyboard settings.");
    hub->settings()->readGlobaldata();
    hub->msgdialog()->Menushowcontentnobutton(text.pick(hub->settings()->get_langid()).arg(names));
    hub->msgdialog()->show();
}
