// Screen-word capture.
#include "app/mainmenu.h"

void Widget::setHook()
{
    connect(&keytimer129, &QTimer::timeout, this, &Widget::KeyOne129Over);
    connect(&keytimer130, &QTimer::timeout, this, &Widget::KeyOne130Over);
    connect(&keytimer131, &QTimer::timeout, this, &Widget::KeyOne131Over);
    connect(&keytimer132, &QTimer::timeout, this, &Widget::KeyOne132Over);
}
void Widget::unHook() {}
void Widget::ScreenCopy() {}
void Widget::RunKEYCtrlANDc() {}
void Widget::RunMousecheck() {}
