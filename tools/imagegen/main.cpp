/*
 * Draws every registered image and animation and writes them below an output directory. The
 * registrars fill two lists during static initialisation, before main starts. main then walks the
 * images and after them the animations, giving each draw callback a painter on a transparent
 * canvas. Images are saved directly, while an animation's frames are collected and passed to
 * writeGif. The first file that cannot be written ends the run with exit code 1.
 */
#include "imagegen.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <cstdio>

static QList<ImageSpec> &registry()
{
    // A function-local static is built on first use, so registrars in other source files find a
    // live list whatever order those files are initialised in. A plain global would not guarantee
    // that.
    static QList<ImageSpec> r;
    return r;
}

ImageRegistrar::ImageRegistrar(std::initializer_list<ImageSpec> specs)
{
    for (const ImageSpec &s : specs)
        registry().append(s);
}

static QList<AnimationSpec> &animations()
{
    static QList<AnimationSpec> r;
    return r;
}

AnimationRegistrar::AnimationRegistrar(std::initializer_list<AnimationSpec> specs)
{
    for (const AnimationSpec &s : specs)
        animations().append(s);
}

static QImage canvas(const QSize &size)
{
    // A new QImage has undefined pixels, so the fill is needed for areas the callback leaves
    // untouched.
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

static void prepare(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
}

namespace look {
const QColor ink(0x2b, 0x2f, 0x36);
const QColor amber(0xf0, 0x9a, 0x2a);
const QColor panel(0x24, 0x2a, 0x33);

QFont font(int pixelSize, bool bold)
{
    QFont f(QStringLiteral("Noto Sans CJK SC"));
    f.setStyleHint(QFont::SansSerif);
    // Pixels rather than points keep the text the same size whatever the screen resolution.
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

void roundedPanel(QPainter &p, const QRectF &r, qreal radius, const QColor &top, const QColor &bottom)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(r, radius, radius);
}

void centredText(QPainter &p, const QRectF &r, const QString &text, int pixelSize, const QColor &c, bool bold)
{
    p.setFont(font(pixelSize, bold));
    p.setPen(c);
    p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, text);
}
} // namespace look

int main(int argc, char **argv)
{
    // Must come before the application object, which picks its platform plugin on construction;
    // offscreen needs no display. The application in turn must exist before a callback uses fonts.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("resources");
    int written = 0;
    for (const ImageSpec &s : registry()) {
        QImage img = canvas(s.size);
        {
            // The inner scope ends the painter before the image is saved.
            QPainter p(&img);
            prepare(p);
            s.draw(p, s.size);
        }
        const QString path = out + QLatin1Char('/') + s.path;
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!img.save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        ++written;
    }
    for (const AnimationSpec &a : animations()) {
        QList<QImage> frames;
        for (int i = 0; i < a.frames; ++i) {
            QImage img = canvas(a.size);
            {
                QPainter p(&img);
                prepare(p);
                a.draw(p, a.size, i);
            }
            frames.append(img);
        }
        const QString path = out + QLatin1Char('/') + a.path;
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!writeGif(path, frames, a.delayMs)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        ++written;
    }
    std::printf("%d images written to %s\n", written, qPrintable(out));
    return 0;
}
