// Device keys and the recording session.
#include "mainmenu.h"

#include <QCoreApplication>
#include <QTime>

extern int mousekey;

void Widget::KeyOne129() {}
void Widget::KeyOne130() {}
void Widget::KeyOne131() {}
void Widget::KeyOne132() {}
void Widget::KeyOne129Over() {}
void Widget::KeyOne130Over() {}
void Widget::KeyOne131Over() {}
void Widget::KeyOne132Over() {}
bool Widget::KeyRunInf(int key, int type, bool flag) { return false; }
void Widget::checkNetWorkOnline() { netchecktimer.stop(); }
void Widget::onLookupHost(QHostInfo info) {}
void Widget::StartRecordTimer() {}
void Widget::StopRecordTimer() { stoprecordtimer.stop(); }

void Widget::delaymsec(int ms)
{
    const QTime deadline = QTime::currentTime().addMSecs(ms);
    while (QTime::currentTime() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
}
