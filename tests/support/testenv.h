#pragma once
#include "app/appresources.h"
#include <QString>

// Per-test environment: every test executable gets its own application
// directory (option.ini, service.ini, ...) and runtime directory, so tests can
// run in parallel and never touch a user's files.
namespace testenv {

// Points TMPDIR (the process's own temporary folder: every temporary folder of
// the test lies inside it), AMBERTIDE_APPDIR, XDG_RUNTIME_DIR and
// XDG_CONFIG_HOME at fresh temporary directories
// (removed at exit) and returns the application directory; sets the
// power-off command to a no-op ("true"). Call before the application object
// exists.
QString useFreshDirs();

// A fresh, empty application directory for one test case; returns its path.
QString freshAppDir();
// The current application directory.
QString appDir();

// Writes a file (relative to the application directory) with the given bytes.
void writeAppFile(const QString &name, const QByteArray &bytes);
QByteArray readAppFile(const QString &name);

// Sets one key of the current application directory's service.ini (e.g.
// "iat/host") and makes the service configuration read the file again. An
// environment override of the same key still wins.
void setServiceValue(const char *key, const QString &value);

// Removes the temporary directories, flushes the output and ends the process
// with rc, skipping the global destructors (see AMBERTIDE_TEST_MAIN).
[[noreturn]] void finish(int rc);

// Where screenshots and other artefacts of a test run are kept for a person.
QString outputDir();

} // namespace testenv

// QTEST_MAIN with fresh directories; Q_Widgets application.
//
// The test object and the application are torn down as usual (Qt's post
// routines included); then the process ends without running the remaining
// global destructors: Qt's PulseAudio plug-in tears its main loop down there
// and now and then trips an assertion of the sound library after every test
// has passed.
#define AMBERTIDE_TEST_MAIN(TestObject) \
    int main(int argc, char *argv[]) \
    { \
        testenv::useFreshDirs(); \
        int rc = 0; \
        { \
            QApplication app(argc, argv); \
            initAppResources(); \
            app.setAttribute(Qt::AA_Use96Dpi, true); \
            TestObject tc; \
            QTEST_SET_MAIN_SOURCE_PATH \
            rc = QTest::qExec(&tc, argc, argv); \
        } \
        testenv::finish(rc); \
    }
