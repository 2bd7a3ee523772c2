#include "commands/softwarelist.h"
#include "platform/appdirs.h"

#include <QFile>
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
    QFile f(path());
    const bool ok = f.open(QIODevice::ReadOnly | QIODevice::Text);
    if (opened)
        *opened = ok;
    if (!ok)
        return lines;
    QTextCodec *gb = QTextCodec::codecForName("GB2312");
    while (!f.atEnd()) {
        QString line = gb->toUnicode(f.readLine());
        line.remove(QLatin1Char('\n'));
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

} // namespace softwarelist
