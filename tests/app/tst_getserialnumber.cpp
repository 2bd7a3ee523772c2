// The device identity read over hidapi, and its hand-over at start-up.
#include "app/getserialnumber.h"
#include "platform/hiddevices.h"
#include "cloud/machinesound.h"
#include "app/mainmenu.h"
#include "settings/otherset.h"
#include "settings/settingmenu.h"
#include "tests/support/standinpartnerstt.h"
#include "tests/support/testca.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest>

#include <hidapi.h>

// A voice device behind the HID reader (no USB device can be plugged in CI).
namespace fakehid {
QList<unsigned short> present;   // product ids plugged in
QString serial;
bool serialFails = false;
QList<unsigned short> opened;
int closed = 0;

struct Devices : platform::HidDevices {
    bool readStrings(unsigned short vendor, unsigned short product, platform::HidStrings *out) override
    {
        opened << product;
        if (vendor != GetSerialNumber::kVendorId || !present.contains(product))
            return false;
        out->manufacturer = QStringLiteral("Quorvex");
        out->product = QStringLiteral("Voice Mouse");
        out->serialNumber = serialFails ? QString() : serial;
        ++closed;
        return true;
    }
} devices;

void plug(QList<unsigned short> ids, const QString &sn, bool fails = false)
{
    present = ids;
    serial = sn;
    serialFails = fails;
    opened.clear();
    closed = 0;
    platform::setHidDevices(&devices);
}
} // namespace fakehid

class TestGetSerialNumber : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { qRegisterMetaType<QNetworkReply *>(); }
    void init() { testenv::freshAppDir(); }
    void cleanup() { platform::setHidDevices(nullptr); }

    void realHidapiWithoutDevice()
    {
        if (hid_device_info *found = hid_enumerate(GetSerialNumber::kVendorId, 0)) {
            hid_free_enumeration(found);
            QSKIP("a voice device is plugged in");
        }
        GetSerialNumber reader;
        QCOMPARE(reader.readandwritehid(), 0);
        QCOMPARE(reader.serialnumber(), QString());
    }

    void fakeDevice_data()
    {
        QTest::addColumn<QList<unsigned short>>("present");
        QTest::addColumn<bool>("serialFails");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QList<unsigned short>>("opened");
        const QString wide = QStringLiteral("SN-\u00C4\u4E2D") + QString::fromUcs4(U"\U0001F600") + "-42";
        QTest::newRow("first product id") << QList<unsigned short>{0x0930} << false << 1 << wide
                                          << QList<unsigned short>{0x0930};
        QTest::newRow("only the second product id")
            << QList<unsigned short>{0x0931} << false << 1 << wide << QList<unsigned short>{0x0930, 0x0931};
        QTest::newRow("both: the first") << QList<unsigned short>{0x0931, 0x0930} << false << 1 << wide
                                         << QList<unsigned short>{0x0930};
        QTest::newRow("serial read fails") << QList<unsigned short>{0x0930} << true << 1 << QString()
                                           << QList<unsigned short>{0x0930};
        QTest::newRow("absent") << QList<unsigned short>{} << false << 0 << QString()
                                << QList<unsigned short>{0x0930, 0x0931};
    }

    void fakeDevice()
    {
        QFETCH(QList<unsigned short>, present);
        QFETCH(bool, serialFails);
        fakehid::plug(present, QStringLiteral("SN-\u00C4\u4E2D") + QString::fromUcs4(U"\U0001F600") + "-42", serialFails);
        GetSerialNumber reader;
        QTEST(reader.readandwritehid(), "result");
        QTEST(reader.serialnumber(), "serial");
        QTEST(fakehid::opened, "opened");
        QCOMPARE(fakehid::closed, present.isEmpty() ? 0 : 1);
    }

    void absentDeviceKeepsTheText()
    {
        fakehid::plug({0x0930}, QStringLiteral("SN-0042"));
        GetSerialNumber reader;
        QCOMPARE(reader.readandwritehid(), 1);
        fakehid::plug({}, QString());
        QCOMPARE(reader.readandwritehid(), 0);
        QCOMPARE(reader.serialnumber(), QString("SN-0042"));
    }

    // At start-up the hub hands the serial to the speech client, which signs
    // and sends it, and to the other-settings page.
    void hubHandsTheSerialOver()
    {
        QVERIFY(TestCa::shared().isValid());
        StandInPartnerStt stt;
        QVERIFY(stt.start());
        stt.configureClient();
        stt.setAcceptance(StandInPartnerStt::Manual);
        fakehid::plug({0x0931}, QStringLiteral("SN-0042"));
        Widget w;
        QSignalSpy listDone(w.machinesound()->findChild<QNetworkAccessManager *>(), &QNetworkAccessManager::finished);
        QCOMPARE(w.settingmenu()->othersetpage()->deviceserial(), QString("SN-0042"));
        QVERIFY(listDone.wait(5000));
        w.machinesound()->buildMTHttpfuhaosteam(QStringLiteral("3"), 0);
        QVERIFY(stt.waitForEvent(0, StandInPartnerStt::Event::Start));
        const StandInPartnerStt::Event start = stt.events(0).first();
        QCOMPARE(start.deviceId, QByteArray("SN-0042"));
        QVERIFY(start.signValid);
        w.machinesound()->stoptxSocket();
    }

    void hubWithoutDevice()
    {
        fakehid::plug({}, QString());
        Widget w;
        QCOMPARE(w.settingmenu()->othersetpage()->deviceserial(), QString());
    }
};

AMBERTIDE_TEST_MAIN(TestGetSerialNumber)
#include "tst_getserialnumber.moc"
