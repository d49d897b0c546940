/*
 * Implements the figures of a card layout and the list that owns them. Each subclass's LoadFromIni
 * first lets TFigure read the name and box, then reads its own keys from the same section. Clone
 * pairs the virtual Create with the virtual Assign, so a copy keeps the concrete class and all of
 * that class's data. TFigureList keeps the figures as owned pointers in drawing order, checks
 * every index and every figure handed in, and throws EZettaroError with a localised message when
 * an index is out of range or a figure is null.
 */
#include "uFigure.h"

#include "base/ZettaroError.h"
#include "base/uMemIni.h"
#include "localisation/ulocalize.h"

namespace {

// Default texts of the two messages, looked up by key through FigureTable in the section
// "Default"; ID_LISTINDEX takes one number for its %d.
constexpr TDefaultText FigureTextList[] = {
    {"ID_LISTINDEX", "Listenindex überschreitet das Maximum (%d)"},
    {"ID_NOFIGURE", "Es wurde keine Figur übergeben."},
};
const TTextTable FigureTable{"Default", FigureTextList};

// The offending index itself fills the %d; for example, index 7 gives a message ending in "(7)".
QString listIndexErrorText(int index)
{
    return FigureTable.Format("ID_LISTINDEX", {qlonglong(index)});
}
QString nullFigureErrorText()
{
    return FigureTable.Text("ID_NOFIGURE");
}

// Marks the end of the numbered data fields of a text figure.
const QString NoEntry = QStringLiteral("#NOTDEF#");

// Reads a length in millimetres as a double, using the template's decimal separator, and narrows
// it to float.
float readMm(const TMyMemIniFile &ini, const QString &section, const QString &key, float def,
             QChar separator)
{
    return static_cast<float>(ini.ReadFloat(section, key, def, separator));
}

// Alignments are kept in 8 bits, as the template format defines them.
quint8 readByte(const TMyMemIniFile &ini, const QString &section, const QString &key)
{
    // A missing key reads 0; a value outside 0..255 keeps only its low 8 bits after the cast, so
    // 257 becomes 1.
    return static_cast<quint8>(ini.ReadInteger(section, key, 0));
}

} // namespace

// Lets other modules use the same table, so the layout list reports a bad index with this message.
const TTextTable &FigureTexts()
{
    return FigureTable;
}

// --- TFigure ------------------------------------------------------------------------------

std::unique_ptr<TFigure> TFigure::Create() const
{
    // Every subclass overrides Create, which is what lets Clone build an object of the source's
    // own class.
    return std::make_unique<TFigure>();
}

void TFigure::LoadFromIni(const TMyMemIniFile &ini, const QString &section, QChar decimalSeparator)
{
    // A missing Name key falls back to the section's name, so a figure read here never has an
    // empty default name.
    Name = ini.ReadString(section, QStringLiteral("Name"), section);
    // Each missing coordinate reads as 0 mm.
    Left = readMm(ini, section, QStringLiteral("Left"), 0, decimalSeparator);
    Top = readMm(ini, section, QStringLiteral("Top"), 0, decimalSeparator);
    Right = readMm(ini, section, QStringLiteral("Right"), 0, decimalSeparator);
    Bottom = readMm(ini, section, QStringLiteral("Bottom"), 0, decimalSeparator);
}

std::unique_ptr<TFigure> TFigure::Clone() const
{
    // Because Create and Assign are both virtual, the copy has this figure's dynamic class and
    // receives that class's own fields as well as the box.
    std::unique_ptr<TFigure> copy = Create();
    copy->Assign(*this);
    return copy;
}

void TFigure::Assign(const TFigure &source)
{
    Name = source.Name;
    Left = source.Left;
    Top = source.Top;
    Right = source.Right;
    Bottom = source.Bottom;
}

// --- TTextFigure --------------------------------------------------------------------------

std::unique_ptr<TFigure> TTextFigure::Create() const
{
    return std::make_unique<TTextFigure>();
}

void TTextFigure::LoadFromIni(const TMyMemIniFile &ini, const QString &section,
                              QChar decimalSeparator)
{
    // The base keys come first; the text figure's own keys are then read from the same section.
    TFigure::LoadFromIni(ini, section, decimalSeparator);

    // The list ends at the first missing number; an empty value is still an entry.
    DataFields.clear();
    // Keys DataField0, DataField1 and so on are tried in turn. If a section has DataField0,
    // DataField1 and DataField3, only the first two are taken, because DataField2 is missing.
    for (int n = 0;; ++n) {
        const QString field =
            ini.ReadString(section, QStringLiteral("DataField%1").arg(n), NoEntry);
        // NoEntry is also the default for a missing key, so a value that literally equals it ends
        // the list as well.
        if (field == NoEntry)
            break;
        DataFields.append(field);
    }

    HAlign = readByte(ini, section, QStringLiteral("HAlign"));
    VAlign = readByte(ini, section, QStringLiteral("VAlign"));

    // Missing keys give Arial at 12 points with no bold, italic or underline.
    Font = TFontDesc{};
    Font.Name = ini.ReadString(section, QStringLiteral("Fontname"), QStringLiteral("Arial"));
    Font.Size = ini.ReadInteger(section, QStringLiteral("Fontsize"), 12);
    Font.Bold = ini.ReadBool(section, QStringLiteral("FontBold"), false);
    Font.Italic = ini.ReadBool(section, QStringLiteral("FontItalic"), false);
    Font.Underline = ini.ReadBool(section, QStringLiteral("FontUnderline"), false);

    ScaleDownToBox = ini.ReadBool(section, QStringLiteral("ScaleDownToBox"), false);
}

void TTextFigure::Assign(const TFigure &source)
{
    TFigure::Assign(source);
    // The dynamic_cast also accepts subclasses of TTextFigure. From any other figure, only the
    // name and box are copied, and the text data stays as it was.
    if (const auto *text = dynamic_cast<const TTextFigure *>(&source)) {
        DataFields = text->DataFields;
        Font = text->Font;
        HAlign = text->HAlign;
        VAlign = text->VAlign;
        ScaleDownToBox = text->ScaleDownToBox;
    }
}

// --- TRectFigure --------------------------------------------------------------------------

std::unique_ptr<TFigure> TRectFigure::Create() const
{
    return std::make_unique<TRectFigure>();
}

// --- TLineFigure --------------------------------------------------------------------------

std::unique_ptr<TFigure> TLineFigure::Create() const
{
    return std::make_unique<TLineFigure>();
}

void TLineFigure::LoadFromIni(const TMyMemIniFile &ini, const QString &section,
                              QChar decimalSeparator)
{
    TFigure::LoadFromIni(ini, section, decimalSeparator);
    // The pen width is 0.1 mm when the section has no Width key.
    Width = readMm(ini, section, QStringLiteral("Width"), 0.1f, decimalSeparator);
}

void TLineFigure::Assign(const TFigure &source)
{
    TFigure::Assign(source);
    if (const auto *line = dynamic_cast<const TLineFigure *>(&source))
        Width = line->Width;
}

// --- TPictureFigure -----------------------------------------------------------------------

std::unique_ptr<TFigure> TPictureFigure::Create() const
{
    return std::make_unique<TPictureFigure>();
}

void TPictureFigure::LoadFromIni(const TMyMemIniFile &ini, const QString &section,
                                 QChar decimalSeparator)
{
    TFigure::LoadFromIni(ini, section, decimalSeparator);
    HAlign = readByte(ini, section, QStringLiteral("HAlign"));
    VAlign = readByte(ini, section, QStringLiteral("VAlign"));
    // Watermark is off unless the key is present; TKartenlayout::LoadFromIni checks it to place
    // such a picture first in its list.
    Watermark = ini.ReadBool(section, QStringLiteral("Watermark"), false);
}

void TPictureFigure::Assign(const TFigure &source)
{
    TFigure::Assign(source);
    if (const auto *picture = dynamic_cast<const TPictureFigure *>(&source)) {
        HAlign = picture->HAlign;
        VAlign = picture->VAlign;
        Watermark = picture->Watermark;
    }
}

// --- TFigureList --------------------------------------------------------------------------

void TFigureList::Add(std::unique_ptr<TFigure> figure)
{
    // A null figure is rejected before it enters the list, so Items never returns null.
    if (!figure)
        throw EZettaroError(nullFigureErrorText());
    FItems.push_back(std::move(figure));
}

void TFigureList::Insert(int index, std::unique_ptr<TFigure> figure)
{
    // The index may equal Count() to append. It is checked before the figure, so a bad index
    // together with a null figure reports the index.
    if (index < 0 || index > Count())
        throw EZettaroError(listIndexErrorText(index));
    if (!figure)
        throw EZettaroError(nullFigureErrorText());
    FItems.insert(FItems.begin() + index, std::move(figure));
}

void TFigureList::Clear()
{
    FItems.clear();
}

void TFigureList::Delete(int index)
{
    if (index < 0 || index >= Count())
        throw EZettaroError(listIndexErrorText(index));
    // Erasing destroys the figure together with its unique_ptr, so a pointer previously taken from
    // Items for it must not be used afterwards.
    FItems.erase(FItems.begin() + index);
}

TFigure *TFigureList::Items(int index) const
{
    // The list keeps ownership. Inserting or deleting other entries moves only the unique_ptrs, so
    // the returned pointer stays valid until this figure is deleted or the list is cleared.
    if (index < 0 || index >= Count())
        throw EZettaroError(listIndexErrorText(index));
    return FItems[static_cast<size_t>(index)].get();
}

int TFigureList::IndexOf(const TFigure *figure) const
{
    // Compares addresses, not contents; returns -1 for a figure that is not in this list,
    // including null.
    for (int i = 0; i < Count(); ++i)
        if (FItems[static_cast<size_t>(i)].get() == figure)
            return i;
    return -1;
}
