#include "core/filesave.h"
#include "platform/regularfile.h"
#include "platform/wholefile.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QSettings>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace filesave {

namespace {

struct State {
    QHash<QString, QString> failing;   // path -> the reason last logged
    std::function<void()> notice;
    bool noticeShown = false;          // since the last write that succeeded
    bool inInput = false;              // a click or key press is being handled
    bool clearPending = false;
};

State &state()
{
    static State s;
    return s;
}

// Marks the time from a click or key press of the user until the event loop
// runs again: what is saved meanwhile is the user's change.
class InputWatch : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchEnd:
            mark();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void mark()
    {
        State &s = state();
        s.inInput = true;
        if (s.clearPending)
            return;
        s.clearPending = true;
        QTimer::singleShot(0, this, [] {
            state().inInput = false;
            state().clearPending = false;
        });
    }
};

void watchInput()
{
    static QPointer<InputWatch> watch;
    QCoreApplication *app = QCoreApplication::instance();
    if (watch || !app)
        return;
    watch = new InputWatch(app);
    app->installEventFilter(watch);
}

void report(const QString &what, const QString &path, const wholefile::Result &result)
{
    State &s = state();
    if (result.outcome == wholefile::Outcome::Written) {
        s.failing.remove(path);
        s.noticeShown = false;
        return;
    }
    if (result.ok())
        return;
    const auto was = s.failing.constFind(path);
    if (was == s.failing.constEnd() || *was != result.error) {
        s.failing.insert(path, result.error);
        qWarning().noquote() << QStringLiteral("%1: cannot write %2: %3").arg(what, path, result.error);
    }
    if (s.inInput && s.notice && !s.noticeShown) {
        s.noticeShown = true;
        s.notice();
    }
}

bool isList(const QVariant &v)
{
    return v.userType() == QMetaType::QStringList || v.userType() == QMetaType::QVariantList;
}

// Whether two values stand for the same text in the file: an int stored
// reads back as its decimal text.
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.userType() == b.userType() && a == b)
        return true;
    if (isList(a) || isList(b))
        return isList(a) && isList(b) && a.toStringList() == b.toStringList();
    if (a.userType() == QMetaType::QByteArray || b.userType() == QMetaType::QByteArray)
        return a.toByteArray() == b.toByteArray();
    return a.isValid() == b.isValid() && a.toString() == b.toString();
}

void useCodec(QSettings &s, const char *codec)
{
    if (codec)
        s.setIniCodec(codec);
}

bool holdsAll(const QString &path, const char *codec, const IniValues &values)
{
    QSettings s(path, QSettings::IniFormat);
    useCodec(s, codec);
    if (s.status() != QSettings::NoError)
        return false;
    for (const auto &kv : values) {
        if (!s.contains(kv.first) || !sameValue(s.value(kv.first), kv.second))
            return false;
    }
    return true;
}

// A scratch file beside path under a name that QSettings has not met in this
// process: it parses such a file from the disk, where a name it has written
// before would give what it remembers writing.
QString scratchName(const QString &path)
{
    static int counter = 0;
    const QFileInfo info(path);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName()
           + QStringLiteral(".%1-%2.ini").arg(::getpid()).arg(++counter);
}

wholefile::Result storeIniFile(const QString &path, const char *codec, const IniValues &values, mode_t newFileMode)
{
    wholefile::Result failed;
    QByteArray old;
    const regularfile::Result r = regularfile::read(path, kMaxIniBytes, &old);
    if (r != regularfile::Result::Read && r != regularfile::Result::Missing) {
        failed.error = regularfile::describe(r, kMaxIniBytes);
        return failed;
    }
    if (r == regularfile::Result::Read && holdsAll(path, codec, values)) {
        wholefile::Result same;
        same.outcome = wholefile::Outcome::Unchanged;
        return same;
    }

    // QSettings changes a copy of the file.
    const QString first = scratchName(path);
    if (!wholefile::writeScratch(first, old, &failed.error))
        return failed;
    QHash<QString, QVariant> stored;
    bool written = false;
    {
        QSettings s(first, QSettings::IniFormat);
        useCodec(s, codec);
        for (const auto &kv : values)
            s.setValue(kv.first, kv.second);
        s.sync();
        // A file that did not parse cleanly (FormatError) is written all the
        // same, with what could be read of it.
        written = s.status() != QSettings::AccessError;
        for (const QString &key : s.allKeys())
            stored.insert(key, s.value(key));
    }
    // Its write is read back under a new name; only a file that gives every
    // key as it was stored is whole.
    const QString second = scratchName(path);
    if (!written || ::rename(QFile::encodeName(first).constData(), QFile::encodeName(second).constData()) != 0) {
        failed.error = written ? QString::fromLocal8Bit(std::strerror(errno)) : QStringLiteral("the settings could not be written");
        QFile::remove(first);
        return failed;
    }
    bool whole = false;
    {
        QSettings back(second, QSettings::IniFormat);
        useCodec(back, codec);
        const QStringList keys = back.allKeys();
        whole = back.status() == QSettings::NoError && keys.size() == stored.size();
        for (int i = 0; whole && i < keys.size(); ++i) {
            const auto it = stored.constFind(keys.at(i));
            whole = it != stored.constEnd() && sameValue(back.value(keys.at(i)), *it);
        }
    }
    QByteArray bytes;
    if (whole && regularfile::read(second, kMaxIniBytes, &bytes) != regularfile::Result::Read)
        whole = false;
    QFile::remove(second);
    if (!whole) {
        failed.error = QStringLiteral("the new content did not read back whole (is the disk full?)");
        return failed;
    }
    return wholefile::replace(path, bytes, newFileMode);
}

} // namespace

bool replace(const QString &what, const QString &path, const QByteArray &bytes, mode_t newFileMode)
{
    const wholefile::Result result = wholefile::replace(path, bytes, newFileMode);
    report(what, path, result);
    return result.ok();
}

bool storeIni(const QString &what, const QString &path, const char *codec, const IniValues &values, mode_t newFileMode)
{
    const wholefile::Result result = storeIniFile(path, codec, values, newFileMode);
    report(what, path, result);
    return result.ok();
}

void setNotice(std::function<void()> notice)
{
    state().notice = std::move(notice);
    if (state().notice)
        watchInput();
}

} // namespace filesave
