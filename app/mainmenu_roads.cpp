// The roads of a take: the one place a take's road is picked, the routing of
// the recogniser's results and of the release to it, and the trampolines
// through which the roads' clients answer. What each road does lives in its
// own object (app/dictationroad.h, app/translationroad.h,
// app/commandroad.h).
#include "app/mainmenu.h"

#include "app/commandroad.h"
#include "app/dictationroad.h"
#include "app/translationroad.h"
#include "core/sharedtypes.h"
#include "windows/dockwnd.h"

#include <QDateTime>
#include <QDebug>

#include <iterator>

namespace {
// Each road's device key and the keymode and resultmode that the key sets:
// F18 voice translation, F19 dictation, F20 voice command.
struct RoadModes {
    int key;
    int keymode;
    int resultmode;
};
constexpr RoadModes kRoadModes[] = {{129, 1, 2}, {130, 2, 1}, {131, 3, 3}};
} // namespace

Road *Widget::road(RoadBy by, int value) const
{
    Road *const roads[] = {m_translation.get(), m_dictation.get(), m_command.get()};
    static_assert(std::size(roads) == std::size(kRoadModes), "one road for each key");
    for (size_t i = 0; i < std::size(roads); ++i) {
        const RoadModes &m = kRoadModes[i];
        const int of = by == RoadBy::Key ? m.key : by == RoadBy::Keymode ? m.keymode : m.resultmode;
        if (of == value)
            return roads[i];
    }
    return nullptr;
}

bool Widget::pickRoad(int key)
{
    for (const RoadModes &m : kRoadModes) {
        if (m.key == key) {
            m_keymode = m.keymode;
            m_resultmode = m.resultmode;
            return true;
        }
    }
    return false;
}

void Widget::OnRecordToJSBufferData(int code, QString text, QString segment)
{
    if (_main_win)
        _main_win->OnRecordToJSBufferDataFunc(code, text, segment);
}

void Widget::OnRecordToJSBufferDataFunc(int code, QString text, QString segment)
{
    qDebug() << "result :" << code;
    if (m_take->hasEnded()) {
        qDebug() << "result after the take ended, ignored";
        return;
    }
    if (code == ResultEnd) {
        m_dockwnd->SetAutoHide(true);
        return;
    }
    m_dockwnd->SetAutoHide(false);
    if (text.isEmpty())
        return;

    Road *const heard = road(RoadBy::Resultmode, m_resultmode);
    if (code <= ResultInterim) {
        if (heard)
            heard->interimResult(text);
        return;
    }
    if (heard)
        heard->finalResult(text, segment);
    // Both engines deliver the whole final text of the take so far.
    m_soundtxt = text;
}

void Widget::StopRecorderResult()
{
    qDebug() << "StopRecorderResult1111 :" << QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss.zzz"));
    if (m_netchecktimer.isActive())
        m_netchecktimer.stop();
    if (Road *released = road(RoadBy::Keymode, m_keymode))
        released->finish();
}

void Widget::linkMachineTransNetWork() { m_translation->finish(); }

void Widget::TransreceiveData(QString result)
{
    if (_main_win)
        _main_win->TransreceiveDataFunc(result);
}

void Widget::TransreceiveDataFunc(QString result) { m_translation->translated(result); }

void Widget::linkHWSearch() { m_command->finish(); }
void Widget::linkAiuiNetWork() { m_command->askAiui(); }

void Widget::AiuireceiveData(QString shown, int status, QString heard)
{
    if (_main_win)
        _main_win->AiuireceiveDataFunc(shown, status, heard);
}

void Widget::AiuireceiveDataFunc(QString shown, int status, QString heard)
{
    m_command->aiuiReplied(shown, status, heard);
}

void Widget::TransreceivaiuieData(QString translated)
{
    if (_main_win)
        _main_win->TransreceiveaiuiFunc(translated);
}

void Widget::TransreceiveaiuiFunc(QString translated) { m_command->translated(translated); }
void Widget::showtimererrormsg() { m_command->showTimeError(); }
