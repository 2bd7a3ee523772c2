// The screen-word button: a round blue badge with a speech corner, carrying
// "A" and "文" to say "translate this".
#include "imagegen.h"

#include <QPainterPath>

namespace {

void screenWord(QPainter &p, const QSize &s)
{
    const QRectF r(1.5, 1.5, s.width() - 3, s.height() - 6);
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, QColor(97, 184, 254));
    g.setColorAt(1, QColor(38, 128, 214));

    // Badge with a small tail at the bottom left, pointing at the selection.
    QPainterPath badge;
    badge.addRoundedRect(r, 7, 7);
    QPainterPath tail;
    tail.moveTo(r.left() + 5, r.bottom() - 1);
    tail.lineTo(r.left() + 3, s.height() - 0.5);
    tail.lineTo(r.left() + 12, r.bottom() - 1);
    tail.closeSubpath();
    p.setPen(QPen(QColor(255, 255, 255, 220), 1.2));
    p.setBrush(g);
    p.drawPath(badge.united(tail));

    // "A" top left, "文" bottom right.
    QFont latin = look::font(13, true);
    latin.setFamily(QStringLiteral("DejaVu Sans"));
    p.setFont(latin);
    p.setPen(Qt::white);
    p.drawText(QRectF(r.left() + 1, r.top(), r.width() / 2, r.height() / 2 + 2), Qt::AlignCenter, QStringLiteral("A"));
    p.setFont(look::font(13, true));
    p.setPen(QColor(255, 236, 190));
    p.drawText(QRectF(r.center().x() - 2, r.center().y() - 3, r.width() / 2, r.height() / 2 + 2), Qt::AlignCenter,
               QStringLiteral("文"));
}

ImageRegistrar images({
    {QStringLiteral("new_interface/ScreenWord.png"), QSize(32, 32), screenWord},
});

} // namespace
