#include "commands/softwarelist.h"
#include "core/filesave.h"
#include "platform/appdirs.h"

#include "platform/regularfile.h"

#include <QDebug>
#include <QJsonDocument>
#include <QTextCodec>

namespace softwarelist {

QString path()
{
    return appdirs::filePath(QStringLiteral("software_b.txt"));
}

QStringList readLines(bool *opened)
{
    QStringList lines;
    QByteArray bytes;
    const regularfile::Result r = regularfile::read(path(), kMaxListBytes, &bytes);
    if (r != regularfile::Result::Read && r != regularfile::Result::Missing)
        qWarning().noquote() << "software list: left unread:" << regularfile::describe(r, kMaxListBytes);
    if (opened)
        *opened = r == regularfile::Result::Read;
    if (r != regularfile::Result::Read)
        return lines;
    QTextCodec *gb = QTextCodec::codecForName("GB2312");
    for (const QByteArray &raw : bytes.split('\n')) {
        QString line = gb->toUnicode(raw);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

bool parseEntry(const QString &line, QJsonObject *object)
{
    static const QString kEscapes = QStringLiteral("\"\\/bfnrtu");
    QString text;
    text.reserve(line.size());
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == QLatin1Char('\\') && i + 1 < line.size()) {
            const QChar next = line.at(++i);
            if (kEscapes.contains(next))
                text += c;
            text += next;
            continue;
        }
        text += c;
    }
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    *object = doc.object();
    return true;
}

bool parsePaths(const QString &line, QJsonObject *object)
{
    QJsonObject plain;
    if (parseEntry(line, &plain) && plain.contains(QLatin1String("escaped"))) {
        *object = plain;
        return true;
    }
    QString doubled = line;
    doubled.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    return parseEntry(doubled, object);
}

namespace {

QTextCodec *fileCodec()
{
    return QTextCodec::codecForName("GB2312");
}

// A JSON string of `text`; *escaped is set when an escape was needed.
QString jsonString(const QString &text, bool *escaped)
{
    QTextCodec *gb = fileCodec();
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f && c != QLatin1Char('"') && c != QLatin1Char('\\')) {
            out += c;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\\')) {
            out += QLatin1Char('\\');
            out += c;
            *escaped = true;
        } else if (c.unicode() < 0x20 || c.isSurrogate() || !gb->canEncode(c)) {
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            *escaped = true;
        } else {
            out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

} // namespace

QString entryLine(const QString &name, const QString &softpath, const QString &name1)
{
    bool escaped = false;
    QString line = QStringLiteral("{\"name\":") + jsonString(name, &escaped) + QStringLiteral(",\"softpath\":")
                   + jsonString(softpath, &escaped);
    if (!name1.isEmpty())
        line += QStringLiteral(",\"name1\":") + jsonString(name1, &escaped);
    if (escaped)
        line += QStringLiteral(",\"escaped\":1");
    return line + QLatin1Char('}');
}

bool writeLines(const QStringList &lines)
{
    QByteArray bytes = fileCodec()->fromUnicode(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    bytes.replace("\n", "\r\n");
    return filesave::replace(QStringLiteral("software list"), path(), bytes);
}

} // namespace softwarelist
