#pragma once
class QProcess;

// For the benchmarks, which may run outside the test environment: when there
// is no $DISPLAY, starts a private Xvfb (it picks a free display itself),
// sets $DISPLAY and returns the server's process (the caller ends it);
// otherwise, or when Xvfb cannot start, returns null (check $DISPLAY).
QProcess *startPrivateXServerIfNeeded();

// A benchmark's main: run(argc, argv) when there is a $DISPLAY; otherwise the
// program runs itself again under a private Xvfb and gives back that run's
// exit status, ending the server only after the run has ended.
int runWithXServer(int argc, char *argv[], int (*run)(int, char **));
