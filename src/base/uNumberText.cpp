#include "uNumberText.h"

#include <cmath>

namespace NumberText
{

bool TextToFloat(const QString &raw, QChar decimalSeparator, double &value)
{
    const QString text = raw.trimmed();
    const qsizetype n = text.size();
    qsizetype i = 0;
    QString normalized;
    normalized.reserve(n);
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        normalized += text[i++];
    int digits = 0;
    bool seenSeparator = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            normalized += c;
            ++digits;
        } else if (c == decimalSeparator && !seenSeparator) {
            seenSeparator = true;
            normalized += u'.';
        } else {
            break;
        }
    }
    if (digits == 0)
        return false;
    // With ',' as separator, "1,5e3" becomes "1.5e3" and gives 1500. An "e" without digits after
    // it fails.
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        normalized += u'e';
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            normalized += text[i++];
        int expDigits = 0;
        for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i, ++expDigits)
            normalized += text[i];
        if (expDigits == 0)
            return false;
    }
    // Trailing text such as "1,5 kg" or a second separator makes the whole text invalid.
    if (i != n)
        return false;
    bool ok = false;
    const double d = normalized.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return false;
    value = d;
    return true;
}

} // namespace NumberText
