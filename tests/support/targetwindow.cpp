/*
 * Drives the child process with one-line commands on its standard input and follows it through the
 * lines it prints. readOutput() turns those lines into the member state, which changes only when
 * it runs, so the getters and the waits call it first. Functions that wait for an answer share
 * waitUntil().
 */
#include "tests/support/targetwindow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <functional>

TargetWindow::TargetWindow()
{
    // Standard output carries the protocol; the child's error output goes straight to this
    // process's own.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

TargetWindow::~TargetWindow()
{
    // Closing the input gives the child an end of file to quit on; after three seconds it is
    // killed.
    if (process.state() != QProcess::NotRunning) {
        process.closeWriteChannel();
        if (!process.waitForFinished(3000)) {
            process.kill();
            process.waitForFinished(3000);
        }
    }
}

void TargetWindow::readOutput()
{
    // A read may end in mid-line; the rest stays in pending until its newline arrives.
    pending += process.readAllStandardOutput();
    int nl;
    while ((nl = pending.indexOf('\n')) >= 0) {
        const QByteArray line = pending.left(nl);
        pending.remove(0, nl + 1);
        if (line == "ready")
            ready = true;
        else if (line == "return")
            ++returnCount;
        else if (line.startsWith("where ")) {
            // "where 10 20 300 40 55" gives x, y, width, height and text width.
            placed.clear();
            for (const QByteArray &n : line.mid(6).split(' '))
                placed << n.toInt();
        } else if (line.startsWith("text ")) {
            // Base64 keeps line breaks in the text from splitting the line: "text YWI=" is "ab".
            current = QString::fromUtf8(QByteArray::fromBase64(line.mid(5)));
            seen << current;
        }
    }
}

static bool waitUntil(const std::function<bool()> &done, QProcess &p, int msec)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        // The condition is tested once more on timeout or exit, so output read last still counts.
        if (t.elapsed() > msec || p.state() == QProcess::NotRunning)
            return done();
        p.waitForReadyRead(20);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// For "fcitx" this sets XMODIFIERS to "@im=fcitx"; a running process keeps its old environment.
void TargetWindow::setInputMethod(const QString &module)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_IM_MODULE"), module);
    env.insert(QStringLiteral("XMODIFIERS"), QStringLiteral("@im=") + module);
    process.setProcessEnvironment(env);
}

bool TargetWindow::start(int msec)
{
    process.start(QStringLiteral(TYPETARGET_BINARY), QStringList());
    if (!process.waitForStarted(msec))
        return false;
    // msec applies to each of the two waits, so start() can take about twice as long.
    return waitUntil([this] { readOutput(); return ready; }, process, msec);
}

void TargetWindow::clear()
{
    // An empty field reports nothing when cleared: the command would only
    // arrive later and empty what is typed next.
    if (!text().isEmpty()) {
        process.write("clear\n");
        waitForText(QString(), 5000);
    }
    // Cleared after the wait, so the empty text just reported does not enter the history.
    seen.clear();
    returnCount = 0;
}

int TargetWindow::returns()
{
    readOutput();
    return returnCount;
}

QStringList TargetWindow::history()
{
    readOutput();
    return seen;
}

bool TargetWindow::refocus(int msec)
{
    readOutput();
    // Reset after reading what is there, so an earlier "ready" line does not pass for the answer.
    ready = false;
    process.write("focus\n");
    return waitUntil([this] { readOutput(); return ready; }, process, msec);
}

QString TargetWindow::text()
{
    readOutput();
    return current;
}

bool TargetWindow::waitForText(const QString &expected, int msec)
{
    return waitUntil([&] { readOutput(); return current == expected; }, process, msec);
}

bool TargetWindow::setText(const QString &text)
{
    process.write("set " + text.toUtf8().toBase64() + "\n");
    return waitForText(text, 5000);
}

QRect TargetWindow::where(int *textWidth)
{
    // An older answer would satisfy the size check below at once.
    placed.clear();
    process.write("where\n");
    if (!waitUntil([this] { readOutput(); return placed.size() == 5; }, process, 5000))
        return QRect();
    if (textWidth)
        *textWidth = placed[4];
    return QRect(placed[0], placed[1], placed[2], placed[3]);
}
