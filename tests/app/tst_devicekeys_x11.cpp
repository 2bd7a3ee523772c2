#include "app/MyGlobalShortCut.h"
#include "tests/support/logcapture.h"
#include "app/mainmenu.h"
#include "settings/settingmenu.h"
#include "core/sharedtypes.h"
#include "tests/support/testenv.h"
#include "tests/support/xtestkeyboard.h"

#include <QApplication>
#include <QtTest>


// The device keys as the entry function wires them, driven by real key
// events on the X server.
class TestDeviceKeysX11 : public QObject
{
    Q_OBJECT
private:
    XTestKeyboard keyboard;
    Widget *hub = nullptr;
    QList<MyGlobalShortCut *> keys;

private slots:
    void initTestCase()
    {
        QVERIFY2(keyboard.isOpen(), "needs an X display");
        // The connectivity check resolves this from the hosts file.
        qputenv("AMBERTIDE_NET_CHECKHOST", "localhost");
    }

    void init()
    {
        testenv::freshAppDir();
        hub = new Widget();
        keys = registerDeviceKeys(hub);
    }

    void cleanup()
    {
        qDeleteAll(keys);
        keys.clear();
        delete hub;
        hub = nullptr;
    }

    void eachKeyReachesItsSlot_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("keymode");
        QTest::newRow("F18") << 0 << 1;
        QTest::newRow("F19") << 1 << 2;
        QTest::newRow("F20") << 2 << 3;
        QTest::newRow("F21") << 3 << 255;
    }

    void eachKeyReachesItsSlot()
    {
        QFETCH(int, index);
        const int key = 129 + index;
        hub->settingmenu()->hide();
        keyboard.tap(XTestKeyboard::deviceKeycode(index));
        QTRY_COMPARE(mousekey, key);
        QTEST(hub->keymode(), "keymode");
        if (key == 132) {
            QVERIFY(hub->settingmenu()->isVisible());
            QCOMPARE(hub->settingmenu()->shownPage(), int(PageOtherSettings));
        } else {
            QVERIFY(!hub->settingmenu()->isVisible());
            QTRY_COMPARE(hub->recordkey(), key + 10000);
        }
        QTRY_COMPARE_WITH_TIMEOUT(mousekey, 255, 5000);
        QTRY_COMPARE(hub->recordkey(), 0);
    }

    // A held key repeats many times; the hub makes one press and one release
    // of it, and one take.
    void heldKeyIsOneTake()
    {
        LogCapture log;
        const int f19 = XTestKeyboard::deviceKeycode(1);
        keyboard.press(f19);
        QTest::qWait(1500);
        QVERIFY2(firstkey130 > 3, qPrintable(QString::number(firstkey130)));
        keyboard.release(f19);
        QTRY_COMPARE_WITH_TIMEOUT(log.count("stop result"), 1, 5000);
        QTest::qWait(300);

        QCOMPARE(log.count("press down key :"), 1);
        QCOMPARE(log.count("recordtimer2222"), 1);
        QCOMPARE(log.count("press up key :"), 1);
        QCOMPARE(log.count("stop result"), 1);
        QCOMPARE(log.count("KeyRunInf:"), 2);
        QCOMPARE(mousekey, 255);
        QCOMPARE(hub->recordkey(), 0);
    }
};

AMBERTIDE_TEST_MAIN(TestDeviceKeysX11)
#include "tst_devicekeys_x11.moc"
