#include "uUnitTexts.h"

namespace UnitTexts {

static TLookup &lookup()
{
    static TLookup installed;
    return installed;
}

QString Text(const TText &text)
{
    if (const TLookup &l = lookup())
        return l(text);
    return QString::fromUtf8(text.Default);
}

TLookup SetLookup(TLookup newLookup)
{
    TLookup old = std::move(lookup());
    lookup() = std::move(newLookup);
    return old;
}

} // namespace UnitTexts
