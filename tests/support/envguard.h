#pragma once
// Environment variables for one test case (or one test object): each variable
// set or unset through the guard gets its earlier value back when the guard
// goes, unset stays unset; also when a check fails and the case returns early.
#include <QByteArray>
#include <QVector>

class EnvGuard
{
public:
    EnvGuard() = default;
    EnvGuard(const EnvGuard &) = delete;
    EnvGuard &operator=(const EnvGuard &) = delete;
    ~EnvGuard() { restore(); }

    EnvGuard &set(const char *name, const QByteArray &value)
    {
        remember(name);
        qputenv(name, value);
        return *this;
    }
    EnvGuard &unset(const char *name)
    {
        remember(name);
        qunsetenv(name);
        return *this;
    }

    // Gives every variable back now (the guard can be used again).
    void restore()
    {
        for (const Saved &s : saved) {
            if (s.wasSet)
                qputenv(s.name.constData(), s.value);
            else
                qunsetenv(s.name.constData());
        }
        saved.clear();
    }

private:
    struct Saved
    {
        QByteArray name;
        bool wasSet;
        QByteArray value;
    };
    // Each variable is kept once, as it was before the guard first changed it.
    void remember(const char *name)
    {
        for (const Saved &s : saved)
            if (s.name == name)
                return;
        saved.append({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
    }

    QVector<Saved> saved;
};
