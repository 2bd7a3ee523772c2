// Screen-word capture: a drag with the left button anywhere on the screen
// that selected text shows the screen-word button at the pointer; a click on
// it translates the text into the result window.
//
// What a drag selects is the X11 PRIMARY selection, so the text is read from
// there: no Ctrl+C is synthesised (in a terminal it would end the running
// program) and the user's clipboard, images and files included, stays as it
// is. PRIMARY keeps the last selection, so only a selection whose owner was set
// after the drag's button went down counts.
#include "app/mainmenu.h"

#include "cloud/machinetrans.h"
#include "core/inifileinf.h"
#include "platform/mousewatch.h"
#include "platform/selection.h"
#include "windows/dockwnd.h"
#include "windows/screemwordtb.h"

#include <QDebug>

namespace {
// 1 after a left button down, 2 after any mouse move, 0 after a left button up.
int bcheckmove = 0;

constexpr int kCopyDelayMs = 50;
constexpr int kReadDelayMs = 200;
constexpr int kRenewMs = 10000;
// An owner that has not answered by then gives nothing.
constexpr int kSelectionTimeoutMs = 1000;

// The watch's callback: a drag is a left button down, at least one move and
// the button up with no button down in between.
void mouseProc(platform::MouseWatch::Event event, QPoint, unsigned long time)
{
    switch (event) {
    case platform::MouseWatch::LeftDown:
        bcheckmove = 1;
        if (_main_win)
            _main_win->screenpresstime = time;
        break;
    case platform::MouseWatch::Move:
        bcheckmove = 2;
        break;
    case platform::MouseWatch::LeftUp:
        if (bcheckmove == 2 && _main_win)
            _main_win->pmovecpytimerbegin.start(kCopyDelayMs);
        bcheckmove = 0;
        break;
    }
}

bool installWatch() { return platform::mouseWatch().install(mouseProc); }
} // namespace

void Widget::setHook()
{
    connect(&keytimer129, &QTimer::timeout, this, &Widget::KeyOne129Over);
    connect(&keytimer130, &QTimer::timeout, this, &Widget::KeyOne130Over);
    connect(&keytimer131, &QTimer::timeout, this, &Widget::KeyOne131Over);
    connect(&keytimer132, &QTimer::timeout, this, &Widget::KeyOne132Over);

    // Owner changes of the selection are followed from now on.
    platform::selectionReader().start();
    if (!installWatch())
        qDebug() << "screen word: no mouse watch";
    connect(&pMouseScreentimer, &QTimer::timeout, this, &Widget::RunMousecheck);
    pMouseScreentimer.start(kRenewMs);
    connect(&pmovecpytimer, &QTimer::timeout, this, &Widget::RunKEYCtrlANDc);
    connect(&pmovecpytimerbegin, &QTimer::timeout, this, &Widget::ScreenCopy);
}

void Widget::unHook() { platform::mouseWatch().remove(); }

void Widget::ScreenCopy()
{
    pmovecpytimerbegin.stop();
    settings->readGlobaldata();
    if (settings->get_screenword() == 0)
        return;
    pmovecpytimer.start(kReadDelayMs);
}

void Widget::RunKEYCtrlANDc()
{
    pmovecpytimer.stop();
    platform::selectionReader().read(screenpresstime, kSelectionTimeoutMs, [](QString selection) {
        // The selection is the user's text: only its length is logged.
        qDebug() << "screen word: selection of" << selection.size() << "characters";
        if (!selection.isEmpty() && _main_win)
            _main_win->ShowScreenTxt(selection);
    });
}

void Widget::ShowScreenTxt(QString text)
{
    screenwordtb->setCallbackFunc(ScreemWordTBreceiveData);
    screenwordtb->screenshow(text);
}

void Widget::ScreemWordTBreceiveData(QString text)
{
    if (_main_win)
        _main_win->ScreemWordTBreceiveDataFunc(text);
}

void Widget::ScreemWordTBreceiveDataFunc(QString text)
{
    if (text.isEmpty())
        return;
    ScreemWordTBTransNetWork(text);
}

void Widget::ScreemWordTBTransNetWork(const QString &text)
{
    settings->readGlobaldata();
    // The reply comes back with the text it translates: with two screen words
    // in flight, each result shows beside its own source.
    machinetrans->buildMTHttp(settings->get_screenwordstr(), settings->get_tar_screenwordstr(), text,
                              [text](QString result) {
                                  if (_main_win)
                                      _main_win->ScreemWordTBTransreceiveDataFunc(text, result);
                              });
}

void Widget::ScreemWordTBTransreceiveDataFunc(const QString &source, QString result)
{
    dockwnd->setVisible(true);
    dockwnd->setScreenFYContent(source, result);
}

void Widget::RunMousecheck()
{
    // The server clock keeps time by itself (core/serverclock.h): nothing to
    // advance here.
    unHook();
    settings->readGlobaldata();
    if (settings->get_screenword() != 0)
        installWatch();
}
