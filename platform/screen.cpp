#include "platform/screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace screen {
QRect fullScreenArea()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

QSize fullScreenSize()
{
    return fullScreenArea().size();
}

QPoint placeFromFullScreen(const QSize &window, int marginX, int marginY)
{
    const QRect area = fullScreenArea();
    return area.topLeft() + QPoint(area.width() - window.width() - marginX,
                                   area.height() - window.height() - marginY);
}
} // namespace screen
