/*
 * Measures and draws text from unhinted outline metrics so that a line keeps its millimetre length
 * on any device. TFaceCache keeps one program-wide set of design-unit metrics per family and
 * style, filled one character at a time on first use. TReference scales those metrics to 1440
 * units per inch for the canvas's current logical font. The helper methods turn them into
 * millimetre widths, which WidthsToAdvances rounds cumulatively into device advances for
 * TextOutDevice. DrawTextLines and FitFontToWidth also change canvas state: the font angle, the
 * brush style and the logical font size.
 */
#include "drawing/uScaleCanvasHelp.h"

#include <QBrush>
#include <QGuiApplication>
#include <QHash>
#include <QPainterPath>
#include <QStringView>

#include <array>
#include <cmath>

namespace {
// Metrics of one character in font design units.
struct TCharMetrics
{
    double Advance = 0.0;
    double InkLeft = 0.0;  // A
    double InkRight = 0.0; // A + B
    // Set once a character has been measured, even when the font gave nothing, so an unmeasurable
    // character keeps zero metrics and is never retried.
    bool Valid = false;
};

// Delphi-style trim: blanks and control characters at both ends.
QStringView TrimLine(QStringView s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    // Everything up to and including the space counts as blank, so "  ab\t" trims to "ab".
    while (b < e && s[b].unicode() <= 0x20)
        ++b;
    while (e > b && s[e - 1].unicode() <= 0x20)
        --e;
    return s.mid(b, e - b);
}

template <typename F> void ForEachCodePoint(QStringView s, F &&f)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        char32_t c = s[i].unicode();
        // A high surrogate without a low one after it is passed on as its own code unit rather
        // than dropped.
        if (QChar::isHighSurrogate(c) && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(s[i].unicode(), s[i + 1].unicode());
            ++i;
        }
        f(c);
    }
}

// Design-unit metrics per family and style. The outline font is opened once at a pixel size of
// one em, where its unhinted advances and outlines are the design values; every point size then
// follows by plain scaling, and each character is measured once for the life of the program.
class TFaceCache : public TFontDataCache
{
public:
    struct TFace
    {
        QRawFont Design;
        double UnitsPerEm = 2048.0;
        double CellHeight = 0.0; // ascent + descent
        double LineHeight = 0.0; // ascent + descent + leading
        std::array<TCharMetrics, 256> Latin{};
        QHash<char32_t, TCharMetrics> Other;

        // Code points below 256 live in the fixed array; all others go into the hash, whose entry
        // is created on first lookup.
        const TCharMetrics &Char(char32_t c)
        {
            TCharMetrics *m = nullptr;
            if (c < Latin.size())
                m = &Latin[c];
            else
                m = &Other[c];
            if (!m->Valid)
                *m = Measure(c);
            return *m;
        }

        TCharMetrics Measure(char32_t c) const
        {
            TCharMetrics m;
            m.Valid = true;
            if (!Design.isValid())
                return m;
            // Only the first glyph the font maps the character to is used, for both the advance
            // and the ink.
            const QList<quint32> glyphs = Design.glyphIndexesForString(QString::fromUcs4(&c, 1));
            if (glyphs.isEmpty())
                return m;
            const QList<QPointF> advances = Design.advancesForGlyphIndexes(glyphs);
            m.Advance = advances.isEmpty() ? 0.0 : advances.first().x();
            const QPainterPath outline = Design.pathForGlyph(glyphs.first());
            if (outline.isEmpty()) {
                // A blank has no ink: all of its advance lies behind it.
                m.InkLeft = m.InkRight = 0.0;
            } else {
                const QRectF ink = outline.boundingRect();
                m.InkLeft = ink.left();
                m.InkRight = ink.right();
            }
            return m;
        }
    };

    static TFaceCache &Instance()
    {
        static TFaceCache cache;
        cache.Attach();
        return cache;
    }

    TFace &Face(const QString &name, TFontStyles styles)
    {
        // The key joins the name with one digit each for bold and italic, so name/10 is bold and
        // upright.
        const QString key = name + QLatin1Char('/') + QChar(u'0' + (styles.Bold ? 1 : 0)) +
                            QChar(u'0' + (styles.Italic ? 1 : 0));
        auto it = FFaces.find(key);
        if (it != FFaces.end())
            return *it->get();
        auto face = std::make_unique<TFace>();
        // The probe only reads the units per em; the font is then reopened at that pixel size, so
        // one pixel equals one design unit. If the probe fails, the face is still stored, with an
        // invalid Design font and zero metrics.
        const QRawFont probe = CachedRawFont(name, styles, 100.0, QFont::PreferNoHinting);
        if (probe.isValid()) {
            face->UnitsPerEm = probe.unitsPerEm() > 0 ? probe.unitsPerEm() : 2048.0;
            face->Design = CachedRawFont(name, styles, face->UnitsPerEm, QFont::PreferNoHinting);
            face->CellHeight = face->Design.ascent() + face->Design.descent();
            face->LineHeight = face->CellHeight + face->Design.leading();
        }
        return *FFaces.insert(key, std::shared_ptr<TFace>(std::move(face))).value();
    }

private:
    void Clear() override { FFaces.clear(); }

    QHash<QString, std::shared_ptr<TFace>> FFaces;
};

// The reference canvas of one operation: the canvas's logical font (name, style) at its size in
// whole points, measured at 1440 units per inch.
class TReference
{
public:
    explicit TReference(const TScaleCanvas &canvas)
    {
        const TLogicalFont &font = canvas.LogicalFont();
        FFace = &TFaceCache::Instance().Face(font.Name(), font.Styles());
        // A font of P points is 20 P units high at 1440 units per inch. A negative size comes
        // from a positive (cell) height: then the cell, not the em, is that high.
        const int size = font.Size();
        // For example, 10 points in a font of 2048 units per em gives 200 / 2048, about 0.098. An
        // advance of 1024 units is then 100 reference units, which ReferenceToMM turns into about
        // 1.76 mm.
        FScale = 20.0 * std::abs(size) / FFace->UnitsPerEm;
        // For example, a size of -12 with a cell of 2400 units gives 240 / 2400 = 0.1, so the
        // ascent plus descent is 240 units high.
        if (size < 0 && FFace->CellHeight > 0)
            FScale = 20.0 * -size / FFace->CellHeight;
    }

    double A(const TCharMetrics &m) const { return m.InkLeft * FScale; }
    double B(const TCharMetrics &m) const { return (m.InkRight - m.InkLeft) * FScale; }
    double C(const TCharMetrics &m) const { return (m.Advance - m.InkRight) * FScale; }
    double Advance(const TCharMetrics &m) const { return m.Advance * FScale; }
    const TCharMetrics &Char(char32_t c) const { return FFace->Char(c); }

    // Character height plus external leading, mm.
    float LineHeight() const
    {
        return TScaleCanvasHelper::ReferenceToMM(FFace->LineHeight * FScale);
    }

    // Advance width of the whole string, reference units.
    double Extent(QStringView text) const
    {
        double sum = 0.0;
        ForEachCodePoint(text, [&](char32_t c) { sum += Advance(Char(c)); });
        return sum;
    }

private:
    TFaceCache::TFace *FFace = nullptr;
    double FScale = 0.0;
};
} // namespace

float TScaleCanvasHelper::ReferenceToMM(double n)
{
    // An inch is 1440 units and 25.4 mm, so 1440 units map to 25.4 mm.
    return float(n * 25.4 / 1440.0);
}

float TScaleCanvasHelper::SumOf(const TSingleArray &widths)
{
    float sum = 0.0f;
    for (float w : widths)
        sum += w;
    return sum;
}

TTextSize TScaleCanvasHelper::MeasureLines(TScaleCanvas &canvas, const QStringList &lines)
{
    // An empty list gives a zero size without looking up the font.
    if (lines.isEmpty())
        return {};
    const TReference ref(canvas);
    double widest = 0.0;
    for (const QString &line : lines)
        widest = std::max(widest, ref.Extent(line));
    return TTextSize{ReferenceToMM(widest), float(lines.size()) * ref.LineHeight()};
}

TTextSize TScaleCanvasHelper::MeasureText(TScaleCanvas &canvas, const QString &text)
{
    return MeasureLines(canvas, QStringList{text});
}

float TScaleCanvasHelper::LinesWidth(TScaleCanvas &canvas, const QStringList &lines)
{
    return MeasureLines(canvas, lines).Width;
}

TSingleArray TScaleCanvasHelper::CharWidths(TScaleCanvas &canvas, const QString &text)
{
    const TReference ref(canvas);
    std::vector<const TCharMetrics *> chars;
    chars.reserve(size_t(text.size()));
    ForEachCodePoint(text, [&](char32_t c) { chars.push_back(&ref.Char(c)); });
    TSingleArray widths;
    widths.reserve(chars.size());
    for (size_t i = 0; i < chars.size(); ++i) {
        const TCharMetrics &m = *chars[i];
        double w = ref.Advance(m);
        // Removing the first A and the last C leaves only ink at both ends. With a single
        // character both are removed, which leaves its B.
        if (i == 0)
            w -= ref.A(m);
        if (i + 1 == chars.size())
            w -= ref.C(m);
        widths.push_back(ReferenceToMM(w));
    }
    return widths;
}

TIntegerArray TScaleCanvasHelper::WidthsToAdvances(const TScaleCanvas &canvas,
                                                   const TSingleArray &widths)
{
    TIntegerArray advances;
    if (widths.empty())
        return advances;
    advances.reserve(widths.size());
    // Each position is rounded from the running millimetre sum, and each advance is the difference
    // between neighbouring positions. For example, with three widths of 0.4 mm at one pixel per mm
    // and rounding to nearest, the advances are 0, 1 and 0, which adds up to the rounded total of
    // 1.2 mm.
    float s = widths[0];
    std::int32_t t = canvas.MMToDeviceSize(s);
    advances.push_back(t);
    for (size_t i = 1; i < widths.size(); ++i) {
        const std::int32_t a = canvas.MMToDeviceSize(s + widths[i]) - t;
        s += widths[i];
        t += a;
        advances.push_back(a);
    }
    return advances;
}

bool TScaleCanvasHelper::TextOutWidths(TScaleCanvas &canvas, float x, float y, const QString &text,
                                       const TSingleArray &widths)
{
    if (text.isEmpty())
        return true;
    const TDeviceFont &font = canvas.DeviceFont();
    const int height = std::abs(font.Height);
    // The size in points is derived from the device pixel height. For example, 4 pixels at 300 dpi
    // is 0.96, which rounds to 1, so the text is drawn as the bar.
    const int points = RoundHalfAway(height * 72.0 / font.PixelsPerInch);
    if (points <= 1) {
        // Illegibly small text: a grey bar of the line's length and the font's height. The
        // brush is the caller's, so it is put back afterwards.
        const QBrush saved = canvas.Brush();
        canvas.SetBrush(QBrush(QColor(192, 192, 192), Qt::SolidPattern));
        // The bar is as long as the sum of the widths and as tall as the device font height
        // converted back to millimetres.
        canvas.FillRect(x, y, x + SumOf(widths), y + canvas.DeviceToMMSize(height));
        canvas.SetBrush(saved);
        return true;
    }
    const TIntegerArray advances = WidthsToAdvances(canvas, widths);
    return canvas.TextOutDevice(canvas.MMToDeviceX(x), canvas.MMToDeviceY(y), text, advances);
}

void TScaleCanvasHelper::DrawTextLines(TScaleCanvas &canvas, const QStringList &lines, float left,
                                       float top, float right, float bottom, std::uint8_t halign,
                                       std::uint8_t valign, TFloatPoint centre, float angle)
{
    // It returns before the brush or the angle is changed, so the canvas is left as the caller set
    // it.
    if (canvas.FontTooSmall())
        return;
    canvas.SetBrushStyle(Qt::NoBrush);

    const TReference ref(canvas);
    const float lh = ref.LineHeight();
    const float n = float(lines.size());
    float y = top;
    if (valign == 1)
        y = top + ((bottom - top) - n * lh) / 2.0f;
    else if (valign == 2)
        y = bottom - n * lh;
    // For example, a box 10 mm high holding three lines of 5 mm with valign 1 gives top - 2.5,
    // which is clamped back to top.
    y = std::max(y, top);

    canvas.SetFontAngle(angle);
    TSingleArray widths;
    std::vector<const TCharMetrics *> chars;
    for (const QString &line : lines) {
        const QStringView s = TrimLine(line);
        if (!s.isEmpty()) {
            chars.clear();
            ForEachCodePoint(s, [&](char32_t c) { chars.push_back(&ref.Char(c)); });
            widths.clear();
            float total = 0.0f;
            for (const TCharMetrics *m : chars) {
                // Here the widths are full advances, including the first A and the last C, and the
                // alignment below makes up for those margins instead.
                widths.push_back(ReferenceToMM(ref.Advance(*m)));
                total += widths.back();
            }
            const float firstA = ReferenceToMM(ref.A(*chars.front()));
            const float lastC = ReferenceToMM(ref.C(*chars.back()));
            float x = left;
            // Moving the start left by the first glyph's A puts its ink, not its advance box, at
            // left.
            if (halign == 0)
                x = left - firstA;
            else if (halign == 1)
                x = left + ((right - left) - total) / 2.0f;
            else if (halign == 2)
                x = right + lastC - total;
            // Only the start point is turned here; the glyphs themselves are turned by the font
            // angle set above.
            const TFloatPoint p = RotatePointAround(FloatPoint(x, y), centre, angle);
            TextOutWidths(canvas, p.X, p.Y, s.toString(), widths);
        }
        // A blank line still takes up its height. The loop stops once the next line's top lies
        // below the box.
        y += lh;
        if (y > bottom)
            break;
    }
    // The angle is put back to 0 so that text drawn later is upright.
    canvas.SetFontAngle(0.0f);
}

void TScaleCanvasHelper::TextOutAligned(TScaleCanvas &canvas, const QString &text, float x, float y,
                                        std::uint8_t halign, std::uint8_t valign)
{
    // The height comes from the line height, while the alignment uses the ink width from
    // CharWidths, so halign 1 centres the ink.
    const TTextSize size = MeasureText(canvas, text);
    const TSingleArray widths = CharWidths(canvas, text);
    const TIntegerArray advances = WidthsToAdvances(canvas, widths);
    const float total = SumOf(widths);
    int px = canvas.MMToDeviceX(x);
    if (halign == 1)
        px = canvas.MMToDeviceX(x - total / 2.0f);
    else if (halign == 2)
        px = canvas.MMToDeviceX(x - total);
    int py = canvas.MMToDeviceY(y);
    // The vertical shift is made in device pixels after rounding the height, and valign 1 uses
    // half of that pixel height.
    if (valign == 1)
        py -= canvas.MMToDeviceSize(size.Height) / 2;
    else if (valign == 2)
        py -= canvas.MMToDeviceSize(size.Height);
    canvas.TextOutDevice(px, py, text, advances);
}

void TScaleCanvasHelper::FitFontToWidth(TScaleCanvas &canvas, const QStringList &lines, float width)
{
    // Every step measures all the lines again at the new size and stops at the first size where
    // the widest line fits.
    for (;;) {
        if (LinesWidth(canvas, lines) <= width)
            return;
        const int size = canvas.LogicalFont().Size();
        if (size <= 1)
            return;
        TLogicalFont &font = canvas.GetFont();
        font.SetSize(size - 1);
        // At a logical resolution below 72 dpi a size may not be representable; stop rather
        // than try the same size for ever.
        if (font.Size() >= size)
            return;
    }
}

TScaleCanvasHelper &ScaleCanvasHelper()
{
    // The helper is built on first call and shared by every caller.
    static TScaleCanvasHelper helper;
    return helper;
}
