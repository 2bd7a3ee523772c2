// The command editor and the software catalogue: panel frames, the type
// buttons per language, the round check box, the list header bar, and the
// catalogue's heading and Adaptation button.
#include "imagegen.h"

#include <QFontMetricsF>
#include <QPainterPath>

namespace {

// The orange pair fills a checked type button and the hovered Adaptation button, the blue pair the
// Adaptation button at rest.
const QColor kMint(186, 255, 209);
const QColor kOrangeTop(255, 197, 105);
const QColor kOrangeBottom(255, 153, 125);
const QColor kBlueTop(97, 184, 254);
const QColor kBlueBottom(101, 199, 255);

// A translucent white panel with a thin light rim, as the settings pages use.
void frame(QPainter &p, const QSize &s)
{
    // The half-pixel inset centres the 1 px pen on the outermost pixels. For a 450 x 290 image the
    // path runs from 0.5 to 449.5, so the rim is neither cut off nor smeared over two pixels.
    const QRectF r(0.5, 0.5, s.width() - 1, s.height() - 1);
    p.setPen(QPen(QColor(255, 255, 255, 110), 1));
    p.setBrush(QColor(255, 255, 255, 34));
    p.drawRoundedRect(r, 12, 12);
}

// A 70 x 30 type button: an outlined pill when unchecked, a filled one with
// dark text when checked.
void typeButton(QPainter &p, const QSize &s, const QString &text, bool checked)
{
    // At 70 x 30 this is a 68 x 26 pill, so the radius of 13 below is half its height and makes
    // the ends full half circles.
    const QRectF r(1, 2, s.width() - 2, s.height() - 4);
    // The largest size up to 13 px at which the text fits inside the pill.
    int px = 13;
    // The room is 68 - 12 = 56 px. The search stops at 9 px even if the text is still wider, so a
    // longer caption needs a look at the result. The checked state is measured with its own font,
    // so the two states of a caption can end up at different sizes.
    while (px > 9 && QFontMetricsF(look::font(px, checked)).horizontalAdvance(text) > r.width() - 12)
        --px;
    if (checked) {
        look::roundedPanel(p, r, 13, kOrangeTop, kOrangeBottom);
        look::centredText(p, r, text, px, Qt::white, true);
    } else {
        p.setPen(QPen(QColor(255, 255, 255, 200), 1.2));
        p.setBrush(QColor(255, 255, 255, 20));
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 13, 13);
        look::centredText(p, r, text, px, Qt::white);
    }
}

// One caption in one language; typeSpec() turns each row into two images. Only url_btn has an
// "_ft" row.
struct TypeImage {
    const char *file;   // e.g. "url_btn"
    const char *suffix; // "", "_cn", "_ft", "_ja"
    QString text;
};

ImageSpec typeSpec(const TypeImage &t, bool checked)
{
    // The state mark goes in before the language suffix is added: "url_btn" with "_cn" gives
    // url_btn_cn.png unchecked and url_btnRev_cn.png checked.
    QString name = QLatin1String(t.file);
    if (checked)
        name.replace(QLatin1String("_btn"), QLatin1String("_btnRev"));
    // The lambda keeps its own copy of the text, so drawing does not depend on how long t lives.
    const QString text = t.text;
    return {QStringLiteral("new_interface/") + name + QLatin1String(t.suffix) + QStringLiteral(".png"), QSize(70, 30),
            [text, checked](QPainter &p, const QSize &s) { typeButton(p, s, text, checked); }};
}

// Must stay above typeImages: objects in one source file are initialised from top to bottom, and
// that constructor reads these strings.
const TypeImage kTypes[] = {
    {"url_btn", "", QStringLiteral("Url")},
    {"url_btn", "_cn", QStringLiteral("网址")},
    {"url_btn", "_ft", QStringLiteral("網址")},
    {"url_btn", "_ja", QStringLiteral("ウェブ")},
    {"file_btn", "", QStringLiteral("File")},
    {"file_btn", "_cn", QStringLiteral("文件")},
    {"file_btn", "_ja", QStringLiteral("ファイル")},
    {"program_btn", "", QStringLiteral("Program")},
    {"program_btn", "_cn", QStringLiteral("程序")},
    {"program_btn", "_ja", QStringLiteral("プログラム")},
};

// Registers the table during static initialisation, before main() runs: ten rows in two states
// make 20 images.
struct TypeImages {
    TypeImages()
    {
        for (const TypeImage &t : kTypes)
            ImageRegistrar{typeSpec(t, false), typeSpec(t, true)};
    }
} typeImages;

void ring(QPainter &p, const QSize &s)
{
    // On 24 x 24 the line covers radius 9 to 11, the same outer edge as the disc in ticked(), so
    // the box does not change size when it is checked.
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(2, 2, s.width() - 4, s.height() - 4));
}

void ticked(QPainter &p, const QSize &s)
{
    // A mint disc with the tick cut out, so the row shows through it.
    QPainterPath disc;
    disc.addEllipse(QRectF(1, 1, s.width() - 2, s.height() - 2));
    QPainterPath tick;
    tick.moveTo(6.5, 12.5);
    tick.lineTo(10.5, 16.5);
    tick.lineTo(17.5, 8);
    // The stroker turns the open tick line into an area 2.6 px wide, which can then be subtracted
    // from the disc. The tick's points are fixed for a 24 x 24 image, while the disc follows the
    // size.
    QPainterPathStroker stroker;
    stroker.setWidth(2.6);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    p.setPen(Qt::NoPen);
    p.setBrush(kMint);
    p.drawPath(disc.subtracted(stroker.createStroke(tick)));
}

void headerBar(QPainter &p, const QSize &s)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 85));
    p.drawRoundedRect(QRectF(0, 0, s.width(), s.height()), 4, 4);
}

// The catalogue's Adaptation button: a pill with a small refresh mark.
void adaptButton(QPainter &p, const QSize &s, bool hover)
{
    const QRectF r(4, 10, s.width() - 8, s.height() - 20);
    look::roundedPanel(p, r, r.height() / 2, hover ? kOrangeTop : kBlueTop, hover ? kOrangeBottom : kBlueBottom);
    const QPointF c(r.left() + 24, r.center().y());
    p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. This one
    // runs from 40 to 320 degrees and leaves a gap at the right; the triangle below sits on its
    // upper end.
    p.drawArc(QRectF(c.x() - 8, c.y() - 8, 16, 16), 40 * 16, 280 * 16);
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    QPainterPath head;
    head.moveTo(c.x() + 7.5, c.y() - 8.5);
    head.lineTo(c.x() + 8.5, c.y() - 2);
    head.lineTo(c.x() + 2.5, c.y() - 4);
    head.closeSubpath();
    p.drawPath(head);
    // At 146 px wide the text area starts at x = 40, just right of the refresh mark, which ends
    // near 37.
    look::centredText(p, r.adjusted(36, 0, -6, 0), QStringLiteral("Adaptation"), 15, Qt::white, true);
}

// The three text rows end at y = 32, 51 and 68, which fits the 70 px height; a larger font or
// another row needs a taller image.
void softTitle(QPainter &p, const QSize &s)
{
    p.setFont(look::font(22, true));
    p.setPen(QColor(108, 255, 250));
    p.drawText(QRectF(2, 2, s.width(), 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Voice on software"));
    p.setFont(look::font(13));
    p.setPen(QColor(248, 248, 248));
    p.drawText(QRectF(2, 34, s.width(), 17), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Say the name of a program below to open it."));
    p.drawText(QRectF(2, 51, s.width(), 17), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("After installing software, press Adaptation to find it."));
}

// Painters that need only the size are passed as they are; adaptButton() takes a hover flag too,
// so a lambda supplies it.
ImageRegistrar images({
    {QStringLiteral("new_interface/commandrightk.png"), QSize(450, 290), frame},
    {QStringLiteral("new_interface/commad_leftk.png"), QSize(240, 290), frame},
    {QStringLiteral("new_interface/softkuang.png"), QSize(672, 269), frame},
    {QStringLiteral("new_interface/select_off.png"), QSize(24, 24), ring},
    {QStringLiteral("new_interface/select_on.png"), QSize(24, 24), ticked},
    {QStringLiteral("new_interface/comlist_title.png"), QSize(410, 24), headerBar},
    {QStringLiteral("new_interface/SoftIcon2.png"), QSize(146, 61),
     [](QPainter &p, const QSize &s) { adaptButton(p, s, false); }},
    {QStringLiteral("new_interface/SoftIcon2Rev.png"), QSize(146, 61),
     [](QPainter &p, const QSize &s) { adaptButton(p, s, true); }},
    {QStringLiteral("new_interface/SoftIconTitle.png"), QSize(542, 70), softTitle},
});

} // namespace
