// Screen-word capture: the hub's side (app/screenwordcapture.h). A drag's
// selection shows the screen-word button at the pointer; its click
// translates the text into the result window.
#include "app/mainmenu.h"

#include "app/screenwordcapture.h"
#include "windows/dockwnd.h"
#include "windows/screemwordtb.h"

void Widget::setHook()
{
    connect(&m_keytimer129, &QTimer::timeout, this, &Widget::KeyOne129Over);
    connect(&m_keytimer130, &QTimer::timeout, this, &Widget::KeyOne130Over);
    connect(&m_keytimer131, &QTimer::timeout, this, &Widget::KeyOne131Over);
    connect(&m_keytimer132, &QTimer::timeout, this, &Widget::KeyOne132Over);

    m_screenword = std::make_unique<ScreenWordCapture>(
        m_settings.get(), m_machinetrans.get(),
        [](const QString &text) {
            if (_main_win)
                _main_win->ShowScreenTxt(text);
        },
        [](const QString &source, const QString &result) {
            if (_main_win)
                _main_win->ScreemWordTBTransreceiveDataFunc(source, result);
        });
    m_screenword->start();
}

void Widget::unHook() { m_screenword->removeWatch(); }
void Widget::ScreenCopy() { m_screenword->copy(); }
void Widget::RunKEYCtrlANDc() { m_screenword->read(); }
void Widget::RunMousecheck() { m_screenword->renew(); }

void Widget::ShowScreenTxt(QString text)
{
    m_screenwordtb->setCallbackFunc(ScreemWordTBreceiveData);
    m_screenwordtb->screenshow(text);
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

void Widget::ScreemWordTBTransNetWork(const QString &text) { m_screenword->translate(text); }

void Widget::ScreemWordTBTransreceiveDataFunc(const QString &source, QString result)
{
    m_dockwnd->setVisible(true);
    m_dockwnd->setScreenFYContent(source, result);
}
