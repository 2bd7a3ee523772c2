#pragma once
#include <QStringList>

// Collects the application's debug output while it lives (and still passes
// it on to the previous handler), so tests can check which log lines came and
// in which order.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList lines() const { return captured; }
    // Lines that start with the prefix.
    int count(const QString &prefix) const;
    // The first line at or after from that starts with the prefix; -1 if none.
    int indexOf(const QString &prefix, int from = 0) const;
    // The first line that contains the text anywhere; empty if none.
    QString lineWith(const QString &text) const;
    bool contains(const QString &text) const { return !lineWith(text).isEmpty(); }
    void clear() { captured.clear(); }

private:
    friend void logCaptureHandler(QtMsgType, const QMessageLogContext &, const QString &);
    QStringList captured;
};
