#include "logcapture.h"

namespace {
QStringList *activeLines = nullptr;
QtMessageHandler previousHandler = nullptr;
} // namespace

LogCapture::LogCapture()
{
    Q_ASSERT(!activeLines);
    activeLines = &m_lines;
    m_previous = qInstallMessageHandler(&LogCapture::handler);
    previousHandler = m_previous;
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(m_previous);
    activeLines = nullptr;
    previousHandler = nullptr;
}

QString LogCapture::lineWith(const QString &text) const
{
    for (const QString &line : m_lines)
        if (line.contains(text))
            return line;
    return QString();
}

void LogCapture::handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (activeLines)
        activeLines->append(message);
    if (previousHandler)
        previousHandler(type, context, message);
}
