#include "core/logtext.h"

namespace logtext {

bool textShown()
{
    return qEnvironmentVariable("AMBERTIDE_LOG_TEXT") == QLatin1String("1");
}

QString user(const QString &text)
{
    if (textShown() || text.isEmpty())
        return text;
    return QStringLiteral("<%1 chars>").arg(text.size());
}

QString user(const QByteArray &bytes)
{
    if (textShown() || bytes.isEmpty())
        return QString::fromUtf8(bytes);
    return QStringLiteral("<%1 bytes>").arg(bytes.size());
}

} // namespace logtext
