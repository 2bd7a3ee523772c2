#pragma once
#include <QByteArray>

class QSocketNotifier;
struct _XDisplay;

// Owns the PRIMARY selection on a display connection of its own, the way a
// program that selected something does, and answers requests for it with
// data a test chose (of a type it chose), late or not at all when told so.
// Served through the event loop of the test.
class SelectionOwner
{
public:
    SelectionOwner();
    ~SelectionOwner();
    SelectionOwner(const SelectionOwner &) = delete;
    SelectionOwner &operator=(const SelectionOwner &) = delete;

    bool isOpen() const { return dpy != nullptr; }

    // Takes PRIMARY; returns the server time at which it was taken.
    unsigned long take();

    // What requests are answered with: the type ("UTF8_STRING", "STRING",
    // "image/png") and the bytes. Requests for other targets are refused.
    QByteArray type = "UTF8_STRING";
    QByteArray data;
    bool answering = true;   // false: requests stay unanswered
    int answerDelayMs = 0;   // answer this much later

private:
    void serve();
    void answer(void *request);
    _XDisplay *dpy = nullptr;
    unsigned long window = 0;
    QSocketNotifier *notifier = nullptr;
};
