// Draws the program's built-in pictures (hint pictures, adverts, splash, about picture) from
// small text files and writes them as baseline JPEG files. Run by the build for every picture,
// so a corrected text gives a corrected picture without anybody opening a drawing program.
//
//   zettaro_picgen [--scale N] OUTPUT.jpg TEXTFILE [TEXTFILE...]
//
// --scale 2 draws the same picture at twice the pixels (the "@2x" copy that high-density
// screens show): everything is laid out in the picture's own size and rasterised at the scale,
// so the two copies differ only in sharpness.
//
// Text files are UTF-8 lines "key=value"; '#' starts a comment line. Later files add to and
// override earlier ones, so a language's shared labels can live in a file of their own.
// Repeatable keys ("text", "step", "bullet", "line") keep their order.

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include <jpeglib.h>

namespace {

// The brand palette: one deep blue, one warm accent, a warm paper white and two text greys.
const QColor Blue(0x1F, 0x3A, 0x5F);
const QColor BlueLight(0x2E, 0x55, 0x88);
const QColor Accent(0xE8, 0x91, 0x3A);
const QColor Paper(0xF7, 0xF5, 0xF0);
const QColor Ink(0x1B, 0x24, 0x30);
const QColor Muted(0x5B, 0x66, 0x75);
const QColor Rule(0xDD, 0xD7, 0xCC);
const QColor OnBlue(0xD6, 0xE2, 0xF0);

const QString Family = QStringLiteral("Liberation Sans");

struct TItem
{
    QString Kind; // "text", "step", "bullet", "line"
    QString Text;
};

struct TPictureText
{
    QString Layout;
    QSize Size;
    int Scale = 1;
    std::vector<std::pair<QString, QString>> Values;
    std::vector<TItem> Items;

    // The first repeatable item of a kind, for layouts that take only one.
    QString FirstItem(const QString &kind) const
    {
        for (const TItem &item : Items)
            if (item.Kind == kind)
                return item.Text;
        return {};
    }

    QString Value(const QString &key, const QString &def = QString()) const
    {
        for (auto it = Values.rbegin(); it != Values.rend(); ++it)
            if (it->first == key)
                return it->second;
        return def;
    }
};

[[noreturn]] void Fail(const QString &message)
{
    std::fprintf(stderr, "zettaro_picgen: %s\n", qPrintable(message));
    std::exit(1);
}

// The picture's canvas: Size in logical pixels, Scale device pixels to each of them.
QImage NewPicture(const TPictureText &t)
{
    QImage img(t.Size * t.Scale, QImage::Format_RGB32);
    img.setDevicePixelRatio(t.Scale);
    return img;
}

void ReadTextFile(const QString &fileName, TPictureText &out)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        Fail(QStringLiteral("cannot read %1").arg(fileName));
    const QString all = QString::fromUtf8(file.readAll());
    int lineNo = 0;
    for (const QString &raw : all.split(u'\n')) {
        ++lineNo;
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            Fail(QStringLiteral("%1:%2: expected key=value").arg(fileName).arg(lineNo));
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == u"text" || key == u"step" || key == u"bullet" || key == u"line")
            out.Items.push_back({key, value});
        else
            out.Values.emplace_back(key, value);
    }
}

QFont MakeFont(qreal pixelSize, bool bold = false)
{
    QFont font(Family);
    font.setPixelSize(qRound(pixelSize));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// Height that a wrapped text takes in the given width.
qreal WrappedHeight(const QFont &font, qreal width, const QString &text)
{
    const QFontMetricsF fm(font);
    return fm.boundingRect(QRectF(0, 0, width, 10000), Qt::TextWordWrap | Qt::AlignLeft, text)
        .height();
}

// A sheet of pre-perforated card stock with one card lifted off it: the product in one motif.
void DrawSheetMotif(QPainter &p, const QRectF &area, bool onBlue)
{
    p.save();
    const qreal sheetH = std::min(area.height() * 0.92, area.width() * 1.05);
    const qreal sheetW = sheetH * 0.70;
    const QPointF centre = area.center();

    p.translate(centre + QPointF(sheetW * 0.10, -sheetH * 0.02));
    p.rotate(-7);
    const QRectF sheet(-sheetW / 2, -sheetH / 2, sheetW, sheetH);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, onBlue ? 70 : 30));
    p.drawRoundedRect(sheet.translated(3, 4), 3, 3);
    p.setBrush(Qt::white);
    p.drawRoundedRect(sheet, 3, 3);

    // Perforation: 2 columns x 5 rows inside a margin.
    const qreal mx = sheetW * 0.08, my = sheetH * 0.06;
    const QRectF inner = sheet.adjusted(mx, my, -mx, -my);
    QPen dash(QColor(0x9A, 0xA6, 0xB5), 0.8, Qt::DashLine);
    dash.setDashPattern({2.0, 2.0});
    p.setPen(dash);
    p.setBrush(Qt::NoBrush);
    p.drawRect(inner);
    p.drawLine(QPointF(inner.center().x(), inner.top()),
               QPointF(inner.center().x(), inner.bottom()));
    for (int r = 1; r < 5; ++r) {
        const qreal y = inner.top() + inner.height() * r / 5.0;
        p.drawLine(QPointF(inner.left(), y), QPointF(inner.right(), y));
    }
    // Faint text lines on each slot that is still on the sheet.
    p.setPen(Qt::NoPen);
    const qreal cw = inner.width() / 2, ch = inner.height() / 5;
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 2; ++c) {
            if (r == 3 && c == 0)
                continue; // this one has been lifted off
            const QRectF slot(inner.left() + c * cw, inner.top() + r * ch, cw, ch);
            p.setBrush(Blue);
            p.drawRect(
                QRectF(slot.left() + cw * 0.14, slot.top() + ch * 0.30, cw * 0.46, ch * 0.11));
            p.setBrush(QColor(0xC5, 0xCD, 0xD8));
            p.drawRect(
                QRectF(slot.left() + cw * 0.14, slot.top() + ch * 0.55, cw * 0.62, ch * 0.07));
            p.drawRect(
                QRectF(slot.left() + cw * 0.14, slot.top() + ch * 0.70, cw * 0.50, ch * 0.07));
        }
    }
    p.restore();

    // The lifted card, larger and turned the other way, overlapping the sheet's lower left.
    p.save();
    const qreal cardW = sheetW * 0.78;
    const qreal cardH = cardW * 55.0 / 85.0;
    p.translate(centre + QPointF(-sheetW * 0.30, sheetH * 0.24));
    p.rotate(8);
    const QRectF card(-cardW / 2, -cardH / 2, cardW, cardH);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, onBlue ? 90 : 40));
    p.drawRoundedRect(card.translated(2.5, 3.5), 2, 2);
    p.setBrush(Qt::white);
    p.drawRoundedRect(card, 2, 2);
    p.setBrush(Accent);
    p.drawRect(QRectF(card.left(), card.top(), cardW * 0.06, cardH));
    p.setBrush(Blue);
    p.drawRect(
        QRectF(card.left() + cardW * 0.16, card.top() + cardH * 0.24, cardW * 0.50, cardH * 0.11));
    p.setBrush(QColor(0xB8, 0xC2, 0xCF));
    p.drawRect(
        QRectF(card.left() + cardW * 0.16, card.top() + cardH * 0.46, cardW * 0.36, cardH * 0.07));
    p.drawRect(
        QRectF(card.left() + cardW * 0.16, card.top() + cardH * 0.62, cardW * 0.62, cardH * 0.07));
    p.drawRect(
        QRectF(card.left() + cardW * 0.16, card.top() + cardH * 0.75, cardW * 0.54, cardH * 0.07));
    p.restore();
}

// The items of a hint picture: paragraphs, numbered steps and bullets, stacked downwards.
// Returns the y below the last item.
qreal DrawItems(QPainter *p, const std::vector<TItem> &items, const QRectF &area, qreal size)
{
    const QFont font = MakeFont(size);
    const QFont numberFont = MakeFont(size - 1, true);
    const qreal gap = size * 0.55;
    const qreal indent = size + 10;
    qreal y = area.top();
    int step = 0;
    for (const TItem &item : items) {
        if (item.Kind == u"text") {
            const qreal h = WrappedHeight(font, area.width(), item.Text);
            if (p) {
                p->setFont(font);
                p->setPen(Ink);
                p->drawText(QRectF(area.left(), y, area.width(), h), Qt::TextWordWrap, item.Text);
            }
            y += h + gap;
        } else if (item.Kind == u"step" || item.Kind == u"bullet") {
            const qreal w = area.width() - indent;
            const qreal h = WrappedHeight(font, w, item.Text);
            const qreal lineH = QFontMetricsF(font).height();
            if (p) {
                p->setPen(Qt::NoPen);
                if (item.Kind == u"step") {
                    const qreal d = size + 5;
                    const QRectF badge(area.left(), y + (lineH - d) / 2, d, d);
                    p->setBrush(Accent);
                    p->drawEllipse(badge);
                    p->setFont(numberFont);
                    p->setPen(Qt::white);
                    p->drawText(badge, Qt::AlignCenter, QString::number(++step));
                } else {
                    const qreal d = 6;
                    p->setBrush(Accent);
                    p->drawEllipse(QRectF(area.left() + 4, y + (lineH - d) / 2, d, d));
                }
                p->setFont(font);
                p->setPen(Ink);
                p->drawText(QRectF(area.left() + indent, y, w, h), Qt::TextWordWrap, item.Text);
            }
            y += h + gap;
        }
    }
    return y - gap;
}

// A hint picture of the assistant, 300 x 200: a title band, the hint, and (unless switched off)
// the label of the assistant's "do not show again" box beside the square that the check box
// of the window covers at (272, 176).
QImage DrawHint(const TPictureText &t)
{
    QImage img = NewPicture(t);
    const int W = t.Size.width();
    const int H = t.Size.height();
    img.fill(Paper);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    const qreal margin = 16;
    const qreal bandH = 42;
    p.fillRect(QRectF(0, 0, W, bandH), Blue);
    p.fillRect(QRectF(0, bandH, W, 3), Accent);

    // Title, shrunk when a language needs a longer one.
    qreal titleSize = 17;
    QFont titleFont = MakeFont(titleSize, true);
    const qreal titleW = W - 2 * margin;
    while (QFontMetricsF(titleFont).horizontalAdvance(t.Value("title")) > titleW && titleSize > 11)
        titleFont = MakeFont(--titleSize, true);
    if (QFontMetricsF(titleFont).horizontalAdvance(t.Value("title")) > titleW)
        Fail(QStringLiteral("title does not fit: %1").arg(t.Value("title")));
    p.setFont(titleFont);
    p.setPen(Qt::white);
    p.drawText(QRectF(margin, 0, titleW, bandH), Qt::AlignVCenter | Qt::AlignLeft,
               t.Value("title"));

    const bool withBox = t.Value("checkbox", "1") != u"0";
    const QRect box(272, 178, 13, 13); // the check box is 13 x 17 at (272, 176)
    const qreal bodyTop = bandH + 3 + 11;
    const qreal bodyBottom = withBox ? 166 : H - 12;
    const QRectF body(margin, bodyTop, W - 2 * margin, bodyBottom - bodyTop);

    qreal size = 12.5;
    while (DrawItems(nullptr, t.Items, body, size) > body.bottom() && size > 10)
        size -= 0.5;
    if (DrawItems(nullptr, t.Items, body, size) > body.bottom())
        Fail(QStringLiteral("hint text does not fit: %1").arg(t.Value("title")));
    DrawItems(&p, t.Items, body, size);

    if (withBox) {
        p.setPen(QPen(Rule, 1));
        p.drawLine(QPointF(margin, 170.5), QPointF(W - margin, 170.5));
        const QString label = t.Value("dontshow");
        if (label.isEmpty())
            Fail(QStringLiteral("no \"dontshow\" label"));
        QFont labelFont = MakeFont(11);
        const qreal labelRight = box.left() - 7;
        const qreal labelW = labelRight - margin;
        for (int px = 11; QFontMetricsF(labelFont).horizontalAdvance(label) > labelW; --px) {
            if (px <= 8)
                Fail(QStringLiteral("label does not fit: %1").arg(label));
            labelFont = MakeFont(px - 1);
        }
        p.setFont(labelFont);
        p.setPen(Muted);
        p.drawText(QRectF(margin, box.top() - 4, labelW, box.height() + 8),
                   Qt::AlignRight | Qt::AlignVCenter, label);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QColor(0x8A, 0x94, 0xA3));
        p.setBrush(Qt::white);
        p.drawRect(box.adjusted(0, 0, -1, -1));
    }
    return img;
}

// An advert: a headline, a line of text, a button-like call to action and the address, beside
// the sheet motif. Three colour styles tell the variants apart.
QImage DrawAdvert(const TPictureText &t)
{
    QImage img = NewPicture(t);
    const int W = t.Size.width();
    const int H = t.Size.height();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QString style = t.Value("style", "blue");
    const bool light = style == u"light";
    const bool warm = style == u"warm";

    const QRectF full(0, 0, W, H);
    if (light) {
        p.fillRect(full, Paper);
        p.fillRect(QRectF(0, 0, 6, H), Accent);
    } else {
        QLinearGradient g(full.topLeft(), full.bottomRight());
        g.setColorAt(0, warm ? QColor(0xD9, 0x7A, 0x26) : BlueLight);
        g.setColorAt(1, warm ? QColor(0xB8, 0x5C, 0x1A) : Blue);
        p.fillRect(full, g);
    }
    const QColor head = light ? Blue : Qt::white;
    const QColor sub = light ? Ink : warm ? QColor(0xFF, 0xF1, 0xE2) : OnBlue;
    const QColor btnFill = light ? Blue : warm ? Blue : Accent;
    const QColor btnText = Qt::white;

    const qreal margin = 18;
    const qreal textW = W * 0.54 - margin;
    const QRectF motif(W * 0.56, margin * 0.6, W * 0.44 - margin * 0.4,
                       H - margin * 1.2);
    DrawSheetMotif(p, motif, !light);

    qreal headSize = H >= 195 ? 21 : 19;
    QFont headFont = MakeFont(headSize, true);
    const QString headline = t.Value("headline");
    const QString text = t.FirstItem("text");
    while (WrappedHeight(headFont, textW, headline) > H * 0.42 && headSize > 13)
        headFont = MakeFont(--headSize, true);
    const qreal headH = WrappedHeight(headFont, textW, headline);
    const QFont textFont = MakeFont(12);
    const qreal textH = WrappedHeight(textFont, textW, text);

    qreal y = margin + 2;
    p.setFont(headFont);
    p.setPen(head);
    p.drawText(QRectF(margin, y, textW, headH), Qt::TextWordWrap, headline);
    y += headH + 8;
    p.setFont(textFont);
    p.setPen(sub);
    p.drawText(QRectF(margin, y, textW, textH), Qt::TextWordWrap, text);

    // Call to action and address sit at the bottom edge.
    const QFont btnFont = MakeFont(12, true);
    const QString button = t.Value("button");
    const qreal btnW = QFontMetricsF(btnFont).horizontalAdvance(button) + 26;
    const qreal btnH = 26;
    const QFont urlFont = MakeFont(10);
    const qreal urlY = H - margin - QFontMetricsF(urlFont).height() + 4;
    const QRectF btn(margin, urlY - btnH - 8, btnW, btnH);
    if (y + textH > btn.top() - 4)
        Fail(QStringLiteral("advert text does not fit: %1").arg(headline));
    p.setPen(Qt::NoPen);
    p.setBrush(btnFill);
    p.drawRoundedRect(btn, btnH / 2, btnH / 2);
    p.setFont(btnFont);
    p.setPen(btnText);
    p.drawText(btn, Qt::AlignCenter, button);
    p.setFont(urlFont);
    p.setPen(light ? Muted : sub);
    p.drawText(QRectF(margin, urlY, textW + 40, QFontMetricsF(urlFont).height()),
               Qt::AlignLeft | Qt::AlignVCenter, t.Value("url"));
    return img;
}

// The splash picture: the product's name large on the brand blue, with the sheet motif.
QImage DrawSplash(const TPictureText &t)
{
    QImage img = NewPicture(t);
    const int W = t.Size.width();
    const int H = t.Size.height();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF full(0, 0, W, H);
    QLinearGradient g(full.topLeft(), full.bottomRight());
    g.setColorAt(0, BlueLight);
    g.setColorAt(1, QColor(0x15, 0x29, 0x45));
    p.fillRect(full, g);

    DrawSheetMotif(p, QRectF(W * 0.61, 26, W * 0.36, H - 92), true);

    const qreal margin = 30;
    const QFont nameFont = MakeFont(46, true);
    p.setFont(nameFont);
    p.setPen(Qt::white);
    const QFontMetricsF nm(nameFont);
    const qreal nameTop = 70;
    p.drawText(QPointF(margin, nameTop + nm.ascent()), t.Value("title"));
    p.fillRect(QRectF(margin + 2, nameTop + nm.height() + 4, 54, 4), Accent);

    const QFont tagFont = MakeFont(15);
    p.setFont(tagFont);
    p.setPen(OnBlue);
    const qreal tagW = W * 0.52 - margin;
    const qreal tagTop = nameTop + nm.height() + 20;
    p.drawText(QRectF(margin, tagTop, tagW, WrappedHeight(tagFont, tagW, t.Value("tagline"))),
               Qt::TextWordWrap, t.Value("tagline"));

    // Footer strip with the brand.
    const qreal footTop = H - 44;
    p.fillRect(QRectF(0, footTop, W, 44), QColor(0x12, 0x22, 0x3A));
    p.fillRect(QRectF(0, footTop, W, 2), Accent);
    p.setFont(MakeFont(13, true));
    p.setPen(Qt::white);
    p.drawText(QRectF(margin, footTop, 200, 44), Qt::AlignLeft | Qt::AlignVCenter,
               t.Value("brand"));
    p.setFont(MakeFont(11));
    p.setPen(OnBlue);
    p.drawText(QRectF(W / 2.0, footTop, W / 2.0 - margin, 44),
               Qt::AlignRight | Qt::AlignVCenter, t.Value("footer"));
    return img;
}

// The about picture: product band on top, the brand's contact data, and the legal notice.
QImage DrawAbout(const TPictureText &t)
{
    QImage img = NewPicture(t);
    const int W = t.Size.width();
    const int H = t.Size.height();
    img.fill(Paper);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    const qreal margin = 24;
    const qreal bandH = 92;
    QLinearGradient g(QPointF(0, 0), QPointF(W, bandH));
    g.setColorAt(0, BlueLight);
    g.setColorAt(1, Blue);
    p.fillRect(QRectF(0, 0, W, bandH), g);
    p.fillRect(QRectF(0, bandH, W, 3), Accent);
    DrawSheetMotif(p, QRectF(W - 118, 8, 100, bandH - 14), true);

    const QFont nameFont = MakeFont(32, true);
    const QFontMetricsF nm(nameFont);
    p.setFont(nameFont);
    p.setPen(Qt::white);
    p.drawText(QPointF(margin, 18 + nm.ascent()), t.Value("title"));
    p.setFont(MakeFont(13));
    p.setPen(OnBlue);
    p.drawText(QRectF(margin, 18 + nm.height() + 2, W - 150, 20),
               Qt::AlignLeft | Qt::AlignTop, t.Value("tagline"));

    qreal y = bandH + 3 + 16;
    const QFont headFont = MakeFont(14, true);
    p.setFont(headFont);
    p.setPen(Blue);
    p.drawText(QPointF(margin, y + QFontMetricsF(headFont).ascent()), t.Value("heading"));
    y += QFontMetricsF(headFont).height() + 4;
    const QFont lineFont = MakeFont(12);
    p.setFont(lineFont);
    p.setPen(Ink);
    for (const TItem &item : t.Items) {
        if (item.Kind != u"line")
            continue;
        p.drawText(QPointF(margin, y + QFontMetricsF(lineFont).ascent()), item.Text);
        y += QFontMetricsF(lineFont).height() + 1;
    }

    const QFont legalFont = MakeFont(10);
    const QString legal = t.Value("legal");
    const qreal legalW = W - 2 * margin;
    const qreal legalH = WrappedHeight(legalFont, legalW, legal);
    const qreal legalTop = H - 16 - legalH;
    if (legalTop < y + 10)
        Fail(QStringLiteral("about text does not fit"));
    p.setPen(QPen(Rule, 1));
    p.drawLine(QPointF(margin, legalTop - 8.5), QPointF(W - margin, legalTop - 8.5));
    p.setFont(legalFont);
    p.setPen(Muted);
    p.drawText(QRectF(margin, legalTop, legalW, legalH), Qt::TextWordWrap, legal);
    return img;
}

void WriteJpeg(const QImage &picture, const QString &fileName)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(
        std::fopen(QFile::encodeName(fileName).constData(), "wb"), &std::fclose);
    if (!file)
        Fail(QStringLiteral("cannot write %1").arg(fileName));
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors); // its error_exit ends the program: fine for a build tool
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file.get());
    info.image_width = JDIMENSION(rgb.width());
    info.image_height = JDIMENSION(rgb.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 92, TRUE);
    // Full-resolution colour keeps thin coloured text and the accent lines crisp.
    for (int c = 0; c < info.num_components; ++c)
        info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
}

QSize ParseSize(const QString &text, QSize def)
{
    if (text.isEmpty())
        return def;
    const QStringList parts = text.split(u'x');
    bool okW = false, okH = false;
    const int w = parts.value(0).toInt(&okW);
    const int h = parts.value(1).toInt(&okH);
    if (parts.size() != 2 || !okW || !okH || w <= 0 || h <= 0 || w > 4000 || h > 4000)
        Fail(QStringLiteral("bad size %1").arg(text));
    return QSize(w, h);
}

} // namespace

// Only real trouble is worth a line in the build's output.
void QuietMessages(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "zettaro_picgen: %s\n", qPrintable(text));
}

int main(int argc, char **argv)
{
    qInstallMessageHandler(QuietMessages);
    // Drawing text needs a GUI application, but the build has no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = QGuiApplication::arguments();
    TPictureText text;
    if (args.size() > 2 && args[1] == u"--scale") {
        bool ok = false;
        text.Scale = args[2].toInt(&ok);
        if (!ok || text.Scale < 1 || text.Scale > 4)
            Fail(QStringLiteral("bad scale %1").arg(args[2]));
        args.remove(1, 2);
    }
    if (args.size() < 3)
        Fail(QStringLiteral("usage: zettaro_picgen [--scale N] OUTPUT.jpg TEXTFILE [TEXTFILE...]"));

    for (int i = 2; i < args.size(); ++i)
        ReadTextFile(args[i], text);
    text.Layout = text.Value("layout");

    QImage picture;
    if (text.Layout == u"hint") {
        text.Size = ParseSize(text.Value("size"), QSize(300, 200));
        picture = DrawHint(text);
    } else if (text.Layout == u"advert") {
        text.Size = ParseSize(text.Value("size"), QSize(300, 200));
        picture = DrawAdvert(text);
    } else if (text.Layout == u"splash") {
        text.Size = ParseSize(text.Value("size"), QSize(400, 300));
        picture = DrawSplash(text);
    } else if (text.Layout == u"about") {
        text.Size = ParseSize(text.Value("size"), QSize(400, 300));
        picture = DrawAbout(text);
    } else {
        Fail(QStringLiteral("unknown layout \"%1\"").arg(text.Layout));
    }
    WriteJpeg(picture, args[1]);
    return 0;
}
