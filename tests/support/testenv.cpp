#include "tests/support/testenv.h"
#include "core/serviceconfig.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtGlobal>

#include <cstdio>
#include <memory>
#include <unistd.h>
#include <vector>

namespace testenv {

static std::vector<std::unique_ptr<QTemporaryDir>> &dirs()
{
    static std::vector<std::unique_ptr<QTemporaryDir>> d;
    return d;
}

static QString makeDir()
{
    dirs().emplace_back(new QTemporaryDir(QDir::tempPath() + QStringLiteral("/ambertide-test-XXXXXX")));
    return dirs().back()->path();
}

QString useFreshDirs()
{
    // One temporary folder for the whole test process, removed at its end:
    // every temporary folder the test makes (its own, Qt's, a shared fixture's
    // that is never destroyed) lies inside it.
    const QString temp = makeDir();
    qputenv("TMPDIR", QFile::encodeName(temp));
    const QString runtime = makeDir();
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    // The user's configuration (the autostart folder among it) stays out of
    // reach of every test and of the application under test.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(makeDir()));
    // No test may ever power a machine off: the power-off command is a no-op
    // unless a test sets its own recording stand-in.
    qputenv("AMBERTIDE_SYSTEM_POWEROFF", "true");
    return freshAppDir();
}

void finish(int rc)
{
    // The process's temporary folder (the first) goes last, with whatever is
    // left inside it.
    while (!dirs().empty())
        dirs().pop_back();
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(rc);
}

QString freshAppDir()
{
    const QString app = makeDir();
    qputenv("AMBERTIDE_APPDIR", QFile::encodeName(app));
    serviceconfig::reload();
    return app;
}

QString appDir() { return QString::fromLocal8Bit(qgetenv("AMBERTIDE_APPDIR")); }

void writeAppFile(const QString &name, const QByteArray &bytes)
{
    QFile f(QString::fromLocal8Bit(qgetenv("AMBERTIDE_APPDIR")) + QLatin1Char('/') + name);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

QByteArray readAppFile(const QString &name)
{
    QFile f(QString::fromLocal8Bit(qgetenv("AMBERTIDE_APPDIR")) + QLatin1Char('/') + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void setServiceValue(const char *key, const QString &value)
{
    {
        QSettings s(serviceconfig::filePath(), QSettings::IniFormat);
        s.setIniCodec("UTF-8");
        s.setValue(QString::fromLatin1(key), value);
        s.sync();
    }
    QFile::setPermissions(serviceconfig::filePath(), QFile::ReadOwner | QFile::WriteOwner);
    serviceconfig::reload();
}

QString outputDir()
{
    const QString dir = QStringLiteral(AMBERTIDE_TEST_OUTPUT_DIR);
    QDir().mkpath(dir);
    return dir;
}

} // namespace testenv
