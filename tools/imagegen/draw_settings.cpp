// The settings window: skins, title bar, navigation buttons in four interface
// languages, window buttons, skin dots, and the looks of the language and
// other-settings pages.
#include "imagegen.h"

#include <QPainterPath>

namespace {

const QSize kNav(110, 88);
// Must stay above registerSettings, whose constructor builds file names from it during static
// initialisation.
const QString kDir = QStringLiteral("new_interface/");

// The five skins: top and bottom colour of the page background and an accent
// for the pattern.
struct Skin {
    // The page background uses all three colours; the skin dot uses only top and bottom.
    QColor top, bottom, accent;
};
// The position is the skin's number: images() derives both the background's and the dot's file
// name from it. Reordering gives existing names other colours, and a sixth skin also needs the
// loop there extended.
const Skin kSkins[5] = {
    {QColor(0x1f, 0x3a, 0x5c), QColor(0x12, 0x22, 0x38), QColor(0x6c, 0xff, 0xfa)},   // night blue
    {QColor(0x1d, 0x4d, 0x3f), QColor(0x10, 0x2a, 0x24), QColor(0x9c, 0xf0, 0x9a)},   // forest
    {QColor(0x4a, 0x2a, 0x5e), QColor(0x26, 0x15, 0x33), QColor(0xe0, 0x9c, 0xff)},   // dusk
    {QColor(0x5a, 0x33, 0x1c), QColor(0x2e, 0x1a, 0x0f), QColor(0xf0, 0x9a, 0x2a)},   // amber
    {QColor(0x33, 0x37, 0x3d), QColor(0x1a, 0x1c, 0x20), QColor(0xc8, 0xcc, 0xd2)},   // graphite
};

void skinBackground(QPainter &p, const QSize &s, const Skin &k)
{
    QLinearGradient g(0, 0, 0, s.height());
    g.setColorAt(0, k.top);
    g.setColorAt(1, k.bottom);
    p.fillRect(QRect(QPoint(0, 0), s), g);
    // soft waves across the lower half
    QColor wave = k.accent;
    // Four waves, each starting lower and fainter: on 390 px they begin at y = 214.5, 253.5, 292.5
    // and 331.5 with alpha 18, 15, 12 and 9. More than six waves would make the alpha negative.
    for (int i = 0; i < 4; ++i) {
        wave.setAlpha(18 - 3 * i);
        QPainterPath path;
        const qreal y = s.height() * (0.55 + 0.1 * i);
        path.moveTo(0, y);
        // The control points move closer to y with each wave (-40, -28, -16, -4 and +50, +40, +30,
        // +20), so the lower waves are flatter.
        path.cubicTo(s.width() * 0.3, y - 40 + 12 * i, s.width() * 0.6, y + 50 - 10 * i, s.width(), y - 10);
        // The path goes on round the bottom corners, so all the area under the curve is filled.
        // The layers overlap, and the tint builds up towards the bottom.
        path.lineTo(s.width(), s.height());
        path.lineTo(0, s.height());
        path.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(wave);
        p.drawPath(path);
    }
}

void titleBar(QPainter &p, const QSize &s)
{
    QLinearGradient g(0, 0, 0, s.height());
    g.setColorAt(0, QColor(0x2b, 0x31, 0x3b));
    g.setColorAt(1, QColor(0x1d, 0x22, 0x2a));
    p.fillRect(QRect(QPoint(0, 0), s), g);
    // product mark at the left
    p.setPen(Qt::NoPen);
    p.setBrush(look::amber);
    p.drawEllipse(QPointF(70, 55), 26, 26);
    // The microphone takes the gradient's lower colour so that it looks cut out of the disc. Its
    // shape repeats the mark in the main panel's background(), moved to the centre (70, 55); a
    // change to one needs the same change in the other.
    p.setBrush(QColor(0x1d, 0x22, 0x2a));
    p.drawRoundedRect(QRectF(63, 37, 14, 26), 7, 7);
    p.setPen(QPen(QColor(0x1d, 0x22, 0x2a), 3));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(58, 41, 24, 28), 200 * 16, 140 * 16);
    p.drawLine(QPointF(70, 69), QPointF(70, 75));
    p.setPen(QPen(QColor(255, 255, 255, 30), 1));
    // A faint line along the bottom pixel row separates the bar from the page under it.
    p.drawLine(QPointF(0, s.height() - 1), QPointF(s.width(), s.height() - 1));
}

enum NavGlyph { NavLanguage, NavCommands, NavOther };

// Strokes one symbol around c with half size r. The colour comes from the caller, so the same
// shape serves the selected and the normal button.
void navGlyph(QPainter &p, NavGlyph g, const QPointF &c, qreal r, const QColor &colour)
{
    p.setPen(QPen(colour, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (g) {
    case NavLanguage:
        p.drawEllipse(c, r, r);
        p.drawEllipse(c, r * 0.45, r);
        p.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
        break;
    case NavCommands: {
        // The bowl's ellipse ends at c.y + 0.8 r (from -0.5 r, 1.3 r high), which is where the
        // stem below starts.
        p.drawRoundedRect(QRectF(c.x() - r * 0.45, c.y() - r, r * 0.9, r * 1.3), r * 0.45, r * 0.45);
        p.drawArc(QRectF(c.x() - r * 0.8, c.y() - r * 0.5, r * 1.6, r * 1.3), 200 * 16, 140 * 16);
        p.drawLine(QPointF(c.x(), c.y() + r * 0.8), QPointF(c.x(), c.y() + r));
        break;
    }
    case NavOther:
        p.drawEllipse(c, r * 0.4, r * 0.4);
        // Eight teeth, 45 degrees apart, are drawn as one upright line in a turned coordinate
        // system. Without save() and restore() each pass would add its shift and turn to the one
        // before.
        for (int i = 0; i < 8; ++i) {
            p.save();
            p.translate(c);
            p.rotate(45 * i);
            p.drawLine(QPointF(0, -r * 0.65), QPointF(0, -r));
            p.restore();
        }
        // This ring has radius 0.7 r and the teeth start at 0.65 r, so they join it without a gap.
        p.drawEllipse(c, r * 0.7, r * 0.7);
        break;
    }
}

void navButton(QPainter &p, const QSize &s, NavGlyph g, const QString &label, bool selected)
{
    // The highlight is painted first so that symbol and label lie on top of it. On 110 x 88 the
    // tinted panel ends at y = 86, and the bright bar covers its last 3 px from x = 30 to 80.
    if (selected) {
        QLinearGradient bg(0, 0, 0, s.height());
        bg.setColorAt(0, QColor(0x6c, 0xff, 0xfa, 70));
        bg.setColorAt(1, QColor(0x6c, 0xff, 0xfa, 20));
        p.setPen(Qt::NoPen);
        p.setBrush(bg);
        p.drawRoundedRect(QRectF(4, 2, s.width() - 8, s.height() - 4), 10, 10);
        p.setBrush(QColor(0x6c, 0xff, 0xfa));
        p.drawRoundedRect(QRectF(30, s.height() - 5, s.width() - 60, 3), 1.5, 1.5);
    }
    // When selected, the symbol turns cyan and the label white; otherwise both share the light
    // grey.
    const QColor colour = selected ? QColor(0x6c, 0xff, 0xfa) : QColor(0xd8, 0xdc, 0xe2);
    // The symbol takes about y = 17 to 47 and the label's box 54 to 80, which keeps the text clear
    // of the bar at 83.
    navGlyph(p, g, QPointF(s.width() / 2.0, 32), 15, colour);
    look::centredText(p, QRectF(2, 54, s.width() - 4, 26), label, 14, selected ? Qt::white : colour, selected);
}

// The table in navImages() fills these members by position, so the order cn, ft, en, ja must match
// its rows.
struct NavLabel {
    const char *image;   // set_icon_02, _04, _05
    NavGlyph glyph;
    QString cn, ft, en, ja;
};

// Builds every navigation image: three buttons, four languages and two states give 24.
QList<ImageSpec> navImages()
{
    const NavLabel labels[] = {
        {"02", NavLanguage, QStringLiteral("语言设置"), QStringLiteral("語言設置"), QStringLiteral("Languages"),
         QStringLiteral("言語設定")},
        {"04", NavCommands, QStringLiteral("自定义命令"), QStringLiteral("自定義命令"), QStringLiteral("Commands"),
         QStringLiteral("コマンド")},
        {"05", NavOther, QStringLiteral("其他设置"), QStringLiteral("其他設置"), QStringLiteral("Others"),
         QStringLiteral("その他")},
    };
    QList<ImageSpec> out;
    for (const NavLabel &l : labels) {
        // Pairs each file name suffix with its caption. English has the empty suffix.
        const QPair<QString, QString> langs[] = {{QStringLiteral("_cn"), l.cn},
                                                 {QStringLiteral("_ft"), l.ft},
                                                 {QString(), l.en},
                                                 {QStringLiteral("_ja"), l.ja}};
        for (const auto &lang : langs) {
            for (bool selected : {false, true}) {
                // "Rev" stands before the number here, not after the base name as with the type
                // buttons: set_icon_02_cn.png is the normal image and set_icon_Rev02_cn.png the
                // selected one.
                const QString name = kDir + QStringLiteral("set_icon_") + (selected ? QStringLiteral("Rev") : QString())
                                     + QLatin1String(l.image) + lang.first + QStringLiteral(".png");
                // The lambda needs its own copies: labels and langs are locals of this function,
                // and the specs outlive it.
                const NavGlyph g = l.glyph;
                const QString label = lang.second;
                out.append({name, kNav, [g, label, selected](QPainter &p, const QSize &s) {
                                navButton(p, s, g, label, selected);
                            }});
            }
        }
    }
    return out;
}

void closeCross(QPainter &p, const QSize &s)
{
    p.setPen(QPen(QColor(0xe8, 0xea, 0xee), 2.2, Qt::SolidLine, Qt::RoundCap));
    const QPointF c(s.width() / 2.0, s.height() / 2.0);
    // Offsets from the centre keep the cross square although the image is 25 x 33.
    p.drawLine(c + QPointF(-6, -6), c + QPointF(6, 6));
    p.drawLine(c + QPointF(-6, 6), c + QPointF(6, -6));
}

void skinIcon(QPainter &p, const QSize &s)
{
    // a small shirt: the skin chooser
    const QPointF c(s.width() / 2.0, s.height() / 2.0);
    QPainterPath shirt;
    shirt.moveTo(c + QPointF(-4, -8));
    shirt.lineTo(c + QPointF(-10, -5));
    shirt.lineTo(c + QPointF(-8, 0));
    shirt.lineTo(c + QPointF(-6, -1));
    shirt.lineTo(c + QPointF(-6, 8));
    shirt.lineTo(c + QPointF(6, 8));
    shirt.lineTo(c + QPointF(6, -1));
    shirt.lineTo(c + QPointF(8, 0));
    shirt.lineTo(c + QPointF(10, -5));
    shirt.lineTo(c + QPointF(4, -8));
    // The outline ends with the neckline. The curve only leans towards its control point at -4, so
    // the collar dips from -8 to -6 at its middle.
    shirt.quadTo(c + QPointF(0, -4), c + QPointF(-4, -8));
    p.setPen(QPen(QColor(0xe8, 0xea, 0xee), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shirt);
}

void helpIcon(QPainter &p, const QSize &s)
{
    const QPointF c(s.width() / 2.0, s.height() / 2.0);
    p.setPen(QPen(QColor(0xe8, 0xea, 0xee), 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 8, 8);
    p.setFont(look::font(12, true));
    // Text is drawn in the current pen's colour, so the question mark matches the ring.
    p.drawText(QRectF(c.x() - 8, c.y() - 8, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
}

void languageIcon(QPainter &p, const QSize &s)
{
    const QPointF c(s.width() / 2.0, s.height() / 2.0);
    p.setPen(QPen(QColor(0xe8, 0xea, 0xee), 1.3));
    p.setBrush(Qt::NoBrush);
    // The same globe as the Languages symbol, with a thinner line. With half the 1.3 px pen added,
    // the circle is about 14.3 px across and fits the 16 x 17 image.
    p.drawEllipse(c, 6.5, 6.5);
    p.drawEllipse(c, 3, 6.5);
    p.drawLine(c + QPointF(-6.5, 0), c + QPointF(6.5, 0));
}

void skinDot(QPainter &p, const QSize &s, const Skin &k, bool checked)
{
    // The inset leaves room for the thicker checked rim: a 2 px pen reaches 1 px outside r and
    // still ends half a pixel inside the image.
    const QRectF r(1.5, 1.5, s.width() - 3, s.height() - 3);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    // The page colours are dark, so the dot shows them 40 % brighter; a 16 px dot would otherwise
    // be hard to tell from its neighbours.
    g.setColorAt(0, k.top.lighter(140));
    g.setColorAt(1, k.bottom.lighter(140));
    p.setPen(QPen(checked ? QColor(0x6c, 0xff, 0xfa) : QColor(0xc8, 0xcc, 0xd2), checked ? 2 : 1));
    p.setBrush(g);
    p.drawEllipse(r);
    if (checked) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(s.width() / 2.0, s.height() / 2.0), 2.5, 2.5);
    }
}

void languagePanel(QPainter &p, const QSize &s)
{
    QColor fill(255, 255, 255, 22);
    p.setPen(QPen(QColor(255, 255, 255, 60), 1));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(0.5, 0.5, s.width() - 1, s.height() - 1), 10, 10);
    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    // The line lies at the height of the 50 px title images that panelTitle() draws.
    p.drawLine(QPointF(10, 50), QPointF(s.width() - 10, 50));
}

enum PanelGlyph { PanelDictation, PanelTranslation, PanelScreenWord };

// Draws a panel heading without its text. The band fades to fully transparent at the right, and
// the symbol is stroked over it.
void panelTitle(QPainter &p, const QSize &s, PanelGlyph g)
{
    // The label shows the left 41 pixels: the glyph sits there, the rest is a
    // faint band behind the title text.
    QLinearGradient band(0, 0, s.width(), 0);
    band.setColorAt(0, QColor(0x6c, 0xff, 0xfa, 60));
    band.setColorAt(1, QColor(0x6c, 0xff, 0xfa, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    p.drawRoundedRect(QRectF(0, 0, s.width(), s.height()), 10, 10);
    // The symbol's centre: about the middle of the 41 visible pixels and half of the 50 px height.
    // Every case below works with offsets from it, so moving this point moves all three symbols.
    const QPointF c(21, 25);
    p.setPen(QPen(QColor(0x6c, 0xff, 0xfa), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (g) {
    case PanelDictation:
        p.drawRoundedRect(QRectF(c.x() - 4, c.y() - 10, 8, 13), 4, 4);
        p.drawArc(QRectF(c.x() - 8, c.y() - 6, 16, 13), 200 * 16, 140 * 16);
        p.drawLine(c + QPointF(0, 7), c + QPointF(0, 10));
        break;
    case PanelTranslation:
        p.setFont(look::font(11, true));
        // The two characters stand on a diagonal, top left and bottom right of the centre, which
        // leaves the upper right corner free for the small arrow.
        p.drawText(QRectF(c.x() - 12, c.y() - 12, 12, 12), Qt::AlignCenter, QStringLiteral("A"));
        p.drawText(QRectF(c.x(), c.y(), 12, 12), Qt::AlignCenter, QStringLiteral("文"));
        p.drawLine(c + QPointF(2, -8), c + QPointF(9, -8));
        p.drawLine(c + QPointF(9, -8), c + QPointF(6, -11));
        break;
    case PanelScreenWord: {
        p.drawLine(c + QPointF(-10, -6), c + QPointF(4, -6));
        // The second text line stops at the centre, short of the first, so that it does not run
        // into the pointer, whose left edge is 2 px further right.
        p.drawLine(c + QPointF(-10, 0), c + QPointF(0, 0));
        QPainterPath arrow;
        // The outline of a mouse pointer with its tip at the top left; closeSubpath() draws the
        // last edge back to the tip.
        arrow.moveTo(c + QPointF(2, -1));
        arrow.lineTo(c + QPointF(2, 12));
        arrow.lineTo(c + QPointF(5, 9));
        arrow.lineTo(c + QPointF(8, 13));
        arrow.lineTo(c + QPointF(10, 12));
        arrow.lineTo(c + QPointF(7, 8));
        arrow.lineTo(c + QPointF(11, 7));
        arrow.closeSubpath();
        p.drawPath(arrow);
        break;
    }
    }
}

// A filled triangle, 8 px wide and 5 px high, pointing down from around the image's centre.
void dropArrow(QPainter &p, const QSize &s)
{
    QPainterPath a;
    a.moveTo(s.width() / 2.0 - 4, s.height() / 2.0 - 2);
    a.lineTo(s.width() / 2.0 + 4, s.height() / 2.0 - 2);
    a.lineTo(s.width() / 2.0, s.height() / 2.0 + 3);
    a.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(a);
}

void swapArrows(QPainter &p, const QSize &s)
{
    const qreal w = s.width(), h = s.height();
    p.setPen(QPen(QColor(0x6c, 0xff, 0xfa), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // up arrow on the left, down arrow on the right
    p.drawLine(QPointF(w * 0.35, h * 0.8), QPointF(w * 0.35, h * 0.2));
    // The head's ends lie 0.13 of the width to either side of the shaft at 0.35, which gives 0.22
    // and 0.48. The down arrow mirrors this around 0.65.
    p.drawLine(QPointF(w * 0.35, h * 0.2), QPointF(w * 0.22, h * 0.35));
    p.drawLine(QPointF(w * 0.35, h * 0.2), QPointF(w * 0.48, h * 0.35));
    p.drawLine(QPointF(w * 0.65, h * 0.2), QPointF(w * 0.65, h * 0.8));
    p.drawLine(QPointF(w * 0.65, h * 0.8), QPointF(w * 0.52, h * 0.65));
    p.drawLine(QPointF(w * 0.65, h * 0.8), QPointF(w * 0.78, h * 0.65));
}

// A switch indicator of 359 x 37: the check box lays out right to left, so
// only the right end is seen; the toggle sits there.
void toggle(QPainter &p, const QSize &s, bool on)
{
    // On 359 px the track runs from x = 293 to 351. Its position is counted from the right edge,
    // so a wider image keeps the toggle at the visible end.
    const QRectF track(s.width() - 66, 7, 58, 23);
    p.setPen(Qt::NoPen);
    p.setBrush(on ? QColor(0x3c, 0xc8, 0xe6) : QColor(255, 255, 255, 70));
    p.drawRoundedRect(track, 11.5, 11.5);
    p.setBrush(Qt::white);
    // The knob's centre is one end radius, 11.5, from the track's end: x = 339.5 when on and 304.5
    // when off. With a radius of 9 it leaves a 2.5 px margin.
    const qreal knobX = on ? track.right() - 11.5 : track.left() + 11.5;
    p.drawEllipse(QPointF(knobX, track.center().y()), 9, 9);
}

void otherPanel(QPainter &p, const QSize &s)
{
    p.setPen(QPen(QColor(255, 255, 255, 45), 1));
    p.setBrush(QColor(255, 255, 255, 16));
    // On 672 x 300 the box runs from 60.5 to 671.5 and from 14.5 to 284.5. The left 60 px stay
    // transparent, and the half pixels keep the 1 px line sharp.
    p.drawRoundedRect(QRectF(60.5, 14.5, s.width() - 61, s.height() - 30), 12, 12);
}

// Collects the specs of all settings images for the constructor below. The unnamed namespace keeps
// this name apart from the images objects in other drawing sources.
QList<ImageSpec> images()
{
    QList<ImageSpec> out;
    for (int i = 0; i < 5; ++i) {
        // Backgrounds count from nothing and dots from 1: skin 0 is set_bg.png with
        // change_btn1.png, and skin 4 is set_bg4.png with change_btn5.png.
        const QString name = i == 0 ? QStringLiteral("set_bg.png") : QStringLiteral("set_bg%1.png").arg(i);
        // The background with index 3 is one pixel narrower than the others.
        const QSize size = i == 3 ? QSize(759, 390) : QSize(760, 390);
        // The lambdas below capture this copy by value, as it goes out of scope at the end of each
        // pass.
        const Skin k = kSkins[i];
        out.append({kDir + name, size, [k](QPainter &p, const QSize &s) { skinBackground(p, s, k); }});
        for (bool checked : {false, true}) {
            const QString dot = QStringLiteral("change_btn%1%2.png").arg(i + 1).arg(checked ? QStringLiteral("Rev") : QString());
            out.append({kDir + dot, QSize(16, 16),
                        [k, checked](QPainter &p, const QSize &s) { skinDot(p, s, k, checked); }});
        }
    }
    out.append({kDir + QStringLiteral("setbg_title.png"), QSize(760, 110), titleBar});
    out.append(navImages());
    out.append({kDir + QStringLiteral("cha_btn.png"), QSize(25, 33), closeCross});
    // Without a number this is the skin chooser's shirt, not one of the skin dots.
    out.append({kDir + QStringLiteral("change_btn.png"), QSize(30, 30), skinIcon});
    out.append({kDir + QStringLiteral("help_btn.png"), QSize(27, 33), helpIcon});
    out.append({kDir + QStringLiteral("changlangbtn.png"), QSize(16, 17), languageIcon});
    out.append({kDir + QStringLiteral("langset_kuang.png"), QSize(212, 281), languagePanel});
    out.append({kDir + QStringLiteral("lang_read_title.png"), QSize(212, 50),
                [](QPainter &p, const QSize &s) { panelTitle(p, s, PanelDictation); }});
    out.append({kDir + QStringLiteral("lang_trans_title.png"), QSize(211, 50),
                [](QPainter &p, const QSize &s) { panelTitle(p, s, PanelTranslation); }});
    out.append({kDir + QStringLiteral("lang_quci_title.png"), QSize(212, 50),
                [](QPainter &p, const QSize &s) { panelTitle(p, s, PanelScreenWord); }});
    out.append({kDir + QStringLiteral("last.png"), QSize(16, 20), dropArrow});
    out.append({kDir + QStringLiteral("cycle.png"), QSize(30, 30), swapArrows});
    // Both switches get the same drawing under different names, so this makes four files with only
    // two looks.
    for (const char *kind : {"updata", "power"}) {
        for (bool on : {false, true}) {
            const QString name = QLatin1String(kind) + (on ? QStringLiteral("_on.png") : QStringLiteral("_off.png"));
            out.append({kDir + name, QSize(359, 37), [on](QPainter &p, const QSize &s) { toggle(p, s, on); }});
        }
    }
    out.append({kDir + QStringLiteral("bg_other.png"), QSize(672, 300), otherPanel});
    return out;
}

// Registers everything during static initialisation. It has to stay the last definition here,
// because images() reads kDir and kSkins, which are initialised in the order they are written.
struct Register {
    Register()
    {
        for (const ImageSpec &s : images())
            ImageRegistrar{s};
    }
} registerSettings;

} // namespace
