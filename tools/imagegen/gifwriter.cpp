// A small GIF89a writer for the animations: Qt reads GIF but cannot write it.
// One global palette of up to 255 colours (the most frequent colours at 4 bits
// per channel, each the average of its pixels) plus a transparent index, LZW
// compression, the looping application extension and one graphic control
// block per frame (restore to background, so transparent areas stay clear).
#include "imagegen.h"

#include <QFile>
#include <QVector>

#include <algorithm>
#include <array>
#include <vector>

namespace {

// The last index of the 256 entry table is reserved for transparency, which is why a palette may
// hold no more than 255 colours.
constexpr int kTransparent = 255;

struct Palette {
    std::vector<QRgb> colours;                // at most 255
    std::array<int, 4096> lookup{};            // 12-bit key -> palette index

    // Keeps the top 4 bits of each channel: (97, 184, 254) becomes 6, 11, 15 and so key 6 * 256 +
    // 11 * 16 + 15 = 1727.
    static int key(QRgb c) { return ((qRed(c) >> 4) << 8) | ((qGreen(c) >> 4) << 4) | (qBlue(c) >> 4); }
};

// Opaque colour of a pixel as it shows on the white panels; false for a
// pixel that is mostly transparent.
bool opaqueColour(QRgb argb, QRgb *out)
{
    const int a = qAlpha(argb);
    if (a < 128)
        return false;
    // GIF has no partial opacity, so the pixel is blended with white here. Black at alpha 128
    // becomes (0 + 255 * 127) / 255 = 127, a mid grey.
    auto over = [a](int c) { return (c * a + 255 * (255 - a)) / 255; };
    *out = qRgb(over(qRed(argb)), over(qGreen(argb)), over(qBlue(argb)));
    return true;
}

// Counts the opaque pixels of all frames together, so that one table serves the whole animation
// and a colour does not shift between frames. With no opaque pixel the palette stays empty and the
// lookup is all 0, which is harmless because writeGif then asks for no colour.
Palette buildPalette(const QList<QImage> &frames)
{
    struct Bucket {
        qint64 r = 0, g = 0, b = 0, n = 0;
    };
    std::array<Bucket, 4096> buckets{};
    for (const QImage &f : frames)
        for (int y = 0; y < f.height(); ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(f.constScanLine(y));
            for (int x = 0; x < f.width(); ++x) {
                QRgb c;
                if (!opaqueColour(line[x], &c))
                    continue;
                Bucket &b = buckets[Palette::key(c)];
                b.r += qRed(c);
                b.g += qGreen(c);
                b.b += qBlue(c);
                ++b.n;
            }
        }
    std::vector<int> used;
    for (int k = 0; k < 4096; ++k)
        if (buckets[k].n)
            used.push_back(k);
    // Most frequent first, so the cut to 255 drops the rarest colours. Equal counts keep their key
    // order, which makes the result repeatable.
    std::stable_sort(used.begin(), used.end(), [&](int a, int b) { return buckets[a].n > buckets[b].n; });
    if (used.size() > 255)
        used.resize(255);

    Palette p;
    for (int k : used) {
        const Bucket &b = buckets[k];
        // Only buckets with n above 0 are in used, so the division cannot hit zero.
        p.colours.push_back(qRgb(int(b.r / b.n), int(b.g / b.n), int(b.b / b.n)));
    }
    // Every 12-bit key maps to its nearest palette colour.
    for (int k = 0; k < 4096; ++k) {
        // Times 17 spreads a 4 bit value over the full range: 0 stays 0, 8 becomes 136 and 15
        // becomes 255. Keys dropped by the cut find their closest substitute this way.
        const int r = ((k >> 8) & 15) * 17, g = ((k >> 4) & 15) * 17, b = (k & 15) * 17;
        int best = 0;
        long bestDist = -1;
        for (size_t i = 0; i < p.colours.size(); ++i) {
            const long dr = qRed(p.colours[i]) - r, dg = qGreen(p.colours[i]) - g, db = qBlue(p.colours[i]) - b;
            const long d = dr * dr + dg * dg + db * db;
            // The strict comparison leaves a tie with the lower index, the more frequent colour.
            if (bestDist < 0 || d < bestDist) {
                bestDist = d;
                best = int(i);
            }
        }
        p.lookup[k] = best;
    }
    return p;
}

// LSB-first bit packer with GIF's 255-byte sub-blocks.
class CodeWriter
{
public:
    explicit CodeWriter(QByteArray &out) : out(out) {}
    void write(int code, int size)
    {
        // New bits go above those still waiting. At most 7 are left from the last call and a code
        // has at most 12, so 19 bits fit easily in 32.
        bits |= quint32(code) << nbits;
        nbits += size;
        while (nbits >= 8) {
            push(char(bits & 0xff));
            bits >>= 8;
            nbits -= 8;
        }
    }
    // Call once, after the last code: it pads the remaining bits to a byte, writes the partial
    // block and adds the zero length block that ends the image data.
    void finish()
    {
        if (nbits > 0)
            push(char(bits & 0xff));
        flushBlock();
        out.append('\0');
    }

private:
    void push(char c)
    {
        block.append(c);
        // A sub-block's length is stored in one byte in front of it, so 255 is the largest
        // possible.
        if (block.size() == 255)
            flushBlock();
    }
    void flushBlock()
    {
        if (block.isEmpty())
            return;
        out.append(char(block.size()));
        out.append(block);
        block.clear();
    }
    QByteArray &out;
    QByteArray block;
    quint32 bits = 0;
    int nbits = 0;
};

// Extends the current string while the table knows it; otherwise writes its code, adds the longer
// string as a new code and starts again from the current byte. New codes begin at 258, after the
// 256 byte values, clear (256) and end (257), so 0 can stand for "no entry" in next.
void lzw(const QVector<quint8> &pixels, QByteArray &out)
{
    constexpr int minCodeSize = 8;
    constexpr int clearCode = 1 << minCodeSize;
    constexpr int endCode = clearCode + 1;
    out.append(char(minCodeSize));
    CodeWriter w(out);

    // next[code * 256 + byte]: the code of (code's string + byte), 0 for none.
    std::vector<quint16> next(4096 * 256, 0);
    int codeSize = minCodeSize + 1;
    int maxCode = endCode;
    w.write(clearCode, codeSize);
    int cur = pixels.isEmpty() ? 0 : pixels[0];
    for (int i = 1; i < pixels.size(); ++i) {
        const int byte = pixels[i];
        const quint16 found = next[size_t(cur) * 256 + byte];
        if (found) {
            cur = found;
            continue;
        }
        w.write(cur, codeSize);
        ++maxCode;
        next[size_t(cur) * 256 + byte] = quint16(maxCode);
        // Codes are 9 bits wide until code 512 is added, then 10. A decoder switches width by
        // counting entries itself, so moving this test would garble everything after it.
        if (maxCode >= (1 << codeSize))
            ++codeSize;
        // 4095 is the last code that fits in 12 bits, the limit in GIF. The clear code must still
        // go out at the old width, before the table and the width are reset.
        if (maxCode == 4095) {
            w.write(clearCode, codeSize);
            std::fill(next.begin(), next.end(), 0);
            codeSize = minCodeSize + 1;
            maxCode = endCode;
        }
        cur = byte;
    }
    // cur still holds a string that has not been written, so it goes out before the end code.
    w.write(cur, codeSize);
    w.write(endCode, codeSize);
    w.finish();
}

void le16(QByteArray &out, int v)
{
    out.append(char(v & 0xff));
    out.append(char((v >> 8) & 0xff));
}

} // namespace

bool writeGif(const QString &path, const QList<QImage> &input, int delayMs)
{
    if (input.isEmpty())
        return false;
    QList<QImage> frames;
    // Undoes premultiplied alpha, so that opaqueColour weights each channel by alpha just once. It
    // also guarantees the 32 bit pixels that the QRgb casts rely on.
    for (const QImage &f : input)
        frames.append(f.convertToFormat(QImage::Format_ARGB32));
    const QSize size = frames.first().size();
    const Palette palette = buildPalette(frames);

    QByteArray gif("GIF89a");
    le16(gif, size.width());
    le16(gif, size.height());
    gif.append(char(0xF7));   // global table of 256 entries, 8-bit colour resolution
    gif.append(char(kTransparent));
    gif.append('\0');
    for (int i = 0; i < 256; ++i) {
        // Unused entries, the transparent index among them, are filled with white to keep the
        // table at exactly 256 entries.
        const QRgb c = i < int(palette.colours.size()) ? palette.colours[size_t(i)] : qRgb(255, 255, 255);
        gif.append(char(qRed(c)));
        gif.append(char(qGreen(c)));
        gif.append(char(qBlue(c)));
    }
    // Loop for ever.
    gif.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01", 16);
    le16(gif, 0);
    gif.append('\0');

    for (const QImage &f : frames) {
        gif.append("\x21\xF9\x04", 3);
        gif.append(char((2 << 2) | 1));   // restore to background, has transparency
        // GIF delays are in hundredths of a second, rounded here: 90 ms becomes 9.
        le16(gif, (delayMs + 5) / 10);
        gif.append(char(kTransparent));
        gif.append('\0');

        gif.append(char(0x2C));
        le16(gif, 0);
        le16(gif, 0);
        le16(gif, size.width());
        le16(gif, size.height());
        gif.append('\0');

        QVector<quint8> pixels;
        pixels.reserve(size.width() * size.height());
        for (int y = 0; y < size.height(); ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(f.constScanLine(y));
            for (int x = 0; x < size.width(); ++x) {
                QRgb c;
                pixels.append(opaqueColour(line[x], &c) ? quint8(palette.lookup[size_t(Palette::key(c))])
                                                        : quint8(kTransparent));
            }
        }
        lzw(pixels, gif);
    }
    gif.append(char(0x3B));

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A failed write returns -1 and a short one a smaller count, so both report false.
    return file.write(gif) == gif.size();
}
