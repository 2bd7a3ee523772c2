// Device watch: the voice mouse plugged in after start-up gets its serial to
// the partner recogniser and its microphone opened.
#include "app/mainmenu.h"

#include "cloud/machinesound.h"
#include "core/serviceconfig.h"
#include "platform/appdirs.h"
#include "platform/devicemonitor.h"
#include "platform/processoutput.h"
#include "settings/version.h"
#include "windows/mouseshowdialogex.h"

#include <QDebug>
#include <QTcpSocket>
#include <QTimer>

namespace {
const QString kVoiceVendor = QStringLiteral("6007");
const QStringList kVoiceProducts = {QStringLiteral("0930"), QStringLiteral("0931")};
// The device's driver needs a moment before its microphone can be opened.
constexpr int kArrivalDelayMs = 200;
} // namespace

void Widget::registerDevice()
{
    // The system has no device broadcast to a window; the monitor tells the
    // same arrivals and removals, with the same interface path text.
    const bool ok = platform::deviceMonitor().start(
        [this](platform::DeviceMonitor::Change change, const QString &path) {
            OnDeviceChange(change == platform::DeviceMonitor::Arrival, path);
        });
    if (!ok)
        qDebug() << "注册失败！";
}

void Widget::unregisterDevice() { platform::deviceMonitor().stop(); }

bool Widget::nativeEvent(const QByteArray &eventType, void *message, long *result)
{
    // Device changes come through the monitor, not as window messages.
    Q_UNUSED(eventType);
    Q_UNUSED(message);
    Q_UNUSED(result);
    return false;
}

QStringList Widget::parseVoiceDevicePath(const QString &name)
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

void Widget::OnDeviceChange(bool arrival, const QString &name)
{
    if (name.isEmpty() || name.contains(QLatin1String("USBSTOR")))
        return;
    usbinfolist = parseVoiceDevicePath(name);
    if (usbinfolist.size() <= 2) {
        qDebug() << "device: no ids and serial in" << name;
        return;
    }
    if (!arrival) {
        qDebug() << "remove " << usbinfolist;
        return;
    }
    qDebug() << "inster 11 " << usbinfolist;
    if (usbinfolist[0] != kVoiceVendor || !kVoiceProducts.contains(usbinfolist[1]))
        return;
    const QString serial = usbinfolist[2];
    QTimer::singleShot(kArrivalDelayMs, this, [this, serial] {
        audiodevicename = QString();
        machinesound->setDeviceId(serial.toUtf8());
        initAudioRec();
    });
}

// Diagnostics kept beside the watch; no road calls them.

char Widget::FirstDriveFromMask(unsigned long mask)
{
    char letter = 'A';
    for (; letter <= 'Z'; ++letter, mask >>= 1)
        if (mask & 1)
            break;
    return letter;
}

bool Widget::IPLive(QString host, int port, int timeoutMs)
{
    QTcpSocket socket;
    socket.connectToHost(host, quint16(port));
    const bool live = socket.waitForConnected(timeoutMs);
    qDebug() << QStringLiteral("IPLive :%1").arg(live);
    return live;
}

void Widget::IsWebOk(int)
{
    if (!IPLive(versioncheck->hostip, 80, 1000)) {
        msgdialog->MenuShowPage(PageNetworkNotConnected);
        msgdialog->show();
    }
}

void Widget::GetUsbInfP()
{
    const QString output =
        platform::runForOutput(QStringLiteral("ping"), {QStringLiteral("-c"), QStringLiteral("4"),
                                                        serviceconfig::value("net/checkhost")},
                               10000);
    msgdialog->Menushowcontentnobutton(output);
    msgdialog->show();
}

void Widget::GetUsbInf()
{
    GetUsbInfresult(platform::runForOutput(appdirs::filePath(QStringLiteral("hidtest")), QStringList(), 5000));
}

void Widget::GetUsbInfresult(const QString &output) { qDebug().noquote() << output; }
