#include "dockwnd.h"

CDockWnd::CDockWnd(QWidget *parent) : QWidget(parent) {}

void CDockWnd::ListerFrameShow() {}
void CDockWnd::setTxTitleText(QString) {}
void CDockWnd::TransFrameShow() {}
void CDockWnd::setFYTitleText(QString) {}
void CDockWnd::ClearDockWndmsg() {}

QString mousesettingstr;
