#include "platform/screen.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace screen {
namespace {
QPoint keepInside(const QRect &window, const QRect &area)
{
    const int x = std::max(area.left(), std::min(window.left(), area.left() + area.width() - window.width()));
    const int y = std::max(area.top(), std::min(window.top(), area.top() + area.height() - window.height()));
    return QPoint(x, y);
}
} // namespace

QRect workArea()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

QRect fullScreenArea()
{
    QRect area = workArea();
    area.setHeight(std::max(0, area.height() - titleBarHeight()));
    return area;
}

QSize fullScreenSize()
{
    return fullScreenArea().size();
}

QPoint placeFromFullScreen(const QSize &window, int marginX, int marginY)
{
    const QRect area = fullScreenArea();
    const QPoint corner = area.topLeft() + QPoint(area.width() - window.width() - marginX,
                                                  area.height() - window.height() - marginY);
    return keepInside(QRect(corner, window), workArea());
}

QPoint keepInWorkArea(const QRect &window)
{
    const QScreen *s = QGuiApplication::screenAt(window.topLeft());
    return keepInside(window, s ? s->availableGeometry() : workArea());
}
} // namespace screen
