#pragma once
#include <QString>

#include <functional>

namespace platform {

// The text the user selected last with the mouse (the X11 PRIMARY selection),
// read without touching the clipboard.
class SelectionReader
{
public:
    using Callback = std::function<void(QString text)>;

    virtual ~SelectionReader() = default;

    // Starts following who owns the selection; the reader only knows of
    // changes made after this. False without a display. Harmless when running.
    virtual bool start() = 0;

    // Reads the selection asynchronously and calls done once, on the GUI
    // thread, with its text, or with an empty text when its owner has not
    // changed since `since` (a time of the window system, in milliseconds),
    // when it holds no text, is binary, too large, or the owner does not answer
    // within timeoutMs. A read that is still running when the next one starts
    // is answered empty first.
    virtual void read(unsigned long since, int timeoutMs, Callback done) = 0;
};

// The reader in use: the X11 backend unless a test installed another.
SelectionReader &selectionReader();
// Installs a reader (not owned); nullptr restores the X11 backend.
void setSelectionReader(SelectionReader *r);

} // namespace platform
