#pragma once
#include <QtGlobal>

// The test process's own memory counters (/proc/self): how much memory a
// case made this process hold at its peak.
namespace processmemory {

// Resident set now, in KiB.
qint64 residentKb();
// Resets the peak of the resident set to what is resident now (Linux
// clear_refs); false when the kernel refuses.
bool resetPeak();
// Peak of the resident set since the last reset (or the start), in KiB.
qint64 peakKb();

} // namespace processmemory
