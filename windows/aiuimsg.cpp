#include "aiuimsg.h"

AiuiMsg::AiuiMsg(QWidget *parent) : QWidget(parent) {}

void AiuiMsg::ListerFrameShow() {}
void AiuiMsg::setTxTitleText() {}
