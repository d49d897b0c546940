/*
 * Keeps one process-wide look-up that Text asks first, falling back to the German default while
 * none is installed.
 */
#include "uUnitTexts.h"

namespace UnitTexts {

static TLookup &lookup()
{
    static TLookup installed;
    return installed;
}

QString Text(const TDefaultText &text)
{
    if (const TLookup &l = lookup())
        return l(text);
    return QString::fromUtf8(text.German);
}

TLookup SetLookup(TLookup newLookup)
{
    TLookup old = std::move(lookup());
    lookup() = std::move(newLookup);
    return old;
}

} // namespace UnitTexts
