// The input method pause: fcitx5 through its controller on the session bus,
// IBus through its own bus.
#include "platform/linux/inputmethodpause.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>
#include <QFile>

namespace platform {

namespace {

// fcitx5's State when the input method is on.
constexpr int kFcitxActive = 2;
// The IBus engine that passes every key through unchanged (as the
// pinyin engines' own layout, US).
constexpr const char *kIbusDirect = "xkb:us::eng";

QDBusMessage fcitxCall(QDBusConnection &bus, const QString &method)
{
    QDBusMessage m = QDBusMessage::createMethodCall(QStringLiteral("org.fcitx.Fcitx5"),
                                                    QStringLiteral("/controller"),
                                                    QStringLiteral("org.fcitx.Fcitx.Controller1"), method);
    return bus.call(m, QDBus::Block, 2000);
}

bool pauseFcitx()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    if (!bus.interface()->isServiceRegistered(QStringLiteral("org.fcitx.Fcitx5")))
        return false;
    const QDBusReply<int> state = fcitxCall(bus, QStringLiteral("State"));
    if (!state.isValid() || state.value() != kFcitxActive)
        return false;
    fcitxCall(bus, QStringLiteral("Deactivate"));
    return true;
}

// IBus keeps its own bus; the daemon leaves the address in a file named
// after the machine and the display, as its clients look it up.
QString ibusAddress()
{
    const QString fromEnv = qEnvironmentVariable("IBUS_ADDRESS");
    if (!fromEnv.isEmpty())
        return fromEnv;
    QString path = qEnvironmentVariable("IBUS_ADDRESS_FILE");
    if (path.isEmpty()) {
        QByteArray machine;
        for (const char *name : {"/var/lib/dbus/machine-id", "/etc/machine-id"}) {
            QFile f(QString::fromLatin1(name));
            if (f.open(QIODevice::ReadOnly)) {
                machine = f.readAll().trimmed();
                if (!machine.isEmpty())
                    break;
            }
        }
        const QString display = qEnvironmentVariable("DISPLAY");
        const int colon = display.indexOf(QLatin1Char(':'));
        if (machine.isEmpty() || colon < 0)
            return QString();
        QString host = display.left(colon);
        if (host.isEmpty())
            host = QStringLiteral("unix");
        const QString number = display.mid(colon + 1).section(QLatin1Char('.'), 0, 0);
        QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
        if (config.isEmpty())
            config = QDir::homePath() + QStringLiteral("/.config");
        path = config + QStringLiteral("/ibus/bus/") + QString::fromLatin1(machine) + QLatin1Char('-') + host
            + QLatin1Char('-') + number;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("IBUS_ADDRESS="))
            return QString::fromUtf8(line.mid(13).trimmed());
    return QString();
}

QDBusMessage ibusCall(QDBusConnection &bus, const QString &method, const QVariantList &args)
{
    QDBusMessage m = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.IBus"),
                                                    QStringLiteral("/org/freedesktop/IBus"),
                                                    QStringLiteral("org.freedesktop.IBus"), method);
    m.setArguments(args);
    return bus.call(m, QDBus::Block, 2000);
}

// The name of the global engine (empty: none, or no answer). The engine
// comes as a serialized description: its type name, attachments, then
// the engine's name.
QString ibusEngine(QDBusConnection &bus)
{
    QDBusMessage m = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.IBus"),
                                                    QStringLiteral("/org/freedesktop/IBus"),
                                                    QStringLiteral("org.freedesktop.DBus.Properties"),
                                                    QStringLiteral("Get"));
    m.setArguments({QStringLiteral("org.freedesktop.IBus"), QStringLiteral("GlobalEngine")});
    const QDBusMessage r = bus.call(m, QDBus::Block, 2000);
    if (r.type() != QDBusMessage::ReplyMessage || r.arguments().isEmpty())
        return QString();
    QVariant v = r.arguments().constFirst().value<QDBusVariant>().variant();
    if (v.userType() == qMetaTypeId<QDBusVariant>())
        v = v.value<QDBusVariant>().variant();
    if (v.userType() != qMetaTypeId<QDBusArgument>())
        return QString();
    const QDBusArgument arg = v.value<QDBusArgument>();
    if (arg.currentType() != QDBusArgument::StructureType)
        return QString();
    QString type, name;
    QVariantMap attachments;
    arg.beginStructure();
    arg >> type >> attachments >> name;
    arg.endStructure();
    return type == QLatin1String("IBusEngineDesc") ? name : QString();
}

} // namespace

void InputMethodPause::pause(unsigned long focus)
{
    if (paused != Off)
        return;
    if (pauseFcitx())
        paused = Fcitx;
    else if (pauseIbus())
        paused = Ibus;
    pausedFocus = focus;
}

void InputMethodPause::resume(unsigned long focus)
{
    const Kind was = paused;
    paused = Off;
    if (was == Off || focus != pausedFocus)
        return;
    if (was == Fcitx) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (bus.isConnected())
            fcitxCall(bus, QStringLiteral("Activate"));
    } else {
        // Only if our engine is still the one: an engine the user chose
        // meanwhile stays.
        QDBusConnection bus = ibusBus();
        if (bus.isConnected() && ibusEngine(bus) == QLatin1String(kIbusDirect))
            ibusCall(bus, QStringLiteral("SetGlobalEngine"), {ibusSaved});
    }
}

bool InputMethodPause::pauseIbus()
{
    QDBusConnection bus = ibusBus();
    if (!bus.isConnected())
        return false;
    const QString engine = ibusEngine(bus);
    // No engine yet, or a keyboard layout engine: nothing composes.
    if (engine.isEmpty() || engine.startsWith(QLatin1String("xkb:")))
        return false;
    const QDBusMessage r = ibusCall(bus, QStringLiteral("SetGlobalEngine"), {QString::fromLatin1(kIbusDirect)});
    if (r.type() != QDBusMessage::ReplyMessage)
        return false;
    ibusSaved = engine;
    return true;
}

QDBusConnection InputMethodPause::ibusBus()
{
    static const QString name = QStringLiteral("ambertide-typist-ibus");
    const QString address = ibusAddress();
    if (address != ibusConnected || !QDBusConnection(name).isConnected()) {
        QDBusConnection::disconnectFromBus(name);
        ibusConnected.clear();
        if (address.isEmpty())
            return QDBusConnection(name);
        ibusConnected = address;
        return QDBusConnection::connectToBus(address, name);
    }
    return QDBusConnection(name);
}

} // namespace platform
