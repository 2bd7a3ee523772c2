#pragma once
#include <QObject>
#include <QStringList>

#include <functional>

// Device watch: the system's device monitor tells arrivals and removals with
// their interface path text; when the voice mouse is plugged in after
// start-up, its serial is handed on (the hub gives it to the partner
// recogniser and opens the microphone again) a moment later, once its driver
// is ready.
class DeviceWatch : public QObject
{
    Q_OBJECT
public:
    // The voice mouse arrived, with its serial.
    using Arrived = std::function<void(const QString &serial)>;

    explicit DeviceWatch(Arrived arrived);
    ~DeviceWatch() override;

    // False (and logged) when the monitor cannot be had.
    bool start();
    void stop();

    // A device arrived (true) or was removed, with its interface path text.
    void change(bool arrival, const QString &path);
    // Vendor id, product id and serial of an interface path; empty when the
    // path has no such parts.
    static QStringList parseVoiceDevicePath(const QString &name);
    // What the last change's path gave (vendor, product, serial), for the log
    // and tests.
    const QStringList &lastDevice() const { return m_last; }

private:
    const Arrived m_arrived;
    QStringList m_last;
};
