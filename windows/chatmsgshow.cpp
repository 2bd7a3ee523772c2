#include "chatmsgshow.h"

chatmsgshow::chatmsgshow(QWidget *parent) : QWidget(parent) {}
