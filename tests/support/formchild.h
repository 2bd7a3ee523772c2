#pragma once
// Reaching a window's widgets from a test: the forms keep their widgets to
// themselves, so a test finds them by the object names the forms give them.
#include <QList>
#include <QObject>
#include <QString>

// The one descendant of `parent` of type T named `name`. A name that finds
// no such object, or more than one, ends the test at once with a fatal
// message: the form and the test no longer agree on the widget.
template <typename T>
T *formChild(const QObject *parent, const QString &name)
{
    const QList<T *> found = parent->findChildren<T *>(name);
    if (found.size() != 1)
        qFatal("%s has %d children of type %s named \"%s\"", parent->metaObject()->className(), found.size(),
               T::staticMetaObject.className(), qPrintable(name));
    return found.first();
}
