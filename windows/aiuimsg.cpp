#include "aiuimsg.h"

AiuiMsg::AiuiMsg(QWidget *parent) : QWidget(parent) {}
