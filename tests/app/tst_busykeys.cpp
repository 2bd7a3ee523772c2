// A device key that another program already holds when the application
// starts: the user is told once which key it is; the other keys work.
#include "app/MyGlobalShortCut.h"
#include "app/mainmenu.h"
#include "core/sharedtypes.h"
#include "settings/settingmenu.h"
#include "tests/support/formchild.h"
#include "tests/support/logcapture.h"
#include "tests/support/testenv.h"
#include "tests/support/xtestkeyboard.h"
#include "windows/mouseshowdialogex.h"

#include <QApplication>
#include <QLabel>
#include <QStackedWidget>
#include <QtTest>

extern int mousekey;

class TestBusyKeys : public QObject
{
    Q_OBJECT
    XTestKeyboard other;      // the other program, holding keys first
    XTestKeyboard keyboard;

private slots:
    void init()
    {
        testenv::freshAppDir();
        qputenv("AMBERTIDE_NET_CHECKHOST", "localhost");
    }

    void heldKeysAreNamedOnce_data()
    {
        QTest::addColumn<QList<int>>("held");   // device key indexes, F18 = 0
        QTest::addColumn<QString>("names");
        QTest::newRow("microphone mute (F20)") << QList<int>{2} << QString("F20");
        QTest::newRow("F20 and F21") << QList<int>{2, 3} << QString("F20, F21");
    }

    void heldKeysAreNamedOnce()
    {
        QFETCH(QList<int>, held);
        QFETCH(QString, names);
        for (int i : held)
            QVERIFY(other.grab(XTestKeyboard::deviceKeycode(i), 0));
        LogCapture log;
        Widget hub;
        const QList<MyGlobalShortCut *> keys = registerDeviceKeys(&hub);
        for (int i = 0; i < keys.size(); ++i)
            QCOMPARE(keys[i]->isHeldByAnotherProgram(), held.contains(i));

        QVERIFY(hub.msgdialog()->isVisible());
        QCOMPARE(formChild<QStackedWidget>(hub.msgdialog(), "stackedWidget")->currentIndex(), int(PageTextNotice));
        const QString shown = formChild<QLabel>(hub.msgdialog(), "sourcelang_title_8")->text();
        QVERIFY2(shown.contains(names), qPrintable(shown));
        QCOMPARE(log.count("device keys held by another program:"), 1);
        QVERIFY(QTest::qWaitForWindowExposed(hub.msgdialog()));
        QTest::qWait(100);
        QVERIFY(hub.msgdialog()->grab().save(testenv::outputDir() + "/busykeys_" + QString::number(held.size()) + ".png"));

        // F19 is free and works as ever.
        hub.settingmenu()->hide();
        keyboard.tap(XTestKeyboard::deviceKeycode(1));
        QTRY_COMPARE(mousekey, 130);
        QTRY_COMPARE_WITH_TIMEOUT(mousekey, 255, 5000);

        qDeleteAll(keys);
        for (int i : held)
            other.ungrab(XTestKeyboard::deviceKeycode(i), 0);
    }

    // Nothing held: no notice.
    void allFreeNoNotice()
    {
        LogCapture log;
        Widget hub;
        const QList<MyGlobalShortCut *> keys = registerDeviceKeys(&hub);
        for (MyGlobalShortCut *k : keys)
            QVERIFY(!k->isHeldByAnotherProgram());
        QVERIFY(!hub.msgdialog()->isVisible());
        QCOMPARE(log.count("device keys held by another program:"), 0);
        qDeleteAll(keys);
    }
};

AMBERTIDE_TEST_MAIN(TestBusyKeys)
#include "tst_busykeys.moc"
