#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>

namespace screen {
// Size of the client area of a full-screen window on the primary display: the
// primary screen's available geometry (the work area, without panels).
QSize fullScreenSize();
// That area with its place on the desktop: its corner is where the work area
// starts (past a panel at the top or left edge, or on a primary screen that
// does not start at 0,0).
QRect fullScreenArea();
// Where a window of the given size goes to keep the margins from the right
// and bottom edges of that area: x = width - window width - marginX,
// y = height - window height - marginY, measured from the area's corner.
QPoint placeFromFullScreen(const QSize &window, int marginX, int marginY);
} // namespace screen
