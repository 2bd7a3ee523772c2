#include "tests/support/logcapture.h"

#include <QtGlobal>

namespace {
LogCapture *g_capture = nullptr;
QtMessageHandler g_previous = nullptr;
} // namespace

void logCaptureHandler(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    if (g_capture)
        g_capture->captured.append(msg);
    if (g_previous)
        g_previous(type, context, msg);
}

LogCapture::LogCapture()
{
    g_capture = this;
    g_previous = qInstallMessageHandler(logCaptureHandler);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(g_previous);
    g_capture = nullptr;
}

int LogCapture::count(const QString &prefix) const
{
    int n = 0;
    for (const QString &line : captured)
        if (line.startsWith(prefix))
            ++n;
    return n;
}

int LogCapture::indexOf(const QString &prefix, int from) const
{
    for (int i = qMax(0, from); i < captured.size(); ++i)
        if (captured.at(i).startsWith(prefix))
            return i;
    return -1;
}

QString LogCapture::lineWith(const QString &text) const
{
    for (const QString &line : captured)
        if (line.contains(text))
            return line;
    return QString();
}
