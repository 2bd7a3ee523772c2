#include "dockwnd.h"

CDockWnd::CDockWnd(QWidget *parent) : QWidget(parent) {}

QString mousesettingstr;
