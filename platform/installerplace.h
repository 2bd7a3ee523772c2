#pragma once
#include <QByteArray>
#include <QString>

class QIODevice;

// Where a verified installer is started from: a fresh directory that only
// this user can write, under a parent that no other user can change, so that
// no other process can put another file in its place between the check and
// the start.
namespace installerplace {

// Whether only this user (or root) can change what `dir` names: the
// directory and each of its parents belong to this user or root, and no one
// else may write in them (a sticky directory such as /tmp is fine: others
// cannot move what is ours there).
bool onlyUserCanChange(const QString &dir);

// Copies `source` from its current position to its end into a new file
// `name` (mode 0700) in a fresh directory (mode 0700, "update-XXXXXX") under
// `parent`, first removing the directories earlier copies left there.
// Returns the new file's path and the SHA-256 of exactly what was written in
// *sha256; empty, with the reason in *error, when it cannot be done.
QString placeCopy(QIODevice &source, const QString &parent, const QString &name, QByteArray *sha256,
                  QString *error);

} // namespace installerplace
