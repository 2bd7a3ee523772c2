// Reading the PRIMARY selection from owners of every kind on the real X
// server: text, Latin-1 only, binary, broken UTF-8, megabytes, an owner that
// never answers, one that changes while it is read, and a selection older
// than the drag.
#include "platform/x11/primaryselection.h"
#include "tests/support/selectionowner.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QtTest>

#include <memory>

class TestPrimarySelection : public QObject
{
    Q_OBJECT

    std::unique_ptr<platform::PrimarySelectionReader> reader;

    // One read; the text it gave, or "(none)" when it never answered.
    QString readNow(unsigned long since, int timeoutMs = 1000)
    {
        QString result = QStringLiteral("(none)");
        bool done = false;
        reader->read(since, timeoutMs, [&](QString text) {
            result = text;
            done = true;
        });
        if (!QTest::qWaitFor([&] { return done; }, timeoutMs + 2000))
            qWarning() << "the read never answered";
        return result;
    }

private slots:
    void init()
    {
        reader = std::make_unique<platform::PrimarySelectionReader>();
        QVERIFY(reader->start());
    }
    void cleanup() { reader.reset(); }

    void owners_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("text");
        QTest::newRow("UTF-8 text") << QByteArray("UTF8_STRING") << QString("copy me 你好 テスト").toUtf8()
                                    << "copy me 你好 テスト";
        QTest::newRow("Latin-1 only") << QByteArray("STRING") << QByteArray("caf\xe9") << "café";
        QTest::newRow("empty") << QByteArray("UTF8_STRING") << QByteArray() << "";
        QTest::newRow("binary") << QByteArray("UTF8_STRING") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11) << "";
        QTest::newRow("an image only") << QByteArray("image/png") << QByteArray("\x89PNG\r\n") << "";
        QTest::newRow("broken UTF-8") << QByteArray("UTF8_STRING") << QByteArray("ab\xff\xfe cd") << "";
        QTest::newRow("megabytes") << QByteArray("UTF8_STRING") << QByteArray(3 * 1024 * 1024, 'x') << "";
        QTest::newRow("at the limit") << QByteArray("UTF8_STRING")
                                      << QByteArray(platform::PrimarySelectionReader::kMaxBytes, 'y')
                                      << QString(platform::PrimarySelectionReader::kMaxBytes, 'y');
    }

    void owners()
    {
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, data);
        SelectionOwner owner;
        QVERIFY(owner.isOpen());
        owner.type = type;
        owner.data = data;
        const unsigned long taken = owner.take();
        QTEST(readNow(taken), "text");
    }

    // A selection made before the drag's button went down is not offered.
    void olderSelectionGivesNothing()
    {
        SelectionOwner owner;
        owner.data = "old text";
        const unsigned long taken = owner.take();
        QCOMPARE(readNow(taken), QStringLiteral("old text"));
        QCOMPARE(readNow(taken + 500), QString());
        // Taken again (a new selection by the same program): counts.
        const unsigned long again = owner.take();
        QCOMPARE(readNow(again), QStringLiteral("old text"));
    }

    // An owner that never answers gives nothing when the time is up, and the
    // caller is never blocked meanwhile.
    void silentOwner()
    {
        SelectionOwner owner;
        owner.answering = false;
        owner.data = "never sent";
        const unsigned long taken = owner.take();
        bool done = false;
        QString result = QStringLiteral("(none)");
        reader->read(taken, 300, [&](QString text) {
            result = text;
            done = true;
        });
        // Back at once, before the time ran out: nothing waited.
        QVERIFY(!done);
        QTRY_VERIFY(done);
        QCOMPARE(result, QString());
        // The next owner is read as usual.
        SelectionOwner next;
        next.data = "next";
        QCOMPARE(readNow(next.take()), QStringLiteral("next"));
    }

    // The selection changes hands while it is read: the answer is one
    // owner's whole text.
    void changesWhileRead()
    {
        SelectionOwner first;
        first.data = "first selection";
        first.answerDelayMs = 150;
        const unsigned long taken = first.take();
        bool done = false;
        QString result = QStringLiteral("(none)");
        reader->read(taken, 1000, [&](QString text) {
            result = text;
            done = true;
        });
        SelectionOwner second;
        second.data = "second selection";
        second.take();
        QTRY_VERIFY(done);
        QVERIFY2(result == QLatin1String("first selection") || result == QLatin1String("second selection")
                     || result.isEmpty(),
                 qPrintable(result));
    }

    // A read started while another runs answers the older one empty.
    void newerReadAnswersOlder()
    {
        SelectionOwner owner;
        owner.answering = false;
        const unsigned long taken = owner.take();
        QStringList answers;
        reader->read(taken, 1000, [&](QString text) { answers << "first:" + text; });
        reader->read(taken, 200, [&](QString text) { answers << "second:" + text; });
        QCOMPARE(answers, QStringList{"first:"});
        QTRY_COMPARE(answers, (QStringList{"first:", "second:"}));
    }

    void decodeText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("utf8");
        QTest::addColumn<QString>("text");
        QTest::newRow("utf-8") << QByteArray("\xe4\xbd\xa0\xe5\xa5\xbd") << true << "你好";
        QTest::newRow("cut in a character") << QByteArray("\xe4\xbd\xa0\xe5\xa5") << true << "";
        QTest::newRow("nul") << QByteArray("a\0b", 3) << true << "";
        QTest::newRow("latin-1") << QByteArray("\xe9t\xe9") << false << "été";
        QTest::newRow("latin-1 nul") << QByteArray("a\0", 2) << false << "";
    }

    void decodeText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, utf8);
        QTEST(platform::PrimarySelectionReader::decodeText(bytes, utf8), "text");
    }
};

AMBERTIDE_TEST_MAIN(TestPrimarySelection)
#include "tst_primaryselection.moc"
