// The update dialog's background: a deep blue card with rounded, transparent
// corners and an upward arrow in a ring between the version text and the
// progress bar. Its texts are white, its buttons light blue.
#include "imagegen.h"

#include <QPainterPath>

namespace {

void updateBackground(QPainter &p, const QSize &s)
{
    const QRectF card(0, 0, s.width(), s.height());
    QLinearGradient bg(card.topLeft(), card.bottomLeft());
    bg.setColorAt(0, QColor(44, 74, 122));
    bg.setColorAt(1, QColor(24, 36, 62));
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    p.drawRoundedRect(card, 16, 16);

    // A lighter glow behind the title.
    QRadialGradient glow(QPointF(s.width() / 2.0, 60), 150);
    glow.setColorAt(0, QColor(97, 184, 254, 90));
    glow.setColorAt(1, QColor(97, 184, 254, 0));
    QPainterPath clip;
    clip.addRoundedRect(card, 16, 16);
    p.setClipPath(clip);
    p.setBrush(glow);
    p.drawRect(card);
    p.setClipping(false);

    // The emblem: a ring with an arrow pointing up.
    const QPointF c(s.width() / 2.0, 185);
    const qreal r = 52;
    QLinearGradient ring(c - QPointF(0, r), c + QPointF(0, r));
    ring.setColorAt(0, QColor(101, 199, 255));
    ring.setColorAt(1, QColor(64, 214, 196));
    p.setPen(QPen(QBrush(ring), 6));
    p.setBrush(QColor(255, 255, 255, 18));
    p.drawEllipse(c, r, r);
    QPainterPath arrow;
    arrow.moveTo(c + QPointF(0, -30));
    arrow.lineTo(c + QPointF(24, -4));
    arrow.lineTo(c + QPointF(9, -4));
    arrow.lineTo(c + QPointF(9, 28));
    arrow.lineTo(c + QPointF(-9, 28));
    arrow.lineTo(c + QPointF(-9, -4));
    arrow.lineTo(c + QPointF(-24, -4));
    arrow.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QBrush(ring));
    p.drawPath(arrow);

    // A thin rule above the buttons.
    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    p.drawLine(QPointF(24, 295.5), QPointF(s.width() - 24, 295.5));
}

ImageRegistrar images({
    {QStringLiteral("new_interface/bg_updata.png"), QSize(260, 380), updateBackground},
});

} // namespace
