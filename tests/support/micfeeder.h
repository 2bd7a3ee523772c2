#pragma once
#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// Feeds the test microphone: the sound server's virtual source named like
// the device microphone reads 16 kHz mono S16LE from the FIFO named by
// $AMBERTIDE_TEST_MIC_FIFO. The feeder writes PCM into it in real time (20 ms
// pieces on the event loop), as a microphone would deliver it. A feeder made
// with a FIFO of its own feeds another server's source (PrivateSoundServer).
class MicFeeder : public QObject
{
    Q_OBJECT
public:
    explicit MicFeeder(QObject *parent = nullptr);
    explicit MicFeeder(const QString &fifo, QObject *parent = nullptr);
    ~MicFeeder() override;

    static bool available();   // the suite's FIFO exists

    // Starts feeding pcm from its first byte; with loop it starts over at
    // the end, else it stops there.
    bool start(const QByteArray &pcm, bool loop = false);
    void stop();
    bool running() const { return timer.isActive(); }
    qint64 written() const { return total; }

    // A WAV file of 16 kHz mono 16-bit PCM, and its samples back.
    static bool writeWav(const QString &path, const QByteArray &pcm);
    static QByteArray readWav(const QString &path);
    // n samples counting up by one from `first` (wrapping at 16 bits): any
    // run of them shows where it was cut and whether a sample went missing.
    static QByteArray rampPcm(int n, quint16 first = 0);
    // How many samples of pcm are one more than the sample before: about the
    // number of samples of such a ramp that a recording holds.
    static int rampRun(const QByteArray &pcm);

private:
    void tick();

    QByteArray path;
    int fd = -1;
    QByteArray data;
    bool looping = false;
    int pos = 0;
    qint64 total = 0;
    QElapsedTimer clock;
    QTimer timer;
};
