/*
 * Makes a TLanguageSource whose Exists and Read look ids up in a test's map, and encodes INI lines
 * as UTF-16LE bytes, low byte first, after the byte-order mark.
 */
#include "LocalisationTestSupport.h"

TLanguageSource FakeSource(const TFakeResources &resources)
{
    TLanguageSource source;
    // The lambdas capture the map by value, so the source outlives the caller's map.
    source.Exists = [resources](int id) { return resources.count(id) > 0; };
    source.Read = [resources](int id) -> std::optional<QByteArray> {
        const auto it = resources.find(id);
        if (it == resources.end())
            return std::nullopt;
        return it->second;
    };
    return source;
}

QByteArray LanguageBytes(const QStringList &lines)
{
    const QString text = lines.join(u"\r\n"_qs) + u"\r\n"_qs;
    QByteArray bytes("\xFF\xFE", 2);
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}
