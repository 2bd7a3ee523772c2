#pragma once
#include "platform/mousewatch.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class IniFileInf;
class MachineTrans;

// Screen-word capture: a drag with the left button anywhere on the screen
// that selected text hands the text on (the hub shows the screen-word button
// at the pointer); a click on the button translates it, and the translation
// is shown beside its own source.
//
// What a drag selects is the X11 PRIMARY selection, so the text is read from
// there: no Ctrl+C is synthesised (in a terminal it would end the running
// program) and the user's clipboard, images and files included, stays as it
// is. PRIMARY keeps the last selection, so only a selection whose owner was
// set after the drag's button went down counts.
class ScreenWordCapture : public QObject
{
    Q_OBJECT
public:
    // A drag's selected text (never empty).
    using Selected = std::function<void(const QString &text)>;
    // A translation with the text it translates.
    using Translated = std::function<void(const QString &source, const QString &result)>;

    // settings: the screen-word switch and codes, read at each use;
    // translator: the translation client. Neither is owned.
    ScreenWordCapture(IniFileInf *settings, MachineTrans *translator, Selected selected, Translated translated);
    ~ScreenWordCapture() override;

    // Selection owners are followed from now on, the mouse watch goes in and
    // is renewed every 10 s (absent while the feature is off).
    void start();
    // The quit path: the timers stop and the watch goes; nothing puts it back.
    void stop();
    void removeWatch();

    // An event of the mouse watch: a drag is a left button down, at least
    // one move and the button up with no button down in between.
    void mouseEvent(platform::MouseWatch::Event event, unsigned long time);
    // 50 ms after a drag: when the feature is on, the selection is read
    // 200 ms later (read()).
    void copy();
    void read();
    // Every 10 s: the watch is put in again when the feature is on.
    void renew();

    // Translates a clicked screen word; its reply carries its own source, so
    // with two in flight each result is shown beside its own text.
    void translate(const QString &text);

    // The timers, for tests: a drag's copy pending, the read pending, the
    // renewal running (and its period).
    bool copyPending() const { return m_copyTimer.isActive(); }
    bool readPending() const { return m_readTimer.isActive(); }
    bool isRenewing() const { return m_renewTimer.isActive(); }
    int renewInterval() const { return m_renewTimer.interval(); }

private:
    bool isOn();
    bool installWatch();

    IniFileInf *const m_settings;
    MachineTrans *const m_translator;
    const Selected m_selected;
    const Translated m_translated;

    // 1 after a left button down, 2 after any mouse move, 0 after a left button up.
    int m_dragState = 0;
    unsigned long m_pressTime = 0;   // window-system time of the drag's button down
    QTimer m_copyTimer;              // 50 ms after the drag: copy()
    QTimer m_readTimer;              // 200 ms later: read()
    QTimer m_renewTimer;             // every 10 s: renew()
};
