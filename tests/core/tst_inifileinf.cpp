#include "core/inifileinf.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QtTest>

class TestIniFileInf : public QObject
{
    Q_OBJECT

    static QStringList fileKeys()
    {
        QSettings s(IniFileInf::filePath(), QSettings::IniFormat);
        return s.allKeys();
    }

private slots:
    void init() { testenv::freshAppDir(); }

    void freshDirectoryIsAllZeroAndFirstSetterWritesAllKeys()
    {
        IniFileInf a;
        QCOMPARE(a.get_langid(), 0);
        QCOMPARE(a.get_listenid(), 0);
        QCOMPARE(a.get_searchnet(), 0);
        QCOMPARE(a.get_countrycode(), QString());
        QCOMPARE(a.get_Version(), QString());
        QVERIFY(!QFile::exists(IniFileInf::filePath()));

        a.set_fuhao(1);
        QStringList keys = fileKeys();
        keys.sort();
        QStringList expected = {"changelang", "listenlang", "sourcelang", "translatelang", "updata", "boot",
                                "version", "function", "screenword", "fuhao", "friststart", "screenlang",
                                "sourcelangstr", "translatelangstr", "screenlangstr", "screentranlangstr",
                                "sysnetipinf", "softwareinf", "changeskin", "searchnet", "searchnetstr",
                                "country", "transconfig"};
        expected.sort();
        QCOMPARE(keys, expected);
        // Every key lies in the section General, written as the file's root keys.
        const QByteArray text = testenv::readAppFile("option.ini");
        QVERIFY(text.startsWith("[General]"));
        QCOMPARE(text.count('['), 1);
    }

    void clampsAndIgnoredValues()
    {
        testenv::writeAppFile("option.ini",
                              "[General]\nlistenlang=-5\nsourcelang=-1\ntranslatelang=-7\nsearchnet=-1\n"
                              "sysnetipinf=10.1.2.3\n");
        IniFileInf a;
        QCOMPARE(a.get_listenid(), 0);
        QCOMPARE(a.get_sourceid(), 0);
        QCOMPARE(a.get_targetid(), 0);
        QCOMPARE(a.get_searchnet(), -1);

        a.set_searchnet(2);
        a.set_searchnet(-1);   // ignored: nothing stored, nothing written
        a.set_netipinf(QString());
        IniFileInf b;
        QCOMPARE(b.get_searchnet(), 2);
        QCOMPARE(b.get_netipinf(), QString("10.1.2.3"));
    }

    void lastWriterWinsBetweenInstances()
    {
        IniFileInf a;
        IniFileInf b;
        a.readGlobaldata();
        b.set_langid(2);
        a.set_fuhao(1);   // writes changelang as A last read it
        IniFileInf c;
        QCOMPARE(c.get_langid(), 0);
        QCOMPARE(c.get_fuhao(), 1);

        // A reader that reads first sees the other's change.
        b.set_langid(3);
        a.readGlobaldata();
        QCOMPARE(a.get_langid(), 3);
    }

    void firstStartIsSeenOnce()
    {
        IniFileInf a;
        QCOMPARE(a.get_isonstart(), 0);
        QCOMPARE(a.get_isonstart(), 1);
        IniFileInf b;
        QCOMPARE(b.get_isonstart(), 1);
    }

    void unicodeTextsRoundTrip()
    {
        IniFileInf a;
        a.set_searchnetstr(QStringLiteral("百度"));
        a.set_countrycode(QStringLiteral("CN"));
        IniFileInf b;
        QCOMPARE(b.get_searchnetstr(), QStringLiteral("百度"));
        QCOMPARE(b.get_countrycode(), QStringLiteral("CN"));
    }

    void brokenFilesLoadWithoutCrash_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("langid");
        QTest::newRow("truncated") << QByteArray("[General]\nchangelang=3\nlisten") << 3;
        QTest::newRow("garbage") << QByteArray("\x00\xff\xfe[[[=\n==\n\x01", 9) << 0;
        QTest::newRow("no section") << QByteArray("changelang=1\n") << 1;
        QTest::newRow("not a number") << QByteArray("[General]\nchangelang=abc\n") << 0;
        QTest::newRow("empty") << QByteArray() << 0;
    }

    void brokenFilesLoadWithoutCrash()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, langid);
        testenv::writeAppFile("option.ini", content);
        IniFileInf a;
        QCOMPARE(a.get_langid(), langid);
        a.set_fuhao(1);   // the store can still be written afterwards
        IniFileInf b;
        QCOMPARE(b.get_fuhao(), 1);
        QCOMPARE(b.get_langid(), langid);
    }
};

AMBERTIDE_TEST_MAIN(TestIniFileInf)
#include "tst_inifileinf.moc"
