// The language name and code tables of the language page.
#include "core/langnametables.h"

#include <QtTest>

using namespace langnames;

class TestLangNameTables : public QObject
{
    Q_OBJECT
private slots:
    void sizes()
    {
        QCOMPARE(transCodes().size(), 112);
        QCOMPARE(listenCodes().size(), 126);
        for (int langid : {0, 1, 2, 3, 4, 255}) {
            QCOMPARE(transNames(langid).size(), 112);
            QCOMPARE(listenNames(langid).size(), 126);
        }
        QCOMPARE(transCodes().mid(0, 6), QStringList({"0", "1", "2", "3", "18", "19"}));
    }

    // Codes are distinct numbers 0..143 without the gaps.
    void codesAreTheNumbersWithoutGaps()
    {
        QSet<int> codes;
        for (const QString &c : transCodes()) {
            bool ok = false;
            codes.insert(c.toInt(&ok));
            QVERIFY(ok);
        }
        QCOMPARE(codes.size(), 112);
        for (int gap : {52, 54, 56, 58, 85, 88, 91, 93, 110, 129, 133})
            QVERIFY(!codes.contains(gap));
        QVERIFY(codes.contains(0) && codes.contains(143));
    }

    void columnsByLanguage()
    {
        QCOMPARE(transNames(0).at(0), QStringLiteral("中文简体(中国)"));
        QCOMPARE(transNames(1).at(13), QStringLiteral("西班牙語(國際) "));
        QCOMPARE(transNames(3).at(4), QStringLiteral("日本語"));
        for (int langid : {2, 4, 255})
            QCOMPARE(transNames(langid).at(28), QStringLiteral("Vietnamese"));
        QCOMPARE(transNames(2).at(49), QStringLiteral("Norwegian Bokm?l(Norway)"));
        QCOMPARE(transNames(0).at(38), QStringLiteral("英语(南非) "));
        QCOMPARE(listenNames(2).at(3), QStringLiteral("Hakka(China) "));
        QCOMPARE(listenNames(3).at(1), QStringLiteral("広东省"));
        QCOMPARE(listenNames(2).at(125), QStringLiteral("English (Guyana)"));
        QCOMPARE(listenCodes().at(0), QStringLiteral("MANDARIN"));
        QCOMPARE(listenCodes().at(15), QStringLiteral("shandongnese"));
    }

    // From position 16 the dictation rows copy translation rows 2..111.
    void dictationTailCopiesTranslationRows()
    {
        for (int langid : {0, 1, 2, 3})
            for (int p = 16; p < 126; ++p)
                QCOMPARE(listenNames(langid).at(p), transNames(langid).at(p - 14));
        QCOMPARE(listenCodes().mid(16), transCodes().mid(2));
        QCOMPARE(listenCodes().at(42), QStringLiteral("64"));
    }

    void positions_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("position");
        QTest::newRow("64") << "64" << 28;
        QTest::newRow("143") << "143" << 111;
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("52 is no code") << "52" << -1;
        QTest::newRow("018 is not 18") << "018" << -1;
        QTest::newRow("an accent word") << "MANDARIN" << -1;
    }
    void positions()
    {
        QFETCH(QString, code);
        QTEST(positionOfCode(code), "position");
    }

    void outsideReadsTheFirstEntry()
    {
        QCOMPARE(codeAt(-1), QStringLiteral("0"));
        QCOMPARE(codeAt(112), QStringLiteral("0"));
        QCOMPARE(codeAt(111), QStringLiteral("143"));
        QCOMPARE(entryAt(transNames(2), 500), QStringLiteral("Chinese(Simplified)"));
    }

    void correspondence()
    {
        QCOMPARE(listenToTrans(0), 0);
        QCOMPARE(listenToTrans(1), 1);
        for (int p = 2; p < 16; ++p)
            QCOMPARE(listenToTrans(p), 0);
        QCOMPARE(listenToTrans(16), 2);
        QCOMPARE(listenToTrans(125), 111);
        QCOMPARE(transToListen(0), 0);
        QCOMPARE(transToListen(1), 1);
        QCOMPARE(transToListen(2), 16);
        QCOMPARE(transToListen(111), 125);
    }
};

QTEST_GUILESS_MAIN(TestLangNameTables)
#include "tst_langnametables.moc"
