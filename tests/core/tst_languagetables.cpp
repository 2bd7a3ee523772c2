#include "core/inifileinf.h"
#include "core/languagetables.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QtTest>

class TestLanguageTables : public QObject
{
    Q_OBJECT

    static void store(const QString &country, int listen)
    {
        testenv::writeAppFile("option.ini", QStringLiteral("[General]\ncountry=%1\nlistenlang=%2\n")
                                                .arg(country)
                                                .arg(listen)
                                                .toUtf8());
    }

private slots:
    void init() { testenv::freshAppDir(); }

    void tableSizes()
    {
        QCOMPARE(languagetables::listenCodes("CN").size(), 126);
        QCOMPARE(languagetables::listenCodes("US").size(), 112);
        QCOMPARE(languagetables::listenCodes("").size(), 112);
        QCOMPARE(languagetables::xfAccents("CN").size(), 18);
        QCOMPARE(languagetables::xfAccents("VN").size(), 3);
        QCOMPARE(languagetables::aiuiAccents().size(), 18);
        // The shared tail is the same in both tables.
        QCOMPARE(languagetables::listenCodes("CN").mid(18), languagetables::listenCodes("US").mid(4));
        QCOMPARE(languagetables::listenCodes("CN").last(), QString("143"));
    }

    void derivedGetters_data()
    {
        QTest::addColumn<QString>("country");
        QTest::addColumn<int>("listen");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("accent");
        QTest::addColumn<QString>("scene");
        QTest::addColumn<QString>("source");
        QTest::newRow("CN english") << "CN" << 17 << "en_us" << "en_us" << "main" << "3";
        QTest::newRow("US cantonese") << "US" << 1 << "1" << "cantonese" << "main" << "1";
        QTest::newRow("CN hangzhou") << "CN" << 5 << "zh_cn" << "hangzhounese" << "shanghainese" << "0";
        QTest::newRow("CN traditional") << "CN" << 16 << "2" << "2" << "main" << "2";
        QTest::newRow("US traditional") << "US" << 2 << "2" << "2" << "main" << "2";
        QTest::newRow("empty country mandarin") << "" << 0 << "zh_cn" << "MANDARIN" << "main" << "0";
        QTest::newRow("empty country english") << "" << 3 << "en_us" << "MANDARIN" << "main" << "3";
    }

    void derivedGetters()
    {
        QFETCH(QString, country);
        QFETCH(int, listen);
        store(country, listen);
        IniFileInf s;
        QTEST(s.get_listenlang(), "code");
        QTEST(s.get_listencnlang(), "accent");
        QTEST(s.get_aiuilang(), "scene");
        QTEST(s.get_listensourcestr(), "source");
    }

    void japaneseInChinaOnlyReadsTheListenTable()
    {
        store("CN", 18);
        IniFileInf s;
        QCOMPARE(s.get_listenlang(), QString("18"));
        QCOMPARE(s.get_listensourcestr(), QString("18"));
    }

    void indexBeyondTableGivesFirstEntry_data()
    {
        QTest::addColumn<QString>("country");
        QTest::addColumn<int>("listen");
        QTest::newRow("CN past end") << "CN" << 126;
        QTest::newRow("US past end (was a CN index)") << "US" << 120;
        QTest::newRow("huge") << "" << 100000;
    }

    void indexBeyondTableGivesFirstEntry()
    {
        QFETCH(QString, country);
        QFETCH(int, listen);
        store(country, listen);
        IniFileInf s;
        QCOMPARE(s.get_listenlang(), QString("zh_cn"));
        QCOMPARE(s.get_listencnlang(), QString("MANDARIN"));
        QCOMPARE(s.get_aiuilang(), QString("main"));
        QCOMPARE(s.get_listensourcestr(), QString("0"));
    }
};

AMBERTIDE_TEST_MAIN(TestLanguageTables)
#include "tst_languagetables.moc"
