#pragma once
#include "platform/typist.h"

#include <QStringList>
#include <QVector>

// Records what would have been typed; installs itself while alive. `replay()`
// applies the record to a text field that starts empty, the way a real one
// takes it (a Backspace takes back one character, i.e. one code point).
class FakeTypist : public platform::Typist
{
public:
    FakeTypist() { platform::setTypist(this); }
    ~FakeTypist() override { platform::setTypist(nullptr); }

    bool hasFocusTarget() override { return focus; }
    void typeText(const QString &text) override { calls.append(QStringLiteral("text:") + text); }
    void keyDown(Key) override { calls.append(QStringLiteral("down")); }
    void keyUp(Key) override { calls.append(QStringLiteral("up")); }
    bool waitIdle(int) override { return true; }

    QString replay() const
    {
        QVector<uint> field;
        for (const QString &c : calls) {
            if (c == QLatin1String("down")) {
                if (!field.isEmpty())
                    field.removeLast();
            } else if (c.startsWith(QLatin1String("text:"))) {
                field += c.mid(5).toUcs4();
            }
        }
        return QString::fromUcs4(field.constData(), field.size());
    }

    // True when every key-down was followed by a key-up (no key left held).
    bool keysReleased() const
    {
        bool down = false;
        for (const QString &c : calls) {
            if (c == QLatin1String("down"))
                down = true;
            else if (c == QLatin1String("up"))
                down = false;
        }
        return !down;
    }

    QStringList calls;
    bool focus = true;
};
