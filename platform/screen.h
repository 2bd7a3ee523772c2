#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>

namespace screen {
// The primary screen's work area: its available geometry, without the
// panels and docks that reserve an edge.
QRect workArea();
// Height of the title bar the window manager gives a normal decorated
// window (our own windows are frameless): asked once, through
// _NET_REQUEST_FRAME_EXTENTS; kDefaultTitleBar when the window manager does
// not answer (or there is none).
int titleBarHeight();
constexpr int kDefaultTitleBar = 23;

// Size of the client area of a full-screen window on the primary display:
// the work area less one title bar at its bottom.
QSize fullScreenSize();
// That area with its place on the desktop: its corner is where the work area
// starts (past a panel at the top or left edge, or on a primary screen that
// does not start at 0,0); its bottom edge is one title bar above the work
// area's, the line the pop-ups keep their margins from.
QRect fullScreenArea();
// Where a window of the given size goes to keep the margins from the right
// and bottom edges of that area: x = width - window width - marginX,
// y = height - window height - marginY, measured from the area's corner.
// Where that would put any part of the window outside the work area (over a
// dock, or off the screen), the window is moved just inside it.
QPoint placeFromFullScreen(const QSize &window, int marginX, int marginY);
// The top-left corner that keeps the window wholly inside the work area of
// the screen it starts on (the primary screen's when it starts on none),
// moving it as little as it can; a window larger than that area keeps to its
// top-left corner.
QPoint keepInWorkArea(const QRect &window);
} // namespace screen
