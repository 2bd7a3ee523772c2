// Typing into the focused window.
#include "mainmenu.h"

void Widget::CurtxtTimer() { txttimer.stop(); }
