#pragma once
#include <QtGlobal>

namespace platform {

// The keyboard focus between this program's windows and the others'.
// Our pop-ups never take the focus; the one window that does (the settings
// window, opened on purpose) hands it back to where it came from.
namespace focus {

// The native window that holds the keyboard focus now; 0 for none (or no
// display).
quintptr focusedWindow();

// True when the window belongs to this process (one of its top-level
// windows or a child of one).
bool isOwnWindow(quintptr window);

// Gives the keyboard focus to the window if it still exists: through the
// window manager where there is one, and at once on the X server, so that
// keys sent right after this call reach it. False when the window is gone.
bool giveFocusTo(quintptr window);

// For a window that takes the focus while it is up: where the focus was
// before it, handed back when it goes.
class Return
{
public:
    // The window was shown: remembers the focused window (not one of ours).
    void shown();
    // The window lost the focus while up: the user went elsewhere, so that is
    // where the focus goes back to later.
    void deactivated();
    // The window was hidden: gives the focus back to the remembered window,
    // unless another program's window has taken it meanwhile.
    void hidden();

private:
    quintptr window = 0;
};

} // namespace focus
} // namespace platform
