#include "mouseset.h"

mouseset::mouseset(QWidget *parent) : QWidget(parent) {}
