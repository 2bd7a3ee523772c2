#pragma once
// Reaching a window's widgets from a test: the forms keep their widgets to
// themselves, so a test finds them by the object names the forms give them.
#include <QList>
#include <QLatin1String>
#include <QObject>
#include <QString>

#include <algorithm>

// Whether `o`, a descendant of `parent`, belongs to `parent`'s own form and
// not to a page or window placed inside it (whose form may reuse the name).
// A form's top widget is named after its class, as the forms set it up.
inline bool inOwnForm(const QObject *parent, const QObject *o)
{
    for (const QObject *p = o->parent(); p && p != parent; p = p->parent())
        if (p->objectName() == QLatin1String(p->metaObject()->className()))
            return false;
    return true;
}

// The one widget (or other object) of type T named `name` in `parent`'s own
// form. A name that finds none, or more than one, ends the test at once with
// a fatal message: the form and the test no longer agree on the widget.
template <typename T>
T *formChild(const QObject *parent, const QString &name)
{
    QList<T *> found = parent->findChildren<T *>(name);
    found.erase(std::remove_if(found.begin(), found.end(), [parent](T *o) { return !inOwnForm(parent, o); }),
                found.end());
    if (found.size() != 1)
        qFatal("%s has %d children of type %s named \"%s\"", parent->metaObject()->className(), found.size(),
               T::staticMetaObject.className(), qPrintable(name));
    return found.first();
}
