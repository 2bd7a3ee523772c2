#pragma once
#include <QProcess>
#include <QString>

struct _XDisplay;

// A desktop of the test's own beside the suite's: an Xvfb with openbox and,
// when asked, the test tray host. The test itself stays on the suite's
// display (or none), so the server can be killed under the application, as
// a logout does, and the test carries on. Keys are sent through XTest on a
// connection that is closed before the server goes.
class OwnDesktop
{
public:
    OwnDesktop() = default;
    ~OwnDesktop();
    OwnDesktop(const OwnDesktop &) = delete;
    OwnDesktop &operator=(const OwnDesktop &) = delete;

    // Starts the server and the window manager (and the tray host); false
    // when one of them did not come up.
    bool start(bool withTray);
    // The value of $DISPLAY for a program on this desktop.
    QString display() const { return name; }
    // An environment for the application under test: this display.
    QProcessEnvironment environment() const;

    // Starts the tray host now; false when it did not come up.
    bool startTray();
    // Icons the tray host docked so far.
    int dockedIcons();

    // XTest keys on this desktop's core keyboard.
    void press(int keycode);
    void release(int keycode);
    // A mapped window of this size exists (the window manager's frames count
    // by their client).
    bool hasViewableWindow(int width, int height);

    // Ends the X server the hard way, as a display manager's restart does;
    // the window manager and the tray host go with it.
    void killServer();

private:
    _XDisplay *keys();
    QProcess xvfb, wm, tray;
    QString name;
    _XDisplay *dpy = nullptr;
    int docked = 0;
};
