// Update hand-over and auto-start.
#include "app/mainmenu.h"
#include "settings/version.h"

void Widget::getVersion()
{
    versioncheck->setCallbackFunc(getVersionreceiveData);
    versioncheck->startversion();
}

void Widget::getVersionreceiveData(QString text)
{
    if (_main_win)
        _main_win->getVersionreceiveDataFunc(text);
}

void Widget::getVersionreceiveDataFunc(QString text) {}
void Widget::on_update_btn_clicked() {}
void Widget::update_btn_checknetclick(QHostInfo info) {}
