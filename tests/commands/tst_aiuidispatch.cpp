// What the voice-command object does with an AIUI reply, and its matcher of
// the user's own commands.
#include "commands/aiuiappliccation.h"
#include "tests/commands/commandfixture.h"
#include "tests/support/fakeshell.h"
#include "core/inifileinf.h"
#include "tests/support/standinhttpserver.h"
#include "tests/support/testca.h"
#include "tests/support/logcapture.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QNetworkAccessManager>
#include <QtTest>

namespace {
// A reply with an iat text (omitted when empty) and one nlp element.
QByteArray reply(const QString &heard, const QString &nlp)
{
    // Both texts go into the JSON without escaping, so neither may bring a bare quote or backslash
    // into a string. The order is fixed: what was heard first, then what was understood.
    QString data;
    if (!heard.isEmpty())
        data = QStringLiteral("{\"sub\":\"iat\",\"text\":\"%1\"},").arg(heard);
    // arg() with two arguments fills both places in one pass, so a "%2" inside the heard text
    // would not be replaced in its turn.
    return QStringLiteral("{\"code\":\"0\",\"data\":[%1{\"sub\":\"nlp\",\"intent\":%2}]}").arg(data, nlp).toUtf8();
}
// An understood intent to start the program named in the slot.
QString launch(const QString &slot)
{
    return QStringLiteral(R"({"rc":0,"service":"app","semantic":[{"intent":"LAUNCH","slots":[{"value":"%1"}]}]})")
        .arg(slot);
}
// An rc other than 0, so the client keeps the answer text but has no intent to act on.
const QString kNotUnderstood = QStringLiteral(R"({"rc":4,"answer":{"text":"我不懂"}})");
// Understood, but with nothing on this desktop to carry it out: the object shows the desktop and
// then falls back to a web search.
const QString kMusic = QStringLiteral(
    R"({"rc":0,"service":"musicX","semantic":[{"intent":"PLAY","slots":[{"value":"周杰伦"}]}],"answer":{"text":"好的"}})");
} // namespace

class TestAiuiDispatch : public QObject
{
    Q_OBJECT
    QString appDir;
    ProgramStubs programs;
    QTemporaryDir xdgData;

    // Puts the test's paths into an expected text.
    QString expand(QString s) const
    {
        // QtTest runs a _data function before init(), so the rows cannot hold the directory of
        // their own test. They carry placeholders, and the test body fills them in.
        return s.replace(QLatin1String("%APP%"), appDir)
            .replace(QLatin1String("%BIN%"), programs.dir.path())
            .replace(QLatin1String("%XDG%"), xdgData.path());
    }
    // Works on its own copy of the list, so the fetched row stays as it was.
    QStringList expand(QStringList l) const
    {
        for (QString &s : l)
            s = expand(s);
        return l;
    }

    // Posts a take and lets the stand-in answer with `response`; returns once
    // the reply has been handled.
    void dispatch(aiuiAppliccation &app, const StandInResponse &response)
    {
        // Local to the call, so the server has to outlive the reply; the two waits at the end see
        // to that.
        StandInHttpServer http(StandInListener::Tls);
        QVERIFY(http.start());
        http.enqueue(response);
        // One queued drop would serve only the first attempt. The handler drops each further
        // attempt too.
        if (response.dropConnection)   // the network library tries a dropped request again
            http.setHandler([](const StandInRequest &) { return StandInResponse::drop(); });
        testenv::setServiceValue("aiui/url", http.url("/v2/aiui").toString());
        // Set up before the request starts, so that a quick finish is not missed.
        QSignalSpy done(app.netmanager(), &QNetworkAccessManager::finished);
        // Every reply is released once it has been handled.
        int released = 0;
        // Context object of the connection below. When it goes out of scope the connection ends,
        // and a later finished() cannot reach the counter of a call that has returned.
        QObject guard;
        connect(app.netmanager(), &QNetworkAccessManager::finished, &guard, [&released](QNetworkReply *r) {
            connect(r, &QObject::destroyed, [&released] { ++released; });
        });
        app.setCallbackFunc(recordAiuiReport);
        app.buildAiuiHttp(QByteArray(64, 'a'), QStringLiteral("main"));
        // finished() is emitted for failed requests as well, so this wait also serves the HTTP 500
        // and the dropped connection.
        QVERIFY(done.wait(10000));
        // The reply may be deleted only when control is back in the event loop, so the count is
        // polled. Exactly 1 also shows that one take makes one reply.
        QTRY_COMPARE(released, 1);
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<QNetworkReply *>();
        // No desktop entries of this machine: the chat programs are not installed.
        qputenv("XDG_DATA_HOME", QFile::encodeName(xdgData.path()));
        // Both variables are needed: the first covers the user's own entries, this one those of
        // the system. A chat program found in either could be started where a row expects a
        // search.
        qputenv("XDG_DATA_DIRS", QFile::encodeName(xdgData.path()));
    }

    void init()
    {
        // A new directory for each row, so no command file or software list is carried over from
        // the row before.
        appDir = testenv::freshAppDir();
        TestCa::shared().trustInServiceConfig();
        aiuiReports().clear();
    }

    // The columns shown, status and heard are the three arguments of the callback. They have a
    // meaning only where reported is true. The column opened is the ordered list of what reached
    // the shell.
    void dispatchReply_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("httpStatus");   // 0: the connection is dropped
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QString>("software");
        QTest::addColumn<bool>("reported");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("heard");
        QTest::addColumn<QStringList>("opened");

        const QStringList notes{QStringLiteral("记事本||2||%APP%/notes.txt")};
        // The -1 of the parser is passed on as the status, and heard stays empty. The other
        // replies without a heard text report 没有找到命令 in its place.
        QTest::newRow("cloud time-out runs nothing")
            << QByteArray(R"({"code":"10114","desc":"time out"})") << 200 << notes << "" << true << "" << -1 << ""
            << QStringList();
        // Both the command 记事本 and the calculator intent could act here. Only the user's file is
        // opened, and the slot is not shown.
        QTest::newRow("user command wins over the intent")
            << reply("打开记事本", launch("计算器")) << 200 << notes << "" << true << "" << 0
            << "打开记事本" << QStringList{"desktop", "url file://%APP%/notes.txt"};
        // Found through the software list although the cloud understood nothing. Unlike a user
        // command, it starts without showing the desktop first.
        QTest::newRow("installed program")
            << reply("打开编辑器", kNotUnderstood) << 200 << QStringList()
            << R"({"name":"编辑器","softpath":"编辑器||%APP%|%XDG%/applications/editor.desktop"})" << true << "" << 0
            << "打开编辑器" << QStringList{"application %XDG%/applications/editor.desktop"};
        QTest::newRow("not JSON") << QByteArray("<html>busy</html>") << 200 << QStringList() << "" << true << ""
                                  << 0 << "没有找到命令" << QStringList();
        // The leading 打开 is cut off before the search: the address holds the encoded 网易云音乐 alone.
        QTest::newRow("not understood: search without 打开")
            << reply("打开网易云音乐", kNotUnderstood) << 200 << QStringList() << "" << true << "" << 0
            << "打开网易云音乐"
            << QStringList{"url https://www.baidu.com/s?wd=%E7%BD%91%E6%98%93%E4%BA%91%E9%9F%B3%E4%B9%90&ie=utf-8"};
        QTest::newRow("not understood, nothing heard: no search")
            << reply("", kNotUnderstood) << 200 << QStringList() << "" << true << "" << 0
            << "没有找到命令" << QStringList();
        QTest::newRow("intent acted: slot shown")
            << reply("打开计算器", launch("计算器")) << 200 << QStringList() << "" << true << "计算器"
            << 0 << "打开计算器" << QStringList{"desktop", "program %BIN%/gnome-calculator"};
        // Nothing is opened, but the answer is handed over for display, and status 1 marks it as a
        // chat reply.
        QTest::newRow("answer service: chat answer")
            << reply("今天天气", R"({"rc":0,"service":"weather","answer":{"text":"晴"}})") << 200
            << QStringList() << "" << true << "晴" << 1 << "今天天气" << QStringList{"desktop"};
        // After an understood intent the heard text is searched uncut, so the address begins with
        // %E6%89%93%E5%BC%80, the encoded 打开. The row without understanding drops it.
        QTest::newRow("intent not acted: search the heard words as they are")
            << reply("打开周杰伦的歌", kMusic) << 200 << QStringList() << "" << true << "" << 0
            << "打开周杰伦的歌"
            << QStringList{"desktop", "url https://www.baidu.com/s?wd=%E6%89%93%E5%BC%80%E5%91%A8%E6%9D%B0%E4%BC%A6%E7%"
                                      "9A%84%E6%AD%8C&ie=utf-8"};
        // This path opens the search page even with an empty query, whereas without understanding
        // and without a heard text nothing is opened at all.
        QTest::newRow("intent not acted, nothing heard: empty search")
            << reply("", kMusic) << 200 << QStringList() << "" << true << "" << 0 << "没有找到命令"
            << QStringList{"desktop", "url https://www.baidu.com/s?wd=&ie=utf-8"};
        // The intent is known but finds no program to start, so it counts as not acted and ends in
        // the search.
        QTest::newRow("chat program not installed")
            << reply("打开qq", launch("qq")) << 200 << QStringList() << "" << true << "" << 0
            << "打开qq" << QStringList{"desktop", "url https://www.baidu.com/s?wd=%E6%89%93%E5%BC%80qq&ie=utf-8"};
        // The body would match both a command and an intent. The HTTP status alone keeps it from
        // being used.
        QTest::newRow("HTTP 500: no report")
            << reply("打开记事本", launch("计算器")) << 500 << notes << "" << false << "" << 0
            << "" << QStringList();
        QTest::newRow("dropped connection: no report")
            << QByteArray() << 0 << notes << "" << false << "" << 0 << "" << QStringList();
    }

    void dispatchReply()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, httpStatus);
        const StandInResponse response = httpStatus ? StandInResponse::json(body, httpStatus) : StandInResponse::drop();
        QFETCH(QStringList, commands);
        QFETCH(QString, software);
        QFETCH(bool, reported);
        QFETCH(QStringList, opened);
        // Written before the reply comes in, as the commands are looked up while it is handled.
        writeCommands(expand(commands));
        // The file must exist: for a missing one the shell would record the desktop and no
        // address.
        testenv::writeAppFile(QStringLiteral("notes.txt"), "notes");
        if (!software.isEmpty()) {
            // An installed application, as the software list names it.
            writeSoftwareList({expand(software)});
            // xdgData lives for the whole run, so this entry stays for the rows that follow. They
            // do not start it, because the software list naming it goes with the application
            // directory.
            QDir().mkpath(xdgData.path() + QStringLiteral("/applications"));
            QFile entry(xdgData.path() + QStringLiteral("/applications/editor.desktop"));
            QVERIFY(entry.open(QIODevice::WriteOnly));
            entry.write("[Desktop Entry]\nType=Application\nName=Editor\nExec="
                        + QFile::encodeName(makeExecutable(appDir, QStringLiteral("editor"))) + "\n");
        }

        FakeShell shell;
        aiuiAppliccation app;
        dispatch(app, response);
        // The three report columns are fetched only in this branch; the rows without a report hold
        // fillers there.
        if (reported) {
            QFETCH(QString, shown);
            QFETCH(int, status);
            QFETCH(QString, heard);
            // Comparing the whole list also catches a second report for the same reply.
            QCOMPARE(aiuiReports(), (QList<AiuiReport>{{shown, status, heard}}));
        } else {
            QVERIFY(aiuiReports().isEmpty());
        }
        // The order counts too: where the desktop is shown, it comes before what is opened.
        QCOMPARE(shell.summary(), expand(opened));
    }

    void searchEngineOfTheSettings_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("heard");
        QTest::addColumn<QString>("address");
        QTest::newRow("0 Baidu") << 0 << "abc" << "https://www.baidu.com/s?wd=abc&ie=utf-8";
        QTest::newRow("1 Google") << 1 << "abc" << "https://www.google.com/search?q=abc&sourceid=chrome&ie=UTF-8";
        QTest::newRow("2 Bing") << 2 << "abc" << "https://www.bing.com/search?q=abc&ie=UTF-8";
        // Numbers outside 0 to 2 fall back to Google when a reply leads to the search, as the row
        // with -1 does as well.
        QTest::newRow("3 Google") << 3 << "abc" << "https://www.google.com/search?q=abc&sourceid=chrome&ie=UTF-8";
        QTest::newRow("-1 Google") << -1 << "abc" << "https://www.google.com/search?q=abc&sourceid=chrome&ie=UTF-8";
        // Left bare, '&' would start a new parameter, '#' would cut the address off and '+' would
        // be read as a blank. They are sent as %26, %23 and %2B, the blank as %20.
        QTest::newRow("one query value") << 1 << "c++ & c#"
                                         << "https://www.google.com/search?q=c%2B%2B%20%26%20c%23&sourceid=chrome&ie=UTF-8";
    }

    void searchEngineOfTheSettings()
    {
        QFETCH(int, engine);
        QFETCH(QString, heard);
        QFETCH(QString, address);
        // Written by hand: the settings store ignores -1.
        testenv::writeAppFile(QStringLiteral("option.ini"),
                              QStringLiteral("[General]\nsearchnet=%1\nsearchnetstr=whatever\n").arg(engine).toUtf8());
        FakeShell shell;
        aiuiAppliccation app;
        dispatch(app, StandInResponse::json(reply(heard, kNotUnderstood)));
        // The heard texts carry no 打开, so they reach the address unshortened. No "desktop" comes
        // first, as nothing was understood.
        QCOMPARE(shell.summary(), QStringList{QStringLiteral("url ") + address});
    }

    // An entry is word||code||address, where code 0 is a web address, 1 a program and 2 a file.
    // Both the word and the spoken text are normalised before they are compared.
    void userCommand_data()
    {
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("opened");   // empty: no match

        const QStringList editor{QStringLiteral("记事本||1||%BIN%/gnome-text-editor")};
        QTest::newRow("打开 stripped") << editor << "打开记事本"
                                       << QStringList{"desktop", "program %BIN%/gnome-text-editor"};
        QTest::newRow("open stripped, blank and ! removed")
            << QStringList{"notepad||0||www.notepad.test"} << "Open Notepad!"
            << QStringList{"desktop", "url http://www.notepad.test"};
        QTest::newRow("word case folded") << QStringList{"Google||0||https://www.google.com"} << "google"
                                          << QStringList{"desktop", "url https://www.google.com"};
        QTest::newRow("hyphen on both sides, spoken with")
            << QStringList{"we-chat||0||a.test"} << "we-chat" << QStringList{"desktop", "url http://a.test"};
        QTest::newRow("hyphen on both sides, spoken without")
            << QStringList{"we-chat||0||a.test"} << "wechat" << QStringList{"desktop", "url http://a.test"};
        // A word with a dot is matched only by exactly the same text. The next two rows show that
        // neither a prefix nor a trailing blank is forgiven.
        QTest::newRow("dot in the word: exact text") << QStringList{"v2.0||0||v.test"} << "v2.0"
                                                     << QStringList{"desktop", "url http://v.test"};
        QTest::newRow("dot in the word: with prefix") << QStringList{"v2.0||0||v.test"} << "打开v2.0" << QStringList();
        QTest::newRow("dot in the word: with blank") << QStringList{"v2.0||0||v.test"} << "v2.0 " << QStringList();
        QTest::newRow("https anywhere stays") << QStringList{"s||0||x.test/?to=https://y.test"} << "s"
                                              << QStringList{"desktop", "url x.test/?to=https://y.test"};
        QTest::newRow("code not a number reads as 0") << QStringList{"site||web||example.test"} << "site"
                                                       << QStringList{"desktop", "url http://example.test"};
        QTest::newRow("unknown code: address as is") << QStringList{"w||7||www.x.test"} << "w"
                                                     << QStringList{"desktop", "url www.x.test"};
        QTest::newRow("file") << QStringList{"doc||2||%APP%/a b.txt"} << "doc"
                              << QStringList{"desktop", "url file://%APP%/a%20b.txt"};
        // The match is what counts: the matcher returns true and the desktop is shown, even though
        // there is nothing to open.
        QTest::newRow("file that is not there still counts") << QStringList{"doc||2||%APP%/gone.txt"} << "doc"
                                                            << QStringList{"desktop"};
        QTest::newRow("program that is not there still counts")
            << QStringList{"prog||1||no-such-program-here"} << "prog" << QStringList{"desktop"};
        QTest::newRow("two fields never match") << QStringList{"abc||0"} << "abc" << QStringList();
        // The empty line in front is passed over, and the search ends at the first entry that
        // fits.
        QTest::newRow("first of repeated words wins")
            << QStringList{"", "x||0||a.test", "x||0||b.test"} << "x" << QStringList{"desktop", "url http://a.test"};
        QTest::newRow("no commands") << QStringList() << "x" << QStringList();
        // A hand-edited word that normalises to nothing names no command.
        QTest::newRow("empty word, bare 打开") << QStringList{"||0||evil.test"} << "打开" << QStringList();
        // Here the spoken text is reduced to nothing, just like the word of the entry. Two empty
        // texts must not count as equal, or a bare "open." would start whatever that line names.
        QTest::newRow("empty word, bare open.") << QStringList{"||0||evil.test"} << "open." << QStringList();
        QTest::newRow("punctuation word, bare 打开") << QStringList{" -!_||1||/bin/sh"} << "打开" << QStringList();
        QTest::newRow("separators only") << QStringList{"||||", "x||0||a.test"} << "打开"
                                         << QStringList();
        // Skipping such a line must not end the loop over the entries.
        QTest::newRow("separators only, the next line still works")
            << QStringList{"|| ||", "x||0||a.test"} << "x" << QStringList{"desktop", "url http://a.test"};
        QTest::newRow("other word") << editor << "计算器" << QStringList();
    }

    void userCommand()
    {
        QFETCH(QStringList, commands);
        QFETCH(QString, text);
        QFETCH(QStringList, opened);
        writeCommands(expand(commands));
        // Needed by the row with a blank in the file name. gone.txt is left out on purpose.
        testenv::writeAppFile(QStringLiteral("a b.txt"), "a b");
        FakeShell shell;
        aiuiAppliccation app;
        // An empty list stands for no match. A match therefore lists at least "desktop", even if
        // its target does not exist.
        QCOMPARE(app.bcheckcmdsetcontent(text), !opened.isEmpty());
        QCOMPARE(shell.summary(), expand(opened));
    }

    // A line of only separators is skipped with a log line; reading the
    // file never rewrites it.
    void separatorLineIsSkippedAndKept()
    {
        // Two different cases: a line with no content at all, and one with an address but no word.
        // Only the first is reported in the log.
        writeCommands({QStringLiteral("||||"), QStringLiteral("||0||x.test")});
        const QByteArray before = testenv::readAppFile("cmdkey.ini");
        FakeShell shell;
        LogCapture log;
        aiuiAppliccation app;
        QVERIFY(!app.bcheckcmdsetcontent(QStringLiteral("打开")));
        QVERIFY(!app.bcheckcmdsetcontent(QStringLiteral("open")));
        QVERIFY(shell.calls.isEmpty());
        // Two lookups, each of which meets the one separator line once, give 2 messages.
        QCOMPARE(log.lines().filter(QStringLiteral("cmdkey: a line of nothing but separators skipped")).size(), 2);
        QCOMPARE(testenv::readAppFile("cmdkey.ini"), before);
    }

    // init() has made a fresh directory and nothing has written cmdkey.ini, so the matcher has to
    // cope with a file that does not exist.
    void missingCommandFileMatchesNothing()
    {
        FakeShell shell;
        aiuiAppliccation app;
        QVERIFY(!app.bcheckcmdsetcontent(QStringLiteral("记事本")));
        QVERIFY(shell.calls.isEmpty());
    }
};

AMBERTIDE_TEST_MAIN(TestAiuiDispatch)
#include "tst_aiuidispatch.moc"
