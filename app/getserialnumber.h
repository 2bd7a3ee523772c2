#pragma once
#include <QObject>
#include <QString>

// Reads the voice device's identity over USB HID. Filled in by its own change.
class GetSerialNumber : public QObject
{
    Q_OBJECT
public:
    explicit GetSerialNumber(QObject *parent = nullptr);
    // 1 when the device was opened and read, else 0 (serial text unchanged).
    int readandwritehid();
    QString serialnumber() const { return serial; }

private:
    QString serial;
};
