#pragma once
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QSize>
#include <QString>
#include <functional>

// One registered image: its path below resources/ and how to draw it.
struct ImageSpec {
    QString path;   // e.g. "new_interface/dh_background.png"
    QSize size;
    std::function<void(QPainter &, const QSize &)> draw;
};

// Registers images at static initialisation; each draw_*.cpp adds its own.
struct ImageRegistrar {
    ImageRegistrar(std::initializer_list<ImageSpec> specs);
};

// Shared drawing helpers so that every window looks like one family.
namespace look {
extern const QColor ink;       // dark text
extern const QColor amber;     // accent
extern const QColor panel;     // panel background
QFont font(int pixelSize, bool bold = false);
void roundedPanel(QPainter &p, const QRectF &r, qreal radius, const QColor &top, const QColor &bottom);
void centredText(QPainter &p, const QRectF &r, const QString &text, int pixelSize, const QColor &c, bool bold = false);
} // namespace look
