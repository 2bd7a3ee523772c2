#include "windows/historylist.h"

historylist::historylist(QWidget *parent) : QWidget(parent) {}
