#pragma once
// The pop-up recipe of the result and message windows, kept here once.
//
// Every small window of this folder (result window, answer pop-up, chat and
// history windows, message dialog, screen-word button) is a frameless tool
// window that stays on top and draws its whole look from images and style
// sheets. The pieces:
//
//   popup::setPopupFlags()        Tool | Frameless | fixed size | stays on top,
//                                 never takes the keyboard focus, plus the
//                                 translucent background
//   popup::placeFromFullScreen()  once, at construction: full-screen client
//                                 size minus the window's size minus margins
//   popup::setRoundedMask()       the 10 px rounded mask, made once from the
//                                 size the form set (not renewed on resize)
//   popup::uiLang() & friends     LangId -> the _cn / _ft / _ja / English
//                                 variant of a title image or a text
//
// PopupFrame bundles them for the windows that float near the tray: derive
// from it, call setupUi(this), then applyRecipe() with the window's margins
// and options. It then owns the shared members by their usual names
// (dragging, dragOffset, hideTimer, messageTimer, settings), the drag by
// press / move / release, the close slot ClickButton_Exit(), the message strip
// (SHOWMESSAGE / SHOWMESSAGEInit / ShowMessageInitT) and the copy helper.
// Windows that use only some pieces (the message dialog, the screen-word
// button) call the popup:: functions directly.
//
// Language: each window re-reads option.ini at every paint (readLangId())
// and picks its title label and texts there, so a language change reaches an
// open window at its next paint without any signal.

#include "core/langtexts.h"

#include <QPoint>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <initializer_list>

class IniFileInf;
class QFrame;
class QLabel;
class QMovie;

namespace popup {

using uitext::LangTexts;
using uitext::UiLang;
using uitext::langSuffix;
using uitext::uiLang;

// ":/new_interface/msg_title_<kind><suffix>.png", kind one of dz, fy, qc, zl.
QString titleImage(const QString &kind, int langid);


// Shows `shown` (may be null: show none) and hides every other widget of the
// group.
void showOnly(QWidget *shown, std::initializer_list<QWidget *> group);
// The paint rule for a set of four title labels: 0 cn, 1 ft, 3 ja, else en.
void showTitleForLang(int langid, QLabel *cn, QLabel *ft, QLabel *ja, QLabel *en);

// Window flags of every pop-up; `translucent` adds WA_TranslucentBackground.
// A pop-up never takes the keyboard focus (declineFocus): what the user
// dictates goes on into the window they were typing in.
void setPopupFlags(QWidget *w, bool translucent = true);
// The window never takes the keyboard focus, neither when it is shown nor
// when it is clicked (its buttons and links still work): X11's input hint off
// and a zero user time at every show. Call after the last setWindowFlags().
void declineFocus(QWidget *w);
// For the one window that takes the focus (the settings window): when it is
// hidden or closed, the focus goes back to the window of another program
// that had it before (or that the user went to while it was up).
void returnFocusWhenHidden(QWidget *w);
// Moves w to (full width - w's width - marginX, full height - w's height - marginY),
// measured from the corner of the work area (screen::placeFromFullScreen:
// the full height is a title bar short of the work area's, and the window
// stays wholly inside the work area).
void placeFromFullScreen(QWidget *w, int marginX, int marginY);
// Makes w visible only inside its current rectangle with corners rounded by radius.
void setRoundedMask(QWidget *w, qreal radius = 10.0);

constexpr int kHideMs = 5000;          // auto-hide of a result
constexpr int kMessageStripMs = 5000;  // lifetime of the message strip
// The strip's text after a copy, the same in every interface language.
inline QString copiedText() { return QStringLiteral("Coping successfully"); }

} // namespace popup

class PopupFrame : public QWidget
{
    Q_OBJECT
public:
    // Which pieces of the recipe a window uses.
    struct Recipe {
        bool place = false;        // placed from the full-screen size once
        int marginX = 0;
        int marginY = 0;
        bool roundedMask = false;  // 10 px rounded mask
        bool drag = false;         // dragged by a press anywhere on it
        bool translucent = true;

        // The pop-ups near the tray: placed, rounded and draggable.
        static Recipe floating(int marginX, int marginY)
        {
            Recipe r;
            r.place = true;
            r.marginX = marginX;
            r.marginY = marginY;
            r.roundedMask = true;
            r.drag = true;
            return r;
        }
    };

    ~PopupFrame() override;

    // Message strip (windows that called setMessageStrip).
    // Shows the strip with the text for 5000 ms (a running strip restarts).
    void SHOWMESSAGE(QString text);
    // Stops the strip's timer and hides it; page methods call it so that a
    // new page never shows an old strip.
    void SHOWMESSAGEInit();

    // Shared state, public like the hub's so that owners and tests can read it.
    bool dragging = false;
    QPoint dragOffset;
    QTimer hideTimer;             // auto-hide; timeout() -> ClickButton_Exit()
    QTimer messageTimer;          // message strip; timeout() -> ShowMessageInitT()
    IniFileInf *settings = nullptr;  // the window's own settings store

protected:
    explicit PopupFrame(QWidget *parent = nullptr);

    // Flags, translucency, placement and mask; connects hideTimer and
    // messageTimer. Call right after setupUi(this), which sets the size.
    void applyRecipe(const Recipe &recipe);
    // The strip frame and its word-wrapping label.
    void setMessageStrip(QFrame *strip, QLabel *text);
    // Re-reads option.ini and returns the interface language.
    int readLangId();
    // Puts the text on the clipboard and confirms in the strip.
    void copyToClipboard(const QString &text);
    // Plays an animation on a label for the life of the window.
    QMovie *playMovie(QLabel *label, const QString &path);

    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

protected slots:
    // Stops hideTimer and hides the window (close cross, hideTimer).
    virtual void ClickButton_Exit();
    // messageTimer's slot: the same as SHOWMESSAGEInit().
    void ShowMessageInitT();

private:
    bool dragEnabled = false;
    QFrame *strip = nullptr;
    QLabel *stripText = nullptr;
};
