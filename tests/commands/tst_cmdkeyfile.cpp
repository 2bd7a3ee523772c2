// cmdkey.ini: the stored form of the user's own commands.
#include "commands/cmdkeyfile.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QFile>
#include <QtTest>

// Checks how commands are stored as word||type||target lines inside one INI value. Entries go
// through build, save, read and parse, and what comes back is compared with what went in. The
// format has no escape for its own separators, so build returns an empty string for fields that
// would read back differently. Each case starts from a fresh application folder, which means no
// cmdkey.ini exists until the case writes one.
class TestCmdKeyFile : public QObject
{
    Q_OBJECT
private slots:
    void init() { testenv::freshAppDir(); }

    void missingFileReadsEmpty()
    {
        QVERIFY(!QFile::exists(cmdkeyfile::path()));
        QCOMPARE(cmdkeyfile::read(), QString());
        // Splitting an empty text gives one empty line, not an empty list, so a caller that counts
        // commands has to skip empty lines.
        QCOMPARE(cmdkeyfile::splitLines(cmdkeyfile::read()), QStringList{QString()});
    }

    void chineseWordIsEscapedOnDiskAndReadsBack()
    {
        const QString entry = CmdKeyEntry::build(QStringLiteral("记事本"), FuncProgram, QStringLiteral("/usr/bin/gedit"));
        QCOMPARE(entry, QStringLiteral("记事本||1||/usr/bin/gedit"));
        cmdkeyfile::save(entry + QStringLiteral("\nb||0||y"));
        const QByteArray disk = testenv::readAppFile(QStringLiteral("cmdkey.ini"));
        QVERIFY2(disk.startsWith("[General]\ncmdkey="), disk.constData());
        // QSettings writes characters outside ASCII as \x with their hex code and a line feed as
        // \n, so all commands share one line of the file.
        QVERIFY2(disk.contains("\\x8bb0\\x4e8b\\x672c||1||/usr/bin/gedit\\nb||0||y"), disk.constData());
        QCOMPARE(cmdkeyfile::read(), entry + QStringLiteral("\nb||0||y"));
    }

    void linesKeepOrderAndLoseRepeats()
    {
        // Four lines go in and three come out: the second "a||0||x" is dropped, while the empty
        // line between them stays.
        cmdkeyfile::save(QStringLiteral("a||0||x\n\na||0||x\nb||1||y"));
        QCOMPARE(cmdkeyfile::splitLines(cmdkeyfile::read()),
                 (QStringList{QStringLiteral("a||0||x"), QString(), QStringLiteral("b||1||y")}));
    }

    void handEditedValueWithCommaStaysWhole()
    {
        // QSettings reads an unquoted value with a comma as a list, here "a" and "b||0||x", so
        // read() has to put the parts together again.
        testenv::writeAppFile(QStringLiteral("cmdkey.ini"), "[General]\ncmdkey=a,b||0||x\n");
        QCOMPARE(cmdkeyfile::read(), QStringLiteral("a,b||0||x"));
    }

    void parseTakesThreeFields_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("target");
        QTest::newRow("plain") << "notepad||1||/usr/bin/gedit" << true << "notepad" << 1 << "/usr/bin/gedit";
        // Split at the double bars this gives a, b, 0 and target. The type is the second field,
        // which is no number and becomes 0; the target is the third field, and the fourth is
        // ignored.
        QTest::newRow("code not a number") << "a||b||0||target" << true << "a" << 0 << "0";
        QTest::newRow("empty target") << "w||2||" << true << "w" << 2 << "";
        // For an incomplete line only the return value is checked; the remaining columns are
        // fillers.
        QTest::newRow("two fields") << "only||two" << false << "" << 0 << "";
    }

    void parseTakesThreeFields()
    {
        QFETCH(QString, line);
        QFETCH(bool, complete);
        CmdKeyEntry e;
        QCOMPARE(CmdKeyEntry::parse(line, &e), complete);
        if (!complete)
            return;
        QTEST(e.word, "word");
        QTEST(e.type(), "type");
        QTEST(e.target, "target");
    }

    // The format has no escapes: an entry is only built when it reads back
    // as the same three fields.
    void buildRefusesWhatWouldComeBackAsOtherFields_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("stored");
        QTest::newRow("plain") << "google" << "www.google.com" << "google||0||www.google.com";
        QTest::newRow("single bar inside") << "a|b" << "x" << "a|b||0||x";
        // Three bars in a row are read from the left: the first two separate, the third belongs to
        // the target.
        QTest::newRow("target starts with bar") << "w" << "|x" << "w||0|||x";
        QTest::newRow("blank target") << "w" << " " << "w||0|| ";
        QTest::newRow("double bar in word") << "a||b" << "x" << "";
        // Stored, this would be "a|||0||x", which splits into "a", "|0" and "x": the word would
        // lose its bar.
        QTest::newRow("word ends with bar") << "a|" << "x" << "";
        QTest::newRow("double bar in target") << "w" << "x||y" << "";
        // A line feed separates commands in the file, so one inside a field would cut the entry in
        // two.
        QTest::newRow("line feed in word") << "a\nb" << "x" << "";
        QTest::newRow("line feed in target") << "w" << "x\ny" << "";
        QTest::newRow("carriage return") << "w\r" << "x" << "";
    }

    void buildRefusesWhatWouldComeBackAsOtherFields()
    {
        QFETCH(QString, word);
        QFETCH(QString, target);
        QFETCH(QString, stored);
        const QString built = CmdKeyEntry::build(word, FuncWebsite, target);
        QCOMPARE(built, stored);
        if (stored.isEmpty())
            return;
        CmdKeyEntry back;
        QVERIFY(CmdKeyEntry::parse(built, &back));
        QCOMPARE(back.word, word);
        QCOMPARE(back.type(), int(FuncWebsite));
        QCOMPARE(back.target, target);
    }
};

AMBERTIDE_TEST_MAIN(TestCmdKeyFile)
#include "tst_cmdkeyfile.moc"
