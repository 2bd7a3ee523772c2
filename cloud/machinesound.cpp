#include "machinesound.h"

MachineSound::MachineSound(QObject *parent) : QObject(parent) {}

void MachineSound::setDeviceId(const QByteArray &id)
{
    if (!id.isEmpty())
        deviceId = id;
}
