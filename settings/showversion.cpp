#include "settings/showversion.h"

showversion::showversion(QWidget *parent) : QWidget(parent) {}
