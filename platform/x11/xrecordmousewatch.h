#pragma once
#include "platform/mousewatch.h"

class QSocketNotifier;

namespace platform {

// The mouse watch through the RECORD extension: a record context for the
// device events of every client, read on a display connection of its own
// whose socket a QSocketNotifier watches. RECORD sees pointer moves from any
// source (a real mouse, XWarpPointer, XTest), with the root position and the
// server time inside each event.
class XRecordMouseWatch : public MouseWatch
{
public:
    XRecordMouseWatch() = default;
    ~XRecordMouseWatch() override;

    bool install(Callback cb) override;
    void remove() override;
    bool isInstalled() const override { return context != 0; }

    // The recorded protocol bytes of one core device event; called by the
    // RECORD callback.
    void deliver(const unsigned char *event, int length);
    bool recording = false;   // the server has begun sending recorded data

private:
    void *control = nullptr;   // Display*: creates and ends the context
    void *data = nullptr;      // Display*: receives the recorded events
    unsigned long context = 0;
    QSocketNotifier *notifier = nullptr;
    Callback callback;
};

} // namespace platform
