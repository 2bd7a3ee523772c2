// The recorder component against the test microphone and the null sink.
#include "app/audiorecord.h"
#include "tests/support/micfeeder.h"
#include "tests/support/testenv.h"

#include <QAudioInput>
#include <QAudioOutput>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QThread>
#include <QtEndian>
#include <QtTest>

namespace {
quint32 le32(const QByteArray &b, int at) { return qFromLittleEndian<quint32>(b.constData() + at); }
quint16 le16(const QByteArray &b, int at) { return qFromLittleEndian<quint16>(b.constData() + at); }

// The header describes a 16 kHz mono 16-bit PCM of dataSize bytes.
void checkHeader(const QByteArray &wav, quint32 dataSize)
{
    QVERIFY(wav.size() >= 44);
    QCOMPARE(wav.left(4), QByteArray("RIFF"));
    QCOMPARE(le32(wav, 4), dataSize + 36);
    QCOMPARE(wav.mid(8, 8), QByteArray("WAVEfmt "));
    QCOMPARE(le32(wav, 16), 16u);
    QCOMPARE(le16(wav, 20), quint16(1));
    QCOMPARE(le16(wav, 22), quint16(1));
    QCOMPARE(le32(wav, 24), 16000u);
    QCOMPARE(le32(wav, 28), 32000u);
    QCOMPARE(le16(wav, 32), quint16(2));
    QCOMPARE(le16(wav, 34), quint16(16));
    QCOMPARE(wav.mid(36, 4), QByteArray("data"));
    QCOMPARE(le32(wav, 40), dataSize);
}

// The microphone fed from a thread of its own: the recorder opens a second
// stream on the same source, and the sound server's pipe source only answers
// that while samples keep flowing, which a feeder on the (then blocked) GUI
// thread could not do.
class FeederThread : public QThread
{
public:
    explicit FeederThread(const QByteArray &pcm) : pcm(pcm) {}
    ~FeederThread() override
    {
        quit();
        wait();
    }

protected:
    void run() override
    {
        MicFeeder mic;
        if (mic.start(pcm, true))
            exec();
    }

private:
    QByteArray pcm;
};

// Recorded samples of the ramp follow each other without a gap.
bool isRamp(const QByteArray &pcm)
{
    for (int i = 1; i < pcm.size() / 2; ++i)
        if (quint16(le16(pcm, 2 * i) - le16(pcm, 2 * (i - 1))) != 1)
            return false;
    return pcm.size() >= 2;
}
} // namespace

class TestAudioRecord : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!MicFeeder::available())
            QSKIP("no test microphone ($AMBERTIDE_TEST_MIC_FIFO); run through scripts/run-tests.sh");
    }
    void init() { testenv::freshAppDir(); }

    void recordsIntoMemory()
    {
        FeederThread mic(MicFeeder::rampPcm(16000 * 10, 7));
        mic.start();
        QTest::qWait(300);
        AudioRecord rec;
        QCOMPARE(rec.AudioRecordInit(), 1);
        QVERIFY(rec.monitorInput);
        QTest::qWait(200);
        rec.StartBufferRecorder();
        QTRY_VERIFY_WITH_TIMEOUT(rec.GetRecordBuffeLen() > 16000, 5000);
        rec.StopBufferRecorder();
        const QByteArray wav = rec.GetRecordBuffer();
        const quint32 data = quint32(wav.size() - 44);
        checkHeader(wav, data);
        QVERIFY(data > 16000);
        QVERIFY2(isRamp(wav.mid(44, 8000)), "the recording is not the microphone's samples");
        rec.AudioRecordExit();
    }

    // record.raw from the microphone.
    void recordsToFile()
    {
        FeederThread mic(MicFeeder::rampPcm(16000 * 10, 100));
        mic.start();
        QTest::qWait(300);
        AudioRecord rec;
        QCOMPARE(rec.AudioRecordInit(), 1);
        QTest::qWait(200);
        rec.OnRecordStart();
        QVERIFY(rec.recordInput);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(AudioRecord::rawFilePath()).size() > 8000, 5000);
        rec.OnRecordStop();
        QVERIFY(!rec.recordInput);
        QFile raw(AudioRecord::rawFilePath());
        QVERIFY(raw.open(QIODevice::ReadOnly));
        const QByteArray pcm = raw.readAll();
        QVERIFY(isRamp(pcm.left(8000)));
    }

    // A paused recording writes nothing until it is resumed into the same
    // file; resuming a recording that is not paused changes nothing.
    void pauseAndResume()
    {
        FeederThread mic(MicFeeder::rampPcm(16000 * 20, 3));
        mic.start();
        QTest::qWait(300);
        AudioRecord rec;
        QCOMPARE(rec.AudioRecordInit(), 1);
        QTest::qWait(200);
        rec.OnRecordReStart();   // nothing recording yet
        QVERIFY(!rec.recordInput);
        rec.OnRecordStart();
        QVERIFY(rec.recordInput);
        const auto rawSize = [] { return QFileInfo(AudioRecord::rawFilePath()).size(); };
        QTRY_VERIFY_WITH_TIMEOUT(rawSize() > 4000, 5000);
        rec.OnRecordReStart();   // not paused: keeps recording
        QCOMPARE(rec.recordInput->state(), QAudio::ActiveState);

        rec.OnRecordPause();
        QCOMPARE(rec.recordInput->state(), QAudio::SuspendedState);
        // What the sound server had already delivered may still arrive; then
        // the file stands still.
        qint64 paused = -1;
        for (int i = 0; i < 20 && paused != rawSize(); ++i) {
            paused = rawSize();
            QTest::qWait(300);
        }
        QCOMPARE(rawSize(), paused);
        QTest::qWait(500);
        QCOMPARE(rawSize(), paused);

        rec.OnRecordReStart();
        QCOMPARE(rec.recordInput->state(), QAudio::ActiveState);
        QTRY_VERIFY_WITH_TIMEOUT(rawSize() > paused + 4000, 5000);
        rec.OnRecordStop();
        QFile raw(AudioRecord::rawFilePath());
        QVERIFY(raw.open(QIODevice::ReadOnly));
        QVERIFY(isRamp(raw.read(4000)));
    }

    // record.raw saved as a WAV file whose name is not Latin-1, then played
    // back to the null sink until the playback ends by itself.
    void wavFileAndPlayback()
    {
        const QByteArray pcm = MicFeeder::rampPcm(8000, 5);   // half a second
        testenv::writeAppFile(QStringLiteral("record.raw"), pcm);
        AudioRecord rec;
        QCOMPARE(rec.AudioRecordInit(), 1);
        const QString path = QFileInfo(AudioRecord::rawFilePath()).absolutePath() + QStringLiteral("/录音 テスト.wav");
        QCOMPARE(rec.AddWavHeader(QFile::encodeName(path).constData()), pcm.size());
        QFile wav(path);
        QVERIFY(wav.open(QIODevice::ReadOnly));
        const QByteArray bytes = wav.readAll();
        checkHeader(bytes, quint32(pcm.size()));
        QCOMPARE(bytes.mid(44), pcm);

        rec.OnRecordPlay();
        QVERIFY(rec.playOutput);
        QTRY_VERIFY_WITH_TIMEOUT(!rec.playOutput, 10000);
        QVERIFY(!rec.rawFile->isOpen());
    }

    void emptyAndMissing()
    {
        AudioRecord rec;
        const QString dir = QFileInfo(AudioRecord::rawFilePath()).absolutePath();
        QCOMPARE(rec.AddWavHeader(QFile::encodeName(dir + "/none.wav").constData()), -1);   // no record.raw

        testenv::writeAppFile(QStringLiteral("record.raw"), QByteArray());
        QCOMPARE(rec.AddWavHeader(QFile::encodeName(dir + "/empty.wav").constData()), 0);
        QFile empty(dir + "/empty.wav");
        QVERIFY(empty.open(QIODevice::ReadOnly));
        const QByteArray bytes = empty.readAll();
        QCOMPARE(bytes.size(), 44);
        checkHeader(bytes, 0);

        QCOMPARE(rec.AddWavHeader("/nonexistent-dir/x.wav"), -2);

        // A record.raw that cannot be written: an error in the log, no recording.
        QFile::remove(AudioRecord::rawFilePath());
        QVERIFY(QDir().mkpath(AudioRecord::rawFilePath()));   // a folder in its place
        QCOMPARE(rec.AudioRecordInit(), 1);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^record: cannot write"));
        rec.OnRecordStart();
        QVERIFY(!rec.recordInput);
    }

    void saveTellsTheUser()
    {
        testenv::writeAppFile(QStringLiteral("record.raw"), MicFeeder::rampPcm(100));
        AudioRecord rec;
        QStringList shown;
        auto closeBox = [&] {
            QTRY_VERIFY(QApplication::activeModalWidget());
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            shown << box->windowTitle() + "|" + box->text();
            box->accept();
        };
        QTimer::singleShot(0, this, closeBox);
        rec.OnRecordSave(QString());
        const QString name = QFileInfo(AudioRecord::rawFilePath()).absolutePath() + QStringLiteral("/保存");
        QTimer::singleShot(0, this, closeBox);
        rec.OnRecordSave(name);
        QCOMPARE(shown, (QStringList{"filename|You didn't select any files.", "Save|Success Save :" + name}));
        QVERIFY(QFile::exists(name + ".wav"));
    }
};

AMBERTIDE_TEST_MAIN(TestAudioRecord)
#include "tst_audiorecord.moc"
