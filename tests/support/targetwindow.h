#pragma once
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

// The typing target of tests and benchmarks: a text field in a process of its
// own (tests/support/typetarget) that holds the keyboard focus. The text is
// read back from what the process reports after each change.
class TargetWindow
{
public:
    TargetWindow();
    ~TargetWindow();

    // Starts the process and waits until its field has the focus.
    bool start(int msec = 10000);
    // Before start(): the Qt input-method module the field uses ("fcitx",
    // "ibus"); none by default.
    void setInputMethod(const QString &module);
    // Empties the field / takes the focus again (and waits for it).
    void clear();
    bool refocus(int msec = 5000);

    // Sets the field's text (and waits until it is reported).
    bool setText(const QString &text);
    // The field's rectangle on the screen; textWidth gets the width its text
    // takes. Empty when the process does not answer.
    QRect where(int *textWidth = nullptr);

    // The field's text as last reported.
    QString text();
    // Waits (running the event loop) until the text equals `expected`.
    bool waitForText(const QString &expected, int msec = 10000);
    // Every text the field held, in order, since the start or the last clear().
    QStringList history();
    // Return or Enter presses the field received since the start or the last clear().
    int returns();

private:
    void readOutput();
    QProcess process;
    QByteArray pending;
    QString current;
    QStringList seen;
    bool ready = false;
    int returnCount = 0;
    QList<int> placed;   // the last "where" answer
};
