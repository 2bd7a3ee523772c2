// The installed applications, read once into an index for the look-ups by
// name and by path. The index is read again when something changed in an
// applications folder: an inotify watch on each folder reports created,
// removed, renamed and rewritten files (also files rewritten in place, which
// a folder's time stamp does not show). The watch is polled at each look-up
// without blocking, so a change made a moment ago is seen by the next
// look-up, on any thread, with no event loop.
//
// A folder that cannot be watched leaves the others watched. One the user
// may not read holds nothing to read, and its parent's watch sees when that
// changes. For the others (inotify out of watches) the folders are read
// again in the background, once a minute on a thread of their own, and the
// result is taken in on the application's thread: a look-up never reads
// them.
#include "platform/desktopentries.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QThreadPool>
#include <QTimer>
#include <QVector>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <functional>
#include <memory>
#include <sys/inotify.h>
#include <unistd.h>

namespace platform {

QStringList applicationsFolders()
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

namespace {

QString nameKey(const QString &name) { return name.toCaseFolded(); }

// How often folders without a watch are read again.
constexpr int kRescanMs = 60000;

// What one reading of the applications folders gives.
struct Scan {
    QStringList dirs;        // the applications folders, in search order
    QString searchPath;      // the PATH their programs were resolved on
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
    QHash<QString, QString> programKeys;      // program -> its key in byProgram (empty: none)
    QStringList folders;     // every folder read: the applications folders and their subfolders
    QStringList missing;     // applications folders that do not exist (yet)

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
};

// Reads the applications folders. `enter` sees each folder before its files
// are read (a watch put on then sees a change made during the reading);
// `stop`, when it turns true, ends the reading early (its result is then of
// no use).
Scan readFolders(const QStringList &dirs, const QString &searchPath,
                 const std::function<void(const QString &)> &enter, const std::atomic<bool> &stop)
{
    Scan scan;
    scan.dirs = dirs;
    scan.searchPath = searchPath;
    QSet<QString> seen;
    for (const QString &apps : dirs) {
        if (!QFileInfo(apps).isDir()) {
            scan.missing << apps;
            continue;
        }
        const int first = scan.folders.size();
        scan.folders << apps;
        // The folders the reading below descends into (not through links).
        QDirIterator sub(apps, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDirIterator::Subdirectories);
        while (sub.hasNext()) {
            const QString dir = sub.next();
            if (sub.fileInfo().isDir() && !sub.fileInfo().isSymLink())
                scan.folders << dir;
        }
        if (enter)
            for (int f = first; f < scan.folders.size(); ++f)
                enter(scan.folders.at(f));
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
            if (stop)
                return scan;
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
            scan.add(e, real);
        }
    }
    return scan;
}

QMutex &indexLock()
{
    static QMutex m;
    return m;
}

// Every member is used with indexLock() held.
class Index
{
public:
    // Brings the index up to date when the folders, the search path or a
    // watched folder changed since it was read.
    void refresh()
    {
        const QStringList dirs = applicationsFolders();
        const QString searchPath = qEnvironmentVariable("PATH");
        if (built && dirs == data.dirs && searchPath == data.searchPath && !changed())
            return;
        build(dirs, searchPath);
    }

    void setLimits(int folders, int rescanMs)
    {
        watchLimit = folders;
        rescanPeriod = rescanMs > 0 ? rescanMs : kRescanMs;
        built = false;
    }

    Scan data;

private:
    void build(const QStringList &dirs, const QString &searchPath)
    {
        closeWatch();
        watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        int error = watch < 0 ? errno : 0;
        int unwatched = 0;
        int unreadable = 0;
        const auto enter = [&](const QString &dir) {
            const Watch w = watchFolder(dir, &error);
            unwatched += w == Watch::Off;
            unreadable += w == Watch::Covered;
        };
        static const std::atomic<bool> never{false};
        data = readFolders(dirs, searchPath, enter, never);
        ++generation;
        built = true;
        if (unreadable != unreadableFolders) {
            const QString line = QStringLiteral("desktop entries: applications folders that cannot be read: %1").arg(unreadable);
            if (unreadable > 0)
                qWarning().noquote() << line;
            else
                qDebug().noquote() << line;
        }
        unreadableFolders = unreadable;
        noteWatches(unwatched, error);
    }

    enum class Watch { On, Covered, Off };

    // Puts a watch on one folder. A folder the user may not read shows
    // nothing to read either: the watch on its parent reports a change of
    // its mode or owner, and that covers it. Off (and the reason in *error)
    // for a folder that has neither.
    Watch watchFolder(const QString &dir, int *error)
    {
        if (watch < 0)
            return Watch::Off;
        if (watchLimit >= 0 && watched.size() >= watchLimit) {
            *error = ENOSPC;
            return Watch::Off;
        }
        const uint32_t mask = IN_CREATE | IN_DELETE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO
                              | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
        if (::inotify_add_watch(watch, QFile::encodeName(dir).constData(), mask) < 0) {
            const int reason = errno;
            if (reason == EACCES && watched.contains(QDir::cleanPath(QFileInfo(dir).absolutePath())))
                return Watch::Covered;
            *error = reason;
            return Watch::Off;
        }
        watched.insert(QDir::cleanPath(dir));
        return Watch::On;
    }

    // Says when folders lose or regain their watches, and keeps the
    // background reading going while any has none.
    void noteWatches(int unwatched, int error)
    {
        if (unwatched > 0 && !partial)
            qWarning().noquote() << QStringLiteral("desktop entries: cannot watch %1 of %2 applications folders (%3); "
                                                   "they are read again every %4 s")
                                        .arg(unwatched)
                                        .arg(data.folders.size())
                                        .arg(error == ENOSPC ? QStringLiteral("inotify is out of watches")
                                                             : qt_error_string(error))
                                        .arg(rescanPeriod / 1000.0);
        else if (unwatched == 0 && partial)
            qDebug() << "desktop entries: every applications folder is watched again";
        partial = unwatched > 0;
        if (partial)
            scheduleReading();
    }

    // Whether a watched folder reported anything, or a missing folder
    // appeared. Reads the pending events without blocking.
    bool changed()
    {
        bool any = false;
        char buffer[4096] __attribute__((aligned(__alignof__(struct inotify_event))));
        while (watch >= 0) {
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
        for (const QString &dir : qAsConst(data.missing))
            if (QFileInfo(dir).isDir())
                return true;
        return false;
    }

    void closeWatch()
    {
        if (watch >= 0)
            ::close(watch);
        watch = -1;
        watched.clear();
        built = false;
    }

    // The background reading: a timer on the application's thread starts
    // it, a thread of its own reads, the application's thread takes the
    // result in. Without an application object nothing takes it in: the
    // index then follows its watched folders only.
    void scheduleReading()
    {
        if (readingDue || stopping)
            return;
        QCoreApplication *app = QCoreApplication::instance();
        if (!app) {
            if (!noAppLogged)
                qWarning() << "desktop entries: no application object; folders without a watch are not read again";
            noAppLogged = true;
            return;
        }
        if (!context) {
            context = new QObject;
            context->moveToThread(app->thread());
            timer = new QTimer;
            timer->setSingleShot(true);
            timer->setTimerType(Qt::VeryCoarseTimer);
            timer->moveToThread(app->thread());
            QObject::connect(timer, &QTimer::timeout, context, [this] { startReading(); });
            QObject::connect(app, &QCoreApplication::aboutToQuit, context, [this] { stopReading(); });
            reader = new QThreadPool;
            reader->setMaxThreadCount(1);
        }
        readingDue = true;
        QMetaObject::invokeMethod(timer, [t = timer, ms = rescanPeriod] { t->start(ms); }, Qt::QueuedConnection);
    }

    void startReading()
    {
        QMutexLocker lock(&indexLock());
        if (stopping)
            return;
        const QStringList dirs = data.dirs;
        const QString searchPath = data.searchPath;
        const quint64 startedAt = generation;
        reader->start([this, dirs, searchPath, startedAt] {
            auto scan = std::make_shared<Scan>(readFolders(dirs, searchPath, nullptr, stopping));
            if (stopping)
                return;
            QMetaObject::invokeMethod(
                context, [this, scan, startedAt] { takeIn(std::move(*scan), startedAt); }, Qt::QueuedConnection);
        });
    }

    // On the application's thread: the reading replaces the index unless the
    // index was read again meanwhile (a watched folder changed), and the
    // folders that can have a watch now get one.
    void takeIn(Scan &&scan, quint64 startedAt)
    {
        QMutexLocker lock(&indexLock());
        readingDue = false;
        if (stopping || !built)
            return;
        if (startedAt == generation && scan.dirs == data.dirs && scan.searchPath == data.searchPath) {
            // Freeing a large index takes a while too: the reader's thread
            // does it.
            auto old = std::make_shared<Scan>(std::move(data));
            data = std::move(scan);
            ++generation;
            reader->start([old = std::move(old)]() mutable { old.reset(); });
        }
        if (watch < 0)
            watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        int error = watch < 0 ? errno : 0;
        int unwatched = 0;
        int added = 0;
        for (const QString &dir : qAsConst(data.folders)) {
            if (watched.contains(QDir::cleanPath(dir)))
                continue;
            switch (watchFolder(dir, &error)) {
            case Watch::On:
                ++added;
                break;
            case Watch::Covered:
                break;
            case Watch::Off:
                ++unwatched;
                break;
            }
        }
        noteWatches(unwatched, error);
        // A change made before a new watch went on: one more reading sees it.
        if (added > 0)
            scheduleReading();
    }

    // At the end of the event loop: a reading under way stops at its next
    // file, and none starts again.
    void stopReading()
    {
        {
            QMutexLocker lock(&indexLock());
            stopping = true;
            timer->stop();
        }
        reader->waitForDone();
    }

    int watch = -1;
    QSet<QString> watched;        // the folders with a watch on `watch`
    bool built = false;
    bool partial = false;         // some folder has no watch
    quint64 generation = 0;       // counts the readings taken in
    int watchLimit = -1;
    int rescanPeriod = kRescanMs;
    bool readingDue = false;      // a background reading is timed or under way
    std::atomic<bool> stopping{false};
    bool noAppLogged = false;
    int unreadableFolders = 0;
    QObject *context = nullptr;   // on the application's thread
    QTimer *timer = nullptr;
    QThreadPool *reader = nullptr;
};

// The one index, never destroyed: no work at exit.
Index &theIndex()
{
    static Index *index = new Index;
    return *index;
}

// The index, up to date; call with indexLock() held.
Index &currentIndex()
{
    Index &index = theIndex();
    index.refresh();
    return index;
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
        all += index.data.byName.value(nameKey(n));
    return all;
}

} // namespace

QList<DesktopEntry> installedApplications()
{
    QMutexLocker lock(&indexLock());
    return currentIndex().data.entries;
}

DesktopEntry findApplication(const QStringList &names)
{
    QMutexLocker lock(&indexLock());
    Index &index = currentIndex();
    const int i = firstAccepted(byNames(index, names), [](int) { return true; });
    return i < 0 ? DesktopEntry() : index.data.entries.at(i);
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
        candidates = t.endsWith(QLatin1String(".desktop")) ? index.data.byFile.value(wanted) : index.data.byProgram.value(wanted);
    } else if (!t.contains(QLatin1Char('/'))) {
        QString id = t;
        if (id.endsWith(QLatin1String(".desktop")))
            id.chop(int(qstrlen(".desktop")));
        candidates = byNames(index, {id});
    }
    const int i = firstAccepted(candidates, [&index, origin](int e) { return index.data.allows(e, origin); });
    return i < 0 ? DesktopEntry() : index.data.entries.at(i);
}

void setDesktopWatchLimits(int folders, int rescanMs)
{
    QMutexLocker lock(&indexLock());
    theIndex().setLimits(folders, rescanMs);
}

} // namespace platform
