#include "getserialnumber.h"

GetSerialNumber::GetSerialNumber(QObject *parent) : QObject(parent) {}

int GetSerialNumber::readandwritehid()
{
    return 0;
}
