#include "tests/support/procstats.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

ProcStats ProcStats::read(qint64 pid)
{
    ProcStats s;
    const QString proc = QStringLiteral("/proc/%1").arg(pid);
    for (const QString &tid : QDir(proc + "/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(proc + "/task/" + tid + "/status");
        if (!status.open(QIODevice::ReadOnly))
            continue;
        QString name;
        qint64 n = 0;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("Name:"))
                name = QString::fromUtf8(line.mid(5).trimmed());
            else if (line.startsWith("voluntary_ctxt_switches:") || line.startsWith("nonvoluntary_ctxt_switches:"))
                n += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
        }
        s.switches[name + "/" + tid] = n;
    }
    QFile stat(proc + "/stat");
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray text = stat.readAll();
        const QList<QByteArray> f = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (f.size() > 12)
            s.cpuTicks = f[11].toLongLong() + f[12].toLongLong();   // utime, stime
    }
    QFile status(proc + "/status");
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                s.rssKb = line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return s;
}

qint64 ProcStats::wakeups(const ProcStats &earlier, const ProcStats &later)
{
    // Threads that ended in between take their counts with them.
    qint64 n = 0;
    for (auto it = later.switches.constBegin(); it != later.switches.constEnd(); ++it)
        n += qMax<qint64>(0, it.value() - earlier.switches.value(it.key(), 0));
    return n;
}

double ProcStats::ticksPerSecond()
{
    return double(sysconf(_SC_CLK_TCK));
}
