// The installed applications, read once into an index for the look-ups by
// name and by path. The index is read again when something changed in an
// applications folder: an inotify watch on each folder reports created,
// removed, renamed and rewritten files (also files rewritten in place, which
// a folder's time stamp does not show). The watch is polled at each look-up
// without blocking, so a change made a moment ago is seen by the next
// look-up, on any thread, with no event loop.
#include "platform/desktopentries.h"

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QVector>

#include <algorithm>
#include <cerrno>
#include <sys/inotify.h>
#include <unistd.h>

namespace platform {

namespace {

QStringList applicationsDirs()
{
    QStringList dirs;
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    if (home.isEmpty())
        home = QDir::homePath() + QStringLiteral("/.local/share");
    dirs << home + QStringLiteral("/applications");
    QString rest = qEnvironmentVariable("XDG_DATA_DIRS");
    if (rest.isEmpty())
        rest = QStringLiteral("/usr/local/share:/usr/share");
    for (const QString &d : rest.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        dirs << d + QStringLiteral("/applications");
    return dirs;
}

QString nameKey(const QString &name) { return name.toCaseFolded(); }

class Index
{
public:
    ~Index() { closeWatch(); }

    // Brings the index up to date when the folders, the search path or a
    // file in a folder changed since it was read.
    void refresh()
    {
        const QStringList dirs = applicationsDirs();
        const QString searchPath = qEnvironmentVariable("PATH");
        if (built && dirs == dirsRead && searchPath == pathRead && !changed())
            return;
        build(dirs, searchPath);
    }

    QList<DesktopEntry> entries;
    // Whether the rule lets text from outside (first) or the user's own
    // command (second) start entry i: GIO reads the file for it, which costs
    // more the more entries a desktop has, so each is judged once per
    // reading of the folders. A start judges the file again as it is then.
    enum Verdict : signed char { Unknown = -1, Refused, Allowed };
    QVector<QPair<Verdict, Verdict>> verdicts;

    bool allows(int i, TargetOrigin origin)
    {
        QPair<Verdict, Verdict> &v = verdicts[i];
        Verdict &known = origin == TargetOrigin::Outside ? v.first : v.second;
        if (known == Unknown) {
            const DesktopEntry &e = entries.at(i);
            const bool ok = origin == TargetOrigin::Outside ? isOutsideAllowedEntry(e) : !isSessionOrPowerEntry(e);
            known = ok ? Allowed : Refused;
        }
        return known == Allowed;
    }
    QHash<QString, QVector<int>> byName;      // case-folded id, its last part, each name
    QHash<QString, QVector<int>> byFile;      // canonical entry file
    QHash<QString, QVector<int>> byProgram;   // canonical real or TryExec program

private:
    void build(const QStringList &dirs, const QString &searchPath)
    {
        closeWatch();
        entries.clear();
        verdicts.clear();
        byName.clear();
        byFile.clear();
        byProgram.clear();
        programKeys.clear();
        missing.clear();
        watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (watch < 0 && !watchFailureLogged) {
            watchFailureLogged = true;
            qWarning() << "desktop entries: no change watch (inotify):" << qt_error_string(errno)
                       << "; the entries are read at every look-up";
        }
        QSet<QString> seen;
        for (const QString &apps : dirs) {
            if (!QFileInfo(apps).isDir()) {
                missing << apps;
                continue;
            }
            watchFolder(apps);
            // The folders the scan below descends into (not through links).
            QDirIterator sub(apps, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDirIterator::Subdirectories);
            while (sub.hasNext()) {
                const QString dir = sub.next();
                if (sub.fileInfo().isDir() && !sub.fileInfo().isSymLink())
                    watchFolder(dir);
            }
            // System entries too (FIFOs, sockets, devices): the reader skips
            // them without waiting, and says so.
            QStringList files;
            QSet<QString> links;
            QDirIterator it(apps, {QStringLiteral("*.desktop")}, QDir::Files | QDir::System, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                files << it.next();
                if (it.fileInfo().isSymLink())
                    links.insert(files.last());
            }
            files.sort();
            // Entry files are known by their path in the folder and, when
            // the folder's path or the file is a link, by the real path.
            const QString realApps = QFileInfo(apps).canonicalFilePath();
            for (const QString &file : files) {
                const QString relative = QDir(apps).relativeFilePath(file);
                QString id = relative;
                id.chop(int(qstrlen(".desktop")));
                id.replace(QLatin1Char('/'), QLatin1Char('-'));
                if (seen.contains(id))
                    continue;
                seen.insert(id);   // a hidden entry still hides the same id further down
                DesktopEntry e = readDesktopEntry(file);
                e.id = id;
                if (!e.isValid())
                    continue;
                const QString real = links.contains(file) ? QFileInfo(file).canonicalFilePath()
                                                          : realApps + QLatin1Char('/') + relative;
                add(e, real);
            }
        }
        dirsRead = dirs;
        pathRead = searchPath;
        built = watch >= 0;
    }

    void add(const DesktopEntry &e, const QString &realFile)
    {
        const int i = entries.size();
        entries << e;
        verdicts << qMakePair(Unknown, Unknown);
        auto note = [i](QHash<QString, QVector<int>> &map, const QString &key) {
            QVector<int> &list = map[key];
            if (list.isEmpty() || list.last() != i)
                list << i;
        };
        note(byName, nameKey(e.id));
        note(byName, nameKey(e.id.section(QLatin1Char('.'), -1)));
        for (const QString &n : e.names)
            note(byName, nameKey(n));
        note(byFile, realFile);
        for (const QString &program : {e.realProgram, e.tryProgram}) {
            if (program.isEmpty())
                continue;
            // Many entries share a program (flatpak, wine, a suite).
            auto known = programKeys.find(program);
            if (known == programKeys.end())
                known = programKeys.insert(program, isToolProgram(program)
                                                        ? QString()
                                                        : QFileInfo(program).canonicalFilePath());
            if (!known->isEmpty())
                note(byProgram, *known);
        }
    }

    void watchFolder(const QString &dir)
    {
        if (watch < 0)
            return;
        const uint32_t mask = IN_CREATE | IN_DELETE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO
                              | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
        if (::inotify_add_watch(watch, QFile::encodeName(dir).constData(), mask) < 0) {
            // Without a watch on every folder the index could miss a change.
            qWarning() << "desktop entries: cannot watch an applications folder:" << qt_error_string(errno);
            closeWatch();
        }
    }

    // Whether a watched folder reported anything, or a missing folder
    // appeared. Reads the pending events without blocking.
    bool changed()
    {
        bool any = false;
        char buffer[4096] __attribute__((aligned(__alignof__(struct inotify_event))));
        for (;;) {
            const ssize_t n = ::read(watch, buffer, sizeof buffer);
            if (n > 0) {
                any = true;
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            break;   // EAGAIN: nothing (more) pending
        }
        if (any)
            return true;
        for (const QString &dir : qAsConst(missing))
            if (QFileInfo(dir).isDir())
                return true;
        return false;
    }

    void closeWatch()
    {
        if (watch >= 0)
            ::close(watch);
        watch = -1;
        built = false;
    }

    QHash<QString, QString> programKeys;   // program -> its key in byProgram (empty: none)
    QStringList dirsRead;
    QString pathRead;
    QStringList missing;
    int watch = -1;
    bool built = false;
    bool watchFailureLogged = false;
};

QMutex &indexLock()
{
    static QMutex m;
    return m;
}

// The index, up to date; call with indexLock() held.
Index &currentIndex()
{
    static Index *index = new Index;   // never destroyed: no work at exit
    index->refresh();
    return *index;
}

// The first entry of `candidates` (indices in scan order) that `accept`s.
template<typename Accept>
int firstAccepted(QVector<int> candidates, Accept accept)
{
    std::sort(candidates.begin(), candidates.end());
    for (const int i : candidates)
        if (accept(i))
            return i;
    return -1;
}

QVector<int> byNames(const Index &index, const QStringList &names)
{
    QVector<int> all;
    for (const QString &n : names)
        all += index.byName.value(nameKey(n));
    return all;
}

} // namespace

QList<DesktopEntry> installedApplications()
{
    QMutexLocker lock(&indexLock());
    return currentIndex().entries;
}

DesktopEntry findApplication(const QStringList &names)
{
    QMutexLocker lock(&indexLock());
    const Index &index = currentIndex();
    const int i = firstAccepted(byNames(index, names), [](int) { return true; });
    return i < 0 ? DesktopEntry() : index.entries.at(i);
}

DesktopEntry installedApplicationFor(const QString &text, TargetOrigin origin)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return DesktopEntry();
    QVector<int> candidates;
    QMutexLocker lock(&indexLock());
    Index &index = currentIndex();
    if (t.startsWith(QLatin1Char('/'))) {
        const QString wanted = QFileInfo(t).canonicalFilePath();
        if (wanted.isEmpty())
            return DesktopEntry();
        candidates = t.endsWith(QLatin1String(".desktop")) ? index.byFile.value(wanted) : index.byProgram.value(wanted);
    } else if (!t.contains(QLatin1Char('/'))) {
        QString id = t;
        if (id.endsWith(QLatin1String(".desktop")))
            id.chop(int(qstrlen(".desktop")));
        candidates = byNames(index, {id});
    }
    const int i = firstAccepted(candidates, [&index, origin](int e) { return index.allows(e, origin); });
    return i < 0 ? DesktopEntry() : index.entries.at(i);
}

} // namespace platform
