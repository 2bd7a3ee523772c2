#pragma once
class QProcess;

// For the benchmarks, which may run outside the test environment: when there
// is no $DISPLAY, starts a private Xvfb (it picks a free display itself),
// sets $DISPLAY and returns the server's process (the caller ends it);
// otherwise, or when Xvfb cannot start, returns null (check $DISPLAY).
QProcess *startPrivateXServerIfNeeded();
