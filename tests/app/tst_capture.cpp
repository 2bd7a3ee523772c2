#include "app/mainmenu.h"
#include "tests/support/micfeeder.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QtEndian>
#include <QtTest>

// Recording from the test microphone (the sound server's virtual source
// named like the device microphone, fed from a WAV file).
class TestCapture : public QObject
{
    Q_OBJECT
private:
    static quint16 sample(const QByteArray &pcm, int i) { return qFromLittleEndian<quint16>(pcm.constData() + 2 * i); }

private slots:
    void initTestCase()
    {
        if (!MicFeeder::available())
            QSKIP("no test microphone ($AMBERTIDE_TEST_MIC_FIFO); run through scripts/run-tests.sh");
    }

    void init()
    {
        testenv::freshAppDir();
        testenv::writeAppFile("option.ini", "[General]\nchangelang=2\nfriststart=1\n");
    }

    // The whole take lands in voicebuffer, unchanged and without gaps, behind
    // a header that describes it.
    void takeHoldsTheSamples()
    {
        const QString wav = testenv::freshAppDir() + "/speech.wav";
        QVERIFY(MicFeeder::writeWav(wav, MicFeeder::rampPcm(16000 * 4, 1000)));
        const QByteArray source = MicFeeder::readWav(wav);
        QCOMPARE(source.size(), 16000 * 4 * 2);

        Widget w;
        MicFeeder mic;
        QVERIFY(mic.start(source));
        QTest::qWait(300);
        w.setResultmode(0);
        w.StartRecorder();
        QVERIFY2(w.audiodevicename().contains("Quorvex"), qPrintable(w.audiodevicename()));
        QTest::qWait(1500);
        w.StopRecorder();

        const QByteArray &take = w.take().audio();
        QVERIFY(take.size() > 44);
        const int len = take.size() - 44;
        QCOMPARE(w.take().length(), qint64(take.size()));
        QCOMPARE(take.left(4), QByteArray("RIFF"));
        QCOMPARE(qFromLittleEndian<quint32>(take.constData() + 4), quint32(len + 36));
        QCOMPARE(take.mid(8, 8), QByteArray("WAVEfmt "));
        QCOMPARE(qFromLittleEndian<quint32>(take.constData() + 16), 16u);
        QCOMPARE(qFromLittleEndian<quint16>(take.constData() + 20), quint16(1));
        QCOMPARE(qFromLittleEndian<quint16>(take.constData() + 22), quint16(1));
        QCOMPARE(qFromLittleEndian<quint32>(take.constData() + 24), 16000u);
        QCOMPARE(qFromLittleEndian<quint32>(take.constData() + 28), 32000u);
        QCOMPARE(qFromLittleEndian<quint16>(take.constData() + 32), quint16(2));
        QCOMPARE(qFromLittleEndian<quint16>(take.constData() + 34), quint16(16));
        QCOMPARE(take.mid(36, 4), QByteArray("data"));
        QCOMPARE(qFromLittleEndian<quint32>(take.constData() + 40), quint32(len));

        // About 1.5 s of 16 kHz 16-bit mono, every sample one more than the last.
        QVERIFY2(len % 2 == 0 && len > 32000 && len < 96000, qPrintable(QString::number(len)));
        const QByteArray pcm = take.mid(44);
        const int n = len / 2;
        // The sound server reads the FIFO only while someone records, so a
        // take may begin with what an earlier test left in it; this feed
        // starts at 1000.
        int from = 0;
        for (int i = 1; i < n && i < 16000; ++i)
            if (sample(pcm, i) == 1000 && quint16(sample(pcm, i - 1) + 1) != 1000)
                from = i;
        QStringList gaps;
        for (int i = from + 1; i < n; ++i)
            if (quint16(sample(pcm, i - 1) + 1) != sample(pcm, i))
                gaps << QString("at %1 of %2: %3 -> %4").arg(i).arg(n).arg(sample(pcm, i - 1)).arg(sample(pcm, i));
        QVERIFY2(gaps.isEmpty(), qPrintable(gaps.join("; ")));
        QVERIFY(quint16(sample(pcm, from) - 1000) < 16000 * 4);
        QVERIFY(n - from > 16000);
    }

    // The next take starts from an empty buffer.
    void secondTakeStartsEmpty()
    {
        Widget w;
        MicFeeder mic;
        QVERIFY(mic.start(MicFeeder::rampPcm(16000), true));
        w.setResultmode(0);
        w.StartRecorder();
        QTest::qWait(600);
        w.StopRecorder();
        const int first = w.take().audio().size();
        QVERIFY(first > 44 + 6400);
        w.StartRecorder();
        QTest::qWait(200);
        w.StopRecorder();
        QVERIFY(w.take().audio().size() < first);
        QCOMPARE(w.take().audio().left(4), QByteArray("RIFF"));
        QCOMPARE(w.take().audio().indexOf("RIFF", 4), -1);
    }
};

AMBERTIDE_TEST_MAIN(TestCapture)
#include "tst_capture.moc"
