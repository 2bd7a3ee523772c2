#pragma once
// A private freedesktop application set for a test: an XDG_DATA_HOME and one
// XDG_DATA_DIRS folder, each with applications/ (and icons), and a folder
// of stand-in programs. Installs itself in the environment while it lives.
#include "tests/support/envguard.h"
#include "tests/support/executable.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

class XdgApps
{
public:
    XdgApps()
    {
        env.set("XDG_DATA_HOME", QFile::encodeName(home.path()))
            .set("XDG_DATA_DIRS", QFile::encodeName(shared.path()))
            .set("XDG_CURRENT_DESKTOP", "GNOME");
    }

    // An executable stand-in program in the program folder; its path.
    QString program(const QString &name) { return makeExecutable(bin.path(), name); }

    // Writes <home or shared>/applications/<file> with `body` below the
    // [Desktop Entry] line; returns the file's path.
    QString entry(const QString &file, const QByteArray &body, bool inHome = true)
    {
        const QString dir = (inHome ? home.path() : shared.path()) + QStringLiteral("/applications");
        const QString path = dir + QLatin1Char('/') + file;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write("[Desktop Entry]\nType=Application\n" + body);
        return path;
    }

    // A one-colour 32 x 32 PNG as a hicolor theme icon of `name`; its path.
    QString icon(const QString &name, const QColor &colour)
    {
        const QString path = home.path() + QStringLiteral("/icons/hicolor/32x32/apps/") + name + QStringLiteral(".png");
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage img(32, 32, QImage::Format_ARGB32);
        img.fill(colour);
        img.save(path);
        return path;
    }

    QTemporaryDir home, shared, bin;

private:
    EnvGuard env;
};
