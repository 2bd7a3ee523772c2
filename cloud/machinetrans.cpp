#include "machinetrans.h"

MachineTrans::MachineTrans(QObject *parent) : QObject(parent) {}
