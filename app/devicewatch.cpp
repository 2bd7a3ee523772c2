#include "app/devicewatch.h"

#include "platform/devicemonitor.h"

#include <QDebug>
#include <QTimer>

namespace {
const QString kVoiceVendor = QStringLiteral("6007");
const QStringList kVoiceProducts = {QStringLiteral("0930"), QStringLiteral("0931")};
// The device's driver needs a moment before its microphone can be opened.
constexpr int kArrivalDelayMs = 200;
} // namespace

DeviceWatch::DeviceWatch(Arrived arrived) : m_arrived(std::move(arrived)) {}

DeviceWatch::~DeviceWatch() { stop(); }

bool DeviceWatch::start()
{
    // The system has no device broadcast to a window; the monitor tells the
    // same arrivals and removals, with the same interface path text.
    const bool ok = platform::deviceMonitor().start(
        [this](platform::DeviceMonitor::Change change, const QString &path) {
            this->change(change == platform::DeviceMonitor::Arrival, path);
        });
    if (!ok)
        qDebug() << "注册失败！";
    return ok;
}

void DeviceWatch::stop() { platform::deviceMonitor().stop(); }

QStringList DeviceWatch::parseVoiceDevicePath(const QString &name)
{
    const QStringList parts = name.split(QLatin1Char('#'), Qt::SkipEmptyParts);
    if (parts.size() <= 2)
        return QStringList();
    const QStringList ids = parts[1].split(QLatin1Char('&'), Qt::SkipEmptyParts);
    if (ids.size() <= 1)
        return QStringList();
    // Without a serial the interface class follows the ids at once.
    if (parts[2].startsWith(QLatin1Char('{')))
        return QStringList();
    return {ids[0].right(4), ids[1].right(4), parts[2]};
}

void DeviceWatch::change(bool arrival, const QString &path)
{
    if (path.isEmpty() || path.contains(QLatin1String("USBSTOR")))
        return;
    m_last = parseVoiceDevicePath(path);
    if (m_last.size() <= 2) {
        qDebug() << "device: no ids and serial in" << path;
        return;
    }
    if (!arrival) {
        qDebug() << "remove " << m_last;
        return;
    }
    qDebug() << "inster 11 " << m_last;
    if (m_last[0] != kVoiceVendor || !kVoiceProducts.contains(m_last[1]))
        return;
    const QString serial = m_last[2];
    QTimer::singleShot(kArrivalDelayMs, this, [this, serial] { m_arrived(serial); });
}
