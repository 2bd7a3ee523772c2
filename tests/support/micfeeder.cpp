#include "tests/support/micfeeder.h"
#include "app/mainmenu.h"

#include <QFile>
#include <QtEndian>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

static QByteArray fifoPath() { return qgetenv("AMBERTIDE_TEST_MIC_FIFO"); }

MicFeeder::MicFeeder(QObject *parent) : MicFeeder(QString::fromLocal8Bit(fifoPath()), parent) {}

MicFeeder::MicFeeder(const QString &fifo, QObject *parent) : QObject(parent), path(QFile::encodeName(fifo))
{
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, this, &MicFeeder::tick);
}

MicFeeder::~MicFeeder()
{
    stop();
}

bool MicFeeder::available()
{
    const QByteArray p = fifoPath();
    return !p.isEmpty() && QFile::exists(QString::fromLocal8Bit(p));
}

bool MicFeeder::start(const QByteArray &pcm, bool loop)
{
    stop();
    if (path.isEmpty() || pcm.isEmpty())
        return false;
    fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    data = pcm;
    looping = loop;
    pos = 0;
    total = 0;
    clock.start();
    timer.start(20);
    return true;
}

void MicFeeder::stop()
{
    timer.stop();
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// Writes what is due by now: 32 bytes per millisecond since the start.
void MicFeeder::tick()
{
    qint64 due = clock.elapsed() * 32 - total;
    due &= ~qint64(1);
    while (due > 0) {
        if (pos >= data.size()) {
            if (!looping) {
                stop();
                return;
            }
            pos = 0;
        }
        const int n = int(qMin<qint64>(due, data.size() - pos));
        const ssize_t w = ::write(fd, data.constData() + pos, size_t(n));
        if (w <= 0)
            return;   // the pipe is full: the reader is behind, try again next tick
        pos += int(w);
        total += w;
        due -= w;
    }
}

bool MicFeeder::writeWav(const QString &path, const QByteArray &pcm)
{
    QFile f(path);
    const QByteArray all = Widget::wavHeader(pcm.size()) + pcm;
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(all) == all.size();
}

// The samples of the "data" chunk (the chunks before it are skipped).
QByteArray MicFeeder::readWav(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray all = f.readAll();
    if (all.size() < 12 || !all.startsWith("RIFF") || all.mid(8, 4) != "WAVE")
        return QByteArray();
    int at = 12;
    while (at + 8 <= all.size()) {
        const QByteArray id = all.mid(at, 4);
        const quint32 len = qFromLittleEndian<quint32>(all.constData() + at + 4);
        if (id == "data")
            return all.mid(at + 8, int(qMin<qint64>(len, all.size() - at - 8)));
        at += 8 + int(len) + int(len & 1);
    }
    return QByteArray();
}

QByteArray MicFeeder::rampPcm(int n, quint16 first)
{
    QByteArray pcm(n * 2, '\0');
    for (int i = 0; i < n; ++i)
        qToLittleEndian<quint16>(quint16(first + i), pcm.data() + 2 * i);
    return pcm;
}

int MicFeeder::rampRun(const QByteArray &pcm)
{
    int run = 0;
    for (int i = 1; i < pcm.size() / 2; ++i)
        if (qFromLittleEndian<quint16>(pcm.constData() + 2 * i)
            == quint16(qFromLittleEndian<quint16>(pcm.constData() + 2 * i - 2) + 1))
            ++run;
    return run;
}
