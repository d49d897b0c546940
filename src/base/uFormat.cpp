/*
 * Formats text from a printf-like pattern with typed arguments. Formatter copies the pattern
 * character by character and hands each placeholder to placeholder(). That method reads an
 * optional index with ':', a '-', a width, a '.' precision and a type letter, then takes arguments
 * in turn through the shared cursor FNext. A missing or wrongly typed argument, an unknown type or
 * a number above MaxFieldSize makes run return nothing, and SafeFormat then falls back to the
 * pattern.
 */
#include "uFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Widths and precisions beyond this are not a text of ours; they would only eat memory.
constexpr int MaxFieldSize = 4096;

QChar firstChar(const QString &s, QChar fallback)
{
    return s.isEmpty() ? fallback : s.front();
}

QString withSeparator(QString text, const QLocale &locale)
{
    // QString::number always writes '.', so only that character is swapped for the first character
    // of the locale's decimal point.
    const QChar point = firstChar(locale.decimalPoint(), u'.');
    if (point != u'.')
        text.replace(u'.', point);
    return text;
}

QString groupDigits(const QString &digits, const QLocale &locale)
{
    const QString group = locale.groupSeparator();
    if (group.isEmpty())
        return digits;
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A separator goes before each digit that has a multiple of three digits after it:
        // "1234567" becomes "1,234,567" with a comma separator.
        if (i > 0 && (n - i) % 3 == 0)
            out += group;
        out += digits[i];
    }
    return out;
}

// Scientific notation with at least three exponent digits ("1.5E+003").
QString scientific(double v, int significant)
{
    // Qt writes at least two exponent digits; padding to three turns 1500 with two significant
    // digits from "1.5E+03" into "1.5E+003".
    QString s = QString::number(v, 'E', qMax(0, significant - 1));
    const qsizetype e = s.indexOf(u'E');
    if (e < 0)
        return s;
    QString mantissa = s.left(e);
    QString exponent = s.mid(e + 1);
    const QChar sign = exponent.isEmpty() ? QChar(u'+') : exponent.front();
    QString digits = exponent.mid(1);
    while (digits.size() < 3)
        digits.prepend(u'0');
    return mantissa + u'E' + sign + digits;
}

QString general(double v, int precision)
{
    // Precision is held to 1 ... 18 significant digits; upper case turns the exponent letter into
    // "E".
    QString s = QString::number(v, 'g', qBound(1, precision, 18));
    return s.toUpper();
}

class Formatter
{
public:
    Formatter(const QString &format, const TFormatArgs &args, const QLocale &locale)
        : FFormat(format), FArgs(args), FLocale(locale)
    {
    }

    std::optional<QString> run()
    {
        QString out;
        const qsizetype n = FFormat.size();
        qsizetype i = 0;
        while (i < n) {
            const QChar c = FFormat[i];
            if (c != u'%') {
                out += c;
                ++i;
                continue;
            }
            ++i;
            // A '%' ending the format starts no placeholder, so the whole format fails.
            if (i >= n)
                return std::nullopt;
            if (FFormat[i] == u'%') {
                out += u'%';
                ++i;
                continue;
            }
            std::optional<QString> piece = placeholder(i);
            if (!piece)
                return std::nullopt;
            out += *piece;
        }
        return out;
    }

private:
    // A decimal number or "*" at position i; -1 when there is none.
    bool number(qsizetype &i, int &value)
    {
        value = -1;
        const qsizetype n = FFormat.size();
        // A '*' takes the next argument, which must be an integer from 0 to MaxFieldSize; a
        // negative one fails rather than meaning left alignment.
        if (i < n && FFormat[i] == u'*') {
            ++i;
            if (FNext >= FArgs.size() || !std::holds_alternative<qlonglong>(FArgs[FNext]))
                return false;
            const qlonglong v = std::get<qlonglong>(FArgs[FNext++]);
            if (v < 0 || v > MaxFieldSize)
                return false;
            value = static_cast<int>(v);
            return true;
        }
        if (i >= n || FFormat[i] < u'0' || FFormat[i] > u'9')
            return true;
        qlonglong v = 0;
        while (i < n && FFormat[i] >= u'0' && FFormat[i] <= u'9') {
            v = v * 10 + (FFormat[i].unicode() - u'0');
            // Checked after each digit, so a long run of digits fails before v can overflow.
            if (v > MaxFieldSize)
                return false;
            ++i;
        }
        value = static_cast<int>(v);
        return true;
    }

    std::optional<QString> placeholder(qsizetype &i)
    {
        const qsizetype n = FFormat.size();
        int first = -1;
        if (!number(i, first))
            return std::nullopt;
        int width = -1;
        bool left = false;
        if (i < n && FFormat[i] == u':') {
            // What was read was the argument index.
            ++i;
            if (first < 0)
                return std::nullopt;
            // An index moves the shared cursor, so later placeholders go on from it: "%1:s %s"
            // with three strings shows the second and the third.
            FNext = static_cast<std::size_t>(first);
        } else {
            width = first;
        }
        if (width < 0) {
            // The '-' can follow an index but not a bare width, since a leading number has already
            // been taken as the width.
            if (i < n && FFormat[i] == u'-') {
                left = true;
                ++i;
            }
            if (!number(i, width))
                return std::nullopt;
        }
        int precision = -1;
        if (i < n && FFormat[i] == u'.') {
            ++i;
            if (!number(i, precision))
                return std::nullopt;
            // A '.' with no number after it means precision 0.
            if (precision < 0)
                precision = 0;
        }
        if (i >= n)
            return std::nullopt;
        const char16_t type = FFormat[i].toLower().unicode();
        ++i;
        if (FNext >= FArgs.size())
            return std::nullopt;
        const TFormatArg &arg = FArgs[FNext++];

        QString text;
        switch (type) {
        case u'd':
        case u'u':
        case u'x': {
            if (!std::holds_alternative<qlonglong>(arg))
                return std::nullopt;
            const qlonglong v = std::get<qlonglong>(arg);
            bool negative = false;
            QString digits;
            if (type == u'd') {
                negative = v < 0;
                // Negating through unsigned keeps the smallest qlonglong representable, since its
                // magnitude exists as an unsigned value.
                digits = QString::number(v < 0 ? 0ULL - static_cast<qulonglong>(v)
                                               : static_cast<qulonglong>(v));
            } else {
                // Negative values show as 32-bit unsigned where they fit, like a register.
                const qulonglong u = (v < 0 && v >= -0x80000000LL)
                                         ? static_cast<quint32>(static_cast<qint32>(v))
                                         : static_cast<qulonglong>(v);
                // So %x of -1 gives "FFFFFFFF", while a value below -2^31 shows its full 64-bit
                // pattern.
                digits = QString::number(u, type == u'x' ? 16 : 10).toUpper();
            }
            // Zeros go between the sign and the digits: "%.3d" of -5 gives "-005", and "%.2d" of 1
            // gives "01".
            while (precision > 0 && digits.size() < precision)
                digits.prepend(u'0');
            text = negative ? u'-' + digits : digits;
            break;
        }
        case u'f':
        case u'n':
        case u'e':
        case u'g': {
            if (!std::holds_alternative<double>(arg))
                return std::nullopt;
            const double v = std::get<double>(arg);
            // Non-finite values skip precision and locale but still get the width padding below.
            if (!std::isfinite(v)) {
                text = std::isnan(v) ? QStringLiteral("NAN")
                                     : (v < 0 ? QStringLiteral("-INF") : QStringLiteral("INF"));
                break;
            }
            if (type == u'f') {
                text =
                    withSeparator(QString::number(v, 'f', precision < 0 ? 2 : precision), FLocale);
            } else if (type == u'n') {
                const QString plain =
                    QString::number(std::fabs(v), 'f', precision < 0 ? 2 : precision);
                const qsizetype dot = plain.indexOf(u'.');
                QString whole = dot < 0 ? plain : plain.left(dot);
                text = groupDigits(whole, FLocale);
                if (dot >= 0)
                    text += firstChar(FLocale.decimalPoint(), u'.') + plain.mid(dot + 1);
                // "-0.00" would show a sign on a zero.
                const bool anyDigit = std::any_of(plain.begin(), plain.end(),
                                                  [](QChar c) { return c >= u'1' && c <= u'9'; });
                if (v < 0 && anyDigit)
                    text.prepend(u'-');
            } else if (type == u'e') {
                text =
                    withSeparator(scientific(v, precision < 0 ? 15 : qMax(1, precision)), FLocale);
            } else {
                // Default of 15; precision 0 becomes 1 in general().
                text = withSeparator(general(v, precision < 0 ? 15 : precision), FLocale);
            }
            break;
        }
        case u's': {
            if (!std::holds_alternative<QString>(arg))
                return std::nullopt;
            text = std::get<QString>(arg);
            // For strings precision is a maximum length: "%.3s" of "abcdef" gives "abc".
            if (precision >= 0 && text.size() > precision)
                text.truncate(precision);
            break;
        }
        default:
            return std::nullopt;
        }
        // Width only pads with spaces and never cuts; '-' puts the padding after the text.
        if (width > text.size()) {
            const QString pad(width - text.size(), u' ');
            text = left ? text + pad : pad + text;
        }
        return text;
    }

    // References to the caller's objects: a Formatter must not outlive the call that made it, as
    // in TryFormat.
    const QString &FFormat;
    const TFormatArgs &FArgs;
    const QLocale &FLocale;
    std::size_t FNext = 0;
};

} // namespace

namespace TextFormat {

std::optional<QString> TryFormat(const QString &format, const TFormatArgs &args,
                                 const QLocale &locale)
{
    return Formatter(format, args, locale).run();
}

QString SafeFormat(const QString &format, const TFormatArgs &args, const QLocale &locale)
{
    // Any failure returns the format itself, so a bad text still shows something instead of
    // nothing.
    return TryFormat(format, args, locale).value_or(format);
}

} // namespace TextFormat
