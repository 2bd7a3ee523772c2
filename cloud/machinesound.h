#pragma once
#include <QByteArray>
#include <QObject>

// Partner speech-to-text client. Filled in by its own change; for now it
// exists with its constructor and the device id that the hub hands over.
class MachineSound : public QObject
{
    Q_OBJECT
public:
    explicit MachineSound(QObject *parent = nullptr);
    void setDeviceId(const QByteArray &id);

private:
    QByteArray deviceId;
};
