#pragma once
#include <QStringList>
#include <QtGlobal>

// Records every Qt log line (debug, info, warning, critical) written while it
// lives, and passes each one on to the handler that was there before (QtTest's
// own). One at a time.
//
//   LogCapture log;
//   ... run the client ...
//   QVERIFY(!log.contains(secret));
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList lines() const { return m_lines; }
    // The first line that contains the text (empty when none does).
    QString lineWith(const QString &text) const;
    bool contains(const QString &text) const { return !lineWith(text).isEmpty(); }

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &message);

    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};
