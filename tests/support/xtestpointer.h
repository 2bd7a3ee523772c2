#pragma once
#include <QPoint>

struct _XDisplay;

// A second X client on the test's display that moves the pointer and presses
// the left button through XTest, as a mouse would.
class XTestPointer
{
public:
    XTestPointer();
    ~XTestPointer();
    XTestPointer(const XTestPointer &) = delete;
    XTestPointer &operator=(const XTestPointer &) = delete;

    bool isOpen() const { return dpy != nullptr; }

    void moveTo(QPoint p);
    // Button 1 is the left button, 3 the right one.
    void press(int button = 1);
    void release(int button = 1);
    // Press, release, both where the pointer is.
    void click(int button = 1);
    // Press at from, move in steps to to, release there.
    void drag(QPoint from, QPoint to, int steps = 8);

private:
    void settle();
    _XDisplay *dpy = nullptr;
};
