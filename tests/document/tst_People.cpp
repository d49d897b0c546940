// People lists: vCards as address books write them read into exact card data, the program's
// own vCards read back to the same contact, spreadsheet exports with their delimiters,
// encodings and quoting, the column mapping guessed from headers of several languages, lists
// with faults refused whole with a message naming the row, and the team in the document and
// its card file.

#include "model/uDocument.h"
#include "model/uPeople.h"
#include "model/uVCard.h"

#include "localisation/ulocalize.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Turns an ISO code into the language index that the readers and NameOrderOfLanguage and
// RegionOfLanguage take; the readers use it for the name order, address order and line labels they
// produce.
int Lang(const char *iso)
{
    return LanguageIndexOfIsoCode(QString::fromLatin1(iso));
}

// Renders a person one field per line, with list entries joined by '|', so a failed comparison
// prints a readable difference. Comparing two renderings compares these six fields and nothing
// else.
std::string Show(const TPerson &p)
{
    QStringList parts{u"Titel="_qs + p.Titel, u"Name="_qs + p.Name, u"Firma="_qs + p.Firma,
                      u"Beruf="_qs + p.Beruf.join(u'|'), u"Adresse="_qs + p.Adresse.join(u'|'),
                      u"TelefonFax="_qs + p.TelefonFax.join(u'|')};
    return parts.join(u"\n  "_qs).toStdString();
}

std::string Show(const TPeople &people)
{
    // Each person gets its own braced block, so a missing or extra person stands out in the
    // output.
    std::string out;
    for (const TPerson &p : people)
        out += "{" + Show(p) + "}\n";
    return out;
}

// --- vCards as address books export them ----------------------------------------------------

struct ImportRow
{
    // The raw file bytes as a program would write them, the language the reader formats for, and
    // the exact people expected.
    const char *name;
    QByteArray bytes;
    const char *language;
    TPeople expected;
};

void PrintTo(const ImportRow &row, std::ostream *os)
{
    *os << row.name;
}

class VCardImport : public ::testing::TestWithParam<ImportRow>
{
};

// Each case must read without any error; the error goes through std::string so gtest prints the
// message when one appears.
TEST_P(VCardImport, GivesTheExactCardData)
{
    const ImportRow &row = GetParam();
    const TPeopleRead read = ReadVCards(row.bytes, Lang(row.language));
    EXPECT_EQ(read.Error.toStdString(), "");
    EXPECT_EQ(Show(read.People), Show(row.expected));
}

// The expected people show the rules: N gives Titel from its prefix and "given family", or "family
// given" for hu; each property is decoded by its own CHARSET and ENCODING; folded lines are joined
// and escaped commas unescaped; numbers in the language's country drop the country code for a
// leading 0, +49 30 giving 030; lines are labelled in the language; home phone and address are
// dropped beside work ones; ORG's second part follows TITLE in Beruf; a card with only ORG gives
// only Firma.
const ImportRow ImportRows[] = {
    {"v21_quoted_printable_utf8_umlauts_phone_export",
     "BEGIN:VCARD\r\nVERSION:2.1\r\n"
     "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;J=C3=BCrgen;;Dipl.-Ing.;\r\n"
     "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Dipl.-Ing. J=C3=BCrgen M=C3=BCller\r\n"
     "TEL;WORK;VOICE:+49 30 12345678\r\n"
     "TEL;CELL:0171 2345678\r\n"
     "TEL;WORK;FAX:+49 30 12345679\r\n"
     "EMAIL;INTERNET:j.mueller@example.de\r\n"
     "ADR;WORK;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:;;Schlo=C3=9Fstra=C3=9Fe 7=0D=0A2. OG;M=\r\n"
     "=C3=BCnchen;;80331;Deutschland\r\n"
     "END:VCARD\r\n",
     "de",
     {{u"Dipl.-Ing."_qs, u"Jürgen Müller"_qs, {}, {},
       {u"Schloßstraße 7"_qs, u"2. OG"_qs, u"80331 München"_qs, u"Deutschland"_qs},
       {u"Tel: 030 12345678"_qs, u"Mobil: 0171 2345678"_qs, u"Fax: 030 12345679"_qs,
        u"E-Mail: j.mueller@example.de"_qs}}}},
    {"v21_quoted_printable_latin1_and_raw_windows1252",
     "BEGIN:VCARD\r\nVERSION:2.1\r\n"
     "N;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:B=E4cker;Ren=E9\r\n"
     "ORG;CHARSET=WINDOWS-1252:Caf\xE9 \x80uro\r\n"
     "TITLE;CHARSET=ISO-8859-15:Chef \xA4\r\n"
     "END:VCARD\r\n",
     "de",
     {{{}, u"René Bäcker"_qs, u"Café €uro"_qs, {u"Chef €"_qs}, {}, {}}}},
    {"v30_evolution_folded_escaped_home_left_out",
     "BEGIN:VCARD\r\nVERSION:3.0\r\n"
     "N:Schulz;Erika;;;\r\nFN:Erika Schulz\r\n"
     "ORG:Meier\\, Schulz & Partner;Vertrieb\r\n"
     "TITLE:Leiterin\r\n"
     "TEL;TYPE=WORK,VOICE:+49 89 1234567\r\n"
     "TEL;TYPE=HOME,VOICE:+49 89 7654321\r\n"
     "EMAIL;TYPE=INTERNET,WORK:erika.schulz@meier-schulz.exa\r\n mple\r\n"
     "ADR;TYPE=HOME:;;Gartenweg 2;Dachau;;85221;\r\n"
     "ADR;TYPE=WORK:;;Leopoldstra\xC3\x9F""e 10;M\xC3\xBCnchen;;80802;\r\n"
     "X-EVOLUTION-FILE-AS:Schulz\\, Erika\r\n"
     "URL:https://meier-schulz.example\r\n"
     "END:VCARD\r\n",
     "de",
     {{{}, u"Erika Schulz"_qs, u"Meier, Schulz & Partner"_qs, {u"Leiterin"_qs, u"Vertrieb"_qs},
       {u"Leopoldstraße 10"_qs, u"80802 München"_qs},
       {u"Tel: 089 1234567"_qs, u"E-Mail: erika.schulz@meier-schulz.example"_qs,
        u"Web: https://meier-schulz.example"_qs}}}},
    {"v40_thunderbird_kaddressbook_uri_values_quoted_types",
     "BEGIN:VCARD\nVERSION:4.0\n"
     "N:Novák;Jan;;Ing.;\nFN:Ing. Jan Novák\n"
     "TEL;TYPE=\"work,voice\";VALUE=uri:tel:+420-224-123-456\n"
     "EMAIL;PREF=1:jan.novak@firma.example\n"
     "ADR;TYPE=work:;;Hlavní 95;Praha;;110 00;Česko\n"
     "END:VCARD\n",
     "cs",
     {{u"Ing."_qs, u"Jan Novák"_qs, {}, {},
       {u"Hlavní 95"_qs, u"110 00 Praha"_qs, u"Česko"_qs},
       {u"Tel.: 224 123 456"_qs, u"E-mail: jan.novak@firma.example"_qs}}}},
    {"several_cards_in_one_file_with_tab_folding",
     "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Smith;John;;;\r\nTEL;TYPE=WORK:+44 20 7946\r\n\t 0018\r\n"
     "END:VCARD\r\n\r\n"
     "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Mary Jones\r\nADR;TYPE=WORK:;;12 High Street;Bristol;;BS1 "
     "4QA;\r\nEND:VCARD\r\n"
     "BEGIN:VCARD\r\nVERSION:3.0\r\nN:;;;;\r\nORG:Acme Ltd\r\nEND:VCARD\r\n",
     "en",
     {{{}, u"John Smith"_qs, {}, {}, {}, {u"Tel: 020 7946 0018"_qs}},
      {{}, u"Mary Jones"_qs, {}, {}, {u"12 High Street"_qs, u"Bristol"_qs, u"BS1 4QA"_qs}, {}},
      {{}, {}, u"Acme Ltd"_qs, {}, {}, {}}}},
    {"hungarian_family_name_first_and_town_first",
     "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Kovács;Péter;;dr.;\r\n"
     "ADR;TYPE=WORK:;;Fő utca 95.;Mintafalva;;9876;\r\nEND:VCARD\r\n",
     "hu",
     {{u"dr."_qs, u"Kovács Péter"_qs, {}, {}, {u"9876 Mintafalva"_qs, u"Fő utca 95."_qs}, {}}}},
    {"utf8_bom_and_label_as_printed",
     "\xEF\xBB\xBF" "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Rossi;Mario;;;\r\n"
     "ADR;TYPE=WORK:;;Via Garibaldi\\, 12\\nScala B;Bologna;BO;40121;\r\n"
     "LABEL;TYPE=WORK:Via Garibaldi\\, 12\\nScala B\\n40121 Bologna BO\r\nEND:VCARD\r\n",
     "it",
     {{{}, u"Mario Rossi"_qs, {}, {}, {u"Via Garibaldi, 12"_qs, u"Scala B"_qs,
                                       u"40121 Bologna BO"_qs}, {}}}},
    {"italian_province_after_the_town", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Rossi;Mario;;;\r\n"
     "ADR;TYPE=WORK:;;Via Garibaldi\\, 12;Bologna;BO;40121;\r\nEND:VCARD\r\n",
     "it", {{{}, u"Mario Rossi"_qs, {}, {}, {u"Via Garibaldi, 12"_qs, u"40121 Bologna BO"_qs}, {}}}},
};

// Each instance is named after its row.
INSTANTIATE_TEST_SUITE_P(AddressBooks, VCardImport, ::testing::ValuesIn(ImportRows),
                         [](const auto &info) { return std::string(info.param.name); });

// --- the program's own vCards read back -------------------------------------------------------

struct OwnCardRow
{
    // The row name, shown by PrintTo and used as the test name.
    const char *name;
    const char *language;
    TVCardData data;
    bool exact; // the card data come back as typed, not only the same contact
};

void PrintTo(const OwnCardRow &row, std::ostream *os)
{
    *os << row.name;
}

class OwnVCardRoundTrip : public ::testing::TestWithParam<OwnCardRow>
{
};

// BuildVCard writes the card in the language's name order and region, ReadVCards reads it, and a
// second build from what was read must equal the first byte for byte, so reading keeps everything
// the writer puts out.
TEST_P(OwnVCardRoundTrip, ReadsBackToTheSameCard)
{
    const OwnCardRow &row = GetParam();
    const int language = Lang(row.language);
    const QByteArray vcard =
        BuildVCard(row.data, NameOrderOfLanguage(language), RegionOfLanguage(language));
    const TPeopleRead read = ReadVCards(vcard, language);
    ASSERT_EQ(read.Error.toStdString(), "");
    ASSERT_EQ(read.People.size(), 1);
    const TPerson &p = read.People.first();
    // The last member is empty here as in every row, so both builds get the same input.
    const TVCardData again{p.Titel, p.Name, p.Firma, p.Beruf, p.Adresse, p.TelefonFax, {}};
    EXPECT_EQ(BuildVCard(again, NameOrderOfLanguage(language), RegionOfLanguage(language))
                  .toStdString(),
              vcard.toStdString());
    // Rows marked false are read back as the same contact but not in the form typed, such as
    // Hungarian and US addresses or a phone line holding two numbers.
    if (row.exact) {
        const TPerson typed{row.data.Titel,  row.data.Name,    row.data.Firma,
                            row.data.Beruf,  row.data.Adresse, row.data.TelefonFax};
        EXPECT_EQ(Show(p), Show(typed));
    }
}

// The samples and a company card are exact; the other rows only need the rebuilt vCard to match.
const OwnCardRow OwnCards[] = {
    {"german_sample", "de",
     {u"Dr. med."_qs, u"Heinz Mustermann"_qs, {}, {u"Arzt für Allgemeinmedizin"_qs},
      {u"Alleestr. 95"_qs, u"98765 Musterdorf"_qs},
      {u"Tel: 0199/12345678"_qs, u"Fax: 0199/12345679"_qs,
       u"E-Mail: heinz.mustermann@musterdorf.example"_qs}, {}},
     true},
    {"company_with_valid_numbers_and_web", "de",
     {{}, u"Anna Klein"_qs, u"Klein Software GmbH"_qs, {u"Geschäftsführerin"_qs},
      {u"Hauptstraße 5"_qs, u"10115 Berlin"_qs},
      {u"Tel: 030 12345678"_qs, u"Mobil: 0171 2345678"_qs, u"E-Mail: anna@klein.example"_qs,
       u"Web: www.klein.example"_qs}, {}},
     true},
    {"english_sample", "en",
     {u"Dr"_qs, u"John Smith"_qs, {}, {u"General Practitioner"_qs},
      {u"12 High Street"_qs, u"Sampleton"_qs, u"AB1 2CD"_qs},
      {u"Tel: 01632 960123"_qs, u"Fax: 01632 960124"_qs,
       u"E-mail: john.smith@sampleton.example"_qs}, {}},
     true},
    {"hungarian_sample", "hu",
     {u"Dr."_qs, u"Minta Péter"_qs, {}, {u"háziorvos"_qs},
      {u"9876 Mintafalva"_qs, u"Fő utca 95."_qs},
      {u"Tel.: 06 99 123 456"_qs, u"Fax: 06 99 123 457"_qs,
       u"E-mail: minta.peter@mintafalva.example"_qs}, {}},
     false},
    {"unsplittable_address_and_mixed_lines", "fr",
     {{}, u"Jean de la Fontaine"_qs, {}, {u"Fabuliste"_qs, u"Académie française"_qs},
      {u"Quelque part"_qs, u"près du moulin"_qs},
      {u"Tél. : 04 65 71 23 45 / Fax 04 65 71 23 46"_qs, u"jean@fables.example"_qs}, {}},
     false},
    {"us_address", "en",
     {{}, u"Mary Major"_qs, u"Acme Inc."_qs, {}, {u"1 Main St"_qs, u"Springfield, IL 62701"_qs},
      {u"Phone +1 217 555 0142"_qs}, {}},
     false},
};

INSTANTIATE_TEST_SUITE_P(Cards, OwnVCardRoundTrip, ::testing::ValuesIn(OwnCards),
                         [](const auto &info) { return std::string(info.param.name); });

// --- lists with faults ------------------------------------------------------------------------

struct BadListRow
{
    // Selects the reader by file extension: true writes liste.vcf, false liste.csv.
    const char *name;
    bool vcard;
    QByteArray bytes;
    const char *expected; // part of the German message
};

void PrintTo(const BadListRow &row, std::ostream *os)
{
    *os << row.name;
}

QByteArray ManyRows(int rows)
{
    QByteArray csv = "Vorname;Nachname;Telefon\r\n";
    for (int i = 1; i <= rows; ++i)
        csv += "Anna;Person " + QByteArray::number(i) + ";030 " + QByteArray::number(100000 + i) +
               "\r\n";
    return csv;
}

class BadList : public ::testing::TestWithParam<BadListRow>
{
};

// Declared here because BadList uses the team that is defined further down.
TPeople Team();

// A faulty list must give no people and an error naming the row, and the team already on the card
// must be left untouched.
TEST_P(BadList, IsRefusedWholeWithTheRowNamed)
{
    const BadListRow &row = GetParam();
    if (!row.vcard) {
        // On its own, ReadTable must return neither header nor rows when it reports an error; some
        // lists read as tables and are refused only later, when turned into people.
        const TTable table = ReadTable(row.bytes);
        if (!table.Error.isEmpty()) {
            EXPECT_TRUE(table.Header.isEmpty() && table.Rows.isEmpty());
        }
    }
    // Through the file, as the import reads it; a team already on the card stays as it was.
    QTemporaryDir dir;
    const QString path = dir.filePath(row.vcard ? u"liste.vcf"_qs : u"liste.csv"_qs);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(row.bytes);
    file.close();
    TDocument doc;
    doc.Clear();
    doc.SetPeople(Team());
    // Writing the card clears Modified, which the last check relies on.
    ASSERT_TRUE(doc.WriteToFile(dir.filePath(u"team.ztr"_qs)));
    const TPeopleRead read = ReadPeopleFile(path, Lang("de"));
    // As the import does, the people are taken over only when the read reports no error.
    if (read.Error.isEmpty())
        doc.SetPeople(read.People);
    EXPECT_TRUE(read.People.isEmpty());
    EXPECT_NE(read.Error.indexOf(QString::fromUtf8(row.expected)), -1) << read.Error.toStdString();
    EXPECT_EQ(Show(doc.People()), Show(Team()));
    EXPECT_FALSE(doc.Modified());
}

const BadListRow BadLists[] = {
    {"vcard_unknown_charset", true,
     "BEGIN:VCARD\r\nVERSION:2.1\r\nN:A;B\r\nEND:VCARD\r\nBEGIN:VCARD\r\nVERSION:2.1\r\n"
     "N;CHARSET=X-KLINGON:Qapla\r\nEND:VCARD\r\n",
     "Zeile 7: Der Zeichensatz \"X-KLINGON\" ist unbekannt"},
    {"vcard_broken_folding", true,
     "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Muster;Max\r\nNOTE:ein langer Text, der hier\r\numbricht "
     "ohne Einrückung\r\nEND:VCARD\r\n",
     "Zeile 5: Die Zeile ist keine vCard-Angabe"},
    {"vcard_without_end", true, "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Muster;Max\r\n",
     "Zeile 1: Die vCard, die hier beginnt, endet nicht"},
    {"vcard_begins_inside_another", true,
     "BEGIN:VCARD\r\nN:A;B\r\nBEGIN:VCARD\r\nN:C;D\r\nEND:VCARD\r\n",
     "Zeile 3: Eine vCard beginnt"},
    {"vcard_none_in_the_file", true, "Hallo\r\n", "keine Person"},
    {"csv_wrong_delimiter_one_column", false, "Vorname|Nachname\r\nAnna|Klein\r\n",
     "nur eine Spalte"},
    {"csv_header_not_mappable", false, "Spalte A;Spalte B\r\nx;y\r\n",
     "Keine Spalte der Kopfzeile"},
    {"csv_missing_columns", false, "Vorname;Nachname;Telefon\r\nAnna;Klein;1\r\nBen;Groß\r\n",
     "Zeile 3 hat 2 Spalten, die Kopfzeile aber 3"},
    {"csv_unbalanced_quote", false,
     "Vorname;Nachname\r\nAnna;Klein\r\n\"Ben;Groß\r\nCarla;Hof\r\n",
     "Zeile 3: Ein Anführungszeichen"},
    {"csv_ten_thousand_rows", false, ManyRows(10000), "Zeile 1002: Die Liste hat mehr als 1000"},
    {"csv_binary_file", false, QByteArray("PK\x03\x04\0\0\x14\0garbage", 16), "Steuerzeichen"},
};

INSTANTIATE_TEST_SUITE_P(Lists, BadList, ::testing::ValuesIn(BadLists),
                         [](const auto &info) { return std::string(info.param.name); });

// ReadPeopleFile refuses a 100 MB file by its size before reading it; the message gives both sizes
// and the file's path.
TEST(PeopleFile, FileBeyondTheLimitIsRefusedBeforeItIsRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"gross.csv"_qs);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A sparse 100 MB file: refused by its size, never read.
    ASSERT_TRUE(file.resize(100LL * 1024 * 1024));
    file.close();
    const TPeopleRead read = ReadPeopleFile(path, Lang("de"));
    EXPECT_TRUE(read.People.isEmpty());
    EXPECT_NE(read.Error.indexOf(u"zu groß für eine Personenliste (100 MB, höchstens 16 MB)"_qs), -1)
        << read.Error.toStdString();
    EXPECT_NE(read.Error.indexOf(path), -1);
}

// --- tables -----------------------------------------------------------------------------------

QByteArray Utf16(const QString &text, bool littleEndian, bool bom)
{
    // Writes each UTF-16 code unit as two bytes in the order chosen, after an optional byte order
    // mark; 'ü' (U+00FC) in little-endian gives FC 00. Each QChar is taken alone, so the text must
    // stay within one code unit per character, as Umlauts does.
    QByteArray out = bom ? QByteArray(littleEndian ? "\xFF\xFE" : "\xFE\xFF") : QByteArray();
    for (QChar c : text) {
        const char lo = char(c.unicode() & 0xFF), hi = char(c.unicode() >> 8);
        out += littleEndian ? lo : hi;
        out += littleEndian ? hi : lo;
    }
    return out;
}

struct TableRow
{
    const char *name;
    QByteArray bytes;
    QStringList header;
    QList<QStringList> rows;
};

void PrintTo(const TableRow &row, std::ostream *os)
{
    *os << row.name;
}

class TableRead : public ::testing::TestWithParam<TableRow>
{
};

// ReadTable gets only the bytes, so it must find the encoding and the delimiter by itself.
TEST_P(TableRead, GivesHeaderAndRows)
{
    const TableRow &row = GetParam();
    const TTable table = ReadTable(row.bytes);
    EXPECT_EQ(table.Error.toStdString(), "");
    EXPECT_EQ(table.Header, row.header);
    EXPECT_EQ(table.Rows, row.rows);
}

// The same text is encoded three ways below, once without any byte order mark, so detection cannot
// rely on one.
const QString Umlauts = u"Vorname;Nachname\r\nJürgen;Groß\r\n"_qs;

// The cases cover removing a UTF-8 BOM; comma delimiters with doubled quotes read as one quote and
// a quoted cell keeping its comma and line break; a trailing delimiter giving an empty last cell;
// tabs with single-byte text; and semicolons chosen even though cells contain commas. Blank lines
// and a row of only empty cells give no row.
const TableRow Tables[] = {
    {"semicolon_utf8_bom", "\xEF\xBB\xBFVorname;Nachname\r\nJ\xC3\xBCrgen;Gro\xC3\x9F\r\n",
     {u"Vorname"_qs, u"Nachname"_qs}, {{u"Jürgen"_qs, u"Groß"_qs}}},
    {"comma_quotes_embedded_delimiter_and_line_break",
     "First Name,Last Name,Business Street\n\"Ann\",\"O\"\"Neil\",\"1 Main St,\nSuite 2\"\n"
     "Bob,Lee,\n",
     {u"First Name"_qs, u"Last Name"_qs, u"Business Street"_qs},
     {{u"Ann"_qs, u"O\"Neil"_qs, u"1 Main St,\nSuite 2"_qs}, {u"Bob"_qs, u"Lee"_qs, {}}}},
    {"tab_separated_windows1252", "Pr\xE9nom\tNom\nRen\xE9\tB\xE4""cker\n",
     {u"Prénom"_qs, u"Nom"_qs}, {{u"René"_qs, u"Bäcker"_qs}}},
    {"utf16le_with_bom", Utf16(Umlauts, true, true), {u"Vorname"_qs, u"Nachname"_qs},
     {{u"Jürgen"_qs, u"Groß"_qs}}},
    {"utf16be_with_bom", Utf16(Umlauts, false, true), {u"Vorname"_qs, u"Nachname"_qs},
     {{u"Jürgen"_qs, u"Groß"_qs}}},
    {"utf16le_without_bom", Utf16(Umlauts, true, false), {u"Vorname"_qs, u"Nachname"_qs},
     {{u"Jürgen"_qs, u"Groß"_qs}}},
    {"semicolon_beside_commas_in_cells_and_blank_lines",
     "Name;Firma\r\n\r\nKlein, Anna;Klein, Groß & Co\r\n;\r\n", {u"Name"_qs, u"Firma"_qs},
     {{u"Klein, Anna"_qs, u"Klein, Groß & Co"_qs}}},
};

INSTANTIATE_TEST_SUITE_P(Exports, TableRead, ::testing::ValuesIn(Tables),
                         [](const auto &info) { return std::string(info.param.name); });

struct MappingRow
{
    const char *name;
    QStringList header;
    QList<TPersonField> expected;
};

void PrintTo(const MappingRow &row, std::ostream *os)
{
    *os << row.name;
}

class MappingGuess : public ::testing::TestWithParam<MappingRow>
{
};

// GuessMapping gives one field per column, with None for a column it leaves unused.
TEST_P(MappingGuess, FindsTheCardFields)
{
    const MappingRow &row = GetParam();
    EXPECT_EQ(GuessMapping(row.header), row.expected);
}

using F = TPersonField;
// The header languages differ in word and order: a salutation column maps to None and a title to
// Titel; a middle name joins GivenName and two street columns both go to Strasse; department and
// job title both go to Beruf; home phones and an e-mail display name map to None. "Name" maps to
// FamilyName beside a German first-name column but to Name beside "Given Name" and "Family Name".
const MappingRow Mappings[] = {
    {"german",
     {u"Anrede"_qs, u"Titel"_qs, u"Vorname"_qs, u"Name"_qs, u"Firma"_qs, u"Position"_qs,
      u"Straße"_qs, u"PLZ"_qs, u"Ort"_qs, u"Telefon"_qs, u"Handy"_qs, u"Fax"_qs, u"E-Mail"_qs,
      u"Webseite"_qs},
     {F::None, F::Titel, F::GivenName, F::FamilyName, F::Firma, F::Beruf, F::Strasse, F::PLZ,
      F::Ort, F::Telefon, F::Mobil, F::Fax, F::EMail, F::Web}},
    {"english_outlook",
     {u"Title"_qs, u"First Name"_qs, u"Middle Name"_qs, u"Last Name"_qs, u"Company"_qs,
      u"Job Title"_qs, u"Business Street"_qs, u"Business City"_qs, u"Business Postal Code"_qs,
      u"Business Country/Region"_qs, u"Business Phone"_qs, u"Business Fax"_qs,
      u"Mobile Phone"_qs, u"Home Phone"_qs, u"E-mail Address"_qs, u"E-mail Display Name"_qs,
      u"Web Page"_qs},
     {F::Titel, F::GivenName, F::GivenName, F::FamilyName, F::Firma, F::Beruf, F::Strasse,
      F::Ort, F::PLZ, F::Land, F::Telefon, F::Fax, F::Mobil, F::None, F::EMail, F::None,
      F::Web}},
    {"english_google_contacts",
     {u"Name"_qs, u"Given Name"_qs, u"Family Name"_qs, u"Name Prefix"_qs,
      u"Organization 1 - Name"_qs, u"Organization 1 - Title"_qs, u"E-mail 1 - Type"_qs,
      u"E-mail 1 - Value"_qs, u"Phone 1 - Value"_qs, u"Address 1 - Formatted"_qs,
      u"Address 1 - Street"_qs, u"Address 1 - City"_qs, u"Address 1 - Postal Code"_qs,
      u"Website 1 - Value"_qs},
     {F::Name, F::GivenName, F::FamilyName, F::Titel, F::Firma, F::Beruf, F::None, F::EMail,
      F::Telefon, F::None, F::Strasse, F::Ort, F::PLZ, F::Web}},
    {"english_thunderbird",
     {u"First Name"_qs, u"Last Name"_qs, u"Display Name"_qs, u"Primary Email"_qs,
      u"Work Phone"_qs, u"Home Phone"_qs, u"Fax Number"_qs, u"Mobile Number"_qs,
      u"Work Address"_qs, u"Work Address 2"_qs, u"Work City"_qs, u"Work ZipCode"_qs,
      u"Work Country"_qs, u"Job Title"_qs, u"Department"_qs, u"Organization"_qs,
      u"Web Page 1"_qs},
     {F::GivenName, F::FamilyName, F::Name, F::EMail, F::Telefon, F::None, F::Fax, F::Mobil,
      F::Strasse, F::Strasse, F::Ort, F::PLZ, F::Land, F::Beruf, F::Beruf, F::Firma, F::Web}},
    {"french",
     {u"Civilité"_qs, u"Titre"_qs, u"Prénom"_qs, u"Nom"_qs, u"Société"_qs, u"Fonction"_qs,
      u"Adresse"_qs, u"Code postal"_qs, u"Ville"_qs, u"Pays"_qs, u"Téléphone"_qs,
      u"Portable"_qs, u"Télécopie"_qs, u"Courriel"_qs, u"Site web"_qs},
     {F::None, F::Titel, F::GivenName, F::FamilyName, F::Firma, F::Beruf, F::Strasse, F::PLZ,
      F::Ort, F::Land, F::Telefon, F::Mobil, F::Fax, F::EMail, F::Web}},
    {"czech",
     {u"Titul"_qs, u"Jméno"_qs, u"Příjmení"_qs, u"Společnost"_qs, u"Funkce"_qs, u"Ulice"_qs,
      u"PSČ"_qs, u"Město"_qs, u"Země"_qs, u"Telefon"_qs, u"Mobil"_qs, u"Fax"_qs, u"E-mail"_qs,
      u"Web"_qs},
     {F::Titel, F::GivenName, F::FamilyName, F::Firma, F::Beruf, F::Strasse, F::PLZ, F::Ort,
      F::Land, F::Telefon, F::Mobil, F::Fax, F::EMail, F::Web}},
};

INSTANTIATE_TEST_SUITE_P(Headers, MappingGuess, ::testing::ValuesIn(Mappings),
                         [](const auto &info) { return std::string(info.param.name); });

// The German mapping gives "Vorname Nachname" as Name, the street and then "PLZ Ort" as address,
// 030 in place of +49 30 with the label "Tel:", and empty cells as empty fields.
TEST(PeopleTable, RowsBecomePeopleInTheLanguagesForms)
{
    const TTable table = ReadTable("Titel;Vorname;Nachname;Firma;Straße;PLZ;Ort;Telefon;E-Mail\r\n"
                                   "Dr.;Anna;Klein;Klein GmbH;Hauptstr. 5;10115;Berlin;"
                                   "+49 30 12345678;anna@klein.example\r\n"
                                   ";Ben;Groß;;;;;;\r\n");
    const TPeopleRead read = PeopleOfTable(table, GuessMapping(table.Header), Lang("de"));
    EXPECT_EQ(read.Error.toStdString(), "");
    const TPeople expected = {
        {u"Dr."_qs, u"Anna Klein"_qs, u"Klein GmbH"_qs, {},
         {u"Hauptstr. 5"_qs, u"10115 Berlin"_qs},
         {u"Tel: 030 12345678"_qs, u"E-Mail: anna@klein.example"_qs}},
        {{}, u"Ben Groß"_qs, {}, {}, {}, {}}};
    EXPECT_EQ(Show(read.People), Show(expected));
}

// The mapping is stored for the exact header; a header that differs in one column gets none.
TEST(PeopleTable, MappingIsRememberedPerHeader)
{
    const QStringList header{u"Spalte 1"_qs, u"Spalte 2"_qs};
    EXPECT_TRUE(RememberedMapping(header).isEmpty());
    RememberMapping(header, {F::Name, F::Telefon});
    EXPECT_EQ(RememberedMapping(header), (QList<TPersonField>{F::Name, F::Telefon}));
    EXPECT_TRUE(RememberedMapping({u"Spalte 1"_qs, u"Spalte 3"_qs}).isEmpty());
    QTemporaryDir dir;
    const QString path = dir.filePath(u"liste.csv"_qs);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Spalte 1;Spalte 2\nAnna Klein;030 1234567\n");
    file.close();
    // This header names no field, yet the file reads because the mapping remembered for that
    // header is used.
    const TPeopleRead read = ReadPeopleFile(path, Lang("de"));
    ASSERT_EQ(read.People.size(), 1);
    EXPECT_EQ(read.People[0].Name, u"Anna Klein"_qs);
}

// --- the team in the document -----------------------------------------------------------------

TPeople Team()
{
    // Three people for the tests below; the last has nothing but a name.
    return {{u"Dr."_qs, u"Anna Klein"_qs, u"Klein GmbH"_qs, {u"Leitung"_qs}, {u"Weg 1"_qs},
             {u"Tel: 1"_qs}},
            {{}, u"Ben Groß"_qs, {}, {}, {}, {u"E-Mail: ben@example.de"_qs}},
            {{}, u"Carla Hof"_qs, {}, {}, {}, {}}};
}

// A cleared document has no current person (-1); SetPeople marks the document modified, selects
// the first person and shows that person's data in the card fields.
TEST(DocumentPeople, FieldsShowTheCurrentPersonAndEditingChangesIt)
{
    TDocument doc;
    doc.Clear();
    EXPECT_EQ(doc.CurrentPerson(), -1);
    doc.SetPeople(Team());
    EXPECT_TRUE(doc.Modified());
    EXPECT_EQ(doc.CurrentPerson(), 0);
    EXPECT_EQ(doc.Name(), u"Anna Klein"_qs);
    EXPECT_EQ(doc.Firma(), u"Klein GmbH"_qs);

    // Building a TShowPerson with a person puts that person's data into the fields at once.
    const TDocument::TShowPerson shown(doc, Team()[2]);
    EXPECT_EQ(doc.Name(), u"Carla Hof"_qs);
}

// Writing the card clears Modified; stepping to another person changes only what the fields show,
// while an edit goes into that person's entry and leaves the others alone. CurrentData then equals
// the current person's entry in People.
TEST(DocumentPeople, SteppingShowsAPersonWithoutMarkingAndEditsGoToThatPerson)
{
    TDocument fresh;
    fresh.Clear();
    fresh.SetPeople(Team());
    QTemporaryDir dir;
    ASSERT_TRUE(fresh.WriteToFile(dir.filePath(u"team.ztr"_qs)));
    EXPECT_FALSE(fresh.Modified());
    fresh.SetCurrentPerson(1);
    EXPECT_FALSE(fresh.Modified());
    EXPECT_EQ(fresh.Name(), u"Ben Groß"_qs);
    EXPECT_EQ(fresh.Titel(), QString());
    fresh.SetName(u"Benedikt Groß"_qs);
    EXPECT_TRUE(fresh.Modified());
    EXPECT_EQ(fresh.People()[1].Name, u"Benedikt Groß"_qs);
    EXPECT_EQ(fresh.People()[0].Name, u"Anna Klein"_qs);
    fresh.SetCurrentPerson(0);
    EXPECT_EQ(fresh.Name(), u"Anna Klein"_qs);
    EXPECT_EQ(fresh.CurrentData(), fresh.People()[0]);
}

// The card file keeps the list and the current index, and reading it clears Modified. After the
// list is emptied and the card saved again, reading that file into a document with a team drops
// the team and leaves the index at -1, while the fields still hold the last person shown.
TEST(DocumentPeople, CardFileKeepsTheListAndACardWithoutOneIsOnePerson)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"team.ztr"_qs);
    {
        TDocument doc;
        doc.Clear();
        doc.SetPeople(Team());
        doc.SetCurrentPerson(2);
        ASSERT_TRUE(doc.WriteToFile(path));
    }
    TDocument doc;
    doc.Clear();
    ASSERT_TRUE(doc.ReadFromFile(path));
    EXPECT_EQ(Show(doc.People()), Show(Team()));
    EXPECT_EQ(doc.CurrentPerson(), 2);
    EXPECT_EQ(doc.Name(), u"Carla Hof"_qs);
    EXPECT_FALSE(doc.Modified());

    // The list ends: saved again, the card is one person's, as before.
    doc.SetPeople({});
    EXPECT_TRUE(doc.Modified());
    ASSERT_TRUE(doc.WriteToFile(path));
    TDocument single;
    single.SetPeople(Team());
    ASSERT_TRUE(single.ReadFromFile(path));
    EXPECT_TRUE(single.People().isEmpty());
    EXPECT_EQ(single.CurrentPerson(), -1);
    EXPECT_EQ(single.Name(), u"Carla Hof"_qs);
}

// SaveToRegistry stores the team and the current index under the name, and LoadFromRegistry brings
// both back. Storing a card without a team over it leaves no team stored, while the fields keep
// the person last shown.
TEST(DocumentPeople, StoredCardOfTheLastRunKeepsItsTeam)
{
    {
        TDocument doc;
        doc.Clear();
        doc.SetPeople(Team());
        doc.SetCurrentPerson(1);
        doc.SaveToRegistry(u"TeamTest"_qs);
    }
    TDocument doc;
    doc.LoadFromRegistry(u"TeamTest"_qs);
    EXPECT_EQ(Show(doc.People()), Show(Team()));
    EXPECT_EQ(doc.CurrentPerson(), 1);
    EXPECT_EQ(doc.Name(), u"Ben Groß"_qs);

    // A card without a team stored over it leaves none behind.
    doc.SetPeople({});
    doc.SaveToRegistry(u"TeamTest"_qs);
    TDocument again;
    again.LoadFromRegistry(u"TeamTest"_qs);
    EXPECT_TRUE(again.People().isEmpty());
    EXPECT_EQ(again.Name(), u"Ben Groß"_qs);
}

} // namespace
