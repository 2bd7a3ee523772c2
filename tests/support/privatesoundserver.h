#pragma once
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A sound server of the test's own, made like the suite's (scripts/run-tests.sh):
// PulseAudio on a private socket with a null output and a pipe source named
// like the device microphone, fed through micFifo() (see MicFeeder). Its
// address is known before it runs, so an application can be pointed at a
// server that comes later; it can be stopped and started again (a restart
// of the sound server). The suite's own server is left alone.
class PrivateSoundServer
{
public:
    PrivateSoundServer();
    ~PrivateSoundServer();   // stops the server

    // For $PULSE_SERVER ("unix:<socket>").
    QString address() const;
    // The FIFO the microphone reads; there only while the server runs.
    QString micFifo() const;

    // Starts the server and waits until it takes connections; false when it
    // did not come up in time.
    bool start(int msec = 10000);
    void stop();
    bool isRunning() const { return process.state() != QProcess::NotRunning; }

private:
    QString socketPath() const;

    QTemporaryDir dir;
    QProcess process;
};
