#include "windows/screemwordtb.h"

ScreemWordTB::ScreemWordTB(QWidget *parent) : QWidget(parent) {}
