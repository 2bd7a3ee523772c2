// The installed-software scan: the programs the platform reports, each
// kept once by display name, written to software_b.txt.
#include "commands/softwareinf.h"
#include "commands/softwarelist.h"
#include "platform/installedsoftware.h"

#include <QDebug>
#include <QFileInfo>
#include <QTextCodec>

void softwareinf::readsoftdata()
{
    entrylines.clear();
}

void softwareinf::initSoftWare()
{
    foundnames.clear();
    foundpaths.clear();
    foundset.clear();
    for (const platform::InstalledProgram &program : platform::installedPrograms())
        dealwithreg(program);
}

namespace {

QString withoutEnclosingQuotes(const QString &text)
{
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
        return text.mid(1, text.size() - 2);
    return text;
}

bool isAscii(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() > 0x7e || c.unicode() < 0x20)
            return false;
    return true;
}

} // namespace

void softwareinf::dealwithreg(const platform::InstalledProgram &program)
{
    const QString &name = program.name;
    if (name.isEmpty())
        return;
    // The executable must exist when the scan runs.
    if (program.executable.isEmpty() || !QFileInfo(program.executable).isFile())
        return;
    if (foundset.contains(name))
        return;
    const QString icon = withoutEnclosingQuotes(program.icon);
    QString location = withoutEnclosingQuotes(program.location);
    if (location.endsWith(QLatin1Char('/')) && location.size() > 1)
        location.chop(1);
    const QString softpath = name + QLatin1Char('|') + icon + QLatin1Char('|') + location + QLatin1Char('|')
                             + program.executable;
    // A name the file's encoding cannot hold is also stored under the
    // program's ASCII id, so that it can still be named.
    static QTextCodec *const gb = QTextCodec::codecForName("GB2312");
    const QString alias = !gb->canEncode(name) && isAscii(program.id) ? program.id : QString();
    entrylines << softwarelist::entryLine(name, softpath, alias);
    foundnames << name;
    foundpaths << softpath;
    foundset.insert(name);
}

void softwareinf::savesoftdata()
{
    if (entrylines.isEmpty())
        return;
    if (!softwarelist::writeLines(entrylines))
        qDebug() << "Can't open the file!";
}
