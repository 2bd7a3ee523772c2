#include "commands/cmdkeyfile.h"
#include "core/filesave.h"
#include "platform/appdirs.h"
#include "platform/regularfile.h"

#include <QDebug>
#include <QSettings>

static const QString kSeparator = QStringLiteral("||");

int CmdKeyEntry::type() const
{
    return code.toInt();
}

bool CmdKeyEntry::parse(const QString &line, CmdKeyEntry *entry)
{
    const QStringList f = line.split(kSeparator);
    if (f.size() < 3)
        return false;
    entry->word = f.at(0);
    entry->code = f.at(1);
    entry->target = f.at(2);
    return true;
}

QString CmdKeyEntry::build(const QString &word, int type, const QString &target)
{
    const QString line = word + kSeparator + QString::number(type) + kSeparator + target;
    // Accept only what reads back as the same three fields on one line.
    CmdKeyEntry back;
    if (line.contains(QLatin1Char('\n')) || line.contains(QLatin1Char('\r')) || !parse(line, &back)
        || line.split(kSeparator).size() != 3 || back.word != word || back.target != target) {
        qDebug() << "cmdkey: refused a command whose word or target holds \"||\" or a line break";
        return QString();
    }
    return line;
}

bool CmdKeyEntry::separatorsOnly(const QString &line)
{
    bool bar = false;
    for (const QChar c : line) {
        if (c == QLatin1Char('|'))
            bar = true;
        else if (!c.isSpace())
            return false;
    }
    return bar;
}

namespace cmdkeyfile {

QString path()
{
    return appdirs::filePath(QStringLiteral("cmdkey.ini"));
}

namespace {

// The settings reader would wait for ever on a FIFO (or a link to one) in
// the file's place, and read a device without end: the file is looked at
// first, without blocking. A command list is a few KB; lists of 100,000
// commands (7 MB) are kept whole, so only a file that could be no list of
// commands is refused (the same bound as a save's).
constexpr qint64 kMaxFileBytes = filesave::kMaxIniBytes;

bool usable(const char *what)
{
    const regularfile::Result r = regularfile::check(path(), kMaxFileBytes);
    if (r == regularfile::Result::Read || r == regularfile::Result::Missing)
        return true;
    qWarning().noquote() << "cmdkey: cannot" << what << "the command file, it is" << regularfile::describe(r, kMaxFileBytes);
    return false;
}

} // namespace

QString read()
{
    if (!usable("read"))
        return QString();
    QSettings s(path(), QSettings::IniFormat);
    const QVariant v = s.value(QStringLiteral("cmdkey"));
    // A hand-edited value with an unquoted comma reads as a list: keep it whole.
    if (v.type() == QVariant::StringList)
        return v.toStringList().join(QLatin1Char(','));
    return v.toString();
}

void save(const QString &value)
{
    if (!usable("write"))
        return;
    // Without a codec: non-ASCII characters are stored as \x escapes.
    filesave::storeIni(QStringLiteral("cmdkey"), path(), nullptr, {{QStringLiteral("cmdkey"), value}});
}

QStringList splitLines(const QString &value)
{
    QStringList lines = value.split(QLatin1Char('\n'));
    lines.removeDuplicates();
    return lines;
}

} // namespace cmdkeyfile
