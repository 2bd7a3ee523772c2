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
    // SoftPath's fields are joined by "|" with no escape: a "|" in one would
    // shift the executable out of its field. The name shows it as a blank,
    // an icon or location holding one is left empty, and an executable
    // holding one cannot be stored.
    const QChar bar(QLatin1Char('|'));
    if (program.executable.contains(bar)) {
        qDebug() << "software scan: left out a program whose path holds \"|\"";
        return;
    }
    QString icon = withoutEnclosingQuotes(program.icon);
    if (icon.contains(bar))
        icon.clear();
    QString location = withoutEnclosingQuotes(program.location);
    if (location.contains(bar))
        location.clear();
    if (location.endsWith(QLatin1Char('/')) && location.size() > 1)
        location.chop(1);
    const QString shownName = QString(name).replace(bar, QLatin1Char(' '));
    const QString softpath = shownName + bar + icon + bar + location + bar + program.executable;
    // Further names: the untranslated one of a translated name; the ASCII id
    // of a name the file's encoding cannot hold, so that it can still be
    // named.
    static QTextCodec *const gb = QTextCodec::codecForName("GB2312");
    QStringList aliases = program.otherNames;
    if (!gb->canEncode(name) && isAscii(program.id))
        aliases << program.id;
    aliases.removeAll(name);
    aliases.removeDuplicates();
    entrylines << softwarelist::entryLine(name, softpath, aliases.join(QLatin1Char('|')));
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
