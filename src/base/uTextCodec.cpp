/*
 * Decides how the program's 8-bit files are read and written: Decode8Bit accepts UTF-8 when
 * IsValidUtf8 says so and otherwise falls back to DecodeWindows1252, while Encode8Bit always
 * writes UTF-8.
 */
#include "uTextCodec.h"

#include <QStringDecoder>

namespace TextCodec
{

bool IsValidUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

QString DecodeWindows1252(const QByteArray &bytes)
{
    // 0x80..0x9F differ from Latin-1; the five undefined positions map to themselves.
    static const char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    // One QChar per byte, so the result has exactly bytes.size() characters; each byte outside
    // 0x80..0x9F is its own code point.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        *out++ = (b >= 0x80 && b <= 0x9F) ? QChar(high[b - 0x80]) : QChar(b);
    }
    return text;
}

QString Decode8Bit(const QByteArray &bytes)
{
    if (IsValidUtf8(bytes)) {
        QByteArrayView view(bytes);
        // Plain ASCII also passes as UTF-8 and decodes the same either way.
        if (view.startsWith("\xEF\xBB\xBF"))
            view = view.sliced(3);
        return QString::fromUtf8(view);
    }
    return DecodeWindows1252(bytes);
}

QByteArray Encode8Bit(const QString &text)
{
    return text.toUtf8();
}

} // namespace TextCodec
