// The hub's side of the update: the installed version in option.ini, the
// offer at start-up, the panel's update button, and a start-up that never
// waits for the update host or service.
#include "app/mainmenu.h"
#include "core/inifileinf.h"
#include "settings/settingmenu.h"
#include "settings/showversion.h"
#include "settings/version.h"
#include "platform/autostart.h"
#include "platform/installersignature.h"
#include "tests/support/fakeshell.h"
#include "tests/support/formchild.h"
#include "tests/support/standinhttpserver.h"
#include "tests/support/testenv.h"
#include "tests/support/testsigner.h"
#include "windows/mouseshowdialogex.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QtTest>

#include <memory>

extern int mousekey;

namespace {
// The build's version with its last field raised or lowered.
QString bumped(int delta)
{
    QStringList f = version::installedVersion().split(QLatin1Char('.'));
    f.last() = QString::number(f.last().toInt() + delta);
    return f.join(QLatin1Char('.'));
}

QByteArray reply(const QString &ver)
{
    return "{\"message\":\"ok\",\"data\":{\"ver\":\"" + ver.toUtf8()
           + "\",\"url\":\"https://dl.example/setup.run\",\"time\":1700000000}}";
}
} // namespace

// Notes the close the hub gives its panel 100 ms after start-up, so that a
// test shows the panel only after it.
class CloseWatch : public QObject
{
public:
    explicit CloseWatch(QWidget *w) { w->installEventFilter(this); }
    bool seen = false;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Close)
            seen = true;
        return false;
    }
};

class TestUpdate : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<StandInHttpServer> http;

    void writeOptions(int updata)
    {
        testenv::writeAppFile("option.ini", QStringLiteral("[General]\nfriststart=1\nchangelang=2\nversion=0.1\nupdata=%1\n")
                                                .arg(updata).toUtf8());
    }

    // Builds the hub and waits until the start-up check has been answered.
    static Widget *startAndCheck()
    {
        auto *w = new Widget();
        QSignalSpy done(w->versioncheck()->manager(), &QNetworkAccessManager::finished);
        if (!done.wait(10000)) {
            delete w;
            return nullptr;
        }
        QCoreApplication::processEvents();
        return w;
    }

    static void finish(Widget *w)
    {
        w->versioncheck()->setCallbackFunc(nullptr);
        w->versiondialog()->hide();
        delete w;
    }

private slots:
    void initTestCase() { qRegisterMetaType<QNetworkReply *>(); }

    void init()
    {
        http = StandInHttpServer::startUpdateService();
        QVERIFY(http);
        testenv::setServiceValue("net/checkhost", QStringLiteral("localhost"));
    }
    void cleanup()
    {
        http.reset();
        systemms = 0;
    }

    void installedVersionIsStored()
    {
        writeOptions(0);
        http->enqueue(StandInResponse::json(reply(version::installedVersion())));
        Widget *w = startAndCheck();
        QVERIFY(w);
        IniFileInf s;
        s.readGlobaldata();
        QCOMPARE(s.get_Version(), version::installedVersion());
        // The address of the update host is kept.
        QVERIFY2(s.get_netipinf() == QLatin1String("127.0.0.1") || s.get_netipinf() == QLatin1String("::1"),
                 qPrintable(s.get_netipinf()));
        finish(w);
    }

    void offerAtStartUp_data()
    {
        QTest::addColumn<int>("updata");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("offered");
        QTest::newRow("newer, offers on") << 1 << reply(bumped(1)) << true;
        QTest::newRow("a field gains a digit") << 1 << reply(bumped(10)) << true;
        QTest::newRow("newer, offers off") << 0 << reply(bumped(1)) << false;
        QTest::newRow("same version") << 1 << reply(version::installedVersion()) << false;
        QTest::newRow("older version") << 1 << reply(QStringLiteral("0.0.1")) << false;
        QTest::newRow("not a number") << 1 << reply(QStringLiteral("next")) << false;
        QTest::newRow("empty version") << 1 << reply(QString()) << false;
        QTest::newRow("no data") << 1 << QByteArray("{\"message\":\"ok\"}") << false;
        QTest::newRow("not JSON") << 1 << QByteArray("<html/>") << false;
    }

    void offerAtStartUp()
    {
        QFETCH(int, updata);
        QFETCH(QByteArray, body);
        writeOptions(updata);
        http->enqueue(StandInResponse::json(body));
        Widget *w = startAndCheck();
        QVERIFY(w);
        QFETCH(bool, offered);
        QCOMPARE(w->versiondialog()->isVisible(), offered);
        if (offered) {
            QVERIFY(formChild<QFrame>(w->versiondialog(), "update")->isVisibleTo(w->versiondialog()));
            QVERIFY(!formChild<QFrame>(w->versiondialog(), "noupdate")->isVisibleTo(w->versiondialog()));
            QCOMPARE(formChild<QLabel>(w->versiondialog(), "l_version")->text(), w->versioncheck()->ver);
        }
        finish(w);
    }

    void panelButton_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("ver");
        QTest::addColumn<bool>("newer");
        QTest::addColumn<QString>("shown");   // the version text shown
        const QString installed = version::installedVersion();
        QTest::newRow("newer: the offer") << 200 << bumped(1) << true << bumped(1);
        QTest::newRow("same: latest version") << 200 << installed << false << installed;
        QTest::newRow("older: latest, the installed one") << 200 << QStringLiteral("0.0.1") << false << installed;
        QTest::newRow("not a number: latest") << 200 << QStringLiteral("next") << false << installed;
        QTest::newRow("check failed: latest") << 500 << QString() << false << installed;
    }

    void panelButton()
    {
        QFETCH(int, status);
        QFETCH(QString, ver);
        writeOptions(0);
        http->enqueue(StandInResponse::json(reply(ver), status));
        Widget *w = startAndCheck();
        QVERIFY(w);
        w->show();
        QVERIFY(!w->versiondialog()->isVisible());
        w->on_update_btn_clicked();
        QTRY_VERIFY(w->versiondialog()->isVisible());
        QVERIFY(!w->isVisible());
        showversion *d = w->versiondialog();
        QFETCH(bool, newer);
        QFETCH(QString, shown);
        QCOMPARE(formChild<QFrame>(d, "update")->isVisibleTo(d), newer);
        QCOMPARE(formChild<QFrame>(d, "noupdate")->isVisibleTo(d), !newer);
        QCOMPARE((newer ? formChild<QLabel>(d, "l_version") : formChild<QLabel>(d, "l_version1"))->text(), shown);
        finish(w);
    }

    void panelButtonWithoutNetwork()
    {
        writeOptions(0);
        http->enqueue(StandInResponse::json(reply(bumped(1))));
        auto *w = new Widget();
        CloseWatch closed(w);
        QSignalSpy done(w->versioncheck()->manager(), &QNetworkAccessManager::finished);
        QVERIFY(done.wait(10000));
        QTRY_VERIFY(closed.seen);
        testenv::setServiceValue("net/checkhost", QStringLiteral("no..such..host"));
        w->show();
        w->on_update_btn_clicked();
        QTRY_VERIFY(w->msgdialog()->isVisible());
        QCOMPARE(w->msgdialog()->findChild<QStackedWidget *>()->currentIndex(), int(PageNetworkNotConnected));
        QVERIFY(!w->versiondialog()->isVisible());
        QVERIFY(w->isVisible());
        finish(w);
    }

    // Each answer re-applies the stored auto-start switch (here switched
    // off while the check was under way).
    void answerReappliesAutoStart()
    {
        testenv::writeAppFile("option.ini", "[General]\nfriststart=1\nchangelang=2\nboot=1\n");
        StandInResponse late = StandInResponse::json(reply(version::installedVersion()));
        late.delayMs = 300;
        http->enqueue(late);
        auto *w = new Widget();
        QVERIFY(platform::isAutoStartOn());
        IniFileInf s;
        s.readGlobaldata();
        s.set_bootflag(0);
        QSignalSpy done(w->versioncheck()->manager(), &QNetworkAccessManager::finished);
        QVERIFY(done.wait(10000));
        QVERIFY(!platform::isAutoStartOn());
        QVERIFY(!QFile::exists(platform::autoStartEntryPath()));
        finish(w);
    }

    // The whole road: a newer version is offered at start-up, downloaded,
    // verified and started, and the application ends.
    void offeredDownloadedVerifiedAndStarted()
    {
        TestSigner signer;
        installersignature::setPublicKey(signer.publicKey());
        FakeShell shell;
        const QByteArray installer = QByteArrayLiteral("#!/bin/sh\nexit 0\n");
        const QString newer = bumped(1);
        const QByteArray signature = signer.signInstaller(installer, newer);
        const QByteArray check = "{\"message\":\"ok\",\"data\":{\"ver\":\"" + newer.toUtf8() + "\",\"url\":\""
                                 + http->url(QStringLiteral("/files/setup.run")).toString().toUtf8() + "\",\"time\":1700000000}}";
        http->setHandler([=](const StandInRequest &r) {
            if (r.path() == "/files/setup.run")
                return StandInResponse::bytes(installer);
            if (r.path() == "/files/setup.run.vsig")
                return StandInResponse::bytes(signature);
            return StandInResponse::json(check);
        });
        writeOptions(1);
        Widget *w = startAndCheck();
        QVERIFY(w);
        QVERIFY(w->versiondialog()->isVisible());
        QCOMPARE(formChild<QLabel>(w->versiondialog(), "l_version")->text(), newer);

        QTimer::singleShot(0, formChild<QPushButton>(w->versiondialog(), "btn_ok_3"), &QPushButton::click);
        QTimer giveUp;
        giveUp.setSingleShot(true);
        connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        giveUp.start(10000);
        QCOMPARE(QCoreApplication::exec(), 0);
        // Started from a private directory of its own in the application directory.
        QCOMPARE(shell.calls.size(), 1);
        QCOMPARE(shell.calls[0].what, QStringLiteral("program"));
        QCOMPARE(QFileInfo(QFileInfo(shell.calls[0].target).path()).path(),
                 IniFileInf::filePath().section(QLatin1Char('/'), 0, -2));
        QVERIFY(shell.calls[0].target.endsWith(QLatin1String("/Update.exe")));
        installersignature::setPublicKey(QByteArray());
        finish(w);
    }

    // Neither a host without an address nor a service that never answers
    // holds up start-up: the panel and the device keys work at once.
    void startUpDoesNotWait_data()
    {
        QTest::addColumn<QString>("host");
        QTest::newRow("update host unresolvable") << "update-host.invalid";
        QTest::newRow("service not answering") << "localhost";
    }

    void startUpDoesNotWait()
    {
        QFETCH(QString, host);
        writeOptions(1);
        testenv::setServiceValue("update/host", host);
        StandInResponse silent = StandInResponse::json(reply(bumped(1)));
        silent.delayMs = 60000;
        http->setHandler([silent](const StandInRequest &) { return silent; });

        auto *w = new Widget();
        QCoreApplication::processEvents();
        // Nothing has come back from the check yet.
        QVERIFY(w->versioncheck()->ver.isEmpty());
        QVERIFY(!w->versiondialog()->isVisible());
        // The panel's buttons.
        w->on_menu01_clicked();
        QVERIFY(w->settingmenu()->isVisible());
        QCOMPARE(w->settingmenu()->shownPage(), int(PageLanguages));
        w->settingmenu()->hide();
        // F21 opens the other settings; F19 starts a take's check.
        QVERIFY(QMetaObject::invokeMethod(w, "KeyOne132"));
        QVERIFY(w->settingmenu()->isVisible());
        QCOMPARE(w->settingmenu()->shownPage(), int(PageOtherSettings));
        QVERIFY(QMetaObject::invokeMethod(w, "KeyOne132Over"));
        QVERIFY(QMetaObject::invokeMethod(w, "KeyOne130"));
        QCOMPARE(w->recordkey(), 130);
        QCOMPARE(w->keymode(), 2);
        w->netchecktimer().stop();
        w->keytimer130().stop();
        w->setRecordkey(0);
        mousekey = 255;
        finish(w);
    }
};

AMBERTIDE_TEST_MAIN(TestUpdate)
#include "tst_update.moc"
