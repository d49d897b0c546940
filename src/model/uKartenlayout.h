#pragma once

#include "model/uFigure.h"

#include <QString>

#include <memory>
#include <vector>

class TMyMemIniFile;

// The messages of this unit ("ID_NOCARDLAYOUT", "ID_NORESOURCETYPE"), in the section "Default".
const TTextTable &KartenlayoutTexts();

// One card design: the figures of each side in design millimetres. Landscape designs are
// 85 x 55 mm, portrait designs 55 x 85 mm. A layout owns its four lists; copies are deep.
class TKartenlayout
{
public:
    TKartenlayout() = default;
    TKartenlayout(const TKartenlayout &) = delete;
    TKartenlayout &operator=(const TKartenlayout &) = delete;

    // Fills the layout from a template text already in the store; the store's FileName becomes
    // the layout's Name. False (and no figure created) when there is no [Karte] section.
    bool LoadFromIni(const TMyMemIniFile &ini);
    // Keeps back-side boxes inside the printable inner area and drops back-side lines.
    void FitBackElements();
    // Deep copy: the lists receive clones, nothing is shared with the source.
    void Assign(const TKartenlayout &source);
    bool IsPortrait() const { return DesignWidth < DesignHeight; }

    QString Name;
    float DesignWidth = 85;
    float DesignHeight = 55;
    TFigureList Elements;          // front side
    TFigureList BackElements;      // back side
    TFigureList KlappElements;     // other half of the front of a folded card
    TFigureList BackKlappElements; // other half of the back of a folded card
};

// An ordered list that owns its layouts.
class TKartenlayoutList
{
public:
    void Add(std::unique_ptr<TKartenlayout> layout);
    void Clear();
    void Delete(int index);
    int Count() const { return static_cast<int>(FItems.size()); }
    TKartenlayout *Items(int index) const;
    // First layout whose Name matches case-insensitively; -1 if none.
    int IndexOfName(const QString &name) const;

private:
    std::vector<std::unique_ptr<TKartenlayout>> FItems;
};

// The resource type of the built-in templates.
inline const QString TemplateResourceType = QStringLiteral("VORLAGEN");

// Largest template text that is read; the built-in ones are a few kilobytes.
inline constexpr qsizetype MaxTemplateBytes = 1024 * 1024;

// Fills layout from one template text named name. False when the text is no template or is
// larger than MaxTemplateBytes.
bool LoadTemplateBytes(TKartenlayout &layout, const QByteArray &bytes, const QString &name);

// Refills the list from every template resource of the type, in resource-directory order.
// Templates that do not load are left out silently. With landscapeOnly, portrait layouts are
// removed afterwards. Returns an empty string, or the error text for the user when the
// resources could not be enumerated (the list then keeps what was loaded); the caller shows it.
QString LoadTemplates(TKartenlayoutList &list, bool landscapeOnly,
                      const QString &resourceType = TemplateResourceType);
