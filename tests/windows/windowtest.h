#pragma once
// Small helpers for the window tests.
#include "core/inifileinf.h"
#include "tests/support/testenv.h"

#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <QMetaObject>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtTest>

namespace windowtest {

// Runs what a timer's time-out runs, as if it had fired now.
inline void fire(QTimer &timer)
{
    QVERIFY(QMetaObject::invokeMethod(&timer, "timeout", Qt::DirectConnection));
}

// Calls a (private) slot by name.
inline void call(QObject *o, const char *slot)
{
    QVERIFY2(QMetaObject::invokeMethod(o, slot, Qt::DirectConnection), slot);
}

// Stores the interface language in option.ini the way the settings page does.
inline void setLangId(int langid)
{
    IniFileInf ini;
    ini.set_langid(langid);
}

// Paints the window once (the language is applied at paint). Waits for the
// paint itself: under a window manager a window shown just now is painted
// only once the manager has mapped it.
inline void paintNow(QWidget *w)
{
    struct PaintSeen : QObject {
        bool seen = false;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                seen = true;
            return false;
        }
    } probe;
    w->installEventFilter(&probe);
    if (w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed())
        w->repaint();
    else
        w->update();
    if (w->isVisible())
        QTRY_VERIFY_WITH_TIMEOUT(probe.seen, 5000);
    w->removeEventFilter(&probe);
    QCoreApplication::processEvents();
}

// Saves what the window shows for a person to look at.
inline void screenshot(QWidget *w, const QString &name)
{
    const QString path = QDir(testenv::outputDir()).filePath(name + QStringLiteral(".png"));
    QVERIFY2(w->grab().save(path), qPrintable(path));
}

// True when every character of the text has a real glyph in the font the
// widget draws it with (fallback fonts included): no empty boxes. A CJK
// text needs a CJK font installed for this.
inline bool drawsAllGlyphs(QWidget *w, QString text)
{
    w->ensurePolished();   // style-sheet fonts apply at polish
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    QTextLayout layout(text, w->font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.isEmpty())
        return text.trimmed().isEmpty();
    for (const QGlyphRun &run : runs)
        for (quint32 glyph : run.glyphIndexes())
            if (glyph == 0)
                return false;
    return true;
}

// The room the label's text takes as the label draws it (its font with the
// fallback fonts, its alignment and word wrap, broken at each "\n").
inline QSize textSize(QLabel *label)
{
    label->ensurePolished();   // style-sheet fonts apply at polish
    int flags = int(label->alignment());
    if (label->wordWrap())
        flags |= Qt::TextWordWrap;
    const QRect box = label->contentsRect();
    return QFontMetrics(label->font()).boundingRect(QRect(0, 0, box.width(), 100000), flags, label->text()).size();
}

// True when the label shows its whole text: nothing cut off at a side, at
// the top or at the bottom.
inline bool showsWholeText(QLabel *label)
{
    const QSize need = textSize(label);
    const QSize room = label->contentsRect().size();
    return need.width() <= room.width() && need.height() <= room.height();
}

} // namespace windowtest
