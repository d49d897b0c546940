/*
 * Holds the German default texts of the team commands in one table named "Team" and gives access
 * to them by key. Counted phrases choose their key by the plural form of the current language, and
 * SheetsForPeopleText combines two of them; RegisterDefaults hands the table to the localiser.
 */
#include "wizard/uTeamTexts.h"

#include "localisation/ulocalize.h"

namespace TeamTexts {

namespace {

constexpr TDefaultText TeamTextsGerman[] = {
    // The own-data page and the File menu.
    {"ID_KONTAKTE", "Kontakte"},
    {"ID_VCARDUEBERNEHMEN", "Aus vCard &übernehmen…"},
    {"ID_PERSONENLISTE", "&Personenliste…"},
    {"ID_PERSON", "Person"},
    {"ID_PERSONNR", "%d / %d"},
    {"ID_VORIGEPERSON", "Vorige Person"},
    {"ID_NAECHSTEPERSON", "Nächste Person"},
    {"ID_LISTEENTFERNEN", "Personenliste entfernen"},
    {"ID_PERSONOHNENAME", "Person %d"},
    {"ID_MNUVCARDUEBERNEHMEN", "Aus &vCard übernehmen…"},
    {"ID_MNUPERSONENLISTE", "&Personenliste…"},
    {"ID_MNULISTEENTFERNEN", "Personenliste en&tfernen"},
    // Reading the files.
    {"ID_VCARDOEFFNEN", "Kontakt aus vCard übernehmen"},
    {"ID_LISTEOEFFNEN", "Personenliste öffnen"},
    {"ID_KONTAKTLISTEN", "Kontaktlisten"},
    {"ID_NICHTUEBERNOMMEN", "Die Datei \"%s\" wurde nicht übernommen:\r\n%s"},
    {"ID_KEINEKONTAKTE", "Die Datei \"%s\" enthält keine Kontakte."},
    {"ID_ZUVIELEPERSONEN", "Die Datei enthält %d Personen, eine Karte nimmt höchstens %d auf."},
    // Choosing one of several contacts.
    {"ID_KONTAKTWAEHLEN", "Kontakt wählen"},
    {"ID_KONTAKTWAEHLENHINWEIS",
     "Die Datei enthält %d Kontakte. Welchen übernehmen Sie in Ihre Daten?"},
    // The columns of a table.
    {"ID_ZUORDNUNG", "Spalten zuordnen"},
    {"ID_ZUORDNUNGHINWEIS", "Wählen Sie für jede Spalte der Datei, was sie auf der Karte ist. "
                            "Die Vorschau zeigt die ersten Personen so, wie sie gedruckt werden."},
    {"ID_SPALTEN", "&Spalten der Datei:"},
    {"ID_SPALTE", "Spalte"},
    {"ID_FELD", "Feld auf der Karte"},
    {"ID_BEISPIEL", "Erste Zeile"},
    {"ID_VORSCHAU", "&Vorschau:"},
    {"ID_ZEILENANZAHL", "Personen in der Datei: %d"},
    // The print page.
    {"ID_TEAMDRUCK", "Personenliste"},
    {"ID_KARTENJEPERSON", "Karten &je Person:"},
    {"ID_GANZERBOGEN", "ein ganzer Bogen"},
    {"ID_EINEKARTE", "eine Karte"},
    {"ID_MEHREREKARTEN", "mehrere Karten"},
    {"ID_BOEGENFUERPERSONEN", "%s für %s"},
    {"ID_BOGEN1", "%d Bogen"},
    {"ID_BOGEN2", "%d Bögen"},
    {"ID_BOGEN3", "%d Bögen"},
    {"ID_PERSONEN1", "%d Person"},
    {"ID_PERSONEN2", "%d Personen"},
    {"ID_PERSONEN3", "%d Personen"},
    {"ID_ZUVIELEBOEGEN", "Die %d Personen brauchen %d Bögen, ein Druck umfasst höchstens %d. Bitte "
                         "wählen Sie weniger Karten je Person oder teilen Sie die Liste."},
};
const TTextTable TeamTable{"Team", TeamTextsGerman};

// The key of a counted phrase: base followed by 1, 2 or 3 for the plural form.
QString Counted(const char *base, qlonglong count)
{
    // The form index 0, 1 or 2 becomes the key suffix 1, 2 or 3: for count 3 in the default rule,
    // form 2 gives "ID_BOGEN3" and then "3 Bögen", while count 1 gives "ID_BOGEN1".
    const QByteArray key =
        QByteArray(base) + QByteArray::number(PluralForm(Localizer().LanguageIndex(), count) + 1);
    return TeamTable.Format(key.constData(), {count});
}

} // namespace

const TTextTable &Table()
{
    return TeamTable;
}

QString Text(const char *key)
{
    return TeamTable.Text(key);
}

QString Format(const char *key, const TFormatArgs &args)
{
    return TeamTable.Format(key, args);
}

void RegisterDefaults()
{
    RegisterTextTable(TeamTable);
}

// Returns 0, 1 or 2. Only language indices 8 and 9 can return 1, so the keys ending in 2 are read
// only there: 3 gives form 1 there and form 2 elsewhere.
int PluralForm(int languageIndex, qlonglong count)
{
    // A negative count takes the form of its magnitude.
    const qlonglong n = count < 0 ? -count : count;
    switch (languageIndex) {
    case 2: // French: none and one are singular.
        return n <= 1 ? 0 : 2;
    case 8: // Czech and Slovak: one, two to four, five and more.
    case 9:
        return n == 1 ? 0 : (n >= 2 && n <= 4) ? 1 : 2;
    default:
        return n == 1 ? 0 : 2;
    }
}

// Under the default rule, SheetsForPeopleText(2, 5) yields "2 Bögen für 5 Personen" from the
// German defaults.
QString SheetsForPeopleText(int sheets, int people)
{
    return TeamTable.Format("ID_BOEGENFUERPERSONEN",
                            {Counted("ID_BOGEN", sheets), Counted("ID_PERSONEN", people)});
}

} // namespace TeamTexts
