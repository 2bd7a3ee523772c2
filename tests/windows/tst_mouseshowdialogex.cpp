/*
 * Drives the message dialog through its show calls, button slots and timers, and checks which page
 * is up, what it says and what the holder hears back. Reports take one path: the dialog calls
 * receive(), which appends the text to the shared list and then runs an optional hook that may
 * call the dialog again. Both are globals, so init() must reset them before each test. Timer steps
 * are mostly run by hand with fire() instead of being waited for, which lets a countdown be
 * checked step by step. Where a test presses YES or NO on the download offer, a FakeShell stands
 * by to record what would be opened.
 */
#include "tests/support/fakeshell.h"
#include "windows/mouseshowdialogex.h"
#include "tests/support/formchild.h"
#include "tests/windows/windowtest.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

#include <functional>

using windowtest::call;
using windowtest::fire;

namespace {

// What the holder's callback received, and what it does on a report.
QStringList reports;
// Empty unless a test sets it. The hooks set below capture a dialog local to the test by
// reference, so one must not outlive its test.
std::function<void(const QString &)> onReport;

// The text is stored before the hook runs, so a hook that looks at reports.size() already counts
// the report in hand: the first one gives 1.
void receive(QString text)
{
    reports.append(text);
    if (onReport)
        onReport(text);
}

// The widget that shows the page's fixed text.
QLabel *fixedText(const mouseshowDialogEx &d, int page)
{
    // The label numbers run four ahead of the page: page 0 has title_4, page 2 has title_6. Any
    // number other than 0 and 1 ends at the page 2 label, so callers must stay within 0 to 2.
    switch (page) {
    case 0:
        return formChild<QLabel>(&d, "sourcelang_title_4");
    case 1:
        return formChild<QLabel>(&d, "sourcelang_title_5");
    default:
        return formChild<QLabel>(&d, "sourcelang_title_6");
    }
}

} // namespace

// The tests read closeTimer, countTimer, closeCount, callback and downloadLink straight from the
// dialog, and find its widgets by object name. Renaming one of those widgets compiles but breaks
// the tests at run time.
class TestMessageDialog : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each data row as well as before each plain test, so the exact comparisons of the
    // report list can start from an empty one.
    void init()
    {
        testenv::freshAppDir();
        reports.clear();
        onReport = nullptr;
    }

    void construction()
    {
        mouseshowDialogEx d;
        QCOMPARE(d.size(), QSize(320, 200));
        QVERIFY(d.windowFlags().testFlag(Qt::Tool));
        QVERIFY(d.windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(d.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(d.testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(d.mask().isEmpty());
        QVERIFY(!d.isVisible());
        QCOMPARE(formChild<QStackedWidget>(&d, "stackedWidget")->currentIndex(), 0);
        // The tests below rely on this page order: 0 to 2 are the fixed notices, 3 the download
        // offer, 4 the question with or without a countdown, 5 the notice with free text.
        QCOMPARE(formChild<QStackedWidget>(&d, "stackedWidget")->count(), 6);
        QVERIFY(!d.callback);
        QVERIFY(d.downloadLink.isEmpty());
        QVERIFY(!d.closeTimer.isActive());
        QVERIFY(!d.countTimer.isActive());
    }

    void fixedTextsByLanguage_data()
    {
        QTest::addColumn<int>("langid");
        QTest::addColumn<QStringList>("texts");   // pages 0, 1, 2, OK, Cancel
        QTest::newRow("0") << 0
                           << QStringList{"网络未连接，请连接网络!", "未找到可用的硬件设备",
                                          "语音功能要在联网状态下使用", "确认", "取消"};
        QTest::newRow("1") << 1
                           << QStringList{"網絡未連接，請連接網絡!", "未找到可用的硬件設備",
                                          "語音功能要在聯網狀態下使用", "確認", "取消"};
        QTest::newRow("3") << 3
                           << QStringList{"ネットワークは接続されていません、\n接続してください",
                                          "使用できるデバイスは見つかりません\nでした",
                                          "音声機能はネットワーク上に使用のみ", "確認します", "キャンセル"};
        // One list serves three rows, because an id with no texts of its own, such as 7 or 255,
        // must come out the same as 2.
        const QStringList english{"Please connect to the network!", "No available hardware device found!",
                                  "Use voice function while internet \nis connected", "OK", "Cancle"};
        QTest::newRow("2") << 2 << english;
        QTest::newRow("7 unknown") << 7 << english;
        QTest::newRow("255 not chosen") << 255 << english;
    }
    void fixedTextsByLanguage()
    {
        QFETCH(int, langid);
        QFETCH(QStringList, texts);
        // Set before the dialog exists, so this test covers the language at the start; a change
        // while the dialog is open has its own test below.
        windowtest::setLangId(langid);
        mouseshowDialogEx d;
        for (int page = 0; page < 3; ++page) {
            d.MenuShowPage(page);
            QVERIFY(!d.isVisible());   // the caller shows
            d.show();
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            // The texts are compared after a paint because painting is what brings them in line
            // with the current language.
            windowtest::paintNow(&d);
            QCOMPARE(formChild<QStackedWidget>(&d, "stackedWidget")->currentIndex(), page);
            QLabel *label = fixedText(d, page);
            QCOMPARE(label->text(), texts[page]);
            QVERIFY2(windowtest::drawsAllGlyphs(label, label->text()), "a character has no glyph");
            // Ids 7 and 255 show the same English as 2, so pictures of them would add nothing.
            if (langid <= 3)
                windowtest::screenshot(&d, QStringLiteral("dialog_page%1_lang%2").arg(page).arg(langid));
            d.hide();
        }
        // These two buttons belong to the question on page 4, which this test does not put up.
        // Their texts must follow the language all the same, so that the page is right when it
        // does appear.
        QCOMPARE(formChild<QPushButton>(&d, "btn_ok_5")->text(), texts[3]);
        QCOMPARE(formChild<QPushButton>(&d, "btn_ok_6")->text(), texts[4]);
        QVERIFY(windowtest::drawsAllGlyphs(formChild<QPushButton>(&d, "btn_ok_6"), texts[4]));
        // The download offer is not translated: its question, YES and NO are expected in English
        // for each language id in the table.
        QCOMPARE(formChild<QLabel>(&d, "sourcelang_title_7")->text(),
                 QStringLiteral("Can't find the software. \nWould you like to download it?"));
        QCOMPARE(formChild<QPushButton>(&d, "btn_ok_3")->text(), QStringLiteral("YES"));
        QCOMPARE(formChild<QPushButton>(&d, "btn_ok_4")->text(), QStringLiteral("NO"));
    }

    void languageChangeReachesAnOpenDialog()
    {
        windowtest::setLangId(2);
        mouseshowDialogEx d;
        d.MenuShowPage(0);
        d.show();
        windowtest::paintNow(&d);
        QCOMPARE(formChild<QLabel>(&d, "sourcelang_title_4")->text(), QStringLiteral("Please connect to the network!"));
        // There is no new MenuShowPage() call between the two checks, so the second paint alone
        // has to bring the new text.
        windowtest::setLangId(0);
        windowtest::paintNow(&d);
        QCOMPARE(formChild<QLabel>(&d, "sourcelang_title_4")->text(), QStringLiteral("网络未连接，请连接网络!"));
    }

    void screenshotsOfTheOtherPages()
    {
        windowtest::setLangId(0);
        mouseshowDialogEx d;
        d.showdownloadinf(QStringLiteral("https://example.org/"));
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        windowtest::paintNow(&d);
        windowtest::screenshot(&d, QStringLiteral("dialog_page3_download"));
        // From here on each call swaps the page of the window that is already up, so a single
        // show() and a single wait for exposure serve the whole series.
        d.MenuShowPageMsgClose(QStringLiteral("是否执行关机命令"), false, QStringLiteral("提示"));
        windowtest::paintNow(&d);
        windowtest::screenshot(&d, QStringLiteral("dialog_page4_countdown"));
        d.MenuShowPageMsg(QStringLiteral("是否删除\"记事本\"?"), false, 0);
        windowtest::paintNow(&d);
        windowtest::screenshot(&d, QStringLiteral("dialog_page4_question"));
        d.Menushowcontentnobutton(QStringLiteral("系统时间不正确，请校准时间"));
        windowtest::paintNow(&d);
        windowtest::screenshot(&d, QStringLiteral("dialog_page5_notice"));
        QVERIFY(windowtest::drawsAllGlyphs(formChild<QLabel>(&d, "sourcelang_title_8"),
                                           formChild<QLabel>(&d, "sourcelang_title_8")->text()));
    }

    void fixedNoticeClosesWithOneExit()
    {
        mouseshowDialogEx d;
        d.setCallbackFunc(receive);
        d.MenuShowPage(1);
        d.show();
        QVERIFY(d.closeTimer.isActive());
        QCOMPARE(d.closeTimer.interval(), 7000);
        // Runs the timeout at once instead of waiting seven seconds. Afterwards the timer must be
        // stopped, or the hidden dialog would report "Exit" again on a later timeout.
        fire(d.closeTimer);
        QVERIFY(!d.isVisible());
        QVERIFY(!d.closeTimer.isActive());
        QCOMPARE(reports, QStringList{"Exit"});
    }

    void secondNoticeRestartsTheCloseTimer()
    {
        mouseshowDialogEx d;
        d.MenuShowPage(0);
        // Beyond the slack of a coarse timer, which may fire up to 5 % early
        // or late on either start (2 x 350 ms for the 7 s notice).
        QTest::qWait(1200);
        // About 5800 ms or less are left here, give or take 350. A restart sets the timer back to
        // 7000 and even an early one leaves some 6650, so a larger value proves that the second
        // notice got its full time.
        const int left = d.closeTimer.remainingTime();
        d.MenuShowPage(2);
        QVERIFY(d.closeTimer.remainingTime() > left);
        QCOMPARE(formChild<QStackedWidget>(&d, "stackedWidget")->currentIndex(), 2);
    }

    void closeButtonsReportExit_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("slot");
        // Slots are named as strings and run by name, so renaming one shows up as a failing row,
        // not as a compile error. The button number is the page plus 3.
        QTest::newRow("page 0") << 0 << "on_btn_exit_3_clicked";
        QTest::newRow("page 1") << 1 << "on_btn_exit_4_clicked";
        QTest::newRow("page 2") << 2 << "on_btn_exit_5_clicked";
    }
    void closeButtonsReportExit()
    {
        QFETCH(int, page);
        QFETCH(QString, slot);
        mouseshowDialogEx d;
        d.setCallbackFunc(receive);
        d.MenuShowPage(page);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // Runs the slot directly, which leaves open whether the button is wired to it;
        // closeButtonIsReallyConnected() covers that with a click. The temporary byte array lives
        // until the call has returned, so the pointer into it stays valid.
        call(&d, slot.toLatin1().constData());
        QVERIFY(!d.isVisible());
        QVERIFY(!d.closeTimer.isActive());
        QCOMPARE(reports, QStringList{"Exit"});
    }

    void closeButtonIsReallyConnected()
    {
        mouseshowDialogEx d;
        d.setCallbackFunc(receive);
        d.Menushowcontentnobutton(QStringLiteral("notice"));
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // A mouse click passes through the button's own signal, so this fails if the slot exists
        // but the connection by object name is lost.
        QTest::mouseClick(formChild<QPushButton>(&d, "btn_exit_6"), Qt::LeftButton);
        QVERIFY(!d.isVisible());
        QCOMPARE(reports, QStringList{"Exit"});
    }

    void textNotice()
    {
        mouseshowDialogEx d;
        d.setCallbackFunc(receive);
        d.Menushowcontentnobutton(QStringLiteral("first"));
        d.show();
        QCOMPARE(formChild<QStackedWidget>(&d, "stackedWidget")->currentIndex(), 5);
        // A text notice stays for 5 seconds, a fixed one for 7. Both share closeTimer, so each
        // call has to set its own interval.
        QCOMPARE(d.closeTimer.interval(), 5000);
        // Replaced before it expires: the first reports nothing.
        d.Menushowcontentnobutton(QStringLiteral("second"));
        QCOMPARE(formChild<QLabel>(&d, "sourcelang_title_8")->text(), QStringLiteral("second"));
        QVERIFY(reports.isEmpty());
        fire(d.closeTimer);
        QVERIFY(!d.isVisible());
        QCOMPARE(reports, QStringList{"Exit"});
    }

    // A standing notice has no time limit: only its close button ends it.
    // The next text notice closes by itself again.
    void standingNotice()
    {
        mouseshowDialogEx d;
        d.setCallbackFunc(receive);
        d.Menushowcontentnobutton(QStringLiteral("first"));
        d.showStandingNotice(QStringLiteral("stays"));
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(formChild<QStackedWidget>(&d, "stackedWidget")->currentIndex(), 5);
        QCOMPARE(formChild<QLabel>(&d, "sourcelang_title_8")->text(), QStringLiteral("stays"));
        // The first notice had started the 5 second timer. Had showStandingNotice() left it
        // running, the standing notice would have vanished with it.
        QVERIFY(!d.closeTimer.isActive());
        QTest::mouseClick(formChild<QPushButton>(&d, "btn_exit_6"), Qt::LeftButton);
        QVERIFY(!d.isVisible());
        QCOMPARE(reports, QStringList{"Exit"});
        // The standing state must not stick to the dialog: the same object, used again for an
        // ordinary notice, gets its time limit back.
        d.Menushowcontentnobutton(QStringLiteral("later"));
        QVERIFY(d.closeTimer.isActive());
        QCOMPARE(d.closeTimer.interval(), 5000);
    }

    void nullCallbackReportsNothing()
    {
        mouseshowDialogEx d;
        d.setCallbackFunc(receive);
        // Null takes back the callback set just before. The dialog must then still close on its
        // timer and skip the report, not call through an empty function.
        d.setCallbackFunc(nullptr);
        d.MenuShowPage(2);
        d.show();
        fire(d.closeTimer);
        QVERIFY(!d.isVisible());
        QVERIFY(reports.isEmpty());
    }

    void callbackStaysSet()
    {
        mouseshowDialogEx d;
        d.setCallbackFunc(receive);
        d.MenuShowPageMsg(QStringLiteral("q"), false, 0);
        // One setCallbackFunc() call serves both uses of the dialog: the answer to the question
        // gives "OK", and the notice that follows gives "Exit" through the same callback.
        call(&d, "on_btn_ok_5_clicked");
        d.MenuShowPage(0);
        d.show();
        fire(d.closeTimer);
        QCOMPARE(reports, (QStringList{"OK", "Exit"}));
    }

    void downloadOfferYesOpensTheLink_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("opened");   // decoded address the shell got
        QTest::newRow("https") << "https://example.org/setup" << "https://example.org/setup";
        QTest::newRow("http with query") << "http://example.org/get?name=a b&x=1"
                                         << "http://example.org/get?name=a b&x=1";
        QTest::newRow("non-Latin-1") << "https://例子.测试/下载/软件?名=記事本"
                                     << "https://例子.测试/下载/软件?名=記事本";
        QTest::newRow("no scheme") << "www.example.org/a" << "http://www.example.org/a";
    }
    void downloadOfferYesOpensTheLink()
    {
        QFETCH(QString, link);
        QFETCH(QString, opened);
        FakeShell shell;
        mouseshowDialogEx d;
        d.setCallbackFunc(receive);
        // A countdown is put up first so that the offer has to replace a live question, with its
        // page, its timers and its text.
        d.MenuShowPageMsgClose(QStringLiteral("q"), false, QString());
        d.showdownloadinf(link);
        QVERIFY(!d.closeTimer.isActive());
        QCOMPARE(formChild<QStackedWidget>(&d, "stackedWidget")->currentIndex(), 3);
        QCOMPARE(d.downloadLink, link);
        d.show();
        call(&d, "on_btn_ok_3_clicked");
        QVERIFY(!d.isVisible());
        QVERIFY(d.downloadLink.isEmpty());
        // YES reports "Exit", just as NO and a refused link do, so the holder cannot tell from the
        // report whether anything was opened. "OK" is kept for the question page.
        QCOMPARE(reports, QStringList{"Exit"});
        QCOMPARE(shell.calls.size(), 1);
        QCOMPARE(shell.calls[0].what, QStringLiteral("url"));
        const QUrl got(shell.calls[0].target);
        // Besides the whole address, the parts are compared one by one, so a mismatch shows where
        // it lies. The query is compared fully decoded: "a b" and "a%20b" mean the same there, and
        // either spelling may reach the shell.
        QCOMPARE(got, QUrl(opened));
        QCOMPARE(got.host(), QUrl(opened).host());
        QCOMPARE(got.path(), QUrl(opened).path());
        QCOMPARE(got.query(QUrl::FullyDecoded), QUrl(opened).query(QUrl::FullyDecoded));
    }

    // Each row is text that must not reach the shell: nothing at all, a local path, a scheme that
    // is not for the web, and plain command text.
    void downloadOfferRefusesWhatIsNoWebAddress_data()
    {
        QTest::addColumn<QString>("link");
        QTest::newRow("empty") << "";
        QTest::newRow("program path") << "/usr/bin/xterm";
        QTest::newRow("file url") << "file:///etc/passwd";
        QTest::newRow("script") << "javascript:alert(1)";
        QTest::newRow("command text") << "\"; rm -rf ~; echo \"";
    }
    void downloadOfferRefusesWhatIsNoWebAddress()
    {
        QFETCH(QString, link);
        FakeShell shell;
        mouseshowDialogEx d;
        d.setCallbackFunc(receive);
        d.showdownloadinf(link);
        d.show();
        // YES on a refused link opens nothing, yet it still closes the dialog and reports, so the
        // holder is not left waiting for an answer.
        call(&d, "on_btn_ok_3_clicked");
        QVERIFY(shell.calls.isEmpty());
        QVERIFY(!d.isVisible());
        QCOMPARE(reports, QStringList{"Exit"});
    }

    void downloadOfferNo()
    {
        FakeShell shell;
        mouseshowDialogEx d;
        d.setCallbackFunc(receive);
        d.showdownloadinf(QStringLiteral("https://example.org/"));
        d.show();
        QTest::qWait(50);
        QVERIFY(d.isVisible());   // never closes by itself
        call(&d, "on_btn_ok_4_clicked");
        QVERIFY(shell.calls.isEmpty());
        // The link is dropped on NO as well, so it cannot be opened by a later use of the same
        // dialog.
        QVERIFY(d.downloadLink.isEmpty());
        QVERIFY(!d.isVisible());
        QCOMPARE(reports, QStringList{"Exit"});
    }

    void questionWithoutCountdown()
    {
        windowtest::setLangId(0);
        mouseshowDialogEx d;
        d.setCallbackFunc(receive);
        d.MenuShowPageMsg(QStringLiteral("是否删除\"x\"?"), true, 1);
        // MenuShowPageMsg() shows the window itself, whereas after MenuShowPage() the caller has
        // to do it.
        QVERIFY(d.isVisible());
        QVERIFY(d.testAttribute(Qt::WA_ShowModal));
        QCOMPARE(formChild<QStackedWidget>(&d, "stackedWidget")->currentIndex(), 4);
        // isVisibleTo() asks whether the label itself is hidden inside the dialog, whatever the
        // state of the window. This kind of question has no title line.
        QVERIFY(!formChild<QLabel>(&d, "label_5")->isVisibleTo(&d));
        QCOMPARE(formChild<QLabel>(&d, "msgcontent")->text(), QStringLiteral("是否删除\"x\"?"));
        QVERIFY(!d.closeTimer.isActive());
        QVERIFY(!d.countTimer.isActive());
        windowtest::paintNow(&d);
        QCOMPARE(formChild<QPushButton>(&d, "btn_ok_5")->text(), QStringLiteral("确认"));
        call(&d, "on_btn_ok_6_clicked");
        QVERIFY(!d.isVisible());
        QCOMPARE(reports, QStringList{"Exit"});
        d.MenuShowPageMsg(QStringLiteral("again"), false, 0);
        // The flag is set anew by each question: true made the first one modal, false must clear
        // that again on the same object.
        QVERIFY(!d.testAttribute(Qt::WA_ShowModal));
        QTest::mouseClick(formChild<QPushButton>(&d, "btn_ok_5"), Qt::LeftButton);
        QCOMPARE(reports, (QStringList{"Exit", "OK"}));
    }

    void modalityStaysForLaterNotices()
    {
        mouseshowDialogEx d;
        d.MenuShowPageMsg(QStringLiteral("q"), true, 1);
        call(&d, "on_btn_ok_6_clicked");
        // A notice does not touch the modal flag, so it inherits the one from the last question.
        // Only another question, as in the test above, sets it again.
        d.Menushowcontentnobutton(QStringLiteral("notice"));
        d.show();
        QVERIFY(d.testAttribute(Qt::WA_ShowModal));
        QVERIFY(d.isModal());
    }

    void countdownTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("no title") << "";
        QTest::newRow("title") << "提示";
    }
    void countdownTitle()
    {
        QFETCH(QString, title);
        mouseshowDialogEx d;
        d.MenuShowPageMsgClose(QStringLiteral("是否执行关机命令"), false, title);
        // An empty title must hide the label, not leave an empty line or the text of an earlier
        // question.
        QCOMPARE(formChild<QLabel>(&d, "label_5")->isVisibleTo(&d), !title.isEmpty());
        if (!title.isEmpty())
            QCOMPARE(formChild<QLabel>(&d, "label_5")->text(), title);
        call(&d, "on_btn_ok_6_clicked");
    }

    void countdownReachingZeroReportsOkOnce()
    {
        windowtest::setLangId(0);
        mouseshowDialogEx d;
        d.setCallbackFunc(receive);
        d.MenuShowPageMsgClose(QStringLiteral("是否执行关机命令"), false, QString());
        QVERIFY(d.isVisible());
        QVERIFY(!d.testAttribute(Qt::WA_ShowModal));
        // Six steps of one second each: the button goes from OK(6) to OK(5) and on to OK(1), and
        // the sixth step reaches zero and confirms.
        QCOMPARE(d.closeCount, 6);
        QCOMPARE(formChild<QPushButton>(&d, "btn_ok_5")->text(), QStringLiteral("OK(6)"));
        QVERIFY(d.countTimer.isActive());
        QCOMPARE(d.countTimer.interval(), 1000);
        windowtest::paintNow(&d);   // the paint leaves the countdown text alone
        QCOMPARE(formChild<QPushButton>(&d, "btn_ok_5")->text(), QStringLiteral("OK(6)"));
        for (int left = 5; left >= 1; --left) {
            fire(d.countTimer);
            QCOMPARE(formChild<QPushButton>(&d, "btn_ok_5")->text(), QStringLiteral("OK(%1)").arg(left));
            QVERIFY(d.isVisible());
        }
        // At OK(1) nothing has been reported yet; the answer belongs to the step that reaches
        // zero.
        QVERIFY(reports.isEmpty());
        fire(d.countTimer);
        QCOMPARE(formChild<QPushButton>(&d, "btn_ok_5")->text(), QStringLiteral("OK(0)"));
        QVERIFY(!d.isVisible());
        QVERIFY(!d.countTimer.isActive());
        QCOMPARE(reports, QStringList{"OK"});
        fire(d.countTimer);   // a late step changes nothing
        QCOMPARE(reports, QStringList{"OK"});
        // Once the count is over, the next paint puts the plain translated text back, so a later
        // question does not open with OK(0) on its button.
        d.show();
        windowtest::paintNow(&d);
        QCOMPARE(formChild<QPushButton>(&d, "btn_ok_5")->text(), QStringLiteral("确认"));
    }

    void countdownRunsOnTheRealTimer()
    {
        mouseshowDialogEx d;
        d.setCallbackFunc(receive);
        d.MenuShowPageMsgClose(QStringLiteral("q"), false, QString());
        // Setting the interval of a running QTimer restarts it with the new value, so the six
        // steps take about 60 ms. The 5 second limit is just slack for a slow machine.
        d.countTimer.setInterval(10);   // the same steps, faster
        QTRY_COMPARE_WITH_TIMEOUT(reports, QStringList{"OK"}, 5000);
        // Long enough for several more steps of 10 ms, so a timer still running after zero would
        // have had its chance to report twice.
        QTest::qWait(50);
        QCOMPARE(reports, QStringList{"OK"});
    }

    void answerDuringTheCountdown_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QString>("report");
        QTest::newRow("Cancel") << "on_btn_ok_6_clicked" << "Exit";
        QTest::newRow("OK") << "on_btn_ok_5_clicked" << "OK";
    }
    void answerDuringTheCountdown()
    {
        QFETCH(QString, slot);
        QFETCH(QString, report);
        mouseshowDialogEx d;
        d.setCallbackFunc(receive);
        d.MenuShowPageMsgClose(QStringLiteral("q"), false, QString());
        fire(d.countTimer);
        fire(d.countTimer);
        call(&d, slot.toLatin1().constData());
        QVERIFY(!d.countTimer.isActive());
        QVERIFY(!d.isVisible());
        // Two steps have left the count at 4. Six more would carry it past zero, so an answer that
        // failed to end the countdown would show up as a second report.
        for (int i = 0; i < 6; ++i)
            fire(d.countTimer);
        QCOMPARE(reports, QStringList{report});
    }

    // A page put up over a running countdown ends it: the question is no
    // longer on screen, so it must not be confirmed by itself later.
    void pageChangeStopsTheCountdown_data()
    {
        // The number picks the call in the switch below; the row names say which kind of page it
        // puts up.
        QTest::addColumn<int>("how");
        QTest::newRow("download offer") << 0;
        QTest::newRow("fixed notice") << 1;
        QTest::newRow("text notice") << 2;
        QTest::newRow("question without countdown") << 3;
    }
    void pageChangeStopsTheCountdown()
    {
        QFETCH(int, how);
        windowtest::setLangId(0);
        FakeShell shell;
        mouseshowDialogEx d;
        d.setCallbackFunc(receive);
        d.MenuShowPageMsgClose(QStringLiteral("是否执行关机命令"), false, QString());
        fire(d.countTimer);
        switch (how) {
        case 0:
            d.showdownloadinf(QStringLiteral("https://example.org/"));
            break;
        case 1:
            d.MenuShowPage(0);
            break;
        case 2:
            d.Menushowcontentnobutton(QStringLiteral("notice"));
            break;
        case 3:
            d.MenuShowPageMsg(QStringLiteral("other question"), false, 0);
            break;
        }
        d.show();
        QVERIFY(!d.countTimer.isActive());
        // One step was taken, so five are left and six are enough to pass zero. No report may come
        // and the new page must stay up.
        for (int i = 0; i < 6; ++i)
            fire(d.countTimer);
        QVERIFY(d.isVisible());
        QVERIFY(reports.isEmpty());
        if (how == 3) {
            windowtest::paintNow(&d);
            QCOMPARE(formChild<QPushButton>(&d, "btn_ok_5")->text(), QStringLiteral("确认"));   // no count any more
        }
    }

    void newCountdownStartsFromSix()
    {
        mouseshowDialogEx d;
        d.setCallbackFunc(receive);
        d.MenuShowPageMsgClose(QStringLiteral("q"), false, QString());
        fire(d.countTimer);
        fire(d.countTimer);
        d.MenuShowPageMsgClose(QStringLiteral("q2"), false, QString());
        QCOMPARE(d.closeCount, 6);
        // The first question had come down to 4. If the second had carried on from there, the
        // fourth of these five steps would have confirmed it; starting from 6, they end at 1 with
        // no report.
        for (int i = 0; i < 5; ++i)
            fire(d.countTimer);
        QVERIFY(reports.isEmpty());
        fire(d.countTimer);
        QCOMPARE(reports, QStringList{"OK"});
    }

    // The holder shows the dialog again from inside its callback.
    void reentryFromTheCallback()
    {
        mouseshowDialogEx d;
        d.setCallbackFunc(receive);
        // The size checks let each branch run once: the first "Exit" brings up a notice and the
        // second report, "OK", a countdown. Without them the hook would answer its own follow-ups.
        onReport = [&d](const QString &text) {
            if (text == QLatin1String("Exit") && reports.size() == 1) {
                d.Menushowcontentnobutton(QStringLiteral("cancelled"));
                d.show();
            } else if (text == QLatin1String("OK") && reports.size() == 2) {
                d.MenuShowPageMsgClose(QStringLiteral("once more?"), false, QString());
            }
        };
        d.MenuShowPageMsg(QStringLiteral("first"), false, 0);
        // Cancel must hide the dialog before it reports. If it hid afterwards, it would take away
        // the notice that the callback has just shown.
        call(&d, "on_btn_ok_6_clicked");
        // The notice shown from inside the report is up, with its timer.
        QVERIFY(d.isVisible());
        QCOMPARE(formChild<QStackedWidget>(&d, "stackedWidget")->currentIndex(), 5);
        QVERIFY(d.closeTimer.isActive());
        QCOMPARE(reports, QStringList{"Exit"});

        d.MenuShowPageMsg(QStringLiteral("second"), false, 0);
        // The same order matters for OK and for the timer: stopping the countdown after the report
        // would kill the one started inside it.
        call(&d, "on_btn_ok_5_clicked");
        // The countdown question shown from inside the "OK" report runs.
        QVERIFY(d.isVisible());
        QVERIFY(d.countTimer.isActive());
        QCOMPARE(d.closeCount, 6);
        QCOMPARE(formChild<QLabel>(&d, "msgcontent")->text(), QStringLiteral("once more?"));
        QCOMPARE(reports, (QStringList{"Exit", "OK"}));
        // From here on the reports are just recorded, so the nested countdown can run out and add
        // its one "OK" as the third entry.
        onReport = nullptr;
        for (int i = 0; i < 6; ++i)
            fire(d.countTimer);
        QCOMPARE(reports, (QStringList{"Exit", "OK", "OK"}));
    }

    // The countdown's own confirmation may start the next countdown.
    void reentryFromTheCountdownReport()
    {
        mouseshowDialogEx d;
        d.setCallbackFunc(receive);
        onReport = [&d](const QString &) {
            // Without this limit each confirmed countdown would start another, and the dialog
            // would never come to rest.
            if (reports.size() == 1)
                d.MenuShowPageMsgClose(QStringLiteral("next"), false, QString());
        };
        d.MenuShowPageMsgClose(QStringLiteral("q"), false, QString());
        // The sixth step reports from within the timer's own handler, and the hook starts the next
        // countdown there. When the handler returns, the dialog must still be up, with its timer
        // running and the count back at 6, so hiding and stopping have to come before the report.
        for (int i = 0; i < 6; ++i)
            fire(d.countTimer);
        QCOMPARE(reports, QStringList{"OK"});
        QVERIFY(d.isVisible());
        QVERIFY(d.countTimer.isActive());
        QCOMPARE(formChild<QPushButton>(&d, "btn_ok_5")->text(), QStringLiteral("OK(6)"));
    }
};

// The .moc file included after this line holds the meta-object code that Q_OBJECT needs for a
// class defined in a .cpp file; without it the program does not link.
AMBERTIDE_TEST_MAIN(TestMessageDialog)
#include "tst_mouseshowdialogex.moc"
