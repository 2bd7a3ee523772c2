#include "tests/support/appundertest.h"
#include "tests/support/executable.h"
#include "tests/support/micfeeder.h"
#include "tests/support/secondkeyboard.h"
#include "tests/support/standinhttpserver.h"
#include "tests/support/standiniat.h"
#include "tests/support/standinpartnerstt.h"
#include "tests/support/targetwindow.h"
#include "tests/support/testca.h"
#include "tests/support/testenv.h"
#include "tests/support/xtestkeyboard.h"
#include "tests/support/xwindows.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Voice commands, voice translation and dictation through the partner
// recogniser as a user does them, with the built application: the device key
// held on the X server, speech from the virtual microphone, the geo-IP, IAT,
// partner speech, AIUI and translation services as stand-ins on 127.0.0.1,
// and the outcome seen where the user would see it: the program the command
// names started (a recording stand-in program on PATH), the text typed into
// another program's text field.
class TestE2eRoads : public QObject
{
    Q_OBJECT

    QString appDir;
    QTemporaryDir bin;        // stand-in desktop programs
    QTemporaryDir xdgData;    // no desktop entries of this machine
    std::unique_ptr<SecondKeyboard> keyboard;
    std::unique_ptr<StandInHttpServer> http;
    std::unique_ptr<StandInIat> iat;
    std::unique_ptr<MicFeeder> mic;
    std::unique_ptr<AppUnderTest> app;
    // How the AIUI and translation stand-ins answer; the geo-IP one answers
    // with geoCountry.
    StandInHttpServer::Handler cloud;
    QByteArray geoCountry = "CN";
    // A first start: the settings window opens on the command editor.
    bool firstStart = false;
    QProcessEnvironment extraEnv;   // added to the application's environment

    QString launchRecord() const { return bin.path() + QStringLiteral("/launched.txt"); }
    // What the stubs wrote so far (the file exists before its line is in it).
    QByteArray launched() const
    {
        QFile record(launchRecord());
        return record.open(QIODevice::ReadOnly) ? record.readAll().trimmed() : QByteArray();
    }

    // A program on PATH that notes its name and arguments and ends.
    void stubProgram(const QString &name)
    {
        const QByteArray script =
            "#!/bin/sh\necho \"$(basename \"$0\") $*\" >> '" + QFile::encodeName(launchRecord()) + "'\n";
        QVERIFY(!makeExecutable(bin.path(), name, script).isEmpty());
    }

    // Everything up to a running application whose geo-IP reply named
    // geoCountry; the IAT stand-in ends a take with finalResult.
    void startApplication(const QByteArray &option, const QByteArray &finalResult,
                          StandInPartnerStt *partner = nullptr)
    {
        if (!MicFeeder::available())
            QSKIP("no test microphone ($AMBERTIDE_TEST_MIC_FIFO); run through scripts/run-tests.sh");
        keyboard = std::make_unique<SecondKeyboard>();
        QVERIFY2(keyboard->isOpen(), "needs an X display with XInput 2");

        appDir = testenv::freshAppDir();
        testenv::writeAppFile("option.ini", QByteArray("[General]\n") + (firstStart ? "" : "friststart=1\n") + "country="
                                                + geoCountry + "\n" + option);
        TestCa::shared().trustInServiceConfig();
        http = std::make_unique<StandInHttpServer>(StandInListener::Tls);
        QVERIFY(http->start());
        http->setHandler([this](const StandInRequest &r) {
            if (r.target == "/kelo-biz-app/ips/getIpInfo")
                return StandInResponse::json("{\"code\":8000,\"body\":{\"countryCode\":\"" + geoCountry + "\"}}");
            return cloud ? cloud(r) : StandInResponse::text("not here", 404);
        });
        testenv::setServiceValue("geoip/url", http->url("/kelo-biz-app/ips/getIpInfo").toString());
        http->configureTextServices();
        iat = std::make_unique<StandInIat>();
        QVERIFY(iat->start());
        iat->configureClient();
        if (!finalResult.isEmpty())
            iat->scriptReply(StandInIat::AfterLastFrame, finalResult);
        if (partner)
            partner->configureClient();

        const QString wav = appDir + "/speech.wav";
        QVERIFY(MicFeeder::writeWav(wav, MicFeeder::rampPcm(16000 * 3, 11)));
        mic = std::make_unique<MicFeeder>();
        QVERIFY(mic->start(MicFeeder::readWav(wav), true));

        QProcessEnvironment env;
        env.insert("AMBERTIDE_NET_CHECKHOST", "localhost");
        env.insert("PATH", bin.path() + ":" + qEnvironmentVariable("PATH"));
        env.insert("XDG_DATA_HOME", xdgData.path());
        env.insert("XDG_DATA_DIRS", xdgData.path());
        env.insert(extraEnv);
        app = std::make_unique<AppUnderTest>();
        QVERIFY(app->start(appDir, env));
        QVERIFY2(app->waitForLine("device keys set", 30000), qPrintable(app->log().join("\n")));
        QVERIFY2(app->waitForLine("countrycode:", 15000), qPrintable(app->log().join("\n")));
        QTest::qWait(300);   // the panel closes itself 100 ms after the start
    }

    // Holds device key `index` (0 = F18) while the take streams, then lets go.
    void holdKey(int index)
    {
        const int key = XTestKeyboard::deviceKeycode(index);
        keyboard->press(key);
        QVERIFY2(app->waitForLine("xunfei start", 10000), qPrintable(app->log().join("\n")));
        QVERIFY(iat->server().waitForConnections(1, 10000));
        QVERIFY(iat->waitForFrames(1, -1, 10000));
        QTest::qWait(1200);
        keyboard->release(key);
    }

    QList<StandInRequest> requestsTo(const QByteArray &path) const
    {
        QList<StandInRequest> found;
        for (const StandInRequest &r : http->requests())
            if (r.target == path)
                found << r;
        return found;
    }

private slots:
    void init()
    {
        http.reset();
        cloud = nullptr;
        geoCountry = "CN";
        firstStart = false;
        extraEnv = QProcessEnvironment();
        QFile::remove(launchRecord());
        QDir(xdgData.path() + "/applications").removeRecursively();
    }

    void cleanup()
    {
        if (app && QTest::currentTestFailed())
            qWarning().noquote() << "application log:\n" << app->log().join('\n');
        app.reset();
        mic.reset();
        iat.reset();
        keyboard.reset();
    }

    // F20 in China: the spoken words match nothing of the user's, so the take
    // goes to the semantic service, whose answer names the calculator.
    void voiceCommandStartsTheNamedProgram()
    {
        stubProgram("gnome-calculator");
        cloud = [](const StandInRequest &) {
            return StandInResponse::json(QString::fromUtf8(
                R"({"code":"0","data":[{"sub":"iat","text":"打开计算器"},)"
                R"({"sub":"nlp","intent":{"rc":0,"service":"app","semantic":[{"intent":"LAUNCH",)"
                R"("slots":[{"value":"计算器"}]}]}}]})").toUtf8());
        };
        startApplication("listenlang=0\n", StandInIat::result(QString::fromUtf8("打开计算器。"), 2, QStringLiteral("rpl")));
        holdKey(2);

        QVERIFY2(app->waitForLine("stop result", 20000), qPrintable(app->log().join("\n")));
        QTRY_COMPARE_WITH_TIMEOUT(launched(), QByteArray("gnome-calculator"), 15000);

        // The semantic service got the whole take: a WAV header, then the speech.
        const QList<StandInRequest> aiui = requestsTo("/v2/aiui");
        QCOMPARE(aiui.size(), 1);
        QVERIFY(aiui.first().body.startsWith("RIFF"));
        QVERIFY(aiui.first().body.size() > 44 + 3200);
        QVERIFY(requestsTo("/apitranslat").isEmpty());
        QVERIFY2(iat->violations().isEmpty(), qPrintable(iat->violations().join('\n')));
    }

    // F20 in China: a program that the start-up scan found among the desktop
    // entries is started by its name, through its entry, without asking the
    // semantic service.
    void voiceCommandStartsAnInstalledProgram()
    {
        stubProgram("player");
        QVERIFY(QDir().mkpath(xdgData.path() + "/applications"));
        QFile entry(xdgData.path() + "/applications/org.example.Player.desktop");
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=\xe6\x92\xad\xe6\x94\xbe\xe5\x99\xa8\nExec="
                    + QFile::encodeName(bin.path()) + "/player --play %U\n");
        entry.close();
        startApplication("listenlang=0\n", StandInIat::result(QString::fromUtf8("打开播放器。"), 2, QStringLiteral("rpl")));
        QVERIFY(QFile(appDir + "/software_b.txt").size() > 0);
        holdKey(2);

        QVERIFY2(app->waitForLine("stop result", 20000), qPrintable(app->log().join("\n")));
        QTRY_COMPARE_WITH_TIMEOUT(launched(), QByteArray("player --play"), 15000);
        QVERIFY(requestsTo("/v2/aiui").isEmpty());
    }

    // The user adds a command in the settings window of the running
    // application (it opens on the command editor at the first start); the
    // next F20 take that says its word starts its program.
    void commandAddedInTheEditorRunsFromTheNextTake()
    {
        stubProgram("mytool");
        firstStart = true;
        startApplication("listenlang=0\n", StandInIat::result(QString::fromUtf8("打开mytool。"), 2, QStringLiteral("rpl")));
        QRect window;
        QTRY_VERIFY_WITH_TIMEOUT(!(window = xwindows::find("ambertide", QSize(760, 495))).isEmpty(), 10000);
        // The editor's page lies 110 px down the window; its add panel at
        // (47, 80) of the page.
        const QPoint panel = window.topLeft() + QPoint(47, 110 + 80);
        xwindows::click(panel + QPoint(5 + 115, 45 + 15));     // the command word
        QTest::qWait(200);
        xwindows::typeText("mytool");
        QTest::qWait(200);
        xwindows::click(panel + QPoint(145 + 35, 118 + 15));   // the program type
        QTest::qWait(200);
        xwindows::click(panel + QPoint(5 + 115, 190 + 15));    // the target
        QTest::qWait(200);
        xwindows::typeText("mytool");
        xwindows::click(panel + QPoint(90 + 25, 240 + 11));    // Add
        QTRY_VERIFY2_WITH_TIMEOUT(testenv::readAppFile("cmdkey.ini").contains("mytool||1||mytool"), testenv::readAppFile("cmdkey.ini").constData(), 10000);

        holdKey(2);
        QVERIFY2(app->waitForLine("stop result", 20000), qPrintable(app->log().join("\n")));
        QTRY_COMPARE_WITH_TIMEOUT(launched(), QByteArray("mytool"), 15000);
        QVERIFY(requestsTo("/v2/aiui").isEmpty());
    }

    // F18: the heard text is translated and the translation typed, once, into
    // the window that has the focus.
    void voiceTranslationTypesTheTranslation()
    {
        cloud = [](const StandInRequest &) {
            return StandInResponse::json("{\"code\":8000,\"body\":{\"translatedText\":\"Hello there\"}}");
        };
        startApplication("listenlang=0\ntranslatelangstr=3\n",
                         StandInIat::result(QString::fromUtf8("你好"), 2, QStringLiteral("rpl")));
        TargetWindow target;
        QVERIFY(target.start());
        holdKey(0);

        QVERIFY2(target.waitForText(QStringLiteral("Hello there"), 20000), qPrintable(target.text()));
        QVERIFY(app->waitForLine("stop result", 20000));
        QTest::qWait(500);
        QCOMPARE(target.text(), QStringLiteral("Hello there"));
        const QList<StandInRequest> trans = requestsTo("/apitranslat");
        QCOMPARE(trans.size(), 1);
        QVERIFY(trans.first().body.contains("\"targetTid\":\"3\""));
        QVERIFY(trans.first().body.contains(QString::fromUtf8("你好").toUtf8()));
    }

    // F19 outside China: English goes to the partner recogniser, whose final
    // transcript is typed (each English sentence ends in a blank).
    void dictationThroughThePartnerRecogniser()
    {
        geoCountry = "US";
        StandInPartnerStt stt;
        QVERIFY(stt.start());
        startApplication("listenlang=3\n", QByteArray(), &stt);
        stt.setEndScript({StandInPartnerStt::transcript(QStringLiteral("hello world"), true, true)});
        TargetWindow target;
        QVERIFY(target.start());

        const int f19 = XTestKeyboard::deviceKeycode(1);
        keyboard->press(f19);
        QVERIFY2(stt.waitForEvent(0, StandInPartnerStt::Event::Start, 15000), qPrintable(app->log().join("\n")));
        QVERIFY(stt.waitForEvent(0, StandInPartnerStt::Event::Audio, 10000));
        QTest::qWait(1200);
        keyboard->release(f19);

        QVERIFY2(target.waitForText(QStringLiteral("hello world "), 20000), qPrintable(target.text()));
        QVERIFY(app->waitForLine("stop result", 20000));
        QTest::qWait(500);
        QCOMPARE(target.text(), QStringLiteral("hello world "));
        QVERIFY(stt.events(0, StandInPartnerStt::Event::Start).first().signValid);
        QVERIFY(!stt.audio(0).isEmpty());
        QVERIFY(iat->server().connections().isEmpty());
    }

    // What users say stays private: a dictation, a translation and a command
    // take whose words, translation and answer carry a unique marker leave it
    // in no log line and no file the application writes, unless the debug
    // variable turns text logging on.
    void userTextStaysOutOfTheLog_data()
    {
        QTest::addColumn<bool>("debugText");
        QTest::newRow("by default") << false;
        QTest::newRow("AMBERTIDE_LOG_TEXT=1") << true;
    }

    void userTextStaysOutOfTheLog()
    {
        QFETCH(bool, debugText);
        const QString marker = QStringLiteral("zyxquorblemarker");
        if (debugText)
            extraEnv.insert("AMBERTIDE_LOG_TEXT", "1");
        cloud = [marker](const StandInRequest &r) {
            if (r.target == "/apitranslat")
                return StandInResponse::json("{\"code\":8000,\"body\":{\"translatedText\":\"" + marker.toUtf8()
                                             + " translated\"}}");
            // An answer service: the answer goes to the chat window, nothing
            // is opened or searched.
            return StandInResponse::json(R"({"code":"0","data":[{"sub":"iat","text":")" + marker.toUtf8()
                                         + R"("},{"sub":"nlp","intent":{"rc":0,"service":"weather","answer":{"text":")"
                                         + marker.toUtf8() + R"( sunny"}}}]})");
        };
        startApplication("listenlang=0\ntranslatelangstr=3\n",
                         StandInIat::result(marker + QString::fromUtf8("你好"), 2, QStringLiteral("rpl")));
        TargetWindow target;
        QVERIFY(target.start());

        // Dictation (F19), translation (F18), command (F20).
        holdKey(1);
        QVERIFY2(target.waitForText(marker + QString::fromUtf8("你好"), 20000), qPrintable(target.text()));
        QTRY_COMPARE_WITH_TIMEOUT(app->count("stop result"), 1, 20000);
        holdKey(0);
        QTRY_VERIFY_WITH_TIMEOUT(target.text().contains(marker + " translated"), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(app->count("stop result"), 2, 20000);
        holdKey(2);
        QTRY_COMPARE_WITH_TIMEOUT(app->count("stop result"), 3, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(app->count("listerstr to txt :") >= 1, 20000);
        QCOMPARE(requestsTo("/v2/aiui").size(), 1);
        app->stop();

        const QStringList withMarker = [&] {
            QStringList found;
            for (const QString &line : app->log())
                if (line.contains(marker))
                    found << line;
            return found;
        }();
        if (debugText) {
            QVERIFY2(!withMarker.isEmpty(), "the debug variable shows the text again");
            return;
        }
        QVERIFY2(withMarker.isEmpty(), qPrintable(withMarker.join('\n')));
        // The lines are still there, with the length in place of the text.
        QVERIFY(app->count("TxtStr :") > 0);
        QVERIFY(app->count("buildMTHttp:") > 0);
        QVERIFY(app->count("listenstr:") > 0);

        QDirIterator it(appDir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.fileName().endsWith(QLatin1String(".wav")) || !f.open(QIODevice::ReadOnly))
                continue;
            QVERIFY2(!f.readAll().contains(marker.toUtf8()), qPrintable(f.fileName()));
        }
    }
};

AMBERTIDE_TEST_MAIN(TestE2eRoads)
#include "tst_e2e_roads.moc"
