#pragma once
#include <QString>

// One road of a take: what the speech of a held device key is for
// (dictation, voice translation, a voice command). The hub picks the road
// of the take (Widget::road, app/mainmenu_roads.cpp) and hands it the take's
// moments: the recording starts, the stream to the recogniser starts, each
// result, the release. A road holds what it uses, none of it owned.
class Road
{
public:
    virtual ~Road() = default;

    // The recording started: the road's window shows that it listens.
    virtual void showListening() = 0;
    // The take's stream to its recogniser started (the settings as the
    // recogniser's choice read them).
    virtual void beginStream() {}
    // A result of the take's recogniser, not empty. The hub keeps a final
    // text in `soundtxt` once the road has seen it.
    virtual void interimResult(const QString &text) { Q_UNUSED(text); }
    virtual void finalResult(const QString &text, const QString &segment)
    {
        Q_UNUSED(text);
        Q_UNUSED(segment);
    }
    // The key was released and the recording has ended: the road waits for
    // the last result and goes on with `soundtxt`.
    virtual void finish() = 0;
};

// What the translation client delivers when there is no translation: nothing,
// or the service refused the text.
inline bool translationFailed(const QString &result)
{
    return result.isEmpty() || result == QLatin1String("error code 9002");
}
