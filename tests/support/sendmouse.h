#pragma once
// Mouse events handed straight to a widget, as a drag with the left button
// delivers them; the pointer itself does not move.
#include <QApplication>
#include <QMouseEvent>
#include <QPoint>
#include <QWidget>

// A press (the left button goes down), a move (with the button held) or a
// release at the global position `global`, sent to `target`.
inline void sendMouse(QWidget *target, QEvent::Type type, const QPoint &global)
{
    QMouseEvent e(type, target->mapFromGlobal(global), global,
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &e);
}
