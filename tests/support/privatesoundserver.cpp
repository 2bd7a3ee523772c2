#include "tests/support/privatesoundserver.h"

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QTest>

PrivateSoundServer::PrivateSoundServer() : dir(QDir::tempPath() + QStringLiteral("/ambertide-sound-XXXXXX"))
{
    // Its own runtime directory: the pid file and what else the daemon
    // keeps there do not meet the suite's server.
    QDir(dir.path()).mkdir(QStringLiteral("xdg"));
    QFile::setPermissions(dir.path() + QStringLiteral("/xdg"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile script(dir.path() + QStringLiteral("/server.pa"));
    if (script.open(QIODevice::WriteOnly | QIODevice::Truncate))
        script.write(QStringLiteral(
                         ".fail\n"
                         "load-module module-native-protocol-unix auth-anonymous=1 socket=%1\n"
                         "load-module module-null-sink sink_name=test_out\n"
                         "load-module module-pipe-source source_name=alsa_input.usb-Quorvex_Voice_Mouse-00.mono-fallback"
                         " file=%2 format=s16le rate=16000 channels=1\n"
                         "set-default-sink test_out\n")
                         .arg(socketPath(), micFifo())
                         .toUtf8());
}

PrivateSoundServer::~PrivateSoundServer() { stop(); }

QString PrivateSoundServer::socketPath() const { return dir.path() + QStringLiteral("/pulse.sock"); }
QString PrivateSoundServer::address() const { return QStringLiteral("unix:") + socketPath(); }
QString PrivateSoundServer::micFifo() const { return dir.path() + QStringLiteral("/mic.fifo"); }

bool PrivateSoundServer::start(int msec)
{
    stop();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path() + QStringLiteral("/xdg"));
    env.remove(QStringLiteral("PULSE_SERVER"));
    // No session bus: the suite's server holds the sound server's name on
    // its bus, and one that D-Bus would launch for the display is shared
    // with every other private server of the suite.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               QStringLiteral("unix:path=") + dir.path() + QStringLiteral("/no-bus"));
    env.remove(QStringLiteral("DISPLAY"));
    process.setProcessEnvironment(env);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QStringLiteral("pulseaudio"),
                  {QStringLiteral("-n"), QStringLiteral("-F"), dir.path() + QStringLiteral("/server.pa"),
                   QStringLiteral("--daemonize=no"), QStringLiteral("--use-pid-file=false"),
                   QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--disallow-exit=false"),
                   QStringLiteral("--log-target=file:") + dir.path() + QStringLiteral("/pulse.log")});
    if (!process.waitForStarted(5000))
        return false;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < msec && isRunning()) {
        QLocalSocket probe;
        probe.connectToServer(socketPath());
        if (probe.waitForConnected(200) && QFile::exists(micFifo()))
            return true;
        QTest::qWait(50);
    }
    QFile log(dir.path() + QStringLiteral("/pulse.log"));
    log.open(QIODevice::ReadOnly);
    qWarning().noquote() << "the sound server did not come up:\n" << log.readAll();
    return false;
}

void PrivateSoundServer::stop()
{
    if (!isRunning())
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}
