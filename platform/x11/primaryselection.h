#pragma once
#include "platform/selection.h"

#include <QByteArray>
#include <QTimer>

class QSocketNotifier;

namespace platform {

// Reads the PRIMARY selection on a display connection of its own, without
// ever waiting for its owner: the conversion is asked for, the answer (also an
// incremental one for large selections) is taken from the event stream as it
// comes, and a timer gives up on an owner that does not answer. The XFIXES
// extension tells when the selection's owner was set, so a selection made
// before a given moment (the press of a drag that selected nothing) is told
// apart from a new one.
class PrimarySelectionReader : public SelectionReader
{
public:
    PrimarySelectionReader();
    ~PrimarySelectionReader() override;

    bool start() override;
    void read(unsigned long since, int timeoutMs, Callback done) override;

    // Most bytes of selection text taken; a larger selection gives nothing.
    static constexpr int kMaxBytes = 256 * 1024;

    // The text of selection data of the given kind: UTF-8 (true) or Latin-1.
    // Empty for data that holds a NUL byte or, as UTF-8, an invalid sequence.
    static QString decodeText(const QByteArray &bytes, bool utf8);

private:
    bool connectionGone();
    void flush();
    void processEvents();
    void handleEvent(void *event);
    void requestConversion(unsigned long target);
    void readProperty(bool incremental);
    void finish(const QString &text, const char *why = nullptr);

    void *display = nullptr;         // Display*
    unsigned long window = 0;        // the requestor window (never mapped)
    unsigned long atomPrimary = 0, atomUtf8 = 0, atomString = 0, atomIncr = 0, atomProperty = 0;
    int fixesEvent = -1;
    QSocketNotifier *notifier = nullptr;

    // Owner changes seen since start().
    bool ownerChanged = false;
    unsigned long lastOwnerChange = 0;

    // The read in progress.
    bool reading = false;
    bool incr = false;
    unsigned long target = 0;
    unsigned long since = 0;
    QByteArray buffer;
    Callback pending;
    QTimer timeout;
};

} // namespace platform
