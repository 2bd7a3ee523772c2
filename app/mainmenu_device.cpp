// Device watch: the hub's side (app/devicewatch.h). The voice mouse plugged
// in after start-up gets its serial to the partner recogniser and its
// microphone opened.
#include "app/mainmenu.h"

#include "app/devicewatch.h"

#include "cloud/machinesound.h"
#include "core/serviceconfig.h"
#include "platform/appdirs.h"
#include "platform/processoutput.h"
#include "settings/version.h"
#include "windows/mouseshowdialogex.h"

#include <QDebug>
#include <QTcpSocket>

void Widget::registerDevice()
{
    m_devicewatch = std::make_unique<DeviceWatch>([](const QString &serial) {
        if (!_main_win)
            return;
        _main_win->m_audiodevicename = QString();
        _main_win->m_machinesound->setDeviceId(serial.toUtf8());
        _main_win->initAudioRec();
    });
    m_devicewatch->start();
}

void Widget::unregisterDevice()
{
    if (m_devicewatch)
        m_devicewatch->stop();
}

bool Widget::nativeEvent(const QByteArray &eventType, void *message, long *result)
{
    // Device changes come through the monitor, not as window messages.
    Q_UNUSED(eventType);
    Q_UNUSED(message);
    Q_UNUSED(result);
    return false;
}

QStringList Widget::parseVoiceDevicePath(const QString &name) { return DeviceWatch::parseVoiceDevicePath(name); }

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
    if (!IPLive(m_versioncheck->hostip, 80, 1000)) {
        m_msgdialog->MenuShowPage(PageNetworkNotConnected);
        m_msgdialog->show();
    }
}

void Widget::GetUsbInfP()
{
    const QString output =
        platform::runForOutput(QStringLiteral("ping"), {QStringLiteral("-c"), QStringLiteral("4"),
                                                        serviceconfig::value("net/checkhost")},
                               10000);
    m_msgdialog->Menushowcontentnobutton(output);
    m_msgdialog->show();
}

void Widget::GetUsbInf()
{
    GetUsbInfresult(platform::runForOutput(appdirs::filePath(QStringLiteral("hidtest")), QStringList(), 5000));
}

void Widget::GetUsbInfresult(const QString &output) { qDebug().noquote() << output; }
