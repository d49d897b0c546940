/*
 * Reads card layouts from templates in INI form and keeps them in a list. LoadTemplates asks the
 * resources for every template of a type, and LoadTemplateBytes parses each one into a
 * TKartenlayout. TKartenlayout::LoadFromIni reads the design size, turns each further section into
 * a figure of the type named by its Typ key, and sorts it into one of four figure lists by the
 * section's name. FitBackElements then keeps the back figures inside a margin, and Assign
 * deep-copies a layout figure by figure.
 */
#include "uKartenlayout.h"

#include "base/ZettaroError.h"
#include "base/uMemIni.h"
#include "base/uResources.h"
#include "localisation/ulocalize.h"

namespace {

// Messages of this file, filed under the section "Default" like the figure messages; the list
// index message is borrowed from FigureTexts.
constexpr TDefaultText LayoutTextList[] = {
    {"ID_NOCARDLAYOUT", "Es wurde kein Kartenlayout übergeben."},
    // What the system says when an executable holds no resource of a type.
    {"ID_NORESOURCETYPE", "Der angegebene Ressourcentyp wurde in der Imagedatei nicht gefunden."},
};
const TTextTable LayoutTable{"Default", LayoutTextList};

QString listIndexErrorText(int index)
{
    return FigureTexts().Format("ID_LISTINDEX", {qlonglong(index)});
}
QString nullLayoutErrorText()
{
    return LayoutTable.Text("ID_NOCARDLAYOUT");
}
QString resourceTypeNotFoundText()
{
    return LayoutTable.Text("ID_NORESOURCETYPE");
}

// The section holding the design size. It is found case-insensitively and is excluded from the
// sections read as figures.
const QString KarteSection = QStringLiteral("Karte");

// Upper-cases ASCII letters only, so the section words are found independent of any locale.
QString asciiUpper(const QString &s)
{
    QString r = s;
    for (QChar &c : r)
        if (c.unicode() >= u'a' && c.unicode() <= u'z')
            c = QChar(static_cast<char16_t>(c.unicode() - (u'a' - u'A')));
    return r;
}

std::unique_ptr<TFigure> createFigure(const QString &typ)
{
    // Typ is matched case-insensitively. An unknown or empty type yields null, and the caller
    // skips that section.
    if (typ.compare(u"text", Qt::CaseInsensitive) == 0)
        return std::make_unique<TTextFigure>();
    if (typ.compare(u"rect", Qt::CaseInsensitive) == 0)
        return std::make_unique<TRectFigure>();
    if (typ.compare(u"line", Qt::CaseInsensitive) == 0)
        return std::make_unique<TLineFigure>();
    if (typ.compare(u"pic", Qt::CaseInsensitive) == 0)
        return std::make_unique<TPictureFigure>();
    return nullptr;
}

void clampInto(TFigureList &list, float left, float top, float right, float bottom)
{
    // Moves each edge that lies outside the bounds onto them and leaves edges already inside
    // untouched; with left at 8, a figure running from 3 to 20 mm becomes 8 to 20.
    for (int i = 0; i < list.Count(); ++i) {
        TFigure *f = list.Items(i);
        if (f->Left < left)
            f->Left = left;
        if (f->Right > right)
            f->Right = right;
        if (f->Top < top)
            f->Top = top;
        if (f->Bottom > bottom)
            f->Bottom = bottom;
    }
}

void cloneInto(TFigureList &target, const TFigureList &source)
{
    // The target's old figures are destroyed first. Clone then gives it independent copies that
    // keep each figure's class.
    target.Clear();
    for (int i = 0; i < source.Count(); ++i)
        target.Add(source.Items(i)->Clone());
}

} // namespace

const TTextTable &KartenlayoutTexts()
{
    return LayoutTable;
}

// --- TKartenlayout ------------------------------------------------------------------------

bool TKartenlayout::LoadFromIni(const TMyMemIniFile &ini)
{
    // Every decimal of a template is written with a decimal comma.
    const QChar separator = u',';
    // Missing keys give a design size of 85 by 55 mm.
    DesignWidth = static_cast<float>(
        ini.ReadFloat(KarteSection, QStringLiteral("DesignWidth"), 85, separator));
    DesignHeight = static_cast<float>(
        ini.ReadFloat(KarteSection, QStringLiteral("DesignHeight"), 55, separator));
    // The layout's name is the ini's file name; IndexOfName later searches by it.
    Name = ini.FileName();

    QStringList sections;
    ini.ReadSections(sections);
    qsizetype karte = 0;
    while (karte < sections.size() &&
           sections[karte].compare(KarteSection, Qt::CaseInsensitive) != 0)
        ++karte;
    // Without a Karte section the ini is not a template, so false is returned before the four
    // figure lists are touched.
    if (karte == sections.size())
        return false;
    // Karte holds no figure, so it is taken out of the sections walked below.
    sections.removeAt(karte);

    // Loading replaces what the layout held; it never adds to an earlier load.
    Elements.Clear();
    BackElements.Clear();
    KlappElements.Clear();
    BackKlappElements.Clear();
    for (const QString &section : sections) {
        const QString upper = asciiUpper(section);
        TFigureList *target = &Elements;
        // Matching is by substring on the upper-cased name, and the order matters:
        // BACKKLAPPELEMENT is tested before KLAPPELEMENT, which it contains. A name that matches
        // none of them goes to Elements, so "BackKlappElement2" lands in BackKlappElements and
        // "Element5" in Elements.
        if (upper.contains(u"BACKELEMENT"))
            target = &BackElements;
        else if (upper.contains(u"BACKKLAPPELEMENT"))
            target = &BackKlappElements;
        else if (upper.contains(u"KLAPPELEMENT"))
            target = &KlappElements;

        std::unique_ptr<TFigure> figure =
            createFigure(ini.ReadString(section, QStringLiteral("Typ"), QString()));
        // A section with an unknown or missing Typ is skipped silently.
        if (!figure)
            continue;
        figure->LoadFromIni(ini, section, separator);

        // A watermark lies behind everything else of its side, so it is drawn first.
        const auto *picture = dynamic_cast<const TPictureFigure *>(figure.get());
        // Each watermark goes to index 0, so when there are several, the last one read ends up
        // first.
        if (picture && picture->Watermark)
            target->Insert(0, std::move(figure));
        else
            target->Add(std::move(figure));
    }

    // Runs after all figures are in, so the clamping and the removal of lines cover the back lists
    // just loaded.
    FitBackElements();
    return true;
}

void TKartenlayout::FitBackElements()
{
    // The wider margin lies at the ends of the longer side of the card.
    float left, top, right, bottom;
    // For an 85 by 55 mm card, x runs from 8 to 77 and y from 7 to 48; a square card takes the
    // else branch.
    if (DesignWidth > DesignHeight) {
        left = 8;
        right = DesignWidth - 8;
        top = 7;
        bottom = DesignHeight - 7;
    } else {
        left = 7;
        right = DesignWidth - 7;
        top = 8;
        bottom = DesignHeight - 8;
    }

    // The back list is clamped, then every line figure is removed from it, working from the end so
    // that deleting does not shift figures still to be checked. The folded back list is only
    // clamped and keeps its lines.
    clampInto(BackElements, left, top, right, bottom);
    // No line is ever drawn on the back side.
    for (int i = BackElements.Count() - 1; i >= 0; --i)
        if (dynamic_cast<const TLineFigure *>(BackElements.Items(i)))
            BackElements.Delete(i);
    clampInto(BackKlappElements, left, top, right, bottom);
}

void TKartenlayout::Assign(const TKartenlayout &source)
{
    // Assigning a layout to itself must not empty its lists before copying from them.
    if (&source == this)
        return;
    Name = source.Name;
    DesignWidth = source.DesignWidth;
    DesignHeight = source.DesignHeight;
    // Each list is replaced by clones, so the copy shares no figure with the source and later
    // edits to one never reach the other.
    cloneInto(Elements, source.Elements);
    cloneInto(BackElements, source.BackElements);
    cloneInto(KlappElements, source.KlappElements);
    cloneInto(BackKlappElements, source.BackKlappElements);
}

// --- TKartenlayoutList --------------------------------------------------------------------

void TKartenlayoutList::Add(std::unique_ptr<TKartenlayout> layout)
{
    // A null layout is refused, so Items never yields null.
    if (!layout)
        throw EZettaroError(nullLayoutErrorText());
    FItems.push_back(std::move(layout));
}

void TKartenlayoutList::Clear()
{
    FItems.clear();
}

void TKartenlayoutList::Delete(int index)
{
    if (index < 0 || index >= Count())
        throw EZettaroError(listIndexErrorText(index));
    FItems.erase(FItems.begin() + index);
}

TKartenlayout *TKartenlayoutList::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw EZettaroError(listIndexErrorText(index));
    return FItems[static_cast<size_t>(index)].get();
}

int TKartenlayoutList::IndexOfName(const QString &name) const
{
    // Names compare case-insensitively; the first match wins, and -1 means no layout has that
    // name.
    for (int i = 0; i < Count(); ++i)
        if (FItems[static_cast<size_t>(i)]->Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// --- template enumeration -----------------------------------------------------------------

bool LoadTemplateBytes(TKartenlayout &layout, const QByteArray &bytes, const QString &name)
{
    // Oversized data is rejected before any parsing, leaving the layout as it was, and
    // LoadTemplates then leaves it out.
    if (bytes.size() > MaxTemplateBytes)
        return false;
    TMyMemIniFile ini(name);
    ini.LoadFromBytes(bytes);
    // False when the bytes hold no Karte section.
    return layout.LoadFromIni(ini);
}

QString LoadTemplates(TKartenlayoutList &list, bool landscapeOnly, const QString &resourceType)
{
    // The list is always emptied first, so an enumeration that finds nothing leaves it empty.
    list.Clear();

    QString error;
    const QStringList names = Resources::EnumResourceNames(resourceType);
    // Only an empty enumeration is reported in the returned text; templates that fail to load one
    // by one still give an empty result.
    if (names.isEmpty())
        error = resourceTypeNotFoundText();

    for (const QString &name : names) {
        // Each template is tried on its own. The layout is added only when it parsed, and if
        // anything throws, the unique_ptr frees it.
        try {
            auto layout = std::make_unique<TKartenlayout>();
            if (LoadTemplateBytes(*layout, Resources::ReadResource(resourceType, name), name))
                list.Add(std::move(layout));
        } catch (const std::exception &) {
            // A template that cannot be read is left out; the others still load.
        }
    }

    // Portrait layouts are removed after loading, from the end, so that each deletion leaves the
    // indexes still to be visited valid.
    if (landscapeOnly)
        for (int i = list.Count() - 1; i >= 0; --i)
            if (list.Items(i)->IsPortrait())
                list.Delete(i);
    return error;
}
