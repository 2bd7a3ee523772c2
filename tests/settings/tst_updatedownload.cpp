// The installer download of the update dialog against an HTTPS stand-in:
// only a complete file whose signature verifies under the build's key is
// moved into place and started (through the recording shell), and the
// application quits; every failure starts nothing and leaves no partial file.
#include "platform/installersignature.h"
#include "settings/showversion.h"
#include "tests/support/fakeshell.h"
#include "tests/support/standinhttpserver.h"
#include "tests/support/testca.h"
#include "tests/support/testenv.h"
#include "tests/support/testsigner.h"
#include "ui_showversion.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

class TestUpdateDownload : public QObject
{
    Q_OBJECT
private:
    StandInHttpServer *http = nullptr;
    TestSigner signer;
    QString appDir;
    const QByteArray installer = QByteArray("#!/bin/sh\necho installing\n") + QByteArray(200000, 'i');

    static constexpr const char *kPath = "/download/ambertide-setup.run";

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
        d->setversion(QStringLiteral("9.9.9"), http->url(QString::fromLatin1(kPath)).toString(), true);
        return d;
    }

    // Serves the installer and its signature at their addresses.
    void serve(const QByteArray &file, const QByteArray &signature)
    {
        http->setHandler([file, signature](const StandInRequest &r) {
            if (r.path() == kPath)
                return StandInResponse::bytes(file);
            if (r.path() == QByteArray(kPath) + ".sig")
                return StandInResponse::bytes(signature);
            return StandInResponse::text("not here", 404);
        });
    }

    // What the directory holds besides the settings files.
    static QStringList downloads(const QString &dir)
    {
        return QDir(dir).entryList({QStringLiteral("Update*")}, QDir::Files | QDir::Hidden);
    }

    // Clicks "Update Now" and waits for the failure box; nothing started.
    void expectFailure(showversion *d, FakeShell &shell)
    {
        d->ui->btn_ok_3->click();
        QTRY_VERIFY_WITH_TIMEOUT(d->failurebox, 10000);
        QCOMPARE(d->failurebox->text(), QStringLiteral("Failed!!!"));
        QCOMPARE(d->failurebox->windowTitle(), QStringLiteral("Error"));
        QVERIFY(!d->downloading());
        QVERIFY(shell.calls.isEmpty());
        QVERIFY(!d->ui->btn_ok_3->isEnabled());
        QVERIFY(!d->ui->progressBar->isVisibleTo(d));
        d->failurebox->close();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(signer.isValid());
        qRegisterMetaType<QNetworkReply *>();
    }

    void init()
    {
        appDir = testenv::freshAppDir();
        TestCa::shared().trustInServiceConfig();
        installersignature::setPublicKey(signer.publicKey());
        http = new StandInHttpServer(StandInListener::Tls);
        QVERIFY(http->start());
    }
    void cleanup()
    {
        delete http;
        http = nullptr;
        installersignature::setPublicKey(QByteArray());
    }

    void verifiedInstallerIsStartedAndTheApplicationQuits()
    {
        FakeShell shell;
        serve(installer, signer.sign(installer));
        showversion *d = offer();
        QVERIFY(quitsApplication([d] { d->ui->btn_ok_3->click(); }));

        const QString target = appDir + QStringLiteral("/Update.exe");
        QCOMPARE(shell.calls.size(), 1);
        QCOMPARE(shell.calls[0].what, QStringLiteral("program"));
        QCOMPARE(shell.calls[0].target, target);
        QVERIFY(shell.calls[0].arguments.isEmpty());
        QCOMPARE(shell.calls[0].workingDirectory, appDir);
        QFile f(target);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), installer);
        QVERIFY(QFileInfo(target).permissions() & QFileDevice::ExeOwner);
        QCOMPARE(downloads(appDir), QStringList{QStringLiteral("Update.exe")});

        QCOMPARE(http->requests().size(), 2);
        const StandInRequest &get = http->requests()[0];
        QCOMPARE(get.method, QByteArray("GET"));
        QCOMPARE(get.path(), QByteArray(kPath));
        QCOMPARE(get.header("Content-Type"), QByteArray("application/octet-stream"));
        QVERIFY(get.secure);
        QCOMPARE(http->requests()[1].path(), QByteArray(kPath) + ".sig");
        delete d;
    }

    // An older installer in place is replaced in one step.
    void olderInstallerIsReplaced()
    {
        FakeShell shell;
        testenv::writeAppFile("Update.exe", "old");
        serve(installer, signer.sign(installer));
        showversion *d = offer();
        QVERIFY(quitsApplication([d] { d->ui->btn_ok_3->click(); }));
        QCOMPARE(testenv::readAppFile("Update.exe"), installer);
        QCOMPARE(shell.calls.size(), 1);
        delete d;
    }

    void refused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("tampered file") << "tampered";
        QTest::newRow("missing signature") << "nosig";
        QTest::newRow("wrong key") << "wrongkey";
        QTest::newRow("signature of the wrong length") << "shortsig";
        QTest::newRow("installer HTTP 404") << "404";
        QTest::newRow("interrupted transfer") << "interrupted";
        QTest::newRow("redirect") << "redirect";
        QTest::newRow("no key in the build") << "nokey";
        QTest::newRow("stalled transfer") << "stalled";
    }

    void refused()
    {
        QFETCH(QString, kind);
        FakeShell shell;
        // An older installer stays as it was and is not started either.
        testenv::writeAppFile("Update.exe", "old");
        const QByteArray good = signer.sign(installer);
        if (kind == QLatin1String("tampered")) {
            QByteArray changed = installer;
            changed[100] = 'X';
            serve(changed, good);
        } else if (kind == QLatin1String("nosig")) {
            http->setHandler([this](const StandInRequest &r) {
                return r.path() == kPath ? StandInResponse::bytes(installer) : StandInResponse::text("no", 404);
            });
        } else if (kind == QLatin1String("wrongkey")) {
            TestSigner other;
            serve(installer, other.sign(installer));
        } else if (kind == QLatin1String("shortsig")) {
            serve(installer, good.left(63));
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
        } else if (kind == QLatin1String("nokey")) {
            installersignature::setPublicKey(QByteArray());
            QVERIFY(installersignature::publicKey().isEmpty());
            serve(installer, good);
        }
        showversion *d = offer();
        expectFailure(d, shell);
        QCOMPARE(testenv::readAppFile("Update.exe"), QByteArray("old"));
        QCOMPARE(downloads(appDir), QStringList{QStringLiteral("Update.exe")});
        delete d;
    }

    void addressOtherThanHttpIsRefused()
    {
        FakeShell shell;
        auto *d = new showversion();
        d->setversion(QStringLiteral("9"), QStringLiteral("file:///bin/sh"), true);
        expectFailure(d, shell);
        QVERIFY(http->requests().isEmpty());
        QVERIFY(downloads(appDir).isEmpty());
        delete d;
    }

    // No directory to write in: nothing is asked, started or left behind.
    void unwritableDirectories()
    {
        FakeShell shell;
        serve(installer, signer.sign(installer));
        QTemporaryDir tmp;
        // A regular file in the way: nothing can be made below it, not even by root.
        QFile blocker(tmp.filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QByteArray oldApp = qgetenv("AMBERTIDE_APPDIR");
        const QByteArray oldData = qgetenv("XDG_DATA_HOME");
        qputenv("AMBERTIDE_TLS_CAFILE", TestCa::shared().caFile().toUtf8());
        qputenv("AMBERTIDE_APPDIR", (blocker.fileName() + QStringLiteral("/app")).toUtf8());
        qputenv("XDG_DATA_HOME", (blocker.fileName() + QStringLiteral("/data")).toUtf8());
        showversion *d = offer();
        expectFailure(d, shell);
        QVERIFY(http->requests().isEmpty());
        qputenv("AMBERTIDE_APPDIR", oldApp);
        qputenv("XDG_DATA_HOME", oldData);
        qunsetenv("AMBERTIDE_TLS_CAFILE");
        delete d;
    }

    // The application directory cannot be written: the user's data directory is used.
    void dataDirectoryWhenTheApplicationDirectoryIsNotWritable()
    {
        FakeShell shell;
        serve(installer, signer.sign(installer));
        QTemporaryDir tmp;
        QFile blocker(tmp.filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QByteArray oldApp = qgetenv("AMBERTIDE_APPDIR");
        const QByteArray oldData = qgetenv("XDG_DATA_HOME");
        qputenv("AMBERTIDE_TLS_CAFILE", TestCa::shared().caFile().toUtf8());
        qputenv("AMBERTIDE_APPDIR", (blocker.fileName() + QStringLiteral("/app")).toUtf8());
        qputenv("XDG_DATA_HOME", tmp.filePath(QStringLiteral("data")).toUtf8());
        showversion *d = offer();
        const bool quit = quitsApplication([d] { d->ui->btn_ok_3->click(); });
        qputenv("AMBERTIDE_APPDIR", oldApp);
        qputenv("XDG_DATA_HOME", oldData);
        qunsetenv("AMBERTIDE_TLS_CAFILE");
        QVERIFY(quit);
        QVERIFY2(d->downloadDir().startsWith(tmp.filePath(QStringLiteral("data"))), qPrintable(d->downloadDir()));
        QCOMPARE(shell.calls.size(), 1);
        QCOMPARE(shell.calls[0].target, d->downloadDir() + QStringLiteral("/Update.exe"));
        delete d;
    }

    // While a download runs, "Update Now" only disables itself; "Later"
    // hides the dialog and the download still ends in the hand-over.
    void secondClickAndLater()
    {
        FakeShell shell;
        const QByteArray sig = signer.sign(installer);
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
            d->ui->btn_ok_3->click();
            QVERIFY(d->downloading());
            QVERIFY(d->ui->progressBar->isVisible());
            QVERIFY(!d->ui->btn_ok_3->isEnabled());
            d->ui->btn_ok_4->click();   // Later
            QVERIFY(!d->isVisible());
            QVERIFY(d->ui->btn_ok_3->isEnabled());
            d->show();
            d->ui->btn_ok_3->click();   // a second "Update Now"
            QVERIFY(!d->ui->btn_ok_3->isEnabled());
            d->hide();
        });
        QVERIFY(quit);
        QCOMPARE(http->requests().size(), 2);   // the installer once, its signature once
        QCOMPARE(shell.calls.size(), 1);
        delete d;
    }

    // A key and a signature made the way the publisher makes them, with the
    // openssl tool (the recipe in the README).
    void signatureMadeByTheOpensslTool()
    {
        QTemporaryDir tmp;
        const QString key = tmp.filePath(QStringLiteral("k.pem"));
        const QString file = tmp.filePath(QStringLiteral("setup.run"));
        const QString sig = file + QStringLiteral(".sig");
        const QString der = tmp.filePath(QStringLiteral("pub.der"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(installer);
        f.close();
        const auto run = [](const QStringList &args) {
            QProcess p;
            p.start(QStringLiteral("openssl"), args);
            return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        };
        QVERIFY(run({"genpkey", "-algorithm", "ed25519", "-out", key}));
        QVERIFY(run({"pkey", "-in", key, "-pubout", "-outform", "DER", "-out", der}));
        QVERIFY(run({"pkeyutl", "-sign", "-rawin", "-inkey", key, "-in", file, "-out", sig}));
        QFile d(der), s(sig);
        QVERIFY(d.open(QIODevice::ReadOnly) && s.open(QIODevice::ReadOnly));
        const QByteArray signature = s.readAll();
        installersignature::setPublicKey(d.readAll().right(32));   // the raw key ends the DER form
        QString why;
        QVERIFY2(installersignature::verifyFile(file, signature, &why), qPrintable(why));
        QByteArray flipped = signature;
        flipped[0] = char(flipped[0] ^ 1);
        QVERIFY(!installersignature::verifyFile(file, flipped, &why));
    }

    // A shell that cannot start the installer: the application keeps running.
    void installerThatDoesNotStart()
    {
        FakeShell shell;
        shell.result = false;
        serve(installer, signer.sign(installer));
        showversion *d = offer();
        d->ui->btn_ok_3->click();
        QTRY_VERIFY_WITH_TIMEOUT(d->failurebox, 10000);
        QCOMPARE(shell.calls.size(), 1);
        d->failurebox->close();
        delete d;
    }
};

AMBERTIDE_TEST_MAIN(TestUpdateDownload)
#include "tst_updatedownload.moc"
