#pragma once
// Small helpers for the window tests.
#include "inifileinf.h"
#include "testenv.h"

#include <QDir>
#include <QMetaObject>
#include <QTimer>
#include <QWidget>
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

// Paints the window once (the language is applied at paint).
inline void paintNow(QWidget *w)
{
    w->repaint();
    QCoreApplication::processEvents();
}

// Saves what the window shows for a person to look at.
inline void screenshot(QWidget *w, const QString &name)
{
    const QString path = QDir(testenv::outputDir()).filePath(name + QStringLiteral(".png"));
    QVERIFY2(w->grab().save(path), qPrintable(path));
}

} // namespace windowtest
