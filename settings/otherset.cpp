#include "settings/otherset.h"

otherset::otherset(QWidget *parent) : QWidget(parent) {}
