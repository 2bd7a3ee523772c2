#include "core/inifileinf.h"
#include "app/audiorecord.h"
#include "app/getserialnumber.h"
#include "app/mainmenu.h"
#include "cloud/machinesound.h"
#include "cloud/machinesoundxf.h"
#include "cloud/machinetrans.h"
#include "cloud/speechrecognize.h"
#include "commands/aiuiappliccation.h"
#include "core/sharedtypes.h"
#include "settings/settingmenu.h"
#include "settings/showversion.h"
#include "settings/version.h"
#include "windows/aiuimsg.h"
#include "windows/chatmsgshow.h"
#include "windows/dockwnd.h"
#include "windows/historylist.h"
#include "windows/mouseshowdialogex.h"
#include "windows/screemwordtb.h"
#include "tests/support/formchild.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QBitmap>
#include <QLabel>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

// The hub as the entry function builds it, one fresh application directory
// per case.
class TestHub : public QObject
{
    Q_OBJECT
private slots:
    void init() { testenv::freshAppDir(); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void constructionState()
    {
        Widget w;
        QCOMPARE(_main_win, &w);
        const TypingQueue &queue = w.typingQueue();
        QCOMPARE(queue.slotCount(), 816);
        for (int i = 0; i < queue.slotCount(); ++i)
            QVERIFY(queue.slotAt(i).isEmpty());
        QCOMPARE(queue.readIndex(), 0);
        QCOMPARE(queue.writeIndex(), 0);
        QCOMPARE(w.keymode(), 255);
        QCOMPARE(w.recordkey(), 0);
        QVERIFY(w.countrycode().isNull());
        QVERIFY(w.trayicon() && w.trayicon()->isVisible());
        QCOMPARE(w.size(), QSize(220, 420));
        QVERIFY(w.mainmenutimer().isActive());
        QCOMPARE(w.mainmenutimer().interval(), 10000);
        QVERIFY(formChild<QLabel>(&w, "label_bk")->isVisibleTo(&w));
        QVERIFY(!formChild<QLabel>(&w, "label_bk_yn")->isVisibleTo(&w));
        QVERIFY(!formChild<QPushButton>(&w, "btn2_05")->isVisibleTo(&w));
        // option.ini was written by the start-up.
        QVERIFY(QFile::exists(IniFileInf::filePath()));
    }

    // Every long-lived object is the hub's own: none is Qt-parented to the
    // panel (a window would become its transient), and all of them end with
    // the hub, after which no trampoline reaches it.
    void hubDeletesWhatItCreates()
    {
        auto *w = new Widget;
        const QList<QObject *> objects = {
            w->settings(),      w->audiorecord(),    w->speechrecognize(), w->machinesound(),
            w->machinesoundxf(), w->machinetrans(),  w->dockwnd(),         w->versioncheck(),
            w->versiondialog(), w->aiuimsg(),        w->chatwnd(),         w->screenwordtb(),
            w->settingmenu(),   w->historywnd(),     w->geoipmanager(),    w->identityreader(),
            w->msgdialog(),     w->aiuiapp()};
        QList<QPointer<QObject>> alive;
        for (QObject *o : objects) {
            QVERIFY(o);
            QCOMPARE(o->parent(), nullptr);
            alive << QPointer<QObject>(o);
        }
        w->dockwnd()->show();
        w->settingmenu()->show();
        delete w;
        QCOMPARE(_main_win, nullptr);
        for (int i = 0; i < alive.size(); ++i)
            QVERIFY2(alive[i].isNull(), qPrintable(QString::number(i)));
        // A late result for the gone hub goes nowhere.
        Widget::OnRecordToJSBufferData(ResultFinal, QStringLiteral("late"), QStringLiteral("late"));
    }

    void roundedMask()
    {
        Widget w;
        const QRegion r = w.mask();
        QVERIFY(r.contains(QPoint(110, 210)));
        QVERIFY(r.contains(QPoint(21, 1)));
        QVERIFY(!r.contains(QPoint(0, 0)));
        QVERIFY(!r.contains(QPoint(219, 0)));
        QVERIFY(!r.contains(QPoint(0, 419)));
        QVERIFY(!r.contains(QPoint(219, 419)));
        QVERIFY(!r.contains(QPoint(3, 3)));
    }

    // A fresh install, and a file without a language (the empty option.ini
    // of a portable copy, or one holding other keys only), speak the
    // desktop's language; a search engine such a file holds stays.
    void languageFromLocale_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("langid");
        QTest::addColumn<int>("searchnet");
        const QByteArray fresh = "[General]\nchangelang=255\nfriststart=1\nsearchnet=2\n";
        QTest::newRow("zh_TW") << fresh << "zh_TW" << 1 << 1;
        QTest::newRow("zh_HK") << fresh << "zh_HK" << 1 << 1;
        QTest::newRow("zh_CN") << fresh << "zh_CN" << 0 << 0;
        QTest::newRow("ja_JP") << fresh << "ja_JP" << 3 << 1;
        QTest::newRow("de_DE") << fresh << "de_DE" << 2 << 1;
        QTest::newRow("en_US") << fresh << "en_US" << 2 << 1;
        QTest::newRow("empty file, en_US") << QByteArray() << "en_US" << 2 << 1;
        QTest::newRow("empty file, ja_JP") << QByteArray() << "ja_JP" << 3 << 1;
        QTest::newRow("no language key, de_DE") << QByteArray("[General]\nfuhao=1\nfriststart=1\n") << "de_DE" << 2 << 1;
        QTest::newRow("no language key, search engine kept")
            << QByteArray("[General]\nsearchnet=2\nfriststart=1\n") << "zh_CN" << 0 << 2;
    }

    void languageFromLocale()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, locale);
        testenv::writeAppFile("option.ini", file);
        QLocale::setDefault(QLocale(locale));
        Widget w;
        IniFileInf s;
        QTEST(s.get_langid(), "langid");
        QTEST(s.get_searchnet(), "searchnet");
    }

    // A stored language is kept, simplified Chinese (0) too.
    void chosenLanguageIsKept_data()
    {
        QTest::addColumn<int>("langid");
        QTest::addColumn<QString>("locale");
        QTest::newRow("Japanese on zh_CN") << 3 << "zh_CN";
        QTest::newRow("simplified Chinese on en_US") << 0 << "en_US";
    }

    void chosenLanguageIsKept()
    {
        QFETCH(int, langid);
        QFETCH(QString, locale);
        testenv::writeAppFile("option.ini", "[General]\nchangelang=" + QByteArray::number(langid)
                                                + "\nfriststart=1\nsearchnet=2\n");
        QLocale::setDefault(QLocale(locale));
        Widget w;
        IniFileInf s;
        QCOMPARE(s.get_langid(), langid);
        QCOMPARE(s.get_searchnet(), 2);
    }

    void firstStartShowsSettingsOnce()
    {
        {
            Widget w;
            QVERIFY(w.settingmenu()->isVisible());
            QCOMPARE(w.settingmenu()->shownPage(), 1);
        }
        IniFileInf s;
        QCOMPARE(s.get_isonstart(), 1);
        Widget again;
        QVERIFY(!again.settingmenu()->isVisible());
    }

    void panelImagesFollowLanguage_data()
    {
        QTest::addColumn<int>("langid");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("exit");
        QTest::newRow("simplified") << 0 << "dh_Icon_Language_cn" << "dh_Icon_Exit_cn";
        QTest::newRow("traditional uses the simplified exit") << 1 << "dh_Icon_Language_ft" << "dh_Icon_Exit_cn";
        QTest::newRow("english") << 2 << "dh_Icon_Language.png" << "dh_Icon_Exit.png";
        QTest::newRow("japanese") << 3 << "dh_Icon_Language_ja" << "dh_Icon_Exit_ja";
        QTest::newRow("unknown is english") << 7 << "dh_Icon_Language.png" << "dh_Icon_Exit.png";
    }

    void panelImagesFollowLanguage()
    {
        QFETCH(int, langid);
        testenv::writeAppFile("option.ini", QStringLiteral("[General]\nchangelang=%1\nfriststart=1\n").arg(langid).toUtf8());
        Widget w;
        w.changelangmenu();
        QFETCH(QString, language);
        QFETCH(QString, exit);
        QVERIFY2(formChild<QPushButton>(&w, "menu01")->styleSheet().contains(language),
                 qPrintable(formChild<QPushButton>(&w, "menu01")->styleSheet()));
        QVERIFY2(formChild<QPushButton>(&w, "exit_btn")->styleSheet().contains(exit),
                 qPrintable(formChild<QPushButton>(&w, "exit_btn")->styleSheet()));
    }
};

AMBERTIDE_TEST_MAIN(TestHub)
#include "tst_hub.moc"
