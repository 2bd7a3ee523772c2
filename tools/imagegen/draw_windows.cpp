// The result and message windows: panels, close cross, warning icon, the
// per-language title images and the two listening animations.
#include "imagegen.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QtMath>

namespace {

// These are built during static initialisation; the draw functions read them only later, when main
// runs the registered callbacks.
const QColor kBlue(97, 184, 254);
const QColor kTeal(64, 214, 196);
const QColor kTitleInk(38, 128, 214);
const QColor kGrey(150, 150, 150);

// White panel with a blue-to-teal rim and transparent rounded outer corners.
void panel(QPainter &p, const QSize &s, bool divider)
{
    // The rim is not a stroke: the whole card is filled with the gradient, then a white card inset
    // by 3 on each side covers all but a narrow border. The order of the two fills matters, and
    // the inner radius is smaller (8 against 10) to follow the outer corner.
    const QRectF outer(0, 0, s.width(), s.height());
    QLinearGradient rim(outer.topLeft(), outer.bottomRight());
    rim.setColorAt(0, kBlue);
    rim.setColorAt(1, kTeal);
    p.setPen(Qt::NoPen);
    p.setBrush(rim);
    p.drawRoundedRect(outer, 10, 10);
    p.setBrush(Qt::white);
    p.drawRoundedRect(outer.adjusted(3, 3, -3, -3), 8, 8);
    // A faint tint under the title row.
    QLinearGradient head(0, 3, 0, 42);
    head.setColorAt(0, QColor(232, 244, 255));
    head.setColorAt(1, QColor(255, 255, 255));
    p.setBrush(head);
    // The band covers y 3 to 42, the same span as the head gradient. Intersecting it with the
    // inner card's outline keeps the tint out of the rounded top corners, where a plain rectangle
    // would paint over the rim.
    QPainterPath top;
    top.addRoundedRect(outer.adjusted(3, 3, -3, -3), 8, 8);
    QPainterPath band;
    band.addRect(QRectF(3, 3, s.width() - 6, 39));
    p.drawPath(top.intersected(band));
    if (divider) {
        p.setPen(QPen(QColor(220, 230, 240), 1));
        // With a pen 1 wide, y 198.5 makes the line cover exactly pixel row 198; at a whole number
        // antialiasing would spread it over two rows.
        p.drawLine(QPointF(12, 198.5), QPointF(s.width() - 12, 198.5));
    }
}

void closeCross(QPainter &p, const QSize &s)
{
    const QPointF c(s.width() / 2.0, s.height() / 2.0);
    p.setPen(QPen(kGrey, 2.2, Qt::SolidLine, Qt::RoundCap));
    const qreal r = 6;
    p.drawLine(c + QPointF(-r, -r), c + QPointF(r, r));
    p.drawLine(c + QPointF(-r, r), c + QPointF(r, -r));
}

// An exclamation mark on a filled disc. Bar and dot are centred from the width, but their vertical
// positions are fixed to suit the registered 58 x 58: the bar runs from y 12 to 35 and the dot
// from 39 to 47.
void warning(QPainter &p, const QSize &s)
{
    const QRectF r(2, 2, s.width() - 4, s.height() - 4);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(255, 197, 105));
    g.setColorAt(1, QColor(255, 153, 125));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(r);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(s.width() / 2.0 - 3.5, 12, 7, 23), 3.5, 3.5);
    p.drawEllipse(QPointF(s.width() / 2.0, 43), 4, 4);
}

// Small mark in front of a title: what the window is about.
enum Kind { Dictation, Translation, ScreenWord, Command };

void mark(QPainter &p, Kind k, const QPointF &c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kTitleInk);
    p.drawEllipse(c, 11, 11);
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (k) {
    case Dictation:
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(c.x() - 2.5, c.y() - 7, 5, 9), 2.5, 2.5);
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so
        // this sweeps from 200 to 340 degrees, the lower curve under the microphone.
        p.drawArc(QRectF(c.x() - 5, c.y() - 5, 10, 9), 200 * 16, 140 * 16);
        p.drawLine(QPointF(c.x(), c.y() + 4), QPointF(c.x(), c.y() + 6.5));
        break;
    case Translation:
        p.drawLine(QPointF(c.x() - 6, c.y() - 3), QPointF(c.x() + 5, c.y() - 3));
        p.drawLine(QPointF(c.x() + 2, c.y() - 6), QPointF(c.x() + 5, c.y() - 3));
        p.drawLine(QPointF(c.x() + 6, c.y() + 3), QPointF(c.x() - 5, c.y() + 3));
        p.drawLine(QPointF(c.x() - 2, c.y() + 6), QPointF(c.x() - 5, c.y() + 3));
        break;
    case ScreenWord:
        p.drawRect(QRectF(c.x() - 6, c.y() - 5, 12, 10));
        p.drawLine(QPointF(c.x() - 3, c.y()), QPointF(c.x() + 3, c.y()));
        break;
    case Command: {
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(c.x() - 6.5, c.y() - 6, 13, 9.5), 3, 3);
        // moveTo starts a second, open subpath on the bubble's bottom edge (-6 + 9.5 = 3.5), so
        // the tail gets no closing line.
        bubble.moveTo(c.x() - 2, c.y() + 3.5);
        bubble.lineTo(c.x() - 4, c.y() + 7);
        bubble.lineTo(c.x() + 1.5, c.y() + 3.5);
        p.drawPath(bubble);
        break;
    }
    }
}

// The mark spans x 4 to 26 and the text starts at 30, with 2 pixels spare on the right. The font
// starts at 17 pixels and shrinks by one until the text fits. On a 90 wide image the box is 58:
// four characters as wide as the font size need 68 at 17 and fit at 14 with 56. The loop ends at 9
// even if the text is still wider.
void title(QPainter &p, const QSize &s, Kind k, const QString &text)
{
    mark(p, k, QPointF(15, s.height() / 2.0));
    const QRectF box(30, 0, s.width() - 32, s.height());
    int px = 17;
    QFont f = look::font(px, true);
    while (px > 9 && QFontMetricsF(f).horizontalAdvance(text) > box.width()) {
        f = look::font(--px, true);
    }
    p.setFont(f);
    p.setPen(kTitleInk);
    p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
}

struct TitleTexts {
    const char *kind;
    Kind glyph;
    const char *cn, *ft, *ja, *en;
};

const TitleTexts kTitles[] = {
    {"dz", Dictation, "语音听写", "語音聽寫", "音声入力", "Dictation"},
    {"fy", Translation, "语音翻译", "語音翻譯", "音声翻訳", "Translation"},
    {"qc", ScreenWord, "屏幕取词", "螢幕取詞", "画面翻訳", "Screen word"},
    {"zl", Command, "语音指令", "語音指令", "音声コマンド", "Voice command"},
};

// Kind and suffix form the file name: "dz" with "_cn" gives new_interface/msg_title_dz_cn.png. The
// lambda captures label and kind by value because it runs long after this call has returned.
ImageSpec titleImage(const TitleTexts &t, const char *suffix, const char *text)
{
    // The simplified Chinese titles are 90 x 38, the others 146 x 39.
    const bool cn = QByteArray(suffix) == "_cn";
    const QString label = QString::fromUtf8(text);
    const Kind k = t.glyph;
    return {QStringLiteral("new_interface/msg_title_") + QLatin1String(t.kind) + QLatin1String(suffix) +
                QStringLiteral(".png"),
            cn ? QSize(90, 38) : QSize(146, 39),
            [k, label](QPainter &p, const QSize &s) { title(p, s, k, label); }};
}

struct Titles {
    Titles()
    {
        // The registrars can be temporaries, because their constructor copies the specs into the
        // registry and they hold nothing themselves.
        for (const TitleTexts &t : kTitles) {
            ImageRegistrar{titleImage(t, "_cn", t.cn), titleImage(t, "_ft", t.ft),
                           titleImage(t, "_ja", t.ja), titleImage(t, "", t.en)};
        }
    }
} titles;

ImageRegistrar frames({
    {QStringLiteral("new_interface/msg_bg.png"), QSize(320, 200),
     [](QPainter &p, const QSize &s) { panel(p, s, false); }},
    {QStringLiteral("new_interface/kuang_330.png"), QSize(320, 330),
     [](QPainter &p, const QSize &s) { panel(p, s, true); }},
    {QStringLiteral("new_interface/kuang_500.png"), QSize(350, 500),
     [](QPainter &p, const QSize &s) { panel(p, s, false); }},
    {QStringLiteral("new_interface/msg_cha.png"), QSize(31, 27), closeCross},
    {QStringLiteral("new_interface/error.png"), QSize(58, 58), warning},
});

// Listening: a microphone with rings spreading out from it.
void listening(QPainter &p, const QSize &s, int frame)
{
    const QPointF c(s.width() / 2.0, s.height() / 2.0);
    for (int ring = 0; ring < 2; ++ring) {
        // t is a ring's progress from 0 to just under 1; the second ring runs half a cycle ahead.
        // In frame 7 it gets 0.7 + 0.5 = 1.2, wrapped to 0.2, so its radius is 25.2 and its
        // opacity 0.44. A ring fades as it grows, which hides the jump back to the start.
        const qreal t = std::fmod(frame / 10.0 + ring * 0.5, 1.0);
        QColor col = kBlue;
        col.setAlphaF(0.55 * (1 - t));
        p.setPen(QPen(col, 3));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, 22 + 16 * t, 22 + 16 * t);
    }
    QLinearGradient g(c - QPointF(0, 22), c + QPointF(0, 22));
    g.setColorAt(0, kBlue);
    g.setColorAt(1, kTeal);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, 22, 22);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(c.x() - 5, c.y() - 13, 10, 17), 5, 5);
    p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(c.x() - 9, c.y() - 8, 18, 16), 200 * 16, 140 * 16);
    p.drawLine(QPointF(c.x(), c.y() + 8), QPointF(c.x(), c.y() + 12));
}

// Sound strip: bars that rise and fall in a travelling wave.
void soundStrip(QPainter &p, const QSize &s, int frame)
{
    const int bars = 38;
    const qreal step = s.width() / qreal(bars);
    QLinearGradient g(0, 0, s.width(), 0);
    g.setColorAt(0, kBlue);
    g.setColorAt(1, kTeal);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    for (int i = 0; i < bars; ++i) {
        // 4 pi over the strip gives two full waves. Subtracting a tenth of a turn per frame moves
        // them to the right.
        const qreal phase = (i / qreal(bars)) * 4 * M_PI - frame * (2 * M_PI / 10);
        const qreal envelope = 0.35 + 0.65 * std::sin(M_PI * (i + 0.5) / bars);
        // The envelope is near 1 in the middle and about 0.38 at the ends. At height 47 a bar is
        // between 4 and 41 tall, so at least 3 pixels stay free above and below.
        const qreal h = 4 + (s.height() - 10) * envelope * (0.5 + 0.5 * std::sin(phase));
        p.drawRoundedRect(QRectF(i * step + step * 0.25, (s.height() - h) / 2, step * 0.5, h), 2, 2);
    }
}

// The count of 10 frames is tied to the divisor 10 in both draw functions: a frame 10 would equal
// frame 0, so the loop closes without a jump. Change them together.
AnimationRegistrar animations({
    {QStringLiteral("new_interface/key.gif"), QSize(81, 81), 10, 100, listening},
    {QStringLiteral("new_interface/key1.gif"), QSize(310, 47), 10, 90, soundStrip},
});

} // namespace
