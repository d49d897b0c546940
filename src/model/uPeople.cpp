/*
 * Serves the people-list readers: it registers their messages, gives each card field a caption and
 * a name for the settings, remembers a column mapping per table header, and builds the contact and
 * name lines of a card in the program language. ReadPeopleFile ties these together. It first
 * refuses anything that is not a regular file or is too large, then reads the bytes with a bound.
 * It then hands them either to the vCard reader or to ReadTable. For a table it takes the caller's
 * mapping, else the remembered one, else a guessed one, and passes the result to PeopleOfTable.
 */
#include "model/uPeople.h"

#include "localisation/ulocalize.h"
#include "model/uPeopleText.h"
#include "model/uPhoneNumber.h"
#include "model/uVCard.h"
#include "settings/uHMRegistry.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace {

// What the readers tell the user. A list with a fault is refused whole, and the message says
// where the fault is.
constexpr TDefaultText PeopleTexts[] = {
    {"ID_PEOPLE_FILETOOLARGE",
     "Die Datei %s ist zu groß für eine Personenliste (%d MB, höchstens %d MB). Es wurde "
     "nichts übernommen."},
    {"ID_PEOPLE_CANNOTREAD", "Die Datei %s konnte nicht gelesen werden: %s"},
    {"ID_PEOPLE_TOOMANY",
     "Zeile %d: Die Liste hat mehr als %d Personen; so viele Karten druckt ein Lauf nicht. Es "
     "wurde nichts übernommen."},
    {"ID_PEOPLE_NOPEOPLE", "Die Datei enthält keine Person. Es wurde nichts übernommen."},
    {"ID_PEOPLE_VALUETOOLONG",
     "Zeile %d: Ein Wert ist länger als %d Zeichen; das ist keine Angabe für eine Karte. Es "
     "wurde nichts übernommen."},
    {"ID_PEOPLE_VCARD_LINE",
     "Zeile %d: Die Zeile ist keine vCard-Angabe (eine umbrochene Zeile ohne Einrückung?). Es "
     "wurde nichts übernommen."},
    {"ID_PEOPLE_VCARD_CHARSET",
     "Zeile %d: Der Zeichensatz \"%s\" ist unbekannt. Es wurde nichts übernommen."},
    {"ID_PEOPLE_VCARD_NOEND",
     "Zeile %d: Die vCard, die hier beginnt, endet nicht (END:VCARD fehlt). Es wurde nichts "
     "übernommen."},
    {"ID_PEOPLE_VCARD_NESTED",
     "Zeile %d: Eine vCard beginnt, bevor die vorige endet. Es wurde nichts übernommen."},
    {"ID_PEOPLE_TABLE_QUOTE",
     "Zeile %d: Ein Anführungszeichen wird bis zum Ende der Datei nicht geschlossen. Es wurde "
     "nichts übernommen."},
    {"ID_PEOPLE_TABLE_ONECOLUMN",
     "Die Tabelle hat nur eine Spalte: Das Trennzeichen (Komma, Semikolon oder Tabulator) "
     "wurde nicht erkannt. Es wurde nichts übernommen."},
    {"ID_PEOPLE_TABLE_COLUMNS",
     "Zeile %d hat %d Spalten, die Kopfzeile aber %d. Es wurde nichts übernommen."},
    {"ID_PEOPLE_TABLE_BINARY",
     "Zeile %d: Die Datei enthält Steuerzeichen; sie ist keine Tabelle im Textformat (CSV "
     "oder TSV). Es wurde nichts übernommen."},
    {"ID_PEOPLE_TABLE_NOMAPPING",
     "Keine Spalte der Kopfzeile ist einem Feld der Karte zugeordnet (Name, Vorname, Nachname "
     "oder Firma). Es wurde nichts übernommen."},
    {"ID_PEOPLE_FIELD_NONE", "(nicht übernehmen)"},
    {"ID_PEOPLE_FIELD_TITEL", "Titel"},
    {"ID_PEOPLE_FIELD_NAME", "Name (vollständig)"},
    {"ID_PEOPLE_FIELD_GIVENNAME", "Vorname"},
    {"ID_PEOPLE_FIELD_FAMILYNAME", "Nachname"},
    {"ID_PEOPLE_FIELD_FIRMA", "Firma"},
    {"ID_PEOPLE_FIELD_BERUF", "Beruf/Position"},
    {"ID_PEOPLE_FIELD_STRASSE", "Straße"},
    {"ID_PEOPLE_FIELD_PLZ", "PLZ"},
    {"ID_PEOPLE_FIELD_ORT", "Ort"},
    {"ID_PEOPLE_FIELD_PLZORT", "PLZ und Ort"},
    {"ID_PEOPLE_FIELD_LAND", "Land"},
    {"ID_PEOPLE_FIELD_TELEFON", "Telefon"},
    {"ID_PEOPLE_FIELD_MOBIL", "Mobil"},
    {"ID_PEOPLE_FIELD_FAX", "Fax"},
    {"ID_PEOPLE_FIELD_EMAIL", "E-Mail"},
    {"ID_PEOPLE_FIELD_WEB", "Web"},
};
// Every message and field caption of this unit is looked up in this one table; RegisterTexts hands
// it to RegisterTextTable, and ReadTable and PeopleOfTable call that before they format anything.
const TTextTable PeopleTable{"Personen", PeopleTexts};

// Largest people list file read: a thousand contacts with photos in a phone's export stay
// well below it; anything larger is refused before it is read.
constexpr qint64 MaxPeopleFileBytes = 16 * 1024 * 1024;

// Links a card field to its localised caption and to the word under which it is saved in a
// remembered mapping.
struct TFieldName
{
    TPersonField Field;
    const char *Key;     // text id of the caption
    // Remembered mappings are matched against these words, so changing one makes older saved
    // mappings read that column back as None.
    const char *Stored;  // name in the settings
};
// Has one entry for each of the 17 TPersonField values. A field missing here would get an empty
// caption, and RememberMapping would drop it, so the saved list would be shorter than the header
// and RememberedMapping would then refuse it.
constexpr TFieldName FieldNames[] = {
    {TPersonField::None, "ID_PEOPLE_FIELD_NONE", "-"},
    {TPersonField::Titel, "ID_PEOPLE_FIELD_TITEL", "Titel"},
    {TPersonField::Name, "ID_PEOPLE_FIELD_NAME", "Name"},
    {TPersonField::GivenName, "ID_PEOPLE_FIELD_GIVENNAME", "Vorname"},
    {TPersonField::FamilyName, "ID_PEOPLE_FIELD_FAMILYNAME", "Nachname"},
    {TPersonField::Firma, "ID_PEOPLE_FIELD_FIRMA", "Firma"},
    {TPersonField::Beruf, "ID_PEOPLE_FIELD_BERUF", "Beruf"},
    {TPersonField::Strasse, "ID_PEOPLE_FIELD_STRASSE", "Strasse"},
    {TPersonField::PLZ, "ID_PEOPLE_FIELD_PLZ", "PLZ"},
    {TPersonField::Ort, "ID_PEOPLE_FIELD_ORT", "Ort"},
    {TPersonField::PLZOrt, "ID_PEOPLE_FIELD_PLZORT", "PLZOrt"},
    {TPersonField::Land, "ID_PEOPLE_FIELD_LAND", "Land"},
    {TPersonField::Telefon, "ID_PEOPLE_FIELD_TELEFON", "Telefon"},
    {TPersonField::Mobil, "ID_PEOPLE_FIELD_MOBIL", "Mobil"},
    {TPersonField::Fax, "ID_PEOPLE_FIELD_FAX", "Fax"},
    {TPersonField::EMail, "ID_PEOPLE_FIELD_EMAIL", "EMail"},
    {TPersonField::Web, "ID_PEOPLE_FIELD_WEB", "Web"},
};

// Each header gets its own key in this section, so exports with different columns keep separate
// mappings.
const QString MappingSection = QStringLiteral("Personenliste\\Zuordnung");

// The settings key of a header: the same columns in the same order are the same export.
QString MappingKey(const QStringList &header)
{
    // Joins the header with tabs before hashing, so both the case and the order of the column
    // names matter: "Name","Firma" and "Firma","Name" give different keys.
    const QByteArray digest = QCryptographicHash::hash(header.join(u'\t').toUtf8(),
                                                       QCryptographicHash::Sha1);
    // Keeps 16 hex digits, which are the first 64 bits of the SHA-1 digest, as the key name.
    return QString::fromLatin1(digest.toHex().left(16));
}

// The labels each program language writes before a contact line, as its sample card does.
struct TLabels
{
    // Each entry is matched to a program language through its ISO code.
    const char *Language;
    const char16_t *Phone, *Mobile, *Fax, *EMail, *Web;
};
// The French labels put a no-break space before the colon so that the label cannot wrap away from
// it.
constexpr TLabels LabelsOfLanguages[] = {
    {"de", u"Tel: ", u"Mobil: ", u"Fax: ", u"E-Mail: ", u"Web: "},
    {"en", u"Tel: ", u"Mobile: ", u"Fax: ", u"E-mail: ", u"Web: "},
    {"fr", u"Tél.\u00A0: ", u"Mobile\u00A0: ", u"Fax\u00A0: ", u"E-mail\u00A0: ", u"Web\u00A0: "},
    {"it", u"Tel.: ", u"Cell.: ", u"Fax: ", u"E-mail: ", u"Web: "},
    {"es", u"Tel.: ", u"Móvil: ", u"Fax: ", u"E-mail: ", u"Web: "},
    {"pt", u"Tel.: ", u"Telemóvel: ", u"Fax: ", u"E-mail: ", u"Web: "},
    {"nl", u"Tel.: ", u"Mobiel: ", u"Fax: ", u"E-mail: ", u"Web: "},
    {"hu", u"Tel.: ", u"Mobil: ", u"Fax: ", u"E-mail: ", u"Web: "},
    {"cs", u"Tel.: ", u"Mobil: ", u"Fax: ", u"E-mail: ", u"Web: "},
    {"sk", u"Tel.: ", u"Mobil: ", u"Fax: ", u"E-mail: ", u"Web: "},
};

// Searches for the entry whose ISO code maps to languageIndex; an index that matches none falls
// back to the first (German) entry.
const TLabels &LabelsOf(int languageIndex)
{
    for (const TLabels &labels : LabelsOfLanguages)
        if (languageIndex == LanguageIndexOfIsoCode(QString::fromLatin1(labels.Language)))
            return labels;
    return LabelsOfLanguages[0];
}

} // namespace

namespace People {

QString Message(const char *key, const TFormatArgs &args)
{
    return PeopleTable.Format(key, args);
}

void RegisterTexts()
{
    RegisterTextTable(PeopleTable);
}

QString ContactLine(TContactKind kind, const QString &value, int languageIndex)
{
    const TLabels &labels = LabelsOf(languageIndex);
    const QString text = value.simplified();
    switch (kind) {
    case TContactKind::Phone:
        return QString::fromUtf16(labels.Phone) +
               NationalPhoneNumber(text, RegionOfLanguage(languageIndex));
    case TContactKind::Mobile:
        return QString::fromUtf16(labels.Mobile) +
               NationalPhoneNumber(text, RegionOfLanguage(languageIndex));
    case TContactKind::Fax:
        return QString::fromUtf16(labels.Fax) +
               NationalPhoneNumber(text, RegionOfLanguage(languageIndex));
    case TContactKind::EMail:
        return QString::fromUtf16(labels.EMail) + text;
    case TContactKind::Web:
        return QString::fromUtf16(labels.Web) + text;
    }
    // Reached only for a kind outside the five listed, which then gets no label.
    return text;
}

// When one part is blank the other part is returned alone, so no stray space appears. When both
// are present, the name order of the language decides: "Anna" and "Meier" give "Meier Anna" under
// FamilyFirst and "Anna Meier" otherwise.
QString JoinName(const QString &given, const QString &family, int languageIndex)
{
    const QString g = given.simplified(), f = family.simplified();
    if (g.isEmpty() || f.isEmpty())
        return g + f;
    if (NameOrderOfLanguage(languageIndex) == TNameOrder::FamilyFirst)
        return f + u' ' + g;
    return g + u' ' + f;
}

} // namespace People

// Returns an empty caption for a field that has no entry in FieldNames.
QString PersonFieldCaption(TPersonField f)
{
    for (const TFieldName &name : FieldNames)
        if (name.Field == f)
            return PeopleTable.Text(name.Key);
    return QString();
}

// Returns an empty list when nothing is saved or when the saved count differs from the header's.
// Either case makes ReadPeopleFile fall back to GuessMapping. A saved word that names no known
// field becomes None, so that column is skipped rather than the whole mapping being refused.
QList<TPersonField> RememberedMapping(const QStringList &header)
{
    if (header.isEmpty())
        return {};
    const QString stored = Settings().ReadString(MappingSection, MappingKey(header), QString());
    if (stored.isEmpty())
        return {};
    const QStringList names = stored.split(u',');
    if (names.size() != header.size())
        return {};
    QList<TPersonField> mapping;
    for (const QString &name : names) {
        TPersonField field = TPersonField::None;
        for (const TFieldName &known : FieldNames)
            if (name == QLatin1String(known.Stored))
                field = known.Field;
        mapping.append(field);
    }
    return mapping;
}

// Quietly ignores a mapping whose length differs from the header's. Otherwise it saves the stored
// words joined by commas: {Name, None, EMail} is saved as "Name,-,EMail".
void RememberMapping(const QStringList &header, const QList<TPersonField> &mapping)
{
    if (header.isEmpty() || mapping.size() != header.size())
        return;
    QStringList names;
    for (TPersonField field : mapping)
        for (const TFieldName &known : FieldNames)
            if (known.Field == field)
                names << QString::fromLatin1(known.Stored);
    Settings().WriteString(MappingSection, MappingKey(header), names.join(u','));
}

// Each refusal fills only Error and leaves People empty.
TPeopleRead ReadPeopleFile(const QString &path, int languageIndex,
                           const QList<TPersonField> &mapping)
{
    TPeopleRead result;
    QFile file(path);
    const QFileInfo info(path);
    // Sized before it is read: a huge file (or a device) never reaches memory.
    if (info.exists() && !info.isFile()) {
        result.Error = People::Message("ID_PEOPLE_CANNOTREAD",
                                       {TFormatArg(path), TFormatArg(QString())});
        return result;
    }
    // Reports the size in MB rounded up: 16 MiB plus one byte gives (16777217 + 1048575) >> 20 =
    // 17.
    if (info.size() > MaxPeopleFileBytes) {
        result.Error = People::Message(
            "ID_PEOPLE_FILETOOLARGE",
            {TFormatArg(path), TFormatArg(qlonglong((info.size() + (1 << 20) - 1) >> 20)),
             TFormatArg(qlonglong(MaxPeopleFileBytes >> 20))});
        return result;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        result.Error = People::Message("ID_PEOPLE_CANNOTREAD",
                                       {TFormatArg(path), TFormatArg(file.errorString())});
        return result;
    }
    // One more byte than allowed tells a file that grew since it was sized.
    const QByteArray bytes = file.read(MaxPeopleFileBytes + 1);
    if (bytes.size() > MaxPeopleFileBytes) {
        result.Error = People::Message(
            "ID_PEOPLE_FILETOOLARGE",
            {TFormatArg(path), TFormatArg(qlonglong(bytes.size() >> 20)),
             TFormatArg(qlonglong(MaxPeopleFileBytes >> 20))});
        return result;
    }
    // A file counts as vCard by its suffix, or when "BEGIN:VCARD" appears in its first 64 bytes in
    // any letter case. A vCard export with a .csv name is therefore still read as vCard.
    const QString suffix = info.suffix().toLower();
    const bool vcard = suffix == u"vcf" || suffix == u"vcard" ||
                       bytes.left(64).trimmed().toUpper().contains("BEGIN:VCARD");
    if (vcard)
        return ReadVCards(bytes, languageIndex);
    const TTable table = ReadTable(bytes);
    if (!table.Error.isEmpty()) {
        result.Error = table.Error;
        return result;
    }
    // The order is the caller's mapping, then the remembered one, then the guessed one. Whichever
    // is chosen is checked only in PeopleOfTable, which refuses it when it names no person field.
    QList<TPersonField> used = mapping;
    if (used.isEmpty())
        used = RememberedMapping(table.Header);
    if (used.isEmpty())
        used = GuessMapping(table.Header);
    return PeopleOfTable(table, used, languageIndex);
}
