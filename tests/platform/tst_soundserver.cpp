#include "platform/audioinputs.h"
#include "tests/support/envguard.h"
#include "tests/support/micfeeder.h"
#include "tests/support/privatesoundserver.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QBuffer>
#include <QtTest>

// The sound server backend against a PulseAudio of the test's own (a pipe
// source named like the device microphone beside a null output): the
// inputs it lists, a recording of the microphone, an input that is not
// there, and a server that goes away and comes back.
class TestSoundServer : public QObject
{
    Q_OBJECT
private:
    static constexpr const char *kMic = "alsa_input.usb-Quorvex_Voice_Mouse-00.mono-fallback";

    EnvGuard env;
    PrivateSoundServer server;
    std::unique_ptr<MicFeeder> mic;

    bool startServer()
    {
        mic.reset();
        if (!server.start())
            return false;
        mic = std::make_unique<MicFeeder>(server.micFifo());
        return mic->start(MicFeeder::rampPcm(16000 * 3, 5), true);
    }

    // Records about 600 ms of the microphone; the PCM recorded.
    static QByteArray record(const QString &device)
    {
        QByteArray pcm;
        QBuffer buffer(&pcm);
        buffer.open(QIODevice::WriteOnly);
        std::unique_ptr<platform::AudioRecording> r(platform::soundServer().recording(device, nullptr));
        if (!r->start(&buffer))
            return QByteArray();
        QTest::qWait(600);
        r->stop();
        return pcm;
    }

private slots:
    void initTestCase()
    {
        env.set("PULSE_SERVER", server.address().toUtf8());
        QVERIFY(startServer());
    }

    void cleanupTestCase()
    {
        mic.reset();
        server.stop();
    }

    void inputs()
    {
        const QList<platform::AudioInput> inputs = platform::audioInputs();
        QStringList devices;
        for (const platform::AudioInput &in : inputs)
            devices << in.device;
        QVERIFY2(devices.contains(kMic), qPrintable(devices.join(", ")));
        const platform::AudioInput &mic = inputs[devices.indexOf(kMic)];
        QCOMPARE(mic.name, QStringLiteral("alsa input.usb-Quorvex Voice Mouse-00.mono-fallback"));
        // What the null output plays is no input.
        for (const QString &d : devices)
            QVERIFY2(!d.endsWith(".monitor"), qPrintable(d));
    }

    // The samples as the microphone gives them; nothing more arrives once the
    // recording has stopped.
    void recordsTheMicrophone()
    {
        QByteArray pcm;
        QBuffer buffer(&pcm);
        buffer.open(QIODevice::WriteOnly);
        std::unique_ptr<platform::AudioRecording> r(platform::soundServer().recording(kMic, nullptr));
        QCOMPARE(r->device(), QString(kMic));
        QVERIFY(!r->isActive());
        QVERIFY(r->start(&buffer));
        QVERIFY(r->isActive());
        QTest::qWait(800);
        r->stop();
        QVERIFY(!r->isActive());
        const int size = pcm.size();
        QVERIFY2(MicFeeder::rampRun(pcm) >= 6400, qPrintable(QString::number(MicFeeder::rampRun(pcm))));
        QTest::qWait(300);
        QCOMPARE(pcm.size(), size);

        // The same recording again, for a second take.
        QVERIFY(r->start(&buffer));
        QTest::qWait(300);
        r->stop();
        QVERIFY(pcm.size() > size);
    }

    void inputNotThere()
    {
        QByteArray pcm;
        QBuffer buffer(&pcm);
        buffer.open(QIODevice::WriteOnly);
        std::unique_ptr<platform::AudioRecording> r(platform::soundServer().recording("no_such_input", nullptr));
        QVERIFY(!r->start(&buffer));
        QVERIFY(!r->isActive());
        QTest::qWait(200);
        QVERIFY(pcm.isEmpty());
    }

    // Without a server there are no inputs and nothing records; once it is
    // back (the same address) both work again, with no new backend.
    void serverGoesAndComesBack()
    {
        QVERIFY(MicFeeder::rampRun(record(kMic)) > 0);
        mic.reset();   // before its reader goes
        server.stop();
        QVERIFY(platform::audioInputs().isEmpty());
        QVERIFY(record(kMic).isEmpty());

        QVERIFY(startServer());
        QCOMPARE(platform::audioInputs().size(), 1);
        QVERIFY2(MicFeeder::rampRun(record(kMic)) >= 4000, "no recording after the server came back");
    }
};

AMBERTIDE_TEST_MAIN(TestSoundServer)
#include "tst_soundserver.moc"
