#pragma once
#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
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

// One registered animation, written as a looping GIF (QMovie plays it).
struct AnimationSpec {
    QString path;   // e.g. "new_interface/key.gif"
    QSize size;
    int frames;
    int delayMs;    // per frame
    std::function<void(QPainter &, const QSize &, int frame)> draw;
};

struct AnimationRegistrar {
    AnimationRegistrar(std::initializer_list<AnimationSpec> specs);
};

// Writes frames (all of one size) as a looping GIF89a with one shared
// palette; pixels under half opacity become the transparent colour (gifwriter.cpp).
bool writeGif(const QString &path, const QList<QImage> &frames, int delayMs);

// Shared drawing helpers so that every window looks like one family.
namespace look {
extern const QColor ink;       // dark text
extern const QColor amber;     // accent
extern const QColor panel;     // panel background
QFont font(int pixelSize, bool bold = false);
void roundedPanel(QPainter &p, const QRectF &r, qreal radius, const QColor &top, const QColor &bottom);
void centredText(QPainter &p, const QRectF &r, const QString &text, int pixelSize, const QColor &c, bool bold = false);
} // namespace look
