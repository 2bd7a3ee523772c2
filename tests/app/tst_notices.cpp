// The hub's own notices in the message dialog, in the four interface
// languages: each is read whole in the dialog's text, the no-tray notice
// stays until the user closes it and the others close by themselves.
#include "app/mainmenu.h"
#include "core/sharedtypes.h"
#include "tests/support/formchild.h"
#include "tests/windows/windowtest.h"
#include "windows/mouseshowdialogex.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

class TestNotices : public QObject
{
    Q_OBJECT
    Widget *hub = nullptr;

private slots:
    void initTestCase()
    {
        testenv::freshAppDir();
        qputenv("AMBERTIDE_NET_CHECKHOST", "localhost");
        hub = new Widget;
    }
    void cleanupTestCase() { delete hub; }

    void readWhole_data()
    {
        QTest::addColumn<int>("langid");
        QTest::addColumn<QString>("notice");     // also the screenshot's name
        QTest::addColumn<QStringList>("keys");   // busy keys of the busy-keys notice
        const QStringList languages{"zh_CN", "zh_TW", "en", "ja"};
        for (int langid = 0; langid < 4; ++langid) {
            const QByteArray lang = languages[langid].toLatin1();
            QTest::newRow("no tray " + lang) << langid << "notray" << QStringList();
            QTest::newRow("one busy key " + lang) << langid << "busykeys1" << QStringList{"F20"};
            QTest::newRow("all keys busy " + lang)
                << langid << "busykeys4" << QStringList{"F18", "F19", "F20", "F21"};
            QTest::newRow("change not kept " + lang) << langid << "notkept" << QStringList();
        }
    }
    void readWhole()
    {
        QFETCH(int, langid);
        QFETCH(QString, notice);
        QFETCH(QStringList, keys);
        windowtest::setLangId(langid);
        const bool noTray = notice == QLatin1String("notray");
        if (noTray)
            hub->showNoTrayNotice();
        else if (notice == QLatin1String("notkept"))
            showChangeNotKeptNotice(hub);
        else
            showBusyKeysNotice(hub, keys);

        mouseshowDialogEx *dialog = hub->msgdialog();
        QVERIFY(dialog->isVisible());
        QCOMPARE(formChild<QStackedWidget>(dialog, "stackedWidget")->currentIndex(), int(PageTextNotice));
        QLabel *label = formChild<QLabel>(dialog, "sourcelang_title_8");
        for (const QString &key : keys)
            QVERIFY2(label->text().contains(key), qPrintable(label->text()));
        QVERIFY2(windowtest::drawsAllGlyphs(label, label->text()), "a character has no glyph");
        const QSize need = windowtest::textSize(label);
        QVERIFY2(windowtest::showsWholeText(label),
                 qPrintable(QStringLiteral("the text takes %1 x %2 px of the label's %3 x %4: %5")
                                .arg(need.width())
                                .arg(need.height())
                                .arg(label->contentsRect().width())
                                .arg(label->contentsRect().height())
                                .arg(label->text())));
        // The no-tray notice is the only word of how to reach Exit.
        QCOMPARE(dialog->closeTimer.isActive(), !noTray);

        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        windowtest::paintNow(dialog);
        windowtest::screenshot(dialog, QStringLiteral("notice_%1_lang%2").arg(notice).arg(langid));

        QTest::mouseClick(formChild<QPushButton>(dialog, "btn_exit_6"), Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
    }
};

AMBERTIDE_TEST_MAIN(TestNotices)
#include "tst_notices.moc"
