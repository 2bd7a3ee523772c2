/*
 * Puts a CDockWnd through its pages: listening for dictation or translation, their results,
 * nothing heard, and the screen-word page. Most tests begin with startDictation() or
 * startTranslation(), feed results in through the setters, then check which child widgets show and
 * whether hideTimer runs. SetAutoHide and the autoHide member decide whether the window goes away
 * by itself, and hovering, the close crosses or a new recording interrupt that. Timer endings are
 * driven through fire(). Texts and titles follow the language id, so tests that depend on them set
 * it first.
 */
#include "windows/dockwnd.h"
#include "windows/mouseshowdialogex.h"
#include "platform/screen.h"
#include "tests/support/formchild.h"
#include "tests/windows/windowtest.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QTextBrowser>
#include <QtTest>

using windowtest::fire;

namespace {

// Names the widgets of a group that are shown, joined by commas in the order given. A test can
// thus check in one comparison that the right one shows and the rest don't: two visible titles
// give "a,b" and no match, none gives an empty string.
QString visibleNames(QWidget *window, std::initializer_list<QWidget *> group)
{
    QStringList names;
    for (QWidget *w : group)
        if (w->isVisibleTo(window))
            names << w->objectName();
    return names.join(QLatin1Char(','));
}

// Sends the event straight to the widget, so the hover tests don't depend on where the real
// pointer is. sendEvent returns after delivery and doesn't take ownership, which is why the event
// can live on the stack.
void enter(QWidget *w)
{
    QEvent e(QEvent::Enter);
    QApplication::sendEvent(w, &e);
}

void leave(QWidget *w)
{
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}

// The hub's calls at a dictation key press.
void startDictation(CDockWnd &w)
{
    // Hide, choose the page, set the title, show, then clear: the tests replay this order as a
    // whole. Afterwards a running hide timer is stopped, the earlier text is gone and the copied
    // strip is closed, as newRecordingStopsTheHideTimer() and copyLinks() check.
    w.setVisible(false);
    w.ListerFrameShow();
    w.setTxTitleText(QString());
    w.setVisible(true);
    w.ClearDockWndmsg();
}

// The hub's calls at a voice-translation key press.
void startTranslation(CDockWnd &w)
{
    // The same order as for dictation, with the translation page and its own title call.
    w.setVisible(false);
    w.TransFrameShow();
    w.setFYTitleText(QString());
    w.setVisible(true);
    w.ClearDockWndmsg();
}

} // namespace

// Each test builds its own window, so what can leak from one test to the next is global state: the
// settings string, the language id and the clipboard.
class TestDockWnd : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        testenv::freshAppDir();
        // This global is filled by a click in settingsLink() and outlives the window. Without the
        // reset, construction() could find it filled by an earlier test.
        mousesettingstr.clear();
    }

    void construction()
    {
        CDockWnd w;
        QCOMPARE(w.size(), QSize(320, 330));
        const QSize full = screen::fullScreenSize();
        // The window is 320 x 330, so the offsets leave 50 px to the right screen edge and 350 px
        // below.
        QCOMPARE(w.pos(), QPoint(full.width() - 370, full.height() - 680));
        QVERIFY(w.windowFlags().testFlag(Qt::Tool));
        QVERIFY(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(w.testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(!w.isVisible());
        // Auto-hide starts switched on, but the timer must stay idle until something asks for it.
        QVERIFY(w.autoHide);
        QVERIFY(!w.hoverPaused);
        QVERIFY(!w.dragging);
        QVERIFY(!w.hideTimer.isActive());
        // The dialog is created along with the window and must stay hidden, too.
        QVERIFY(w.dialog && !w.dialog->isVisible());
        QVERIFY(mousesettingstr.isEmpty());
        // The four listening animations play while the window shows, and
        // only then (a hidden window costs nothing).
        const QList<QLabel *> pics{formChild<QLabel>(&w, "label_ListerPic"), formChild<QLabel>(&w, "label_ListerPic_2"),
                                   formChild<QLabel>(&w, "label_ListerPic_3"),
                                   formChild<QLabel>(&w, "label_ListerPic_4")};
        for (QLabel *l : pics) {
            QVERIFY2(l->movie() && l->movie()->isValid(), qPrintable(l->objectName()));
            QCOMPARE(l->movie()->state(), QMovie::NotRunning);
            // More than one frame shows that the file loaded as a real animation and not as a
            // still picture.
            QVERIFY(l->movie()->frameCount() > 1);
            QVERIFY(l->hasScaledContents());
        }
        w.show();
        for (QLabel *l : pics)
            QCOMPARE(l->movie()->state(), QMovie::Running);
        w.hide();
        for (QLabel *l : pics)
            QCOMPARE(l->movie()->state(), QMovie::NotRunning);
        // These are the backgrounds of two pages; an image that failed to load would leave a null
        // pixmap.
        QVERIFY(!formChild<QLabel>(&w, "label_bg")->pixmap(Qt::ReturnByValue).isNull());
        QVERIFY(!formChild<QLabel>(&w, "label_bg_3")->pixmap(Qt::ReturnByValue).isNull());
    }

    // The 320 x 330 rounded shape, kept when a page makes the window 200 high.
    void roundedMask_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("inside");
        QTest::newRow("top left corner") << QPoint(0, 0) << false;
        QTest::newRow("top right corner") << QPoint(319, 0) << false;
        QTest::newRow("bottom left corner") << QPoint(0, 329) << false;
        QTest::newRow("bottom right corner") << QPoint(319, 329) << false;
        // This point lies 2 px in from both edges, so the mask has to follow a curve and not just
        // drop the corner pixel.
        QTest::newRow("inside a corner's curve") << QPoint(2, 327) << false;
        QTest::newRow("centre") << QPoint(160, 165) << true;
        QTest::newRow("top edge") << QPoint(160, 0) << true;
        QTest::newRow("left edge") << QPoint(0, 165) << true;
        // On the 200 px page the last row is y = 199. The mask's lower curve begins further down,
        // so the window's bottom corners stay square.
        QTest::newRow("corner of the 200 page") << QPoint(0, 199) << true;
    }
    void roundedMask()
    {
        QFETCH(QPoint, point);
        QFETCH(bool, inside);
        CDockWnd w;
        w.ListerFrameShow();
        QCOMPARE(w.size(), QSize(320, 200));
        // The mask keeps its full height of 330 although the page has shrunk the window to 200.
        QCOMPARE(w.mask().boundingRect(), QRect(0, 0, 320, 330));
        QCOMPARE(w.mask().contains(point), inside);
    }

    // Follows one dictation from key press to hiding: animations while listening, then the text
    // box and copy link in their place, then the timed hide.
    void dictationRoad()
    {
        windowtest::setLangId(2);
        CDockWnd w;
        startDictation(w);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.size(), QSize(320, 200));
        // The three frames exclude each other, and exactly one may show.
        QCOMPARE(visibleNames(&w, {formChild<QFrame>(&w, "Listerframe"), formChild<QFrame>(&w, "NoSoundframe"),
                                   formChild<QFrame>(&w, "Tranframe")}),
                 QStringLiteral("Listerframe"));
        QVERIFY(formChild<QLabel>(&w, "label_ListerPic")->isVisibleTo(&w));
        QVERIFY(formChild<QLabel>(&w, "label_ListerPic_3")->isVisibleTo(&w));
        // While nothing has been recognised, the empty box and its copy link stay hidden and the
        // animations take their place.
        QVERIFY(!formChild<QTextBrowser>(&w, "label_Title_TX_CON")->isVisibleTo(&w));
        QVERIFY(!formChild<QPushButton>(&w, "btn_tx_copy")->isVisibleTo(&w));
        QVERIFY(!formChild<QFrame>(&w, "ShowMessage")->isVisibleTo(&w));
        QVERIFY(!w.hideTimer.isActive());
        windowtest::paintNow(&w);
        windowtest::screenshot(&w, QStringLiteral("dockwnd_dictation_listening"));

        // Interim, corrected interim, final.
        w.SetAutoHide(false);
        w.setTxContentRead(QStringLiteral("hello wor"));
        QVERIFY(formChild<QTextBrowser>(&w, "label_Title_TX_CON")->isVisibleTo(&w));
        QCOMPARE(formChild<QTextBrowser>(&w, "label_Title_TX_CON")->toPlainText(), QStringLiteral("hello wor"));
        QVERIFY(!formChild<QLabel>(&w, "label_ListerPic")->isVisibleTo(&w));
        QVERIFY(!formChild<QLabel>(&w, "label_ListerPic_3")->isVisibleTo(&w));
        QVERIFY(formChild<QPushButton>(&w, "btn_tx_copy")->isVisibleTo(&w));
        QVERIFY(!w.hideTimer.isActive());
        w.SetAutoHide(false);
        // An interim result replaces the one before it. Appending would leave both "hello wor" and
        // "hello word" in the box.
        w.setTxContentRead(QStringLiteral("hello word"));
        w.SetAutoHide(false);
        w.setTxContent(QStringLiteral("hello world"));
        QCOMPARE(formChild<QTextBrowser>(&w, "label_Title_TX_CON")->toPlainText(), QStringLiteral("hello world"));
        QVERIFY(!w.hideTimer.isActive());
        windowtest::paintNow(&w);
        windowtest::screenshot(&w, QStringLiteral("dockwnd_dictation_result"));

        // End of results: hides 5 s later.
        w.SetAutoHide(true);
        // Passing true starts the countdown by itself, without any new text arriving.
        QVERIFY(w.hideTimer.isActive());
        QCOMPARE(w.hideTimer.interval(), 5000);
        // Ends the 5 s wait without sitting through it. The window must be hidden and the timer
        // stopped by the time the call returns.
        fire(w.hideTimer);
        QVERIFY(!w.isVisible());
        QVERIFY(!w.hideTimer.isActive());
        // Hidden, the window keeps its page and text.
        QCOMPARE(formChild<QTextBrowser>(&w, "label_Title_TX_CON")->toPlainText(), QStringLiteral("hello world"));
    }

    // If the old countdown went on, it would hide the window in the middle of the new recording.
    // The second start must also remove the earlier text.
    void newRecordingStopsTheHideTimer()
    {
        CDockWnd w;
        startDictation(w);
        w.setTxContent(QStringLiteral("text"));
        w.SetAutoHide(true);
        startDictation(w);
        QVERIFY(!w.hideTimer.isActive());
        QVERIFY(!formChild<QTextBrowser>(&w, "label_Title_TX_CON")->isVisibleTo(&w));
        QVERIFY(formChild<QTextBrowser>(&w, "label_Title_TX_CON")->toPlainText().isEmpty());
    }

    // A final result with no interim before it is shown, not left hidden.
    void finalWithoutInterimIsShown()
    {
        CDockWnd w;
        startDictation(w);
        w.SetAutoHide(false);
        w.setTxContent(QStringLiteral("at once"));
        QVERIFY(formChild<QTextBrowser>(&w, "label_Title_TX_CON")->isVisibleTo(&w));
        QVERIFY(formChild<QPushButton>(&w, "btn_tx_copy")->isVisibleTo(&w));

        // Carries on with the same window, so the change from a dictation result to the
        // translation page is covered as well.
        startTranslation(w);
        w.SetAutoHide(true);
        w.setFYContent(QStringLiteral("heard"), QStringLiteral("translated"));
        QVERIFY(formChild<QTextBrowser>(&w, "label_Title_Y")->isVisibleTo(&w));
        QCOMPARE(formChild<QTextBrowser>(&w, "label_Title_Y")->toPlainText(), QStringLiteral("heard"));
    }

    // The translation page has two stages: the heard text alone at a height of 200, then the heard
    // and translated texts at 330. Each height has its own background label, label_bg_4 for the
    // low page and label_bg_3 for the high one.
    void translationRoad()
    {
        windowtest::setLangId(1);
        CDockWnd w;
        startTranslation(w);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.size(), QSize(320, 200));
        QCOMPARE(visibleNames(&w, {formChild<QFrame>(&w, "Listerframe"), formChild<QFrame>(&w, "NoSoundframe"),
                                   formChild<QFrame>(&w, "Tranframe")}),
                 QStringLiteral("Tranframe"));
        QVERIFY(formChild<QLabel>(&w, "label_bg_4")->isVisibleTo(&w));
        QVERIFY(!formChild<QLabel>(&w, "label_bg_3")->isVisibleTo(&w));
        QVERIFY(!formChild<QTextBrowser>(&w, "label_Title_Y")->isVisibleTo(&w));
        QVERIFY(formChild<QLabel>(&w, "label_ListerPic_2")->isVisibleTo(&w));
        QVERIFY(formChild<QLabel>(&w, "label_ListerPic_4")->isVisibleTo(&w));
        QVERIFY(!formChild<QPushButton>(&w, "btn_fy1_copy")->isVisibleTo(&w));
        QVERIFY(!formChild<QPushButton>(&w, "btn_fy2_copy")->isVisibleTo(&w));
        QVERIFY(formChild<QLabel>(&w, "label_Title_FY_ft")->isVisibleTo(&w));
        windowtest::paintNow(&w);
        windowtest::screenshot(&w, QStringLiteral("dockwnd_translation_listening"));

        w.SetAutoHide(false);
        // The heard text replaces the animations, but its copy link waits until the translation is
        // there.
        w.TransContentShow(QStringLiteral("你好"));
        QCOMPARE(w.size(), QSize(320, 200));
        QVERIFY(formChild<QTextBrowser>(&w, "label_Title_Y")->isVisibleTo(&w));
        QCOMPARE(formChild<QTextBrowser>(&w, "label_Title_Y")->toPlainText(), QStringLiteral("你好"));
        QVERIFY(!formChild<QLabel>(&w, "label_ListerPic_2")->isVisibleTo(&w));
        QVERIFY(!formChild<QPushButton>(&w, "btn_fy1_copy")->isVisibleTo(&w));
        QVERIFY(!w.hideTimer.isActive());

        // End-of-result notice, then the translation arrives.
        w.SetAutoHide(true);
        QVERIFY(w.hideTimer.isActive());
        // The notice comes a second time while the timer is already running. The countdown must
        // still be active after the translation has arrived.
        w.SetAutoHide(true);
        w.setFYContent(QStringLiteral("你好"), QStringLiteral("Hello"));
        // Room for the second box comes from growing the window, and the background has to change
        // with it.
        QCOMPARE(w.size(), QSize(320, 330));
        QVERIFY(formChild<QLabel>(&w, "label_bg_3")->isVisibleTo(&w));
        QVERIFY(!formChild<QLabel>(&w, "label_bg_4")->isVisibleTo(&w));
        QCOMPARE(formChild<QTextBrowser>(&w, "label_Title_F")->toPlainText(), QStringLiteral("Hello"));
        QVERIFY(formChild<QPushButton>(&w, "btn_fy1_copy")->isVisibleTo(&w));
        QVERIFY(formChild<QPushButton>(&w, "btn_fy2_copy")->isVisibleTo(&w));
        QVERIFY(formChild<QPushButton>(&w, "btn_tx_cyc_2")->isVisibleTo(&w));
        QVERIFY(w.hideTimer.isActive());
        // The button texts are set when the window paints, so a paint has to happen before they
        // are compared.
        windowtest::paintNow(&w);
        QCOMPARE(formChild<QPushButton>(&w, "btn_fy1_copy")->text(), QStringLiteral("複製"));
        QCOMPARE(formChild<QPushButton>(&w, "btn_tx_cyc_2")->text(), QStringLiteral("翻譯設置"));
        QVERIFY(windowtest::drawsAllGlyphs(formChild<QTextBrowser>(&w, "label_Title_Y"),
                                           formChild<QTextBrowser>(&w, "label_Title_Y")->toPlainText()));
        QVERIFY(windowtest::drawsAllGlyphs(formChild<QPushButton>(&w, "btn_tx_cyc_2"),
                                           formChild<QPushButton>(&w, "btn_tx_cyc_2")->text()));
        windowtest::screenshot(&w, QStringLiteral("dockwnd_translation_result"));
        fire(w.hideTimer);
        QVERIFY(!w.isVisible());
    }

    // Once auto-hide is off, an arriving translation must not start the countdown.
    // screenWordRoad() checks the opposite case, where the page hides itself regardless.
    void translationWithoutAutoHideStaysUp()
    {
        CDockWnd w;
        startTranslation(w);
        w.SetAutoHide(false);
        w.TransContentShow(QStringLiteral("heard"));
        w.autoHide = false;   // as left by the last interim result
        w.setFYContent(QStringLiteral("heard"), QStringLiteral("translated"));
        QVERIFY(!w.hideTimer.isActive());
        QVERIFY(w.isVisible());
    }

    // Each row names the title of the recording page and that of the screen-word page. For an
    // unknown id such as 7 the first has no title at all, while the second falls back to the label
    // used for id 0.
    void translationPageTitles_data()
    {
        QTest::addColumn<int>("langid");
        QTest::addColumn<QString>("translation");
        QTest::addColumn<QString>("screenWord");
        QTest::newRow("0") << 0 << "label_Title_FY_cn" << "label_Title_No_QC_cn_2";
        QTest::newRow("1") << 1 << "label_Title_FY_ft" << "label_Title_No_QC_ft_2";
        QTest::newRow("2") << 2 << "label_Title_FY" << "label_Title_No_QC_2";
        QTest::newRow("3") << 3 << "label_Title_FY_ja" << "label_Title_No_QC_ja_2";
        QTest::newRow("7 unknown") << 7 << "" << "label_Title_No_QC_cn_2";
    }
    void translationPageTitles()
    {
        QFETCH(int, langid);
        QFETCH(QString, translation);
        QFETCH(QString, screenWord);
        windowtest::setLangId(langid);
        CDockWnd w;
        // Naming the list keeps its backing array alive to the end of the function, so it can be
        // passed four times. It mixes both sets of titles, so one comparison shows that the right
        // one appeared and the other set is gone.
        const std::initializer_list<QWidget *> titles{
            formChild<QLabel>(&w, "label_Title_FY_cn"),      formChild<QLabel>(&w, "label_Title_FY_ft"),
            formChild<QLabel>(&w, "label_Title_FY"),         formChild<QLabel>(&w, "label_Title_FY_ja"),
            formChild<QLabel>(&w, "label_Title_No_QC_cn_2"), formChild<QLabel>(&w, "label_Title_No_QC_ft_2"),
            formChild<QLabel>(&w, "label_Title_No_QC_2"),    formChild<QLabel>(&w, "label_Title_No_QC_ja_2")};
        w.TransFrameShow();
        QCOMPARE(visibleNames(&w, titles), translation);
        w.TransContentShow(QStringLiteral("x"));
        // The title must hold through the heard text and the translation, and change only for the
        // screen-word content.
        QCOMPARE(visibleNames(&w, titles), translation);
        w.setFYContent(QStringLiteral("x"), QStringLiteral("y"));
        QCOMPARE(visibleNames(&w, titles), translation);
        w.setScreenFYContent(QStringLiteral("x"), QStringLiteral("y"));
        QCOMPARE(visibleNames(&w, titles), screenWord);
    }

    void screenWordRoad()
    {
        windowtest::setLangId(3);
        CDockWnd w;
        w.autoHide = false;   // the screen-word page hides itself all the same
        w.setVisible(true);
        // 10 characters repeated 12 times make 120, long enough to wrap over several lines in the
        // narrow box.
        const QString source = QStringLiteral("選択された長い文章。").repeated(12);
        w.setScreenFYContent(source, QStringLiteral("A long selected sentence."));
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.size(), QSize(320, 330));
        QCOMPARE(visibleNames(&w, {formChild<QFrame>(&w, "Listerframe"), formChild<QFrame>(&w, "NoSoundframe"),
                                   formChild<QFrame>(&w, "Tranframe")}),
                 QStringLiteral("Tranframe"));
        QVERIFY(formChild<QTextBrowser>(&w, "label_Title_Y")->isVisibleTo(&w));
        // The cursor stands behind the last character, which keeps the end of a long text in view.
        // boxesKeepShowingTheEnd() checks the same rule when the cursor is moved.
        QCOMPARE(formChild<QTextBrowser>(&w, "label_Title_Y")->textCursor().position(), source.size());
        QVERIFY(formChild<QPushButton>(&w, "btn_fy2_copy")->isVisibleTo(&w));
        // autoHide was set to false above, so the timer can only have been started by the
        // screen-word call itself.
        QVERIFY(w.hideTimer.isActive());
        windowtest::paintNow(&w);
        QVERIFY(windowtest::drawsAllGlyphs(formChild<QTextBrowser>(&w, "label_Title_Y"), source));
        windowtest::screenshot(&w, QStringLiteral("dockwnd_screenword"));
        fire(w.hideTimer);
        QVERIFY(!w.isVisible());
    }

    // The page has a separate title for each kind of recording and language. An unknown id shows
    // none, unlike the button texts, which fall back to English.
    void nothingHeard_data()
    {
        QTest::addColumn<int>("langid");
        QTest::addColumn<bool>("translation");
        QTest::addColumn<QString>("title");
        QTest::newRow("dictation 0") << 0 << false << "label_Title_No_cn";
        QTest::newRow("dictation 1") << 1 << false << "label_Title_No_ft";
        QTest::newRow("dictation 2") << 2 << false << "label_Title_No";
        QTest::newRow("dictation 3") << 3 << false << "label_Title_No_ja";
        QTest::newRow("dictation 7") << 7 << false << "";
        QTest::newRow("translation 0") << 0 << true << "label_Title_No_fy_cn";
        QTest::newRow("translation 1") << 1 << true << "label_Title_No_fy_ft";
        QTest::newRow("translation 2") << 2 << true << "label_Title_No_fy";
        QTest::newRow("translation 3") << 3 << true << "label_Title_No_fy_ja";
        QTest::newRow("translation 255") << 255 << true << "";
    }
    void nothingHeard()
    {
        QFETCH(int, langid);
        QFETCH(bool, translation);
        QFETCH(QString, title);
        windowtest::setLangId(langid);
        CDockWnd w;
        // Leaves traces of both kinds of recording before the real one starts. The title must
        // follow the last start, so in the dictation rows the translation page shown just before
        // must not count.
        w.ListerFrameShow();   // an earlier recording of the other kind
        w.TransFrameShow();
        w.setFYTitleText(QStringLiteral("ignored"));
        if (translation)
            startTranslation(w);
        else
            startDictation(w);
        w.SetAutoHide(false);
        w.NoSoundFrameShow();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.size(), QSize(320, 200));
        QCOMPARE(visibleNames(&w, {formChild<QFrame>(&w, "Listerframe"), formChild<QFrame>(&w, "NoSoundframe"),
                                   formChild<QFrame>(&w, "Tranframe")}),
                 QStringLiteral("NoSoundframe"));
        const auto label = [&w](const char *name) { return formChild<QLabel>(&w, QLatin1String(name)); };
        // The last four labels of the group are expected in no row. They are listed so that one
        // showing by mistake is caught.
        QCOMPARE(visibleNames(
                     &w, {label("label_Title_No_cn"), label("label_Title_No_ft"), label("label_Title_No"),
                          label("label_Title_No_ja"), label("label_Title_No_fy_cn"), label("label_Title_No_fy_ft"),
                          label("label_Title_No_fy"), label("label_Title_No_fy_ja"), label("label_Title_No_QC"),
                          label("label_Title_No_QC_cn"), label("label_Title_No_QC_ft"), label("label_Title_No_QC_ja")}),
                 title);
        // Without this timer the notice would stay up, since no result follows that could start
        // one.
        QVERIFY(w.hideTimer.isActive());   // also with auto-hide off
        windowtest::paintNow(&w);
        // The unknown ids 7 and 255 have no title to look at, so they get no picture.
        if (langid <= 3)
            windowtest::screenshot(&w, QStringLiteral("dockwnd_nosound_%1_lang%2")
                                           .arg(translation ? "translation" : "dictation")
                                           .arg(langid));
        fire(w.hideTimer);
        QVERIFY(!w.isVisible());
    }

    // The id 7 row repeats the English texts and title of id 2: that is the fallback for unknown
    // ids.
    void textsByLanguage_data()
    {
        QTest::addColumn<int>("langid");
        QTest::addColumn<QString>("copy");
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("nothingHeard");
        QTest::addColumn<QString>("title");
        QTest::newRow("0") << 0 << "复制" << "翻译设置" << "听不清您的语音，请重试!" << "label_Title_TX_cn";
        QTest::newRow("1") << 1 << "複製" << "翻譯設置" << "聽不清您的語音，請重試!" << "label_Title_TX_ft";
        QTest::newRow("3") << 3 << "コピー" << "翻訳設定" << "あなたの声が聞き取れません\n再試行してください"
                           << "label_Title_TX_ja";
        QTest::newRow("2") << 2 << "Copy" << "Translation settings" << "I didn't hear,please say again!"
                           << "label_Title_TX";
        QTest::newRow("7") << 7 << "Copy" << "Translation settings" << "I didn't hear,please say again!"
                           << "label_Title_TX";
    }
    void textsByLanguage()
    {
        QFETCH(int, langid);
        QFETCH(QString, copy);
        QFETCH(QString, settings);
        QFETCH(QString, nothingHeard);
        QFETCH(QString, title);
        windowtest::setLangId(langid);
        CDockWnd w;
        startDictation(w);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        windowtest::paintNow(&w);
        // Two of these buttons belong to the translation page, which isn't showing. One paint must
        // set the texts on all pages, or a page opened later would first appear in the wrong
        // language.
        for (QPushButton *b : {formChild<QPushButton>(&w, "btn_tx_copy"), formChild<QPushButton>(&w, "btn_fy1_copy"),
                               formChild<QPushButton>(&w, "btn_fy2_copy")})
            QCOMPARE(b->text(), copy);
        QCOMPARE(formChild<QPushButton>(&w, "btn_tx_cyc_2")->text(), settings);
        QCOMPARE(formChild<QLabel>(&w, "sourcelang_title_4")->text(), nothingHeard);
        QVERIFY(windowtest::drawsAllGlyphs(formChild<QLabel>(&w, "sourcelang_title_4"), nothingHeard));
        QVERIFY(windowtest::drawsAllGlyphs(formChild<QPushButton>(&w, "btn_tx_copy"), copy));
        QCOMPARE(
            visibleNames(&w, {formChild<QLabel>(&w, "label_Title_TX_cn"), formChild<QLabel>(&w, "label_Title_TX_ft"),
                              formChild<QLabel>(&w, "label_Title_TX"), formChild<QLabel>(&w, "label_Title_TX_ja")}),
            title);
        // The title images exist in the bundle under the names the labels use.
        const QString kindImage = popup::titleImage(QStringLiteral("dz"), langid);
        QVERIFY2(QFile::exists(kindImage), qPrintable(kindImage));
        QVERIFY(w.findChild<QLabel *>(title)->styleSheet().contains(kindImage));
        if (langid <= 3) {
            // arg() replaces both %1 markers, so the box is filled with text in the language under
            // test before the picture is taken.
            w.setTxContent(QStringLiteral("%1 %1").arg(nothingHeard));
            windowtest::paintNow(&w);
            windowtest::screenshot(&w, QStringLiteral("dockwnd_dictation_lang%1").arg(langid));
        }
    }

    // The language is looked up when painting and not stored at construction. A change takes
    // effect in a window that is already open, with its old title hidden and the new one shown.
    void languageChangeAtTheNextPaint()
    {
        windowtest::setLangId(2);
        CDockWnd w;
        startDictation(w);
        windowtest::paintNow(&w);
        QCOMPARE(formChild<QPushButton>(&w, "btn_tx_copy")->text(), QStringLiteral("Copy"));
        windowtest::setLangId(3);
        windowtest::paintNow(&w);
        QCOMPARE(formChild<QPushButton>(&w, "btn_tx_copy")->text(), QStringLiteral("コピー"));
        QVERIFY(formChild<QLabel>(&w, "label_Title_TX_ja")->isVisibleTo(&w));
        QVERIFY(!formChild<QLabel>(&w, "label_Title_TX")->isVisibleTo(&w));
    }

    // Entering stops a running countdown and records that in hoverPaused. Leaving starts it again
    // if auto-hide is still on, and clears the flag in either case.
    void hoverPausesTheHideTimer()
    {
        CDockWnd w;
        startDictation(w);
        w.setTxContent(QStringLiteral("x"));
        w.SetAutoHide(true);
        enter(&w);
        QVERIFY(!w.hideTimer.isActive());
        QVERIFY(w.hoverPaused);
        leave(&w);
        QVERIFY(w.hideTimer.isActive());
        QVERIFY(!w.hoverPaused);

        // Leaving with auto-hide off keeps the window up.
        enter(&w);
        // Auto-hide is switched off while the pointer is inside, so leaving has to look at the
        // current value and not at the one from when the pause began.
        w.autoHide = false;
        leave(&w);
        QVERIFY(!w.hideTimer.isActive());
        QVERIFY(!w.hoverPaused);
        QVERIFY(w.isVisible());
    }

    // Leaving may only resume what entering paused. If it started a timer regardless, moving the
    // pointer across the window while it listens would make it vanish during the recording.
    void hoverWithoutARunningTimerChangesNothing()
    {
        CDockWnd w;
        startDictation(w);   // listening: no timer
        enter(&w);
        QVERIFY(!w.hoverPaused);
        leave(&w);
        QVERIFY(!w.hideTimer.isActive());
        QVERIFY(w.isVisible());
    }

    // SetAutoHide isn't symmetric: true starts the countdown, while false clears the flag and lets
    // a running countdown go on. A new recording is what stops it, as
    // newRecordingStopsTheHideTimer() shows.
    void autoHideOffLeavesARunningTimer()
    {
        CDockWnd w;
        startDictation(w);
        w.SetAutoHide(true);
        w.SetAutoHide(false);
        QVERIFY(w.hideTimer.isActive());
        QVERIFY(!w.autoHide);
    }

    // Each page has its own cross button, and every one has to close the whole window.
    void closeCrosses_data()
    {
        QTest::addColumn<int>("page");
        QTest::newRow("dictation") << 0;
        QTest::newRow("translation") << 1;
        QTest::newRow("no sound") << 2;
    }
    void closeCrosses()
    {
        QFETCH(int, page);
        CDockWnd w;
        QPushButton *cross = nullptr;
        if (page == 0) {
            startDictation(w);
            cross = formChild<QPushButton>(&w, "btn_exit_2");
        } else if (page == 1) {
            startTranslation(w);
            cross = formChild<QPushButton>(&w, "btn_exit_3");
        } else {
            startDictation(w);
            w.NoSoundFrameShow();
            cross = formChild<QPushButton>(&w, "btn_exit");
        }
        // Starts the countdown first, so the check below shows that closing also stops the timer
        // and doesn't merely hide the window.
        w.SetAutoHide(true);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::mouseClick(cross, Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QVERIFY(!w.hideTimer.isActive());
    }

    // The link passes its request on through the global string and leaves the window open.
    void settingsLink()
    {
        CDockWnd w;
        startTranslation(w);
        w.setFYContent(QStringLiteral("a"), QStringLiteral("b"));
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::mouseClick(formChild<QPushButton>(&w, "btn_tx_cyc_2"), Qt::LeftButton);
        QCOMPARE(mousesettingstr, QStringLiteral("1111111111111111111111"));
        // Pins the length on its own, since a digit too many or too few is hard to see in the
        // literal.
        QCOMPARE(mousesettingstr.size(), 22);
        QVERIFY(w.isVisible());
        QTest::mouseClick(formChild<QPushButton>(&w, "btn_tx_cyc_2"), Qt::LeftButton);
        // Still 22 characters after a second click: the string is assigned anew, where appending
        // would give 44.
        QCOMPARE(mousesettingstr, QString(22, QLatin1Char('1')));
    }

    void copyLinks_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("dictation") << 0;
        QTest::newRow("heard text") << 1;
        QTest::newRow("translation") << 2;
    }
    // Each link must copy the text of its own box. On the translation page both boxes are filled
    // with different texts, so a mix-up of the two links shows.
    void copyLinks()
    {
        QFETCH(int, which);
        windowtest::setLangId(0);
        CDockWnd w;
        QPushButton *link = nullptr;
        QString expected;
        if (which == 0) {
            startDictation(w);
            w.setTxContent(QStringLiteral("听写的文字"));
            link = formChild<QPushButton>(&w, "btn_tx_copy");
            expected = QStringLiteral("听写的文字");
        } else {
            startTranslation(w);
            w.setFYContent(QStringLiteral("听到的"), QStringLiteral("heard"));
            link = which == 1 ? formChild<QPushButton>(&w, "btn_fy1_copy") : formChild<QPushButton>(&w, "btn_fy2_copy");
            expected = which == 1 ? QStringLiteral("听到的") : QStringLiteral("heard");
        }
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);
        QVERIFY(formChild<QFrame>(&w, "ShowMessage")->isVisibleTo(&w));
        QCOMPARE(formChild<QLabel>(&w, "l_ShowMessage_con")->text(), QStringLiteral("Coping successfully"));
        QVERIFY(w.messageTimer.isActive());
        // The strip lies above the page, so the confirmation is seen.
        const QPoint middle = formChild<QFrame>(&w, "ShowMessage")->geometry().center();
        // childAt returns the topmost visible child at a point, so a strip lying beneath the page
        // would give a widget of the page instead. The strip's geometry is used as a position
        // inside Main, which holds as long as Main is its direct parent.
        QWidget *top = formChild<QFrame>(&w, "Main")->childAt(middle);
        QVERIFY(top == formChild<QFrame>(&w, "ShowMessage") || top == formChild<QLabel>(&w, "l_ShowMessage_con"));
        windowtest::paintNow(&w);
        if (which == 0)
            windowtest::screenshot(&w, QStringLiteral("dockwnd_copied"));
        // Ends the strip's display time, after which the strip hides and the page stays.
        fire(w.messageTimer);
        QVERIFY(!formChild<QFrame>(&w, "ShowMessage")->isVisibleTo(&w));
        // A new page never shows an old strip.
        QTest::mouseClick(link, Qt::LeftButton);
        startDictation(w);
        QVERIFY(!formChild<QFrame>(&w, "ShowMessage")->isVisibleTo(&w));
        QVERIFY(!w.messageTimer.isActive());
    }

    // The text boxes push their cursor back to the end whenever it is moved, which keeps the
    // newest words in view and drops any selection.
    void boxesKeepShowingTheEnd()
    {
        CDockWnd w;
        startDictation(w);
        const QString text = QStringLiteral("a long dictated text ").repeated(30);
        w.setTxContentRead(text);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTextEdit *box = formChild<QTextBrowser>(&w, "label_Title_TX_CON");
        QTextCursor c = box->textCursor();
        // Selects the first five characters. Setting this cursor must leave it at 630, the length
        // of 21 characters repeated 30 times, with nothing selected.
        c.setPosition(0);
        c.setPosition(5, QTextCursor::KeepAnchor);
        box->setTextCursor(c);
        QCOMPARE(box->textCursor().position(), text.size());
        QVERIFY(!box->textCursor().hasSelection());
        // A click into the box does the same.
        QTest::mouseClick(box->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QCOMPARE(box->textCursor().position(), text.size());
        QVERIFY(!box->textCursor().hasSelection());

        for (QTextEdit *other : {static_cast<QTextEdit *>(formChild<QTextBrowser>(&w, "label_Title_Y")),
                                 static_cast<QTextEdit *>(formChild<QTextBrowser>(&w, "label_Title_F"))}) {
            // Fills the translation boxes directly, since the rule belongs to the boxes and must
            // hold while their page isn't showing.
            other->setPlainText(text);
            QTextCursor start = other->textCursor();
            start.setPosition(3);
            other->setTextCursor(start);
            QCOMPARE(other->textCursor().position(), text.size());
        }
    }

    // Recognised text can contain angle brackets. Read as HTML, this string would come back as the
    // word "bold" without its tags, so getting it back whole shows that nothing was interpreted.
    void textIsShownAsPlainText()
    {
        CDockWnd w;
        startDictation(w);
        w.setTxContent(QStringLiteral("<b>bold</b> <img src=\"x.png\">"));
        QCOMPARE(formChild<QTextBrowser>(&w, "label_Title_TX_CON")->toPlainText(),
                 QStringLiteral("<b>bold</b> <img src=\"x.png\">"));
    }

    // A press on the background label must start the window's own drag, as a frameless page offers
    // no title bar to hold.
    void dragFromTheTitle()
    {
        CDockWnd w;
        startDictation(w);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QPoint start = w.pos();
        // The global point lies 200 px right of and 20 px below the window's corner. Each event
        // gets it once in the receiver's coordinates and once in global ones, and the two must
        // describe the same spot.
        const QPoint grab = start + QPoint(200, 20);
        QMouseEvent press(QEvent::MouseButtonPress, formChild<QLabel>(&w, "label_bg")->mapFromGlobal(grab), grab,
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(formChild<QLabel>(&w, "label_bg"), &press);
        QVERIFY(w.dragging);
        QMouseEvent move(QEvent::MouseMove, w.mapFromGlobal(grab + QPoint(-30, 40)), grab + QPoint(-30, 40),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &move);
        // The window moves by exactly the pointer's travel, 30 px left and 40 px down, so the
        // grabbed spot stays under the pointer.
        QCOMPARE(w.pos(), start + QPoint(-30, 40));
    }
};

// As the Q_OBJECT class is defined in this .cpp, its moc output is included after it, at the end.
AMBERTIDE_TEST_MAIN(TestDockWnd)
#include "tst_dockwnd.moc"
