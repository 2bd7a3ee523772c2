#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

// Another program's windows on the test's X display, worked as a user works
// them: found by class and size, clicked and typed into through XTest.
namespace xwindows {

// The root-window rectangle of the first viewable window whose WM_CLASS
// holds `wmClass` and whose size is `size`; empty when there is none.
QRect find(const QString &wmClass, const QSize &size);

// Moves the pointer to a root-window position and clicks the left button.
void click(const QPoint &rootPos);

// Types lower-case letters, digits, blanks and "/._-" on the keyboard.
void typeText(const QString &text);

} // namespace xwindows
