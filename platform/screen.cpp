#include "platform/screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace screen {
QSize fullScreenSize()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry().size() : QSize(1024, 768);
}
} // namespace screen
