/*
 * Decode turns a picture into the bytes of every QR code ZBar finds in it, and ParseVCard with
 * Properties splits a vCard text into named properties so that a decoded card can be compared
 * field by field.
 */
#include "QRCodeTestSupport.h"

#include <zbar.h>

namespace QRCodeTest {

std::vector<QByteArray> Decode(const QImage &image, TZBarMode mode)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    const int w = grey.width();
    const int h = grey.height();
    // ZBar wants the rows packed without padding.
    std::vector<unsigned char> pixels(std::size_t(w) * std::size_t(h));
    // Grayscale8 scanlines are padded to multiples of 4 bytes, so a 101-pixel row takes 104 bytes;
    // only the first w bytes of each row are copied.
    for (int y = 0; y < h; ++y)
        std::copy_n(grey.constScanLine(y), w, pixels.data() + std::size_t(y) * w);
    zbar::ImageScanner scanner;
    // All symbologies are switched off first, then QR alone is switched on.
    scanner.set_config(zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    scanner.set_config(zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
    if (mode == TZBarMode::Binary)
        scanner.set_config(zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_BINARY, 1);
    zbar::Image zimage(unsigned(w), unsigned(h), "Y800", pixels.data(), pixels.size());
    scanner.scan(zimage);
    std::vector<QByteArray> found;
    for (auto symbol = zimage.symbol_begin(); symbol != zimage.symbol_end(); ++symbol) {
        const std::string data = symbol->get_data();
        // The explicit length keeps any zero bytes that a binary payload holds.
        found.emplace_back(data.data(), qsizetype(data.size()));
    }
    // The image is detached from the vector's buffer, which the vector frees itself.
    zimage.set_data(nullptr, 0);
    return found;
}

namespace {

// Splits at unescaped semicolons, so "a\;b;c" gives "a;b" and "c"; \n or \N becomes a newline, any
// other escaped character stands for itself, a backslash at the very end is kept, and an empty
// value gives one empty component.
QStringList SplitComponents(const QString &value)
{
    QStringList components;
    QString current;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u'\\' && i + 1 < value.size()) {
            const QChar next = value[++i];
            current += (next == u'n' || next == u'N') ? QChar(u'\n') : next;
        } else if (c == u';') {
            components << current;
            current.clear();
        } else {
            current += c;
        }
    }
    components << current;
    return components;
}

} // namespace

QList<TProperty> ParseVCard(const QByteArray &text)
{
    QByteArray unfolded = text;
    // A line ending in CRLF is joined with the next line when that line starts with a space.
    unfolded.replace("\r\n ", "");
    QList<TProperty> card;
    for (const QByteArray &raw : unfolded.split('\n')) {
        const QString line = QString::fromUtf8(raw).remove(u'\r');
        if (line.isEmpty())
            continue;
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0)
            continue;
        const QString head = line.left(colon);
        const qsizetype semicolon = head.indexOf(u';');
        TProperty property;
        // left(-1) gives the whole head when there are no parameters; names are upper-cased, so
        // "tel;TYPE=WORK:030" gives TEL, TYPE=WORK and ["030"].
        property.Name = head.left(semicolon).toUpper();
        property.Params = semicolon < 0 ? QString() : head.mid(semicolon + 1);
        property.Components = SplitComponents(line.mid(colon + 1));
        card << property;
    }
    return card;
}

// Names must match exactly, so the name asked for must be upper case.
QList<TProperty> Properties(const QList<TProperty> &card, const QString &name)
{
    QList<TProperty> found;
    for (const TProperty &p : card)
        if (p.Name == name)
            found << p;
    return found;
}

} // namespace QRCodeTest
