// The device watch: the interface path texts the udev side builds, the parse
// of those texts, and the hub's actions on a plug-in told by a stand-in
// monitor.
#include "app/devicewatch.h"
#include "app/mainmenu.h"
#include "cloud/machinesound.h"
#include "platform/linux/udevdevicemonitor.h"
#include "tests/support/fakedevicemonitor.h"
#include "tests/support/logcapture.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QtTest>

#include <memory>

using Props = QMap<QByteArray, QByteArray>;
Q_DECLARE_METATYPE(Props)

namespace {
const QString kUsbClass = QStringLiteral("{a5dcbf10-6530-11d2-901f-00c04fb951ed}");

Props usbDevice(const QByteArray &vendor, const QByteArray &product, const QByteArray &serial)
{
    Props p{{"SUBSYSTEM", "usb"}, {"DEVTYPE", "usb_device"}, {"ID_VENDOR_ID", vendor}, {"ID_MODEL_ID", product}};
    if (!serial.isNull())
        p.insert("ID_SERIAL_SHORT", serial);
    return p;
}
} // namespace

class TestDeviceWatch : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeDeviceMonitor> monitor;
    std::unique_ptr<Widget> hub;

    void startHub()
    {
        testenv::freshAppDir();
        testenv::writeAppFile("option.ini", "[General]\nfriststart=1\n");
        monitor = std::make_unique<FakeDeviceMonitor>();
        hub = std::make_unique<Widget>();
        hub->machinesound()->setDeviceId("SN-AT-START");
    }

private slots:
    void cleanup()
    {
        hub.reset();
        monitor.reset();
    }

    // What a udev event's properties become.
    void pathFromProperties_data()
    {
        QTest::addColumn<Props>("properties");
        QTest::addColumn<QString>("path");
        QTest::newRow("voice mouse 0930") << usbDevice("6007", "0930", "A1B2C3")
                                          << "\\\\?\\USB#VID_6007&PID_0930#A1B2C3#" + kUsbClass;
        QTest::newRow("voice mouse 0931") << usbDevice("6007", "0931", "77")
                                          << "\\\\?\\USB#VID_6007&PID_0931#77#" + kUsbClass;
        QTest::newRow("lower-case hex, separators in the serial")
            << usbDevice("046d", "c52b", "a#b&c d") << "\\\\?\\USB#VID_046D&PID_C52B#a_b_c_d#" + kUsbClass;
        QTest::newRow("no serial") << usbDevice("6007", "0930", QByteArray())
                                   << "\\\\?\\USB#VID_6007&PID_0930#" + kUsbClass;
        QTest::newRow("ids from PRODUCT only")
            << Props{{"SUBSYSTEM", "usb"}, {"DEVTYPE", "usb_device"}, {"PRODUCT", "6007/931/100"},
                     {"ID_SERIAL_SHORT", "S9"}}
            << "\\\\?\\USB#VID_6007&PID_0931#S9#" + kUsbClass;
        QTest::newRow("USB disk")
            << Props{{"SUBSYSTEM", "block"}, {"DEVTYPE", "disk"}, {"ID_BUS", "usb"}, {"ID_VENDOR", "Kingston"},
                     {"ID_MODEL", "DataTraveler 3.0"}, {"ID_REVISION", "PMAP"}, {"ID_SERIAL_SHORT", "E0D55E"}}
            << "\\\\?\\USBSTOR#Disk&Ven_Kingston&Prod_DataTraveler_3.0&Rev_PMAP#E0D55E&0#"
               "{53f56307-b6bf-11d0-94f2-00a0c91efb8b}";
        QTest::newRow("internal disk") << Props{{"SUBSYSTEM", "block"}, {"DEVTYPE", "disk"}, {"ID_BUS", "ata"}}
                                       << QString();
        QTest::newRow("USB interface") << Props{{"SUBSYSTEM", "usb"}, {"DEVTYPE", "usb_interface"}} << QString();
        QTest::newRow("no ids") << Props{{"SUBSYSTEM", "usb"}, {"DEVTYPE", "usb_device"}} << QString();
    }

    void pathFromProperties()
    {
        QFETCH(Props, properties);
        QTEST(platform::UdevDeviceMonitor::devicePathFor(properties), "path");
    }

    void parseDevicePath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("0930 with serial") << "\\\\?\\USB#VID_6007&PID_0930#A1B2C3#" + kUsbClass
                                          << QStringList{"6007", "0930", "A1B2C3"};
        QTest::newRow("0931 with serial") << "\\\\?\\USB#VID_6007&PID_0931#77#" + kUsbClass
                                          << QStringList{"6007", "0931", "77"};
        QTest::newRow("another vendor") << "\\\\?\\USB#VID_046D&PID_C52B#5&2b1b1c1&0&2#" + kUsbClass
                                        << QStringList{"046D", "C52B", "5&2b1b1c1&0&2"};
        QTest::newRow("empty parts dropped") << "\\\\?\\USB##VID_6007&&PID_0930##SN#" + kUsbClass
                                             << QStringList{"6007", "0930", "SN"};
        QTest::newRow("truncated after the ids") << "\\\\?\\USB#VID_6007&PID_0930" << QStringList();
        QTest::newRow("truncated in the ids") << "\\\\?\\USB#VID_6007#SN" << QStringList();
        QTest::newRow("no serial") << "\\\\?\\USB#VID_6007&PID_0930#" + kUsbClass << QStringList();
        QTest::newRow("empty") << "" << QStringList();
    }

    void parseDevicePath()
    {
        QFETCH(QString, path);
        QTEST(Widget::parseVoiceDevicePath(path), "ids");
    }

    // The voice mouse arriving: after 200 ms its serial goes to the partner
    // recogniser and the microphone is looked up again.
    void voiceMouseArrives_data()
    {
        QTest::addColumn<QString>("product");
        QTest::newRow("0930") << "0930";
        QTest::newRow("0931") << "0931";
    }

    void voiceMouseArrives()
    {
        QFETCH(QString, product);
        startHub();
        QVERIFY(monitor->running());
        LogCapture log;
        hub->setAudiodevicename(QStringLiteral("stale device name"));
        monitor->arrive(QStringLiteral("\\\\?\\USB#VID_6007&PID_%1#SN-PLUGGED#").arg(product) + kUsbClass);
        QCOMPARE(hub->deviceWatch().lastDevice(), (QStringList{"6007", product, "SN-PLUGGED"}));
        // Not at once: the device needs its moment.
        QCOMPARE(hub->machinesound()->currentDeviceId(), QByteArray("SN-AT-START"));
        QTRY_COMPARE(hub->machinesound()->currentDeviceId(), QByteArray("SN-PLUGGED"));
        QTRY_COMPARE(log.lines().count(QStringLiteral("initAudioRec")), 1);
        QVERIFY(hub->audiodevicename() != QLatin1String("stale device name"));
    }

    // Everything else changes nothing but the parsed ids.
    void otherChangesDoNothing_data()
    {
        QTest::addColumn<bool>("arrival");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("voice mouse removed") << false << "\\\\?\\USB#VID_6007&PID_0930#SN-GONE#" + kUsbClass
                                             << QStringList{"6007", "0930", "SN-GONE"};
        QTest::newRow("another HID device") << true << "\\\\?\\USB#VID_046D&PID_C52B#K1#" + kUsbClass
                                            << QStringList{"046D", "C52B", "K1"};
        QTest::newRow("another product of the vendor") << true << "\\\\?\\USB#VID_6007&PID_0932#X#" + kUsbClass
                                                       << QStringList{"6007", "0932", "X"};
        QTest::newRow("USB storage") << true
                                     << "\\\\?\\USBSTOR#Disk&Ven_VID_6007&Prod_PID_0930&Rev_1#SN&0#"
                                        "{53f56307-b6bf-11d0-94f2-00a0c91efb8b}"
                                     << QStringList{"1111", "2222", "KEPT"};
        QTest::newRow("truncated") << true << "\\\\?\\USB#VID_6007&PID_0930" << QStringList();
        QTest::newRow("no serial") << true << "\\\\?\\USB#VID_6007&PID_0930#" + kUsbClass << QStringList();
    }

    void otherChangesDoNothing()
    {
        QFETCH(bool, arrival);
        QFETCH(QString, path);
        startHub();
        // What an earlier change left.
        monitor->remove(QStringLiteral("\\\\?\\USB#VID_1111&PID_2222#KEPT#") + kUsbClass);
        LogCapture log;
        if (arrival)
            monitor->arrive(path);
        else
            monitor->remove(path);
        QTEST(hub->deviceWatch().lastDevice(), "ids");
        // Past the 200 ms of an arrival.
        QTest::qWait(400);
        QCOMPARE(hub->machinesound()->currentDeviceId(), QByteArray("SN-AT-START"));
        QCOMPARE(log.count("initAudioRec"), 0);
        if (hub->deviceWatch().lastDevice().isEmpty())
            QCOMPARE(log.count("device: no ids and serial"), 1);
    }

    void monitorUnavailable()
    {
        testenv::freshAppDir();
        testenv::writeAppFile("option.ini", "[General]\nfriststart=1\n");
        monitor = std::make_unique<FakeDeviceMonitor>();
        monitor->startable = false;
        LogCapture log;
        hub = std::make_unique<Widget>();
        QCOMPARE(monitor->calls, QStringList{"start"});
        QCOMPARE(log.count("注册失败！"), 1);
    }
};

AMBERTIDE_TEST_MAIN(TestDeviceWatch)
#include "tst_devicewatch.moc"
