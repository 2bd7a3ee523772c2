// The main panel: background, menu buttons in four interface languages, tray icon.
#include "imagegen.h"

#include <QPainterPath>

namespace {

// Two of these side by side fill the 220 px panel, and 88 is the step between the first grid lines
// in background().
const QSize kButton(110, 88);
// The height matches the strip below the last grid line, 420 - 366 = 54. It also makes button()
// choose its side-by-side layout.
const QSize kExit(110, 54);

// Draws the whole panel; the three registered backgrounds differ only in the accent, which colours
// the disc behind the microphone.
void background(QPainter &p, const QSize &s, const QColor &accent)
{
    look::roundedPanel(p, QRectF(QPointF(0, 0), s), 21, QColor(0x34, 0x3b, 0x46), look::panel);
    // header band with the product mark
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    p.drawEllipse(QPointF(s.width() / 2.0, 52), 26, 26);
    // The microphone is painted in the panel colour over the disc, so it looks cut out. Nothing is
    // really removed, so a new panel colour has to be used here too.
    p.setBrush(look::panel);
    p.drawRoundedRect(QRectF(s.width() / 2.0 - 7, 34, 14, 26), 7, 7);   // microphone body
    p.setPen(QPen(look::panel, 3));
    p.setBrush(Qt::NoBrush);
    // The arc runs from 200 to 340 degrees, the lower bowl of its ellipse. The ellipse ends at y =
    // 38 + 28 = 66, where the stem begins.
    p.drawArc(QRectF(s.width() / 2.0 - 12, 38, 24, 28), 200 * 16, 140 * 16);
    p.drawLine(QPointF(s.width() / 2.0, 66), QPointF(s.width() / 2.0, 72));
    // grid lines between the buttons
    p.setPen(QPen(QColor(255, 255, 255, 28), 1));
    // The upright line stops at 366, so the exit strip below it is not divided.
    p.drawLine(QPointF(110, 104), QPointF(110, 366));
    for (int y : {104, 192, 280, 366})
        p.drawLine(QPointF(8, y), QPointF(s.width() - 8, y));
}

enum Glyph { GlyphLanguage, GlyphCommand, GlyphUpdate, GlyphHelp, GlyphExit };

// Strokes one symbol around the centre c, with r as its half size. Pen and brush are set once
// before the switch, so a new case inherits the amber outline without a fill.
void glyph(QPainter &p, Glyph g, const QPointF &c, qreal r)
{
    p.setPen(QPen(look::amber, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (g) {
    case GlyphLanguage:
        p.drawEllipse(c, r, r);
        p.drawEllipse(c, r * 0.45, r);
        p.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
        break;
    case GlyphCommand: {
        QPainterPath path;
        // A prompt sign: an angle pointing right, then a short line at the foot of its right half.
        path.moveTo(c.x() - r, c.y() - r * 0.6);
        path.lineTo(c.x() - r * 0.2, c.y());
        path.lineTo(c.x() - r, c.y() + r * 0.6);
        p.drawPath(path);
        p.drawLine(QPointF(c.x(), c.y() + r * 0.6), QPointF(c.x() + r, c.y() + r * 0.6));
        break;
    }
    case GlyphUpdate:
        // The arc starts at 30 degrees, and the arrow head is two lines from that point: cos 30 is
        // about 0.87 and sin 30 is 0.5, with y negative because it grows downwards. A new start
        // angle needs new factors in both lines.
        p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 30 * 16, 300 * 16);
        p.drawLine(QPointF(c.x() + r * 0.87, c.y() - r * 0.5), QPointF(c.x() + r * 0.87, c.y() - r * 1.1));
        p.drawLine(QPointF(c.x() + r * 0.87, c.y() - r * 0.5), QPointF(c.x() + r * 0.3, c.y() - r * 0.5));
        break;
    case GlyphHelp:
        p.drawEllipse(c, r, r);
        p.setFont(look::font(int(r * 1.3), true));
        p.setPen(look::amber);
        p.drawText(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), Qt::AlignCenter, QStringLiteral("?"));
        break;
    case GlyphExit:
        // Starting at 120 degrees and spanning 300 leaves a 60 degree gap at the top, through
        // which the upright line passes.
        p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 120 * 16, 300 * 16);
        p.drawLine(QPointF(c.x(), c.y() - r * 1.1), QPointF(c.x(), c.y()));
        break;
    }
}

void button(QPainter &p, const QSize &s, Glyph g, const QString &label)
{
    // The layout follows from the height alone: 54 puts the symbol left of the label, 88 puts it
    // above. A button size on the other side of 60 would switch layout.
    const bool exit = s.height() < 60;
    if (exit) {
        // The symbol reaches to about x = 40 and the label starts at 44, so they stay apart.
        glyph(p, g, QPointF(30, s.height() / 2.0), 10);
        look::centredText(p, QRectF(44, 0, s.width() - 50, s.height()), label, 14, Qt::white);
    } else {
        // The symbol spans about y = 19 to 49 and the label's box 56 to 82 of the 88 px.
        glyph(p, g, QPointF(s.width() / 2.0, 34), 15);
        look::centredText(p, QRectF(4, 56, s.width() - 8, 26), label, 14, Qt::white);
    }
}

ImageSpec btn(const QString &name, Glyph g, const QString &label, const QSize &size = kButton)
{
    // The symbol and label are copied into the lambda, because the parameters are gone by the time
    // the image is drawn.
    return {QStringLiteral("new_interface/") + name + QStringLiteral(".png"), size,
            [g, label](QPainter &p, const QSize &s) { button(p, s, g, label); }};
}

// Language suffixes are part of the names given here, so name and label must be kept in step by
// hand. look::amber is read inside the lambdas, when an image is drawn, so registering does not
// depend on that colour being initialised first.
ImageRegistrar panel({
    {QStringLiteral("new_interface/dh_background.png"), QSize(220, 420),
     [](QPainter &p, const QSize &s) { background(p, s, look::amber); }},
    {QStringLiteral("new_interface/dh_background_yn.png"), QSize(220, 420),
     [](QPainter &p, const QSize &s) { background(p, s, QColor(0x3c, 0xb3, 0x71)); }},
    {QStringLiteral("new_interface/dh_background_hw.png"), QSize(220, 420),
     [](QPainter &p, const QSize &s) { background(p, s, QColor(0x4a, 0x90, 0xe2)); }},
    btn(QStringLiteral("dh_Icon_Language"), GlyphLanguage, QStringLiteral("Language")),
    btn(QStringLiteral("dh_Icon_Language_cn"), GlyphLanguage, QStringLiteral("语言设置")),
    btn(QStringLiteral("dh_Icon_Language_ft"), GlyphLanguage, QStringLiteral("語言設置")),
    btn(QStringLiteral("dh_Icon_Language_ja"), GlyphLanguage, QStringLiteral("言語設定")),
    btn(QStringLiteral("dh_Icon_Commond"), GlyphCommand, QStringLiteral("Commands")),
    btn(QStringLiteral("dh_Icon_Commond_cn"), GlyphCommand, QStringLiteral("语音命令")),
    btn(QStringLiteral("dh_Icon_Commond_ft"), GlyphCommand, QStringLiteral("語音命令")),
    btn(QStringLiteral("dh_Icon_Commond_ja"), GlyphCommand, QStringLiteral("コマンド")),
    // The second commands entry lies under the first one's holder; it stays
    // clear so that the one on top is what the user sees.
    {QStringLiteral("new_interface/dh_Icon_Common.png"), kButton, [](QPainter &, const QSize &) {}},
    btn(QStringLiteral("dh_Icon_updagrade"), GlyphUpdate, QStringLiteral("Update")),
    btn(QStringLiteral("dh_Icon_updagrade_cn"), GlyphUpdate, QStringLiteral("检查更新")),
    btn(QStringLiteral("dh_Icon_updagrade_ft"), GlyphUpdate, QStringLiteral("檢查更新")),
    btn(QStringLiteral("dh_Icon_updagrade_ja"), GlyphUpdate, QStringLiteral("アップデート")),
    btn(QStringLiteral("dh_Icon_help"), GlyphHelp, QStringLiteral("Help")),
    btn(QStringLiteral("dh_Icon_help_cn"), GlyphHelp, QStringLiteral("帮助")),
    btn(QStringLiteral("dh_Icon_help_ft"), GlyphHelp, QStringLiteral("幫助")),
    btn(QStringLiteral("dh_Icon_help_ja"), GlyphHelp, QStringLiteral("ヘルプ")),
    btn(QStringLiteral("dh_Icon_Exit"), GlyphExit, QStringLiteral("Exit"), kExit),
    btn(QStringLiteral("dh_Icon_Exit_cn"), GlyphExit, QStringLiteral("退出"), kExit),
    btn(QStringLiteral("dh_Icon_Exit_ja"), GlyphExit, QStringLiteral("終了"), kExit),
    {QStringLiteral("new_interface/m_tuoipan.png"), QSize(64, 64),
     [](QPainter &p, const QSize &s) {
         // All but the disc uses fixed coordinates for a 64 x 64 icon centred on x = 32. The
         // bowl's ellipse ends at y = 18 + 30 = 48, where the stem starts.
         p.setPen(Qt::NoPen);
         p.setBrush(look::amber);
         p.drawEllipse(QRectF(2, 2, s.width() - 4, s.height() - 4));
         p.setBrush(Qt::white);
         p.drawRoundedRect(QRectF(24, 12, 16, 28), 8, 8);
         p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
         p.setBrush(Qt::NoBrush);
         p.drawArc(QRectF(17, 18, 30, 30), 200 * 16, 140 * 16);
         p.drawLine(QPointF(32, 48), QPointF(32, 54));
     }},
});

} // namespace
