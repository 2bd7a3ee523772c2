// The update dialog as a real window under the window manager: both frames
// in every interface language (with screenshots), its buttons, the drag,
// and that showing it leaves the keyboard focus where it was.
#include "settings/showversion.h"
#include "tests/support/formchild.h"
#include "tests/support/sendmouse.h"
#include "tests/support/testenv.h"
#include "tests/windows/windowtest.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

class TestShowVersion : public QObject
{
    Q_OBJECT
private slots:
    void init() { testenv::freshAppDir(); }

    void construction()
    {
        showversion d;
        QCOMPARE(d.size(), QSize(260, 380));
        QVERIFY(d.windowFlags() & Qt::Tool);
        QVERIFY(d.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(d.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(d.windowFlags() & Qt::WindowDoesNotAcceptFocus);
        QVERIFY(d.testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(d.testAttribute(Qt::WA_ShowWithoutActivating));
        QVERIFY(!d.isVisible());
        QVERIFY(!formChild<QProgressBar>(&d, "progressBar")->isVisibleTo(&d));
        QVERIFY(!formChild<QLabel>(&d, "lab_bj")->pixmap(Qt::ReturnByValue).isNull());
        // The background's corners are transparent: the rounded outline.
        const QImage bg(QStringLiteral(":/new_interface/bg_updata.png"));
        QCOMPARE(bg.size(), QSize(260, 380));
        QCOMPARE(qAlpha(bg.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(bg.pixel(130, 190)), 255);
    }

    void frames_data()
    {
        QTest::addColumn<int>("langid");
        QTest::addColumn<QString>("ok");
        QTest::addColumn<QString>("latest");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("later");
        QTest::addColumn<QString>("available");
        QTest::newRow("simplified Chinese") << 0 << "确定" << "已经是最新版本" << "现在更新" << "以后更新" << "可升级至最新版本";
        QTest::newRow("traditional Chinese") << 1 << "確定" << "已經是最新版本" << "現在更新" << "以後更新" << "可升級至最新版本";
        QTest::newRow("English") << 2 << "OK" << "Latest Version" << "Update Now" << "Later" << "New Version Available";
        QTest::newRow("Japanese") << 3 << "確定" << "最新バージョンに更新しました" << "すぐ更新します" << "後にします"
                                  << "最新バージョンに更新可能";
        QTest::newRow("unknown is English") << 7 << "OK" << "Latest Version" << "Update Now" << "Later" << "New Version Available";
    }

    void frames()
    {
        QFETCH(int, langid);
        windowtest::setLangId(langid);
        showversion d;
        for (const bool newer : {false, true}) {
            d.setversion(QStringLiteral("1.2.34"), QStringLiteral("https://dl.example/setup.run"), newer);
            d.show();
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            windowtest::paintNow(&d);
            QCOMPARE(formChild<QFrame>(&d, "update")->isVisible(), newer);
            QCOMPARE(formChild<QFrame>(&d, "noupdate")->isVisible(), !newer);
            QCOMPARE((newer ? formChild<QLabel>(&d, "l_version") : formChild<QLabel>(&d, "l_version1"))->text(),
                     QStringLiteral("1.2.34"));
            QTEST(formChild<QPushButton>(&d, "btn_ok_2")->text(), "ok");
            QTEST(formChild<QLabel>(&d, "label_2")->text(), "latest");
            QTEST(formChild<QPushButton>(&d, "btn_ok_3")->text(), "now");
            QTEST(formChild<QPushButton>(&d, "btn_ok_4")->text(), "later");
            QTEST(formChild<QLabel>(&d, "label_5")->text(), "available");
            for (QWidget *w : {static_cast<QWidget *>(formChild<QLabel>(&d, "label_2")),
                               static_cast<QWidget *>(formChild<QLabel>(&d, "label_5")),
                               static_cast<QWidget *>(formChild<QPushButton>(&d, "btn_ok_3"))})
                QVERIFY(windowtest::drawsAllGlyphs(w, w->property("text").toString()));
            windowtest::screenshot(&d, QStringLiteral("update_%1_lang%2").arg(newer ? "offer" : "latest").arg(langid));
        }
    }

    // The progress of a running download.
    void progress()
    {
        windowtest::setLangId(2);
        showversion d;
        d.setversion(QStringLiteral("1.2.34"), QString(), true);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        formChild<QProgressBar>(&d, "progressBar")->show();
        d.loadProgress(3 * 1024 * 1024, 8 * 1024 * 1024);
        QCOMPARE(formChild<QProgressBar>(&d, "progressBar")->maximum(), 8 * 1024 * 1024);
        QCOMPARE(formChild<QProgressBar>(&d, "progressBar")->value(), 3 * 1024 * 1024);
        windowtest::paintNow(&d);
        windowtest::screenshot(&d, QStringLiteral("update_downloading"));
    }

    // A language chosen while the dialog is open reaches it at its next paint.
    void languageChangeAtNextPaint()
    {
        windowtest::setLangId(2);
        showversion d;
        d.setversion(QStringLiteral("2"), QString(), true);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        windowtest::paintNow(&d);
        QCOMPARE(formChild<QPushButton>(&d, "btn_ok_4")->text(), QStringLiteral("Later"));
        windowtest::setLangId(0);
        windowtest::paintNow(&d);
        QCOMPARE(formChild<QPushButton>(&d, "btn_ok_4")->text(), QStringLiteral("以后更新"));
    }

    void confirmAndLaterHide()
    {
        showversion d;
        d.setversion(QStringLiteral("2"), QString(), false);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        formChild<QPushButton>(&d, "btn_ok_2")->click();
        QVERIFY(!d.isVisible());
        d.setversion(QStringLiteral("2"), QString(), true);
        d.show();
        formChild<QPushButton>(&d, "btn_ok_3")->setEnabled(false);
        formChild<QPushButton>(&d, "btn_ok_4")->click();
        QVERIFY(!d.isVisible());
        QVERIFY(formChild<QPushButton>(&d, "btn_ok_3")->isEnabled());
    }

    void dragByTheBackgroundNotByAButton()
    {
        showversion d;
        d.setversion(QStringLiteral("2"), QString(), true);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        const QPoint start = d.pos();
        const QPoint grab = formChild<QLabel>(&d, "label_5")->mapToGlobal(QPoint(20, 10));
        sendMouse(formChild<QLabel>(&d, "label_5"), QEvent::MouseButtonPress, grab);
        sendMouse(&d, QEvent::MouseMove, grab + QPoint(-70, 40));
        QCOMPARE(d.pos(), start + QPoint(-70, 40));
        sendMouse(&d, QEvent::MouseButtonRelease, grab + QPoint(-70, 40));
        sendMouse(&d, QEvent::MouseMove, grab);
        QCOMPARE(d.pos(), start + QPoint(-70, 40));

        const QPoint onButton = formChild<QPushButton>(&d, "btn_ok_4")->mapToGlobal(QPoint(5, 5));
        sendMouse(formChild<QPushButton>(&d, "btn_ok_4"), QEvent::MouseButtonPress, onButton);
        sendMouse(&d, QEvent::MouseMove, onButton + QPoint(30, 30));
        QCOMPARE(d.pos(), start + QPoint(-70, 40));
        sendMouse(formChild<QPushButton>(&d, "btn_ok_4"), QEvent::MouseButtonRelease, onButton);
    }

    // The offer pops up while the user types elsewhere: the focus stays there.
    void showingKeepsTheFocus()
    {
        QLineEdit editor;
        editor.setWindowTitle(QStringLiteral("editor"));
        editor.resize(300, 40);
        editor.show();
        editor.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        showversion d;
        d.setversion(QStringLiteral("2"), QString(), true);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::activeWindow(), static_cast<QWidget *>(&editor));
        QVERIFY(editor.hasFocus());
    }
};

AMBERTIDE_TEST_MAIN(TestShowVersion)
#include "tst_showversion.moc"
