#include "windows/aiuimsg.h"
#include "platform/screen.h"
#include "tests/support/formchild.h"
#include "tests/windows/windowtest.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QtTest>

using windowtest::fire;

// The answer pop-up as a real window on the X server, driven the way the
// hub drives it for a voice command.
class TestAiuiMsg : public QObject
{
    Q_OBJECT

    // Visible inside the pop-up (the pop-up itself may be hidden).
    static bool shown(QWidget *w, AiuiMsg &m) { return w->isVisibleTo(&m); }

    // What the hub does at the start of an F20 take.
    static void startTake(AiuiMsg &m)
    {
        m.setVisible(false);
        m.ListerFrameShow();
        m.setTxTitleText();
        m.setVisible(true);
    }

    static QLabel *titleFor(AiuiMsg &m, int lang)
    {
        switch (lang) {
        case 0:
            return formChild<QLabel>(&m, "label_Title_Aiui_cn");
        case 1:
            return formChild<QLabel>(&m, "label_Title_Aiui_ft");
        case 3:
            return formChild<QLabel>(&m, "label_Title_Aiui_ja");
        default:
            return formChild<QLabel>(&m, "label_Title_Aiui");
        }
    }

    static void checkTitle(AiuiMsg &m, int lang)
    {
        for (QLabel *l : {formChild<QLabel>(&m, "label_Title_Aiui"), formChild<QLabel>(&m, "label_Title_Aiui_cn"),
                          formChild<QLabel>(&m, "label_Title_Aiui_ft"), formChild<QLabel>(&m, "label_Title_Aiui_ja")})
            QCOMPARE(shown(l, m), l == titleFor(m, lang));
    }

private slots:
    void init() { testenv::freshAppDir(); }

    void constructed()
    {
        AiuiMsg m;
        QVERIFY(!m.isVisible());
        QCOMPARE(m.size(), QSize(320, 200));
        const QSize full = screen::fullScreenSize();
        QCOMPARE(m.pos(), QPoint(full.width() - 370, full.height() - 420));
        QCOMPARE(m.mask().boundingRect(), QRect(0, 0, 320, 200));
        QVERIFY(!m.mask().contains(QPoint(0, 0)));
        QVERIFY(!m.mask().contains(QPoint(319, 199)));
        QVERIFY(m.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(m.windowFlags().testFlag(Qt::Tool));
        QVERIFY(m.testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(!shown(formChild<QPushButton>(&m, "btn_Aiui_copy"), m));
        QVERIFY(!m.hideTimer.isActive());
        QVERIFY(m.listenMovie->isValid());
        QVERIFY(m.stripMovie->isValid());
        QCOMPARE(m.listenMovie->state(), QMovie::NotRunning);   // they play while shown
        QCOMPARE(m.stripMovie->state(), QMovie::NotRunning);
        m.show();
        QCOMPARE(m.listenMovie->state(), QMovie::Running);
        QCOMPARE(m.stripMovie->state(), QMovie::Running);
        m.hide();
        QCOMPARE(m.listenMovie->state(), QMovie::NotRunning);
        QCOMPARE(formChild<QLabel>(&m, "label_ListerPic_2")->movie(), m.listenMovie);
        QCOMPARE(formChild<QLabel>(&m, "label_ListerPic_3")->movie(), m.stripMovie);
        QVERIFY(formChild<QLabel>(&m, "label_ListerPic_2")->hasScaledContents());
    }

    // Each state as the voice-command road shows it, in every interface
    // language: listening, the heard words, the answer, nothing heard.
    void statesByLanguage_data()
    {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("copy");
        QTest::addColumn<QString>("notHeard");
        QTest::newRow("0 simplified") << 0 << QStringLiteral("复制") << QStringLiteral("听不清您的语音，请重试!");
        QTest::newRow("1 traditional") << 1 << QStringLiteral("複製") << QStringLiteral("聽不清您的語音，請重試!");
        QTest::newRow("2 english") << 2 << QStringLiteral("Copy") << QStringLiteral("Inaudible voice, please try again!");
        QTest::newRow("3 japanese") << 3 << QStringLiteral("コピー")
                                    << QStringLiteral("あなたの声が聞き取れません\n再試行してください");
        QTest::newRow("7 other") << 7 << QStringLiteral("Copy") << QStringLiteral("Inaudible voice, please try again!");
        QTest::newRow("255 not chosen") << 255 << QStringLiteral("Copy")
                                        << QStringLiteral("Inaudible voice, please try again!");
    }

    void statesByLanguage()
    {
        QFETCH(int, lang);
        QFETCH(QString, copy);
        QFETCH(QString, notHeard);
        windowtest::setLangId(lang);
        const QString tag = QStringLiteral("aiuimsg_%1_").arg(lang);

        AiuiMsg m;
        startTake(m);
        QVERIFY(QTest::qWaitForWindowExposed(&m));
        windowtest::paintNow(&m);
        checkTitle(m, lang);
        QCOMPARE(formChild<QPushButton>(&m, "btn_Aiui_copy")->text(), copy);
        QVERIFY(shown(formChild<QLabel>(&m, "label_ListerPic_2"), m));
        QVERIFY(shown(formChild<QLabel>(&m, "label_ListerPic_3"), m));
        QVERIFY(!shown(formChild<QPushButton>(&m, "btn_Aiui_copy"), m));
        QVERIFY(!shown(formChild<QFrame>(&m, "ShowMessage"), m));
        QVERIFY(formChild<QLabel>(&m, "label_Title_Aiui_CON")->text().isEmpty());
        QVERIFY(!m.hideTimer.isActive());
        windowtest::screenshot(&m, tag + QStringLiteral("listening"));

        m.setTxContent(QStringLiteral("打开计算器"));
        windowtest::paintNow(&m);
        QVERIFY(m.isVisible());
        QCOMPARE(formChild<QLabel>(&m, "label_Title_Aiui_CON")->text(), QStringLiteral("打开计算器"));
        QVERIFY(formChild<QLabel>(&m, "label_Title_Aiui_CON")->wordWrap());
        QVERIFY(!shown(formChild<QLabel>(&m, "label_ListerPic_2"), m));
        QVERIFY(!shown(formChild<QLabel>(&m, "label_ListerPic_3"), m));
        QVERIFY(shown(formChild<QPushButton>(&m, "btn_Aiui_copy"), m));
        QVERIFY(m.hideTimer.isActive());
        QCOMPARE(m.hideTimer.interval(), 5000);
        checkTitle(m, lang);
        windowtest::screenshot(&m, tag + QStringLiteral("text"));

        m.setTxContent(QStringLiteral("Opening the calculator for you, with a longer answer that wraps onto a "
                                      "second line."));
        windowtest::paintNow(&m);
        windowtest::screenshot(&m, tag + QStringLiteral("answer"));
        fire(m.hideTimer);
        QVERIFY(!m.isVisible());
        QVERIFY(!m.hideTimer.isActive());

        startTake(m);
        m.ListernoFrameShow();
        windowtest::paintNow(&m);
        QCOMPARE(formChild<QLabel>(&m, "label_Title_Aiui_CON")->text(), notHeard);
        QVERIFY(!shown(formChild<QLabel>(&m, "label_ListerPic_2"), m));
        QVERIFY(!shown(formChild<QLabel>(&m, "label_ListerPic_3"), m));
        QVERIFY(!shown(formChild<QPushButton>(&m, "btn_Aiui_copy"), m));
        QVERIFY(shown(formChild<QFrame>(&m, "Aiuiframe"), m));
        QVERIFY(m.hideTimer.isActive());
        QCOMPARE(m.hideTimer.interval(), 5000);
        checkTitle(m, lang);
        windowtest::screenshot(&m, tag + QStringLiteral("notheard"));
        fire(m.hideTimer);
        QVERIFY(!m.isVisible());
    }

    void languageChangeReachesAnOpenPopUp()
    {
        windowtest::setLangId(0);
        AiuiMsg m;
        startTake(m);
        QVERIFY(QTest::qWaitForWindowExposed(&m));
        windowtest::paintNow(&m);
        checkTitle(m, 0);
        windowtest::setLangId(3);
        windowtest::paintNow(&m);
        checkTitle(m, 3);
        QCOMPARE(formChild<QPushButton>(&m, "btn_Aiui_copy")->text(), QStringLiteral("コピー"));
    }

    void emptyTextHidesAtOnceAlsoWhileListening()
    {
        AiuiMsg m;
        startTake(m);
        m.setTxContent(QString());
        QVERIFY(!m.isVisible());
        QVERIFY(!m.hideTimer.isActive());
        // The listening content stays for the next take to reset.
        QVERIFY(shown(formChild<QLabel>(&m, "label_ListerPic_2"), m));
    }

    void textWhileHiddenChangesContentOnly()
    {
        AiuiMsg m;
        m.setTxContent(QStringLiteral("later"));
        QVERIFY(!m.isVisible());
        QCOMPARE(formChild<QLabel>(&m, "label_Title_Aiui_CON")->text(), QStringLiteral("later"));
    }

    void secondTextRestartsTheAutoHide()
    {
        AiuiMsg m;
        startTake(m);
        m.setTxContent(QStringLiteral("first"));
        QTest::qWait(600);
        const int left = m.hideTimer.remainingTime();
        QVERIFY(left < 5000);
        m.setTxContent(QStringLiteral("second"));
        QVERIFY(m.hideTimer.remainingTime() > left);
        QCOMPARE(formChild<QLabel>(&m, "label_Title_Aiui_CON")->text(), QStringLiteral("second"));
    }

    void listeningStaysUpWithoutATimer()
    {
        AiuiMsg m;
        startTake(m);
        m.setTxContent(QStringLiteral("old"));
        startTake(m);  // the next take stops the old auto-hide
        QVERIFY(!m.hideTimer.isActive());
        QVERIFY(formChild<QLabel>(&m, "label_Title_Aiui_CON")->text().isEmpty());
        QVERIFY(!shown(formChild<QPushButton>(&m, "btn_Aiui_copy"), m));
    }

    void hoverDoesNotPauseTheAutoHide()
    {
        AiuiMsg m;
        startTake(m);
        QVERIFY(QTest::qWaitForWindowExposed(&m));
        m.setTxContent(QStringLiteral("answer"));
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(&m, &enter);
        QVERIFY(m.hideTimer.isActive());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&m, &leave);
        QVERIFY(m.hideTimer.isActive());
    }

    void copyPutsTheTextOnTheClipboard()
    {
        AiuiMsg m;
        startTake(m);
        QVERIFY(QTest::qWaitForWindowExposed(&m));
        m.setTxContent(QStringLiteral("明天晴 <b>24°C</b>"));
        QTest::mouseClick(formChild<QPushButton>(&m, "btn_Aiui_copy"), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("明天晴 <b>24°C</b>"));
        QVERIFY(shown(formChild<QFrame>(&m, "ShowMessage"), m));
        QCOMPARE(formChild<QLabel>(&m, "l_ShowMessage_con")->text(), QStringLiteral("Coping successfully"));
        QVERIFY(m.messageTimer.isActive());
        QCOMPARE(m.messageTimer.interval(), 5000);
        windowtest::screenshot(&m, QStringLiteral("aiuimsg_copied"));
        QTest::qWait(600);
        const int left = m.messageTimer.remainingTime();
        QTest::mouseClick(formChild<QPushButton>(&m, "btn_Aiui_copy"), Qt::LeftButton);
        QVERIFY(m.messageTimer.remainingTime() > left);
        fire(m.messageTimer);
        QVERIFY(!shown(formChild<QFrame>(&m, "ShowMessage"), m));
    }

    // A cloud answer is shown as it was sent, never read as markup.
    void answerIsPlainText()
    {
        AiuiMsg m;
        m.setTxContent(QStringLiteral("<img src=\"x\"> 1 < 2"));
        QCOMPARE(formChild<QLabel>(&m, "label_Title_Aiui_CON")->textFormat(), Qt::PlainText);
    }

    void closeCrossHidesAndKeepsTheContent()
    {
        AiuiMsg m;
        startTake(m);
        QVERIFY(QTest::qWaitForWindowExposed(&m));
        m.setTxContent(QStringLiteral("kept"));
        QTest::mouseClick(formChild<QPushButton>(&m, "btn_exit_3"), Qt::LeftButton);
        QVERIFY(!m.isVisible());
        QVERIFY(!m.hideTimer.isActive());
        QCOMPARE(formChild<QLabel>(&m, "label_Title_Aiui_CON")->text(), QStringLiteral("kept"));
    }
};

AMBERTIDE_TEST_MAIN(TestAiuiMsg)
#include "tst_aiuimsg.moc"
