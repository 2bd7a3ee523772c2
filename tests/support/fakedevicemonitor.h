#pragma once
#include "platform/devicemonitor.h"

#include <QStringList>

// Stands in for the system's device monitor (a real plug-in cannot be made in
// CI): records start and stop, and tells the changes a test makes up.
// Installs itself while alive.
class FakeDeviceMonitor : public platform::DeviceMonitor
{
public:
    FakeDeviceMonitor() { platform::setDeviceMonitor(this); }
    ~FakeDeviceMonitor() override { platform::setDeviceMonitor(nullptr); }

    bool start(Callback cb) override
    {
        calls << QStringLiteral("start");
        if (!startable)
            return false;
        callback = std::move(cb);
        return true;
    }
    void stop() override
    {
        calls << QStringLiteral("stop");
        callback = nullptr;
    }

    // Tells a change as the system would.
    void arrive(const QString &path) { tell(Arrival, path); }
    void remove(const QString &path) { tell(Removal, path); }

    bool running() const { return bool(callback); }

    QStringList calls;
    bool startable = true;

private:
    void tell(Change c, const QString &path)
    {
        if (callback)
            callback(c, path);
    }
    Callback callback;
};
