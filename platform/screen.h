#pragma once
#include <QSize>

namespace screen {
// Size of the client area of a full-screen window on the primary display: the
// primary screen's available geometry (the work area, without panels).
QSize fullScreenSize();
} // namespace screen
