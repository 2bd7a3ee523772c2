#pragma once
#include "app/road.h"

#include <QString>

class CDockWnd;
class IniFileInf;
class Take;
class TypingPump;

// Dictation (F19): what the user says is typed into the focused window as
// the recogniser hears it, corrected live, and shown in the result window.
// Interim results are typed only after a second without new text, final
// ones at once; a language typed by segment types each final segment at
// once and no interim result.
class DictationRoad : public Road
{
public:
    // settings: the dictation language; dockwnd: the result window; pump:
    // the typing; take: the wait after the release; soundtxt: the hub's text
    // of the take. None is owned.
    DictationRoad(IniFileInf *settings, CDockWnd *dockwnd, TypingPump *pump, Take *take, QString &soundtxt);

    void showListening() override;
    void beginStream() override;
    void interimResult(const QString &text) override;
    void finalResult(const QString &text, const QString &segment) override;
    void finish() override;

    // A result typed as the dictation language wants it (the settings read
    // now): at once when it types by segment, else its change through the
    // queue.
    void type(const QString &text);

private:
    // Reads the settings: true when the dictation language types by segment.
    bool typesBySegment();
    void typeResult(const QString &text, bool bySegment);

    IniFileInf *const m_settings;
    CDockWnd *const m_dockwnd;
    TypingPump *const m_pump;
    Take *const m_take;
    QString &m_soundtxt;
};
