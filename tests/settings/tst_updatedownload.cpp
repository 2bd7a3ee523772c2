// The installer download of the update dialog against an HTTPS stand-in:
// only a complete file whose signature, for the offered version, verifies
// under the build's key is started (through the recording shell) from a
// fresh private directory, and the application quits; every failure starts
// nothing and leaves no partial file.
#include "platform/appdirs.h"
#include "platform/installersignature.h"
#include "settings/showversion.h"
#include "tests/support/blockedfolder.h"
#include "tests/support/envguard.h"
#include "tests/support/fakeshell.h"
#include "tests/support/formchild.h"
#include "tests/support/standinhttpserver.h"
#include "tests/support/testca.h"
#include "tests/support/testenv.h"
#include "tests/support/testsigner.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <functional>
#include <memory>

class TestUpdateDownload : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<StandInHttpServer> http;
    TestSigner signer;
    QString appDir;
    const QByteArray installer = QByteArray("#!/bin/sh\necho installing\n") + QByteArray(200000, 'i');

    static constexpr const char *kPath = "/download/ambertide-setup.run";
    static constexpr const char *kOffered = "9.9.9";

    // Runs `action` inside the application's event loop and tells whether
    // the application asked to quit (the loop ended by itself).
    static bool quitsApplication(std::function<void()> action)
    {
        QTimer::singleShot(0, action);
        QTimer giveUp;
        giveUp.setSingleShot(true);
        connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        giveUp.start(10000);
        return QCoreApplication::exec() == 0;
    }

    showversion *offer()
    {
        auto *d = new showversion();
        d->setversion(QString::fromLatin1(kOffered), http->url(QString::fromLatin1(kPath)).toString(), true);
        return d;
    }

    // Serves the installer and its signature at their addresses.
    void serve(const QByteArray &file, const QByteArray &signature)
    {
        http->setHandler([file, signature](const StandInRequest &r) {
            if (r.path() == kPath)
                return StandInResponse::bytes(file);
            if (r.path() == QByteArray(kPath) + ".vsig")
                return StandInResponse::bytes(signature);
            return StandInResponse::text("not here", 404);
        });
    }

    QByteArray signedFor(const QByteArray &file, const char *version = kOffered) const
    {
        return signer.signInstaller(file, QString::fromLatin1(version));
    }

    // What the directory holds besides the settings files: installers and
    // their private directories.
    static QStringList downloads(const QString &dir)
    {
        return QDir(dir).entryList({QStringLiteral("Update*"), QStringLiteral("update-*")},
                                   QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    // The one start the shell saw: the installer in a fresh directory of its
    // own (mode 0700) under `parent`, holding exactly `bytes`.
    static void expectStarted(const FakeShell &shell, const QString &parent, const QByteArray &bytes)
    {
        QCOMPARE(shell.calls.size(), 1);
        const FakeShell::Call &c = shell.calls[0];
        QCOMPARE(c.what, QStringLiteral("program"));
        const QFileInfo target(c.target);
        QCOMPARE(target.fileName(), QStringLiteral("Update.exe"));
        QCOMPARE(QFileInfo(target.path()).path(), parent);
        QVERIFY(QFileInfo(target.path()).fileName().startsWith(QLatin1String("update-")));
        // Nobody else may enter or write the directory.
        QCOMPARE(QFileInfo(target.path()).permissions() & 0x7077,
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(target.permissions() & QFileDevice::ExeOwner);
        QVERIFY(c.arguments.isEmpty());
        QFile f(c.target);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), bytes);
    }

    // The signed installer on offer while the application directory is
    // `app` (a folder below a BlockedFolder cannot be made) and the user's
    // data directory `dataHome`, for as long as `env` lives; the test
    // authority is still trusted.
    showversion *offerWithDirectories(EnvGuard &env, const QString &app, const QString &dataHome)
    {
        serve(installer, signedFor(installer));
        env.set("AMBERTIDE_TLS_CAFILE", TestCa::shared().caFile().toUtf8())
            .set("AMBERTIDE_APPDIR", app.toUtf8())
            .set("XDG_DATA_HOME", dataHome.toUtf8());
        return offer();
    }

    // Clicks "Update Now" and waits for the failure box; nothing started.
    void expectFailure(showversion *d, FakeShell &shell)
    {
        formChild<QPushButton>(d, "btn_ok_3")->click();
        QTRY_VERIFY_WITH_TIMEOUT(d->failurebox, 10000);
        QCOMPARE(d->failurebox->text(), QStringLiteral("Failed!!!"));
        QCOMPARE(d->failurebox->windowTitle(), QStringLiteral("Error"));
        QVERIFY(!d->downloading());
        QVERIFY(shell.calls.isEmpty());
        QVERIFY(!formChild<QPushButton>(d, "btn_ok_3")->isEnabled());
        QVERIFY(!formChild<QProgressBar>(d, "progressBar")->isVisibleTo(d));
        d->failurebox->close();
    }

    static QString signingScript() { return QStringLiteral(AMBERTIDE_SOURCE_DIR "/tools/sign-installer.sh"); }

    // Runs a program to its end; true when it exited with status 0. Its
    // error output goes to `errors`.
    static bool run(const QString &program, const QStringList &args, QString *errors = nullptr)
    {
        QProcess p;
        p.start(program, args);
        const bool ok = p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        if (errors)
            *errors = QString::fromLocal8Bit(p.readAllStandardError());
        return ok;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(signer.isValid());
        qRegisterMetaType<QNetworkReply *>();
    }

    void init()
    {
        http = StandInHttpServer::startTrustedTls();
        QVERIFY(http);
        appDir = testenv::appDir();
        installersignature::setPublicKey(signer.publicKey());
    }
    void cleanup()
    {
        http.reset();
        installersignature::setPublicKey(QByteArray());
    }

    void verifiedInstallerIsStartedAndTheApplicationQuits()
    {
        FakeShell shell;
        serve(installer, signedFor(installer));
        showversion *d = offer();
        QVERIFY(quitsApplication([d] { formChild<QPushButton>(d, "btn_ok_3")->click(); }));

        expectStarted(shell, appDir, installer);
        QCOMPARE(shell.calls[0].workingDirectory, appDir);
        // Only the installer's private directory is left.
        const QStringList left = downloads(appDir);
        QCOMPARE(left.size(), 1);
        QVERIFY(left[0].startsWith(QLatin1String("update-")));

        QCOMPARE(http->requests().size(), 2);
        const StandInRequest &get = http->requests()[0];
        QCOMPARE(get.method, QByteArray("GET"));
        QCOMPARE(get.path(), QByteArray(kPath));
        QCOMPARE(get.header("Content-Type"), QByteArray("application/octet-stream"));
        QVERIFY(get.secure);
        QCOMPARE(http->requests()[1].path(), QByteArray(kPath) + ".vsig");
        delete d;
    }

    // The next update clears the directory the last one left, and an
    // installer of another origin beside it is not touched.
    void earlierInstallerDirectoryIsCleared()
    {
        testenv::writeAppFile("Update.exe", "old");
        serve(installer, signedFor(installer));
        QString first;
        for (int round = 0; round < 2; ++round) {
            FakeShell shell;
            showversion *d = offer();
            QVERIFY(quitsApplication([d] { formChild<QPushButton>(d, "btn_ok_3")->click(); }));
            expectStarted(shell, appDir, installer);
            if (round == 0)
                first = shell.calls[0].target;
            else
                QVERIFY(!QFileInfo::exists(first));
            delete d;
        }
        QCOMPARE(testenv::readAppFile("Update.exe"), QByteArray("old"));
        QCOMPARE(downloads(appDir).size(), 2);   // Update.exe and one private directory
    }

    // An application directory that others can write: the installer starts
    // from a private directory in the user's runtime directory instead.
    void applicationDirectoryOthersCanWrite()
    {
        FakeShell shell;
        serve(installer, signedFor(installer));
        QVERIFY(QFile::setPermissions(appDir, QFileDevice::Permissions(0x7777)));
        showversion *d = offer();
        const bool quit = quitsApplication([d] { formChild<QPushButton>(d, "btn_ok_3")->click(); });
        QVERIFY(QFile::setPermissions(appDir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        QVERIFY(quit);
        expectStarted(shell, appdirs::runtimeDir(), installer);
        QCOMPARE(shell.calls[0].workingDirectory, appDir);
        QVERIFY(downloads(appDir).isEmpty());
        delete d;
    }

    // While the signature is fetched, the downloaded file is rewritten
    // through its open file (as anything allowed to write it could), or
    // files are put at the installer's names in the application directory.
    // What starts is the verified installer, or nothing.
    void replacedBetweenDownloadAndStart_data()
    {
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("download rewritten in place") << true;
        QTest::newRow("files put at the installer's names") << false;
    }
    void replacedBetweenDownloadAndStart()
    {
        QFETCH(bool, inPlace);
        FakeShell shell;
        const QByteArray signature = signedFor(installer);
        const QByteArray evil = QByteArray("#!/bin/sh\necho other\n").leftJustified(installer.size(), '#');
        const QString dir = appDir;
        int replaced = 0;
        http->setHandler([&, dir](const StandInRequest &r) {
            if (r.path() == kPath)
                return StandInResponse::bytes(installer);
            if (inPlace) {
                // This process's open files in the application directory:
                // the download (it may have no name there at all).
                for (const QFileInfo &fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files)) {
                    if (!fd.symLinkTarget().startsWith(dir + QLatin1Char('/')))
                        continue;
                    QFile f(fd.absoluteFilePath());
                    if (f.open(QIODevice::ReadWrite) && f.write(evil) == evil.size())
                        ++replaced;
                }
            } else {
                testenv::writeAppFile("Update.exe", evil);
                QDir(dir).mkdir(QStringLiteral("update-000000"));
                testenv::writeAppFile("update-000000/Update.exe", evil);
                ++replaced;
            }
            return StandInResponse::bytes(signature);
        });
        showversion *d = offer();
        if (inPlace) {
            expectFailure(d, shell);
            QVERIFY(downloads(appDir).isEmpty());
        } else {
            QVERIFY(quitsApplication([d] { formChild<QPushButton>(d, "btn_ok_3")->click(); }));
            expectStarted(shell, appDir, installer);
        }
        QCOMPARE(replaced, 1);
        delete d;
    }

    void refused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("tampered file") << "tampered";
        QTest::newRow("signed for an older version") << "olderversion";
        QTest::newRow("file signed whole, the former way, at .vsig") << "wholefile";
        QTest::newRow("missing signature") << "nosig";
        QTest::newRow("wrong key") << "wrongkey";
        QTest::newRow("signature of the wrong length") << "shortsig";
        QTest::newRow("signature of a megabyte, refused at once") << "hugesig";
        QTest::newRow("installer HTTP 404") << "404";
        QTest::newRow("interrupted transfer") << "interrupted";
        QTest::newRow("redirect") << "redirect";
        QTest::newRow("stalled transfer") << "stalled";
    }

    void refused()
    {
        QFETCH(QString, kind);
        FakeShell shell;
        // An older installer stays as it was and is not started either.
        testenv::writeAppFile("Update.exe", "old");
        const QByteArray good = signedFor(installer);
        if (kind == QLatin1String("olderversion")) {
            serve(installer, signedFor(installer, "1.0.0"));
        } else if (kind == QLatin1String("wholefile")) {
            const QByteArray whole = signer.sign(installer);
            serve(installer, whole);
        } else if (kind == QLatin1String("tampered")) {
            QByteArray changed = installer;
            changed[100] = 'X';
            serve(changed, good);
        } else if (kind == QLatin1String("nosig")) {
            http->setHandler([this](const StandInRequest &r) {
                return r.path() == kPath ? StandInResponse::bytes(installer) : StandInResponse::text("no", 404);
            });
        } else if (kind == QLatin1String("wrongkey")) {
            TestSigner other;
            serve(installer, other.signInstaller(installer, QString::fromLatin1(kOffered)));
        } else if (kind == QLatin1String("shortsig")) {
            serve(installer, good.left(63));
        } else if (kind == QLatin1String("hugesig")) {
            // Refused at its cap, not at the end of the request's time.
            testenv::setServiceValue("net/timeoutms", QStringLiteral("600000"));
            serve(installer, good + QByteArray(1024 * 1024, 's'));
        } else if (kind == QLatin1String("404")) {
            http->setHandler([](const StandInRequest &) { return StandInResponse::text("gone", 404); });
        } else if (kind == QLatin1String("interrupted")) {
            http->setHandler([this, good](const StandInRequest &r) {
                if (r.path() != kPath)
                    return StandInResponse::bytes(good);
                StandInResponse cut = StandInResponse::bytes(installer.left(1000));
                cut.headers.append(qMakePair(QByteArray("Content-Length"), QByteArray::number(installer.size())));
                cut.closeAfterAnswer = true;
                return cut;
            });
        } else if (kind == QLatin1String("redirect")) {
            http->setHandler([](const StandInRequest &) {
                StandInResponse r = StandInResponse::text("moved", 302);
                r.headers.append(qMakePair(QByteArray("Location"), QByteArray("https://other.example/setup.run")));
                return r;
            });
        } else if (kind == QLatin1String("stalled")) {
            testenv::setServiceValue("net/timeoutms", QStringLiteral("300"));
            http->setHandler([](const StandInRequest &) { return StandInResponse::misbehave(StandInResponse::Hang); });
        }
        showversion *d = offer();
        expectFailure(d, shell);
        QCOMPARE(testenv::readAppFile("Update.exe"), QByteArray("old"));
        QCOMPARE(downloads(appDir), QStringList{QStringLiteral("Update.exe")});
        delete d;
    }

    // An address that is not https: nothing is asked for, not even over
    // plain http from a server that would answer.
    void addressOtherThanHttpsIsRefused_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("file") << "file:///bin/sh";
        QTest::newRow("http") << "http";
        QTest::newRow("no scheme") << "127.0.0.1/setup.run";
    }
    void addressOtherThanHttpsIsRefused()
    {
        QFETCH(QString, address);
        FakeShell shell;
        StandInHttpServer plain(StandInListener::Plain);
        QVERIFY(plain.start());
        plain.setHandler([this](const StandInRequest &) { return StandInResponse::bytes(installer); });
        if (address == QLatin1String("http"))
            address = plain.url(QString::fromLatin1(kPath)).toString();
        auto *d = new showversion();
        d->setversion(QString::fromLatin1(kOffered), address, true);
        expectFailure(d, shell);
        QVERIFY(plain.requests().isEmpty());
        QVERIFY(http->requests().isEmpty());
        QVERIFY(downloads(appDir).isEmpty());
        delete d;
    }

    // A build without a key says so at once, in the interface language, and
    // downloads nothing.
    void buildWithoutKey_data()
    {
        QTest::addColumn<int>("langid");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << QStringLiteral("此版本无法安装更新，请从发布者处获取新版本。");
        QTest::newRow("1") << 1 << QStringLiteral("此版本無法安裝更新，請從發布者處取得新版本。");
        QTest::newRow("3") << 3 << QStringLiteral("このバージョンは更新をインストールできません。新しいバージョンは配布元から入手してください。");
        QTest::newRow("2") << 2 << QStringLiteral("This build cannot install updates. Please get the new version from the publisher.");
    }
    void buildWithoutKey()
    {
        QFETCH(int, langid);
        FakeShell shell;
        testenv::writeAppFile("option.ini", QStringLiteral("[General]\nchangelang=%1\n").arg(langid).toUtf8());
        installersignature::setPublicKey(QByteArray());
        QVERIFY(!installersignature::hasPublicKey());
        serve(installer, signedFor(installer));
        showversion *d = offer();
        formChild<QPushButton>(d, "btn_ok_3")->click();
        QVERIFY(d->failurebox);   // at once, before any network answer
        QTEST(d->failurebox->text(), "text");
        QVERIFY(!d->downloading());
        QTest::qWait(200);
        QVERIFY(http->requests().isEmpty());
        QVERIFY(shell.calls.isEmpty());
        QVERIFY(downloads(appDir).isEmpty());
        d->failurebox->close();
        delete d;
    }

    // No directory to write in: nothing is asked, started or left behind.
    void unwritableDirectories()
    {
        FakeShell shell;
        BlockedFolder blocked;
        QVERIFY(blocked.isValid());
        EnvGuard env;
        showversion *d =
            offerWithDirectories(env, blocked.below(QStringLiteral("app")), blocked.below(QStringLiteral("data")));
        expectFailure(d, shell);
        QVERIFY(http->requests().isEmpty());
        delete d;
    }

    // The application directory cannot be written: the user's data directory is used.
    void dataDirectoryWhenTheApplicationDirectoryIsNotWritable()
    {
        FakeShell shell;
        BlockedFolder blocked;
        QVERIFY(blocked.isValid());
        EnvGuard env;
        const QString dataHome = blocked.beside(QStringLiteral("data"));
        showversion *d = offerWithDirectories(env, blocked.below(QStringLiteral("app")), dataHome);
        const bool quit = quitsApplication([d] { formChild<QPushButton>(d, "btn_ok_3")->click(); });
        env.restore();
        QVERIFY(quit);
        QVERIFY2(d->downloadDir().startsWith(dataHome), qPrintable(d->downloadDir()));
        expectStarted(shell, d->downloadDir(), installer);
        delete d;
    }

    // While a download runs, "Update Now" only disables itself; "Later"
    // hides the dialog and the download still ends in the hand-over.
    void secondClickAndLater()
    {
        FakeShell shell;
        const QByteArray sig = signedFor(installer);
        http->setHandler([this, sig](const StandInRequest &r) {
            if (r.path() != kPath)
                return StandInResponse::bytes(sig);
            StandInResponse slow = StandInResponse::bytes(installer);
            slow.delayMs = 400;
            return slow;
        });
        showversion *d = offer();
        d->show();
        const bool quit = quitsApplication([this, d] {
            formChild<QPushButton>(d, "btn_ok_3")->click();
            QVERIFY(d->downloading());
            QVERIFY(formChild<QProgressBar>(d, "progressBar")->isVisible());
            QVERIFY(!formChild<QPushButton>(d, "btn_ok_3")->isEnabled());
            formChild<QPushButton>(d, "btn_ok_4")->click();   // Later
            QVERIFY(!d->isVisible());
            QVERIFY(formChild<QPushButton>(d, "btn_ok_3")->isEnabled());
            d->show();
            formChild<QPushButton>(d, "btn_ok_3")->click();   // a second "Update Now"
            QVERIFY(!formChild<QPushButton>(d, "btn_ok_3")->isEnabled());
            d->hide();
        });
        QVERIFY(quit);
        QCOMPARE(http->requests().size(), 2);   // the installer once, its signature once
        QCOMPARE(shell.calls.size(), 1);
        delete d;
    }

    // A key made the way the README says, and a signature made by the
    // publisher's script for a version.
    void signatureMadeByTheSigningScript()
    {
        QTemporaryDir tmp;
        const QString key = tmp.filePath(QStringLiteral("k.pem"));
        const QString file = tmp.filePath(QStringLiteral("setup.run"));
        const QString der = tmp.filePath(QStringLiteral("pub.der"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(installer);
        f.close();
        QVERIFY(run("openssl", {"genpkey", "-algorithm", "ed25519", "-out", key}));
        QVERIFY(run("openssl", {"pkey", "-in", key, "-pubout", "-outform", "DER", "-out", der}));
        QVERIFY(run("sh", {signingScript(), key, file, "2.0.1"}));
        // The signature has the mode of any file written there, ready to publish.
        QCOMPARE(QFileInfo(file + QStringLiteral(".vsig")).permissions(), QFileInfo(file).permissions());
        QFile d(der), s(file + QStringLiteral(".vsig"));
        QVERIFY(d.open(QIODevice::ReadOnly) && s.open(QIODevice::ReadOnly));
        const QByteArray signature = s.readAll();
        installersignature::setPublicKey(d.readAll().right(32));   // the raw key ends the DER form
        const QByteArray digest = QCryptographicHash::hash(installer, QCryptographicHash::Sha256);
        QString why;
        QVERIFY2(installersignature::verify(QStringLiteral("2.0.1"), digest, signature, &why), qPrintable(why));
        QVERIFY(!installersignature::verify(QStringLiteral("2.0.2"), digest, signature, &why));
        QByteArray flipped = signature;
        flipped[0] = char(flipped[0] ^ 1);
        QVERIFY(!installersignature::verify(QStringLiteral("2.0.1"), digest, flipped, &why));
    }

    // The script fails with a status other than 0 and writes no signature
    // (an earlier one stays as it was, nothing is left beside it) when the
    // installer is missing or a folder, or the key cannot sign.
    void signingScriptFailures_data()
    {
        QTest::addColumn<QString>("installerName");   // in the script's folder
        QTest::addColumn<bool>("goodKey");
        QTest::newRow("missing installer") << "absent.run" << true;
        QTest::newRow("installer that is a folder") << "folder" << true;
        QTest::newRow("a key that is not one") << "setup.run" << false;
    }

    void signingScriptFailures()
    {
        QFETCH(QString, installerName);
        QFETCH(bool, goodKey);
        QTemporaryDir tmp;
        const QDir dir(tmp.path());
        const QString key = dir.filePath(QStringLiteral("k.pem"));
        if (goodKey) {
            QVERIFY(run("openssl", {"genpkey", "-algorithm", "ed25519", "-out", key}));
        } else {
            QFile k(key);
            QVERIFY(k.open(QIODevice::WriteOnly) && k.write("not a key\n") > 0);
        }
        QFile f(dir.filePath(QStringLiteral("setup.run")));
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(installer) == installer.size());
        f.close();
        QVERIFY(dir.mkdir(QStringLiteral("folder")));
        // A signature an earlier run wrote.
        const QString target = dir.filePath(installerName + QStringLiteral(".vsig"));
        const QByteArray earlier(64, 'e');
        if (installerName == QLatin1String("setup.run")) {
            QFile s(target);
            QVERIFY(s.open(QIODevice::WriteOnly) && s.write(earlier) == earlier.size());
        }
        const QStringList before = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

        QString errors;
        QVERIFY(!run("sh", {signingScript(), key, dir.filePath(installerName), "2.0.1"}, &errors));
        QVERIFY(!errors.isEmpty());
        QCOMPARE(dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
        if (installerName == QLatin1String("setup.run")) {
            QFile s(target);
            QVERIFY(s.open(QIODevice::ReadOnly));
            QCOMPARE(s.readAll(), earlier);
        } else {
            QVERIFY(!QFileInfo::exists(target));
        }
    }

    // A shell that cannot start the installer: the application keeps running.
    void installerThatDoesNotStart()
    {
        FakeShell shell;
        shell.result = false;
        serve(installer, signedFor(installer));
        showversion *d = offer();
        formChild<QPushButton>(d, "btn_ok_3")->click();
        QTRY_VERIFY_WITH_TIMEOUT(d->failurebox, 10000);
        QCOMPARE(shell.calls.size(), 1);
        d->failurebox->close();
        delete d;
    }
};

AMBERTIDE_TEST_MAIN(TestUpdateDownload)
#include "tst_updatedownload.moc"
