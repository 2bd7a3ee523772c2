// What an understood AIUI intent makes the voice-command object do, and the
// hub's web search.
#include "commands/aiuiappliccation.h"
#include "tests/commands/commandfixture.h"
#include "tests/support/fakeshell.h"
#include "core/inifileinf.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QtTest>

// Starts one step later than a reply does: the setters put intent, service, slot, answer and heard
// text into the object, and openapplicationXF() decides from them what to open. Its return value
// tells whether it acted; the fake shell holds what was opened. The last tests call the web search
// directly, which works from a text and the stored engine number.
class TestAiuiIntent : public QObject
{
    Q_OBJECT
    ProgramStubs programs;
    // Stays empty for the whole run, so a lookup of desktop entries finds none.
    QTemporaryDir xdgData;
    QString appDir;
    // A program file whose path holds none of the words an answer is searched
    // for ("word", "qq", ...), whatever the temporary directory is called.
    QString programDir;

    // Works on a copy, and in the test body, because the rows are plain texts with placeholders
    // for the directories.
    QStringList expand(QStringList l) const
    {
        for (QString &s : l)
            s.replace(QLatin1String("%BIN%"), programs.dir.path()).replace(QLatin1String("%PROG%"), programDir);
        return l;
    }

private slots:
    void initTestCase()
    {
        // No desktop entries of this machine: the chat programs are not installed.
        qputenv("XDG_DATA_HOME", QFile::encodeName(xdgData.path()));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(xdgData.path()));
        // The process number adds nothing but digits to the path, and two runs at the same time do
        // not share a directory.
        programDir = QStringLiteral("/tmp/ambertide-%1").arg(QCoreApplication::applicationPid());
        QVERIFY(QDir().mkpath(programDir));
        // A real executable, so that the row which refuses it cannot pass merely because the file
        // is absent.
        makeExecutable(programDir, QStringLiteral("tool"));
    }

    // The directory is created by hand, not as a QTemporaryDir, so nothing else would remove it.
    void cleanupTestCase() { QDir(programDir).removeRecursively(); }

    void init() { appDir = testenv::freshAppDir(); }

    // The column acted is the return value of openapplicationXF(). Where it is false, the reply
    // handling goes on to a web search. The desktop is shown in every row, even when nothing is
    // done, so it is left out of opened.
    void intent_data()
    {
        QTest::addColumn<QString>("intent");
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("heard");
        QTest::addColumn<bool>("acted");
        QTest::addColumn<QStringList>("opened");   // after the desktop is shown

        const QStringList calc{"program %BIN%/gnome-calculator"};
        const QStringList sheet{"program %BIN%/libreoffice --calc"};
        QTest::newRow("launch calculator") << "LAUNCH" << "app" << "计算器" << "" << "" << true << calc;
        QTest::newRow("launch control panel") << "LAUNCH" << "app" << "控制面板" << "" << "" << true
                                              << QStringList{"program %BIN%/gnome-control-center"};
        QTest::newRow("launch notepad") << "LAUNCH" << "app" << "记事本" << "" << "" << true
                                        << QStringList{"program %BIN%/gnome-text-editor"};
        QTest::newRow("launch word") << "LAUNCH" << "app" << "word" << "" << "" << true
                                     << QStringList{"program %BIN%/libreoffice --writer"};
        // The slot merely contains the word excel and still starts the spreadsheet.
        QTest::newRow("launch excel through the last test") << "LAUNCH" << "app" << "excel表格" << "" << "" << true
                                                            << sheet;
        QTest::newRow("QQ in capitals is no hit") << "LAUNCH" << "app" << "QQ" << "" << "" << false << QStringList();
        QTest::newRow("chat program not installed") << "LAUNCH" << "app" << "微信" << "" << "" << false
                                                    << QStringList();
        QTest::newRow("launch something else") << "LAUNCH" << "app" << "浏览器" << "" << "" << false << QStringList();
        // The slot becomes the search word, percent-encoded as UTF-8.
        QTest::newRow("encyclopedia") << "QUERY" << "baike" << "长城" << "" << "" << true
                                      << QStringList{"url https://baike.baidu.com/search/word?word=%E9%95%BF%E5%9F%8E"};
        QTest::newRow("encyclopedia, one value") << "QUERY" << "baike" << "c++ & c#" << "" << "" << true
                                                 << QStringList{"url https://baike.baidu.com/search/word?word=c%2B%2B%20%26%20c%23"};
        // Needs no slot: the address is fixed.
        QTest::newRow("map") << "OPEN_MAP" << "mapU" << "" << "" << "" << true << QStringList{"url http://map.baidu.com"};
        // The heard text decides between this row and the next. Exactly "Open My Computer" opens
        // the root directory; with other case and a dot it does not match, and the page in the
        // answer is opened.
        QTest::newRow("video skill: my computer") << "open" << "Kezrap.search_video" << "" << "https://v.test/x"
                                                  << "Open My Computer" << true << QStringList{"url file:///"};
        QTest::newRow("video skill: the answer's page") << "open" << "Kezrap.search_video" << "" << "https://v.test/x"
                                                        << "open my computer." << true
                                                        << QStringList{"url https://v.test/x"};
        // Acts without opening anything: the answer itself is the result, and the object switches
        // to chat mode.
        QTest::newRow("answer service") << "" << "weather" << "" << "晴" << "" << true << QStringList();
        // The slot names the calculator, but the excel in the answer wins.
        QTest::newRow("computer skill: excel in the answer") << "x" << "Kezrap.search_win" << "计算器" << "打开excel"
                                                             << "" << true << sheet;
        QTest::newRow("computer skill: program in the slot") << "x" << "Kezrap.search_win" << "记事本" << "" << ""
                                                             << true << QStringList{"program %BIN%/gnome-text-editor"};
        // The name is found in the middle of the answer, so the words around it do no harm.
        QTest::newRow("computer skill: program in the answer") << "x" << "Kezrap.search_win" << "" << "好的，计算器"
                                                               << "" << true << calc;
        QTest::newRow("computer skill: shell folder") << "x" << "Kezrap.search_win" << ""
                                                      << "::{645FF040-5081-101B-9F08-00AA002F954E}" << "" << true
                                                      << QStringList{"url trash:///"};
        // A program file that is no installed application's is refused: as if
        // nothing matched (the table of tst_answersafety has the rest).
        QTest::newRow("computer skill: program file") << "x" << "Kezrap.search_win" << "" << "%PROG%/tool" << "" << false
                                                      << QStringList();
        QTest::newRow("computer skill: address") << "x" << "Kezrap.search_win" << "" << "https://a.test/b" << ""
                                                 << true << QStringList{"url https://a.test/b"};
        // The answer comes from the network and is not run as a command. Nothing is opened, and
        // the result is false.
        QTest::newRow("computer skill: a command line is no program") << "x" << "Kezrap.search_win" << ""
                                                                      << "rm -rf /tmp/x" << "" << false << QStringList();
        // Counts as acted although nothing is opened, so no search follows from it.
        QTest::newRow("computer skill: empty answer") << "x" << "Kezrap.search_win" << "" << "" << "" << true
                                                      << QStringList();
        // The intent is compared with its case, so "launch" is not LAUNCH even with a known
        // program in the slot.
        QTest::newRow("intent in other case") << "launch" << "app" << "计算器" << "" << "" << false << QStringList();
        QTest::newRow("music skill") << "PLAY" << "musicX" << "周杰伦" << "" << "" << false << QStringList();
    }

    void intent()
    {
        QFETCH(QString, answer);
        QFETCH(QStringList, opened);
        FakeShell shell;
        aiuiAppliccation app;
        QFETCH(QString, intent);
        QFETCH(QString, service);
        QFETCH(QString, slot);
        QFETCH(QString, heard);
        // The setters take the place of the parser, so texts can be combined freely without
        // composing a reply.
        app.setIntentstr(intent);
        app.setServicestr(service);
        app.setSlotsstr(slot);
        // expand() takes a list, so the single answer is wrapped in one and taken out again.
        app.setAnswerstr(expand({answer}).first());
        app.setListenstr(heard);
        QTEST(app.openapplicationXF(), "acted");
        QCOMPARE(shell.summary(), QStringList{"desktop"} + expand(opened));
        // Only an answer service turns the answer into the chat reply.
        const bool chat = service == QLatin1String("weather");
        // In chat mode both the answer mode and the status are 1. All other rows have to leave
        // them at 0, whether they acted or not.
        QCOMPARE(app.answermode(), chat ? 1 : 0);
        QCOMPARE(app.aiuistatus(), chat ? 1 : 0);
    }

    // Here the engine number is used strictly: 3 opens no page, whereas the search after a reply
    // falls back to Google for it.
    void hubSearch_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("address");   // empty: no page
        QTest::newRow("Baidu") << 0 << "https://www.baidu.com/s?wd=%E5%A4%A9%E6%B0%94&ie=utf-8";
        QTest::newRow("Google") << 1 << "https://www.google.com/search?q=%E5%A4%A9%E6%B0%94&sourceid=chrome&ie=UTF-8";
        QTest::newRow("Bing") << 2 << "https://www.bing.com/search?q=%E5%A4%A9%E6%B0%94&ie=UTF-8";
        QTest::newRow("no such engine") << 3 << "";
    }

    void hubSearch()
    {
        QFETCH(int, engine);
        QFETCH(QString, address);
        IniFileInf settings;
        // Stored before the client is made, through the same settings class that the application
        // uses.
        settings.set_searchnet(engine);
        settings.set_searchnetstr(QStringLiteral("Bing"));   // the display text has no effect
        FakeShell shell;
        aiuiAppliccation app;
        app.aiuisearchnet(QStringLiteral("天气"));
        // No desktop first, nothing reported.
        QCOMPARE(shell.summary(), address.isEmpty() ? QStringList() : QStringList{"url " + address});
    }

    // The hub's text is searched as it stands: 打开 and the blank stay in the query, unlike in the
    // search after a reply that was not understood. No engine is stored in the fresh directory,
    // and the address expected is Baidu's.
    void hubSearchKeepsThePrefix()
    {
        FakeShell shell;
        aiuiAppliccation app;
        app.aiuisearchnet(QStringLiteral("打开 c++"));
        QCOMPARE(shell.summary(), QStringList{"url https://www.baidu.com/s?wd=%E6%89%93%E5%BC%80%20c%2B%2B&ie=utf-8"});
    }
};

AMBERTIDE_TEST_MAIN(TestAiuiIntent)
#include "tst_aiuiintent.moc"
