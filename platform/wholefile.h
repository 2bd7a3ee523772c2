#pragma once
#include <QByteArray>
#include <QString>

#include <sys/types.h>

// Replacing a file so that it holds its old content or the new one whole,
// never a part, even when the disk fills up or a file size limit is reached
// on the way. (QSaveFile cannot promise this: content that stays in its
// write buffer is written only at commit(), and a failure of that write is
// not reported, so an empty file takes the old one's place.)
namespace wholefile {

enum class Outcome {
    Written,     // the file now holds the new content
    Unchanged,   // it held that content already and was not touched
    Failed,      // nothing changed: the old file is as it was
};

struct Result {
    Outcome outcome = Outcome::Failed;
    QString error;   // why it failed ("No space left on device"); never the content
    bool ok() const { return outcome != Outcome::Failed; }
};

// Replaces the file at path (a symbolic link is followed to the file it
// names) with bytes: they go into a new file beside it, and only when every
// write, the flush to the disk (fsync) and the close have succeeded does it
// take the old file's place (rename). A file that holds these bytes already
// is left alone. The file keeps its permissions; a new one gets newFileMode
// less the umask. A file that is not writable (read-only) is not replaced.
// The new file's modification time is later than the old one's, so that
// readers that judge a file by its size and time (QSettings) read it again.
Result replace(const QString &path, const QByteArray &bytes, mode_t newFileMode = 0666);

// Writes bytes into a new file at path that must not exist yet (mode 0600),
// every write checked, without the flush to the disk: a scratch file that is
// read again at once. False, with the reason in *error, when it failed; a
// file that was begun is then removed.
bool writeScratch(const QString &path, const QByteArray &bytes, QString *error);

// A write past the file size limit (ulimit -f) raises SIGXFSZ, which ends the
// process. After this call the signal is caught by a handler that does
// nothing, and the write fails (EFBIG) as on a full disk. A handler, unlike
// an ignored signal, goes back to the default in the programs the process
// starts.
void letWritesFailPastSizeLimit();

} // namespace wholefile
