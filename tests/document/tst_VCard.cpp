// The vCard made from the card: cards in several languages give exactly the expected text;
// contact lines are sorted by label and form; long lines fold without breaking a character or
// an escape; the document's own vCard follows its data.

#include "model/uDocument.h"
#include "model/uVCard.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// One row of the first table: the card's fields, the name order and the expected content lines,
// built without a region argument. The braces fill TVCardData positionally, so their order must
// follow its declaration; the expected lines show that order as title, name, company, profession
// lines, address lines and telephone lines, which become the N prefix, N and FN, ORG, TITLE, ADR,
// and TEL, EMAIL or URL.
struct VCardRow
{
    // Serves both as the generated test's name suffix and as the text PrintTo shows, so it must be
    // unique within its table and use only letters, digits and underscores, as gtest requires of
    // parameter names.
    const char *name;
    TVCardData data;
    TNameOrder order;
    // Entries are written unfolded because Wrap folds them with the real folder, so an entry of
    // any length stays on one line here.
    QStringList expected; // content lines between VERSION and END, unfolded
};

// gtest finds this overload by argument-dependent lookup and uses it whenever it prints a row, so
// a failing case is labelled by its name rather than by a byte dump of the struct.
void PrintTo(const VCardRow &row, std::ostream *os)
{
    *os << row.name;
}

// Builds the full text BuildVCard must return for a row: the fixed BEGIN and VERSION 3.0 lines,
// each expected line encoded as UTF-8 and folded, then END, with every line closed by CR LF.
// Folding here uses FoldVCardLine itself, so the table tests check only content and order; the
// VCardFolding tests check the folding.
QByteArray Wrap(const QStringList &lines)
{
    QByteArray text = "BEGIN:VCARD\r\nVERSION:3.0\r\n";
    // FoldVCardLine supplies the CR LF terminator itself, as ShortLinesStayWhole shows, so nothing
    // is added between lines.
    for (const QString &line : lines)
        text += FoldVCardLine(line.toUtf8());
    return text + "END:VCARD\r\n";
}

// Empty fixture; it only ties the VCardRow parameter type to the TEST_P below.
class VCardTable : public ::testing::TestWithParam<VCardRow>
{
};

TEST_P(VCardTable, CardGivesExpectedText)
{
    const VCardRow &row = GetParam();
    // Both sides go through toStdString so that a mismatch is reported as two readable strings, CR
    // LF and folds included.
    EXPECT_EQ(BuildVCard(row.data, row.order).toStdString(), Wrap(row.expected).toStdString());
}

// Across the rows the lines come as N, FN, ORG, TITLE, the TEL lines in the order of their
// entries, EMAIL, URL, ADR and LABEL. An empty company, profession or telephone list gives no
// line. N is family;given;;prefix; and ADR is ;;street;town;region;postcode;country. Empty
// profession entries are skipped and the rest are joined by an escaped comma, as in
// french_escaped_company. In unknown_lines_left_out the address has no postcode, so its two
// non-empty lines join with an escaped newline into the street and a LABEL line repeats them; one
// entry that holds two numbers gives two TEL lines.
const VCardRow Rows[] = {
    {"german_sample",
     {u"Dr. med."_qs,
      u"Heinz Mustermann"_qs,
      {},
      {u"Arzt für Allgemeinmedizin"_qs},
      {u"Alleestr. 95"_qs, u"98765 Musterdorf"_qs},
      {u"Tel: 0199/12345678"_qs, u"Fax: 0199/12345679"_qs,
       u"E-Mail: heinz.mustermann@musterdorf.example"_qs}},
     TNameOrder::GivenFirst,
     {u"N:Mustermann;Heinz;;Dr. med.;"_qs, u"FN:Dr. med. Heinz Mustermann"_qs,
      u"TITLE:Arzt für Allgemeinmedizin"_qs, u"TEL;TYPE=WORK:0199/12345678"_qs,
      u"TEL;TYPE=WORK,FAX:0199/12345679"_qs,
      u"EMAIL:heinz.mustermann@musterdorf.example"_qs,
      u"ADR;TYPE=WORK:;;Alleestr. 95;Musterdorf;;98765;"_qs}},
    // Company with the characters RFC 2426 escapes; a mobile line; French spacing before ":".
    {"french_escaped_company",
     {u"Dr"_qs,
      u"Jean Dupont"_qs,
      u"Cabinet Dupont, Lyon; 3e \\ étage"_qs,
      {QString(), u"Médecin généraliste"_qs, u"Homéopathie"_qs},
      {u"12, rue des Lilas"_qs, u"69003 Lyon"_qs},
      {u"Tél. : 04 65 71 23 45"_qs, u"Fax : 04 65 71 23 46"_qs, u"Portable : 06 12 34 56 78"_qs,
       u"E-mail : jean.dupont@cabinet-dupont.example"_qs}},
     TNameOrder::GivenFirst,
     {u"N:Dupont;Jean;;Dr;"_qs, u"FN:Dr Jean Dupont"_qs,
      u"ORG:Cabinet Dupont\\, Lyon\\; 3e \\\\ étage"_qs,
      u"TITLE:Médecin généraliste\\, Homéopathie"_qs,
      u"TEL;TYPE=WORK:04 65 71 23 45"_qs, u"TEL;TYPE=WORK,FAX:04 65 71 23 46"_qs,
      u"TEL;TYPE=CELL:06 12 34 56 78"_qs,
      u"EMAIL:jean.dupont@cabinet-dupont.example"_qs,
      u"ADR;TYPE=WORK:;;12\\, rue des Lilas;Lyon;;69003;"_qs}},
    // Czech postcode with a space; a web address known by its form alone.
    {"czech_diacritics",
     {u"MUDr."_qs,
      u"Jan Novák"_qs,
      {},
      {u"praktický lékař"_qs},
      {u"Hlavní 95"_qs, u"123 45 Vzorovice"_qs},
      {u"Tel.: +420 123 456 789"_qs, u"Mobil: +420 603 123 456"_qs,
       u"E-mail: jan.novak@vzorovice.example"_qs, u"www.ordinace-novak.example"_qs}},
     TNameOrder::GivenFirst,
     {u"N:Novák;Jan;;MUDr.;"_qs, u"FN:MUDr. Jan Novák"_qs, u"TITLE:praktický lékař"_qs,
      u"TEL;TYPE=WORK:+420 123 456 789"_qs, u"TEL;TYPE=CELL:+420 603 123 456"_qs,
      u"EMAIL:jan.novak@vzorovice.example"_qs,
      u"URL:www.ordinace-novak.example"_qs, u"ADR;TYPE=WORK:;;Hlavní 95;Vzorovice;;123 45;"_qs}},
    // Family name first; the postcode line comes before the street.
    {"hungarian_family_first",
     {u"Dr."_qs,
      u"Minta Péter"_qs,
      {},
      {u"háziorvos"_qs},
      {u"9876 Mintafalva"_qs, u"Fő utca 95."_qs},
      {u"Tel.: 06 99 123 456"_qs, u"Fax: 06 99 123 457"_qs}},
     TNameOrder::FamilyFirst,
     {u"N:Minta;Péter;;Dr.;"_qs, u"FN:Dr. Minta Péter"_qs, u"TITLE:háziorvos"_qs,
      u"TEL;TYPE=WORK:06 99 123 456"_qs, u"TEL;TYPE=WORK,FAX:06 99 123 457"_qs,
      u"ADR;TYPE=WORK:;;Fő utca 95.;Mintafalva;;9876;"_qs}},
    // British postcode on its own line after the town; a web label with a full address.
    {"english_postcode_line",
     {u"Dr"_qs,
      u"John Smith"_qs,
      {},
      {u"General Practitioner"_qs},
      {u"12 High Street"_qs, u"Sampleton"_qs, u"AB1 2CD"_qs},
      {u"Tel: 01632 960123"_qs, u"Mobile: 07700 900123"_qs,
       u"E-mail: john.smith@sampleton.example"_qs, u"Web: https://sampleton.example/smith"_qs}},
     TNameOrder::GivenFirst,
     {u"N:Smith;John;;Dr;"_qs, u"FN:Dr John Smith"_qs, u"TITLE:General Practitioner"_qs,
      u"TEL;TYPE=WORK:01632 960123"_qs, u"TEL;TYPE=CELL:07700 900123"_qs,
      u"EMAIL:john.smith@sampleton.example"_qs,
      u"URL:https://sampleton.example/smith"_qs,
      u"ADR;TYPE=WORK:;;12 High Street;Sampleton;;AB1 2CD;"_qs}},
    // A particle joins the family name; one line is telephone and fax; an e-mail address
    // without a label; the Dutch postcode makes the numbers Dutch ones.
    {"dutch_particle_and_combined_label",
     {QString(),
      u"Jan de Vries"_qs,
      {},
      {},
      {u"Dorpsstraat 95"_qs, u"3512 AB Utrecht"_qs},
      {u"Tel./Fax: 030 123 45 67"_qs, u"Mobiel 06 12345678"_qs, u"m.devries@praktijk.example"_qs}},
     TNameOrder::GivenFirst,
     {u"N:de Vries;Jan;;;"_qs, u"FN:Jan de Vries"_qs, u"TEL;TYPE=WORK:+31 30 123 4567"_qs,
      u"TEL;TYPE=WORK,FAX:+31 30 123 4567"_qs, u"TEL;TYPE=CELL:+31 6 12345678"_qs,
      u"EMAIL:m.devries@praktijk.example"_qs,
      u"ADR;TYPE=WORK:;;Dorpsstraat 95;Utrecht;;3512 AB;"_qs}},
    // Italian province after the town; Spanish double family name; Portuguese postcode.
    {"italian_province",
     {u"Dott."_qs,
      u"Mario Rossi"_qs,
      {},
      {},
      {u"Via Garibaldi, 12"_qs, u"40121 Bologna BO"_qs},
      {u"Tel.: 051 1234567"_qs, u"Cell. 333 1234567"_qs}},
     TNameOrder::GivenFirst,
     {u"N:Rossi;Mario;;Dott.;"_qs, u"FN:Dott. Mario Rossi"_qs,
      u"TEL;TYPE=WORK:051 1234567"_qs, u"TEL;TYPE=CELL:333 1234567"_qs,
      u"ADR;TYPE=WORK:;;Via Garibaldi\\, 12;Bologna;BO;40121;"_qs}},
    {"spanish_two_family_names",
     {u"Dr."_qs,
      u"Javier Pérez García"_qs,
      {},
      {},
      {u"Calle Mayor, 95, 2.º B"_qs, u"28013 Madrid"_qs},
      {u"Tel.: 912 345 678"_qs, u"Móvil: 612 345 678"_qs}},
     TNameOrder::GivenThenFamilies,
     {u"N:Pérez García;Javier;;Dr.;"_qs, u"FN:Dr. Javier Pérez García"_qs,
      u"TEL;TYPE=WORK:912 345 678"_qs, u"TEL;TYPE=CELL:612 345 678"_qs,
      u"ADR;TYPE=WORK:;;Calle Mayor\\, 95\\, 2.º B;Madrid;;28013;"_qs}},
    {"portuguese_postcode",
     {QString(),
      u"João Silva Pereira"_qs,
      {},
      {},
      {u"Rua das Flores, 95"_qs, u"1200-195 Lisboa"_qs, u"Portugal"_qs},
      {u"Telemóvel: 912 345 678"_qs}},
     TNameOrder::GivenThenFamilies,
     {u"N:Silva Pereira;João;;;"_qs, u"FN:João Silva Pereira"_qs,
      u"TEL;TYPE=CELL:+351 912 345 678"_qs,
      u"ADR;TYPE=WORK:;;Rua das Flores\\, 95;Lisboa;;1200-195;Portugal"_qs}},
    // Lines with other labels or no contact are left out; two entries on one line; no
    // postcode: the lines go to the street and the label.
    {"unknown_lines_left_out",
     {QString(),
      u"Anna Beispiel"_qs,
      {},
      {},
      {u"Am Hang 3"_qs, QString(), u"Bergdorf"_qs},
      {u"Sprechzeiten: Mo–Fr 8–12 Uhr"_qs, u"USt-IdNr.: DE123456789"_qs,
       u"Handy 0171 2345678"_qs, u"Tel. 0199 111 · Fax 0199 112"_qs, u"Kein Kontakt"_qs,
       u"Fax: bitte anrufen"_qs, QString()}},
     TNameOrder::GivenFirst,
     {u"N:Beispiel;Anna;;;"_qs, u"FN:Anna Beispiel"_qs, u"TEL;TYPE=CELL:0171 2345678"_qs,
      u"TEL;TYPE=WORK:0199 111"_qs, u"TEL;TYPE=WORK,FAX:0199 112"_qs,
      u"ADR;TYPE=WORK:;;Am Hang 3\\nBergdorf;;;;"_qs,
      u"LABEL;TYPE=WORK:Am Hang 3\\nBergdorf"_qs}},
    // Nothing but a company: it names the card.
    {"company_only",
     {QString(), QString(), u"Müller & Söhne GmbH"_qs, {}, {}, {}},
     TNameOrder::GivenFirst,
     {u"N:;;;;"_qs, u"FN:Müller & Söhne GmbH"_qs, u"ORG:Müller & Söhne GmbH"_qs}},
};

// The lambda names each generated test after its row, giving names such as
// Cards/VCardTable.CardGivesExpectedText/german_sample; gtest rejects duplicate or invalid names.
INSTANTIATE_TEST_SUITE_P(Cards, VCardTable, ::testing::ValuesIn(Rows),
                         [](const auto &info) { return std::string(info.param.name); });

// --- folding ---------------------------------------------------------------------------------

// Cards as people fill them in, one or more per country of the program languages and the UK
// and US: the company typed on a profession or address line, several profession lines, the
// numbers written the common ways with labels, extensions and direct-dial suffixes, and the
// address forms of each country. Numbers are read in the language's country unless the
// address names another.
struct ContactRow
{
    const char *name;
    TVCardData data;
    TNameOrder order;
    // A country code read with QString::fromLatin1, so it must be plain ASCII. It acts only as a
    // default: the US rows pass GB yet expect +1 numbers, and numbers written with a country code
    // keep it.
    const char *region;
    QStringList expected; // content lines between VERSION and END, unfolded
};

// Same role as the VCardRow overload: failures show the row name.
void PrintTo(const ContactRow &row, std::ostream *os)
{
    *os << row.name;
}

// Fixture for the region-aware table; like VCardTable it adds nothing but the parameter type.
class ContactTable : public ::testing::TestWithParam<ContactRow>
{
};

TEST_P(ContactTable, CardGivesExpectedText)
{
    const ContactRow &row = GetParam();
    // Unlike VCardTable, this passes the row's region as BuildVCard's third argument.
    EXPECT_EQ(BuildVCard(row.data, row.order, QString::fromLatin1(row.region)).toStdString(),
              Wrap(row.expected).toStdString());
}

// Worked cases from the rows: "Tel. 089 123456-0, Fax -99" gives work +49 89 1234560 and fax +49
// 89 12345699, with the fax suffix taking the place of the 0 after the hyphen. "Durchwahl 12"
// appends 12 to the number, and "x17" becomes " ext. 17". "D-10115" yields postcode 10115,
// "3512AB" becomes "3512 AB", and "Milano (MI)" gives town Milano and region MI. "06 1 234 5678"
// with HU becomes +36 1 234 5678. In uk_company_on_address_line_town_and_postcode the company line
// moves from the address to ORG and leaves ADR.
const ContactRow ContactRows[] = {
    {"de_company_on_profession_line_slash_fax",
     {QString(),
      u"Jürgen Weißmüller"_qs,
      {},
      {u"Klein Software GmbH"_qs, u"Softwareentwicklung"_qs, u"IT-Beratung"_qs},
      {u"Hauptstraße 12"_qs, u"D-10115 Berlin"_qs},
      {u"Tel. 030 1234567 / Fax 030 1234568"_qs,
       u"E-Mail: j.weissmueller@klein-software.example"_qs}},
     TNameOrder::GivenFirst,
     "DE",
     {u"N:Weißmüller;Jürgen;;;"_qs, u"FN:Jürgen Weißmüller"_qs, u"ORG:Klein Software GmbH"_qs,
      u"TITLE:Softwareentwicklung\\, IT-Beratung"_qs, u"TEL;TYPE=WORK:+49 30 1234567"_qs,
      u"TEL;TYPE=WORK,FAX:+49 30 1234568"_qs, u"EMAIL:j.weissmueller@klein-software.example"_qs,
      u"ADR;TYPE=WORK:;;Hauptstraße 12;Berlin;;10115;"_qs}},
    {"de_position_then_company_switchboard_and_fax_extension",
     {QString(),
      u"Thomas Müller"_qs,
      {},
      {u"Geschäftsführer"_qs, u"Müller Haustechnik"_qs},
      {u"Industriestr. 7"_qs, u"80331 München"_qs},
      {u"Tel. 089 123456-0, Fax -99"_qs, u"Mobil 0171 2345678"_qs}},
     TNameOrder::GivenFirst,
     "DE",
     {u"N:Müller;Thomas;;;"_qs, u"FN:Thomas Müller"_qs, u"ORG:Müller Haustechnik"_qs,
      u"TITLE:Geschäftsführer"_qs, u"TEL;TYPE=WORK:+49 89 1234560"_qs,
      u"TEL;TYPE=WORK,FAX:+49 89 12345699"_qs, u"TEL;TYPE=CELL:+49 171 2345678"_qs,
      u"ADR;TYPE=WORK:;;Industriestr. 7;München;;80331;"_qs}},
    {"de_dash_between_entries_durchwahl_country_line",
     {u"Dipl.-Ing."_qs,
      u"Sabine Köhler"_qs,
      {},
      {u"Ingenieurbüro Köhler"_qs},
      {u"Kölner Straße 5"_qs, u"50667 Köln"_qs, u"Deutschland"_qs},
      {u"Telefon: 0221 12345 – Fax: 0221 12346"_qs, u"Tel. +49 89 1234567 Durchwahl 12"_qs}},
     TNameOrder::GivenFirst,
     "DE",
     {u"N:Köhler;Sabine;;Dipl.-Ing.;"_qs, u"FN:Dipl.-Ing. Sabine Köhler"_qs,
      u"TITLE:Ingenieurbüro Köhler"_qs, u"TEL;TYPE=WORK:+49 221 12345"_qs,
      u"TEL;TYPE=WORK,FAX:+49 221 12346"_qs, u"TEL;TYPE=WORK:+49 89 123456712"_qs,
      u"ADR;TYPE=WORK:;;Kölner Straße 5;Köln;;50667;Deutschland"_qs}},
    {"us_suite_street_and_extensions",
     {QString(),
      u"Sarah Miller"_qs,
      {},
      {u"Senior Product Manager"_qs, u"Acme Widgets, Inc."_qs},
      {u"1200 Market Street, Suite 400"_qs, u"San Francisco, CA 94103"_qs},
      {u"Phone (415) 555-0142 x17"_qs, u"Phone +1 415 555 0142 ext. 18"_qs,
       u"sarah.miller@acme.example"_qs}},
     TNameOrder::GivenFirst,
     "GB",
     {u"N:Miller;Sarah;;;"_qs, u"FN:Sarah Miller"_qs, u"ORG:Acme Widgets\\, Inc."_qs,
      u"TITLE:Senior Product Manager"_qs, u"TEL;TYPE=WORK:+1 415-555-0142 ext. 17"_qs,
      u"TEL;TYPE=WORK:+1 415-555-0142 ext. 18"_qs, u"EMAIL:sarah.miller@acme.example"_qs,
      u"ADR;TYPE=WORK:;;1200 Market Street\\, Suite 400;San Francisco;CA;94103;"_qs}},
    {"us_new_york",
     {QString(),
      u"David Chen"_qs,
      {},
      {u"Attorney at Law"_qs},
      {u"350 Fifth Avenue, 21st Floor"_qs, u"New York, NY 10118"_qs},
      {u"Tel. (212) 555-0187"_qs}},
     TNameOrder::GivenFirst,
     "GB",
     {u"N:Chen;David;;;"_qs, u"FN:David Chen"_qs, u"TITLE:Attorney at Law"_qs,
      u"TEL;TYPE=WORK:+1 212-555-0187"_qs,
      u"ADR;TYPE=WORK:;;350 Fifth Avenue\\, 21st Floor;New York;NY;10118;"_qs}},
    {"uk_company_on_address_line_town_and_postcode",
     {QString(),
      u"Oliver Bennett"_qs,
      {},
      {u"Chartered Accountant"_qs},
      {u"Bennett & Shaw Ltd"_qs, u"14 Queen Square"_qs, u"Bristol BS1 4QA"_qs},
      {u"Tel: 0117 496 0123"_qs, u"Mob: 07700 900123"_qs}},
     TNameOrder::GivenFirst,
     "GB",
     {u"N:Bennett;Oliver;;;"_qs, u"FN:Oliver Bennett"_qs, u"ORG:Bennett & Shaw Ltd"_qs,
      u"TITLE:Chartered Accountant"_qs, u"TEL;TYPE=WORK:+44 117 496 0123"_qs,
      // Not a valid number (a range kept for drama): left as written.
      u"TEL;TYPE=CELL:07700 900123"_qs, u"ADR;TYPE=WORK:;;14 Queen Square;Bristol;;BS1 4QA;"_qs}},
    {"fr_sarl_portable",
     {u"Me"_qs,
      u"Camille Martin"_qs,
      {},
      {u"Avocate au barreau de Lyon"_qs},
      {u"Cabinet Martin SARL"_qs, u"25, quai Saint-Antoine"_qs, u"69002 Lyon"_qs},
      {u"Tél. : 04 72 41 12 34"_qs, u"Portable : 06 12 34 56 78"_qs,
       u"camille.martin@avocat-lyon.example"_qs}},
     TNameOrder::GivenFirst,
     "FR",
     {u"N:Martin;Camille;;Me;"_qs, u"FN:Me Camille Martin"_qs, u"ORG:Cabinet Martin SARL"_qs,
      u"TITLE:Avocate au barreau de Lyon"_qs, u"TEL;TYPE=WORK:+33 4 72 41 12 34"_qs,
      u"TEL;TYPE=CELL:+33 6 12 34 56 78"_qs, u"EMAIL:camille.martin@avocat-lyon.example"_qs,
      u"ADR;TYPE=WORK:;;25\\, quai Saint-Antoine;Lyon;;69002;"_qs}},
    {"it_srl_province_in_brackets",
     {u"Arch."_qs,
      u"Giulia Bianchi"_qs,
      {},
      {u"Architetto"_qs, u"Studio Bianchi S.r.l."_qs},
      {u"Via Roma 10"_qs, u"20121 Milano (MI)"_qs},
      {u"Tel. 02 1234 5678"_qs, u"Cell. 333 123 4567"_qs}},
     TNameOrder::GivenFirst,
     "IT",
     {u"N:Bianchi;Giulia;;Arch.;"_qs, u"FN:Arch. Giulia Bianchi"_qs,
      u"ORG:Studio Bianchi S.r.l."_qs, u"TITLE:Architetto"_qs, u"TEL;TYPE=WORK:+39 02 1234 5678"_qs,
      u"TEL;TYPE=CELL:+39 333 123 4567"_qs, u"ADR;TYPE=WORK:;;Via Roma 10;Milano;MI;20121;"_qs}},
    {"cz_jednatel_sro",
     {u"Ing."_qs,
      u"Jana Dvořáková"_qs,
      {},
      {u"jednatelka"_qs, u"Stavby Dvořák s.r.o."_qs},
      {u"Nádražní 25"_qs, u"602 00 Brno"_qs},
      {u"Tel.: +420 541 123 456"_qs, u"Mobil: 603 123 456"_qs}},
     TNameOrder::GivenFirst,
     "CZ",
     {u"N:Dvořáková;Jana;;Ing.;"_qs, u"FN:Ing. Jana Dvořáková"_qs,
      u"ORG:Stavby Dvořák s.r.o."_qs, u"TITLE:jednatelka"_qs, u"TEL;TYPE=WORK:+420 541 123 456"_qs,
      u"TEL;TYPE=CELL:+420 603 123 456"_qs, u"ADR;TYPE=WORK:;;Nádražní 25;Brno;;602 00;"_qs}},
    {"hu_postcode_town_street_on_one_line",
     {u"Dr."_qs,
      u"Kovács Péter"_qs,
      {},
      {u"ügyvezető"_qs, u"Minta Kft."_qs},
      {u"1051 Budapest, Nádor utca 12."_qs},
      {u"Tel.: 06 1 234 5678"_qs, u"Mobil: +36 30 123 4567"_qs}},
     TNameOrder::FamilyFirst,
     "HU",
     {u"N:Kovács;Péter;;Dr.;"_qs, u"FN:Dr. Kovács Péter"_qs, u"ORG:Minta Kft."_qs,
      u"TITLE:ügyvezető"_qs, u"TEL;TYPE=WORK:+36 1 234 5678"_qs,
      u"TEL;TYPE=CELL:+36 30 123 4567"_qs, u"ADR;TYPE=WORK:;;Nádor utca 12.;Budapest;;1051;"_qs}},
    {"nl_postcode_without_space_bv",
     {QString(),
      u"Jan de Vries"_qs,
      {},
      {u"Directeur"_qs, u"De Vries Installatietechniek B.V."_qs},
      {u"Dorpsstraat 95"_qs, u"3512AB Utrecht"_qs},
      {u"Tel. 030 123 45 67"_qs, u"Mobiel 06 12345678"_qs}},
     TNameOrder::GivenFirst,
     "NL",
     {u"N:de Vries;Jan;;;"_qs, u"FN:Jan de Vries"_qs,
      u"ORG:De Vries Installatietechniek B.V."_qs, u"TITLE:Directeur"_qs,
      u"TEL;TYPE=WORK:+31 30 123 4567"_qs, u"TEL;TYPE=CELL:+31 6 12345678"_qs,
      u"ADR;TYPE=WORK:;;Dorpsstraat 95;Utrecht;;3512 AB;"_qs}},
    {"es_sl_on_address_line",
     {QString(),
      u"Javier Pérez García"_qs,
      {},
      {u"Abogado"_qs},
      {u"Pérez Abogados S.L."_qs, u"Calle Mayor, 95, 2.º B"_qs, u"28013 Madrid"_qs},
      {u"Tel.: 912 345 678"_qs, u"Móvil: 612 345 678"_qs}},
     TNameOrder::GivenThenFamilies,
     "ES",
     {u"N:Pérez García;Javier;;;"_qs, u"FN:Javier Pérez García"_qs,
      u"ORG:Pérez Abogados S.L."_qs, u"TITLE:Abogado"_qs, u"TEL;TYPE=WORK:+34 912 34 56 78"_qs,
      u"TEL;TYPE=CELL:+34 612 34 56 78"_qs,
      u"ADR;TYPE=WORK:;;Calle Mayor\\, 95\\, 2.º B;Madrid;;28013;"_qs}},
    {"pt_lda_country_line",
     {u"Eng."_qs,
      u"João Silva Pereira"_qs,
      {},
      {u"Engenheiro Civil"_qs, u"Silva & Pereira, Lda."_qs},
      {u"Rua das Flores, 95"_qs, u"1200-195 Lisboa"_qs, u"Portugal"_qs},
      {u"Tel.: 213 456 789"_qs, u"Telemóvel: 912 345 678"_qs}},
     TNameOrder::GivenThenFamilies,
     "PT",
     {u"N:Silva Pereira;João;;Eng.;"_qs, u"FN:Eng. João Silva Pereira"_qs,
      u"ORG:Silva & Pereira\\, Lda."_qs, u"TITLE:Engenheiro Civil"_qs,
      u"TEL;TYPE=WORK:+351 21 345 6789"_qs, u"TEL;TYPE=CELL:+351 912 345 678"_qs,
      u"ADR;TYPE=WORK:;;Rua das Flores\\, 95;Lisboa;;1200-195;Portugal"_qs}},
    {"sk_konatel_sro",
     {QString(),
      u"Peter Horváth"_qs,
      {},
      {u"konateľ"_qs, u"Horváth s.r.o."_qs},
      {u"Hlavná 12"_qs, u"811 01 Bratislava"_qs},
      {u"Tel.: 02/1234 5678"_qs, u"Mobil: 0905 123 456"_qs}},
     TNameOrder::GivenFirst,
     "SK",
     {u"N:Horváth;Peter;;;"_qs, u"FN:Peter Horváth"_qs, u"ORG:Horváth s.r.o."_qs,
      u"TITLE:konateľ"_qs,
      // Not a valid Bratislava number: left as written.
      u"TEL;TYPE=WORK:02/1234 5678"_qs, u"TEL;TYPE=CELL:+421 905 123 456"_qs,
      u"ADR;TYPE=WORK:;;Hlavná 12;Bratislava;;811 01;"_qs}},
    // No form fits: the lines stay whole in the street rather than a house number becoming
    // the postcode.
    {"no_known_form_left_whole",
     {QString(),
      u"Anna Beispiel"_qs,
      {},
      {},
      {u"1200 Market Street"_qs, u"San Francisco"_qs},
      {}},
     TNameOrder::GivenFirst,
     "GB",
     {u"N:Beispiel;Anna;;;"_qs, u"FN:Anna Beispiel"_qs,
      u"ADR;TYPE=WORK:;;1200 Market Street\\nSan Francisco;;;;"_qs,
      u"LABEL;TYPE=WORK:1200 Market Street\\nSan Francisco"_qs}},
};

INSTANTIATE_TEST_SUITE_P(Countries, ContactTable, ::testing::ValuesIn(ContactRows),
                         [](const auto &info) { return std::string(info.param.name); });

// A raw content line for the folding tests, given without CR LF because FoldVCardLine adds it.
struct FoldRow
{
    const char *name;
    QByteArray line;
};

void PrintTo(const FoldRow &row, std::ostream *os)
{
    *os << row.name;
}

class VCardFolding : public ::testing::TestWithParam<FoldRow>
{
};

// Undoes the fold as a reader would, removing each CR LF and the single space after it; the result
// must equal the input byte for byte.
TEST_P(VCardFolding, LinesAtMost75OctetsAndUnfoldToTheOriginal)
{
    const QByteArray &line = GetParam().line;
    const QByteArray folded = FoldVCardLine(line);
    // ASSERT rather than EXPECT, because without the terminator chopped(2) below would cut real
    // content.
    ASSERT_TRUE(folded.endsWith("\r\n"));
    // Splitting on LF leaves a CR at the end of every piece but the last. For example, the
    // 76-octet ascii_76 row cannot fit in one 75-octet line, so it must give at least two pieces.
    const QList<QByteArray> physical = folded.chopped(2).split('\n');
    QByteArray unfolded;
    for (qsizetype i = 0; i < physical.size(); ++i) {
        QByteArray part = physical[i];
        if (i + 1 < physical.size()) {
            ASSERT_TRUE(part.endsWith('\r'));
            part.chop(1);
        }
        // Measured before the leading space is removed, so a continuation line carries at most 74
        // octets of content; the streamed i tells which physical line failed.
        EXPECT_LE(part.size(), 75) << i;
        if (i > 0) {
            // Each continuation must begin with exactly one space, which unfolding drops; a second
            // space would stay in the result and fail the final comparison.
            ASSERT_TRUE(part.startsWith(' '));
            part = part.mid(1);
            // No continuation line starts inside a UTF-8 sequence.
            ASSERT_FALSE(part.isEmpty());
            // A UTF-8 continuation byte has the form 10xxxxxx, so masking with 0xC0 and finding
            // 0x80 means the break split a character.
            EXPECT_NE(static_cast<unsigned char>(part[0]) & 0xC0, 0x80) << i;
        }
        if (i + 1 < physical.size()) {
            // A break never separates a backslash from the character it escapes.
            qsizetype slashes = 0;
            // Counts the backslashes that close this piece. An even count, such as 2 for one
            // escaped backslash, is made of whole escapes; an odd count such as 3 means the last
            // backslash escapes the first character of the next line.
            while (slashes < part.size() && part[part.size() - 1 - slashes] == '\\')
                ++slashes;
            EXPECT_EQ(slashes % 2, 0) << i;
        }
        unfolded += part;
    }
    // Folding may add only CR LF and one space per break; any other change to the bytes fails
    // here.
    EXPECT_EQ(unfolded, line);
    // QString::fromUtf8 replaces invalid sequences, so this round trip also requires the unfolded
    // bytes to be valid UTF-8.
    EXPECT_TRUE(QString::fromUtf8(unfolded).toUtf8() == line);
}

// Returns prefix followed by count copies of piece; for example, Repeat("ab", 2, "X:") is
// "X:abab", and a count of 0 or less gives the prefix alone.
QByteArray Repeat(const char *piece, int count, const char *prefix = "")
{
    QByteArray out(prefix);
    for (int i = 0; i < count; ++i)
        out += piece;
    return out;
}

// The prefixes set where the repeated pieces start. "ORG:" is 4 octets and "ORG:x" is 5, so
// two-byte letters fall on even or odd offsets and breaks meet both halves. "ORG:" and "ORG:a" do
// the same for the two-byte escapes, and "NOTE:ab" puts four-byte characters at offset 7. In the C
// source, "\\," is a backslash and a comma, and "\\\\" is two backslashes.
INSTANTIATE_TEST_SUITE_P(
    Lines, VCardFolding,
    ::testing::Values(FoldRow{"exactly_75", Repeat("a", 75)}, FoldRow{"ascii_76", Repeat("a", 76)},
                      FoldRow{"ascii_long", Repeat("abcdefghij", 40, "NOTE:")},
                      // Two-byte letters across every possible break position.
                      FoldRow{"two_byte", Repeat("ü", 120, "ORG:")},
                      FoldRow{"two_byte_odd_start", Repeat("é", 120, "ORG:x")},
                      // Three- and four-byte characters.
                      FoldRow{"three_byte", Repeat("€", 80, "NOTE:")},
                      FoldRow{"four_byte", Repeat("😀", 60, "NOTE:ab")},
                      // Escapes at the break positions.
                      FoldRow{"escapes", Repeat("\\,", 100, "ORG:")},
                      FoldRow{"escapes_shifted", Repeat("\\;", 100, "ORG:a")},
                      FoldRow{"escaped_backslashes", Repeat("\\\\", 100, "ORG:")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(VCardFolding, ShortLinesStayWhole)
{
    // A line within the limit gains only the CR LF terminator.
    EXPECT_EQ(FoldVCardLine("FN:Jan"), QByteArray("FN:Jan\r\n"));
}

TEST(VCardText, EscapesAsRfc2426Asks)
{
    // Backslash, comma and semicolon each get a backslash before them. CR LF, a lone LF and a lone
    // CR each become the two characters backslash and n, so the CR LF pair counts as one line
    // break, not two.
    EXPECT_EQ(EscapeVCardText(u"a\\b,c;d\r\ne\nf\rg"_qs), u"a\\\\b\\,c\\;d\\ne\\nf\\ng"_qs);
}

// A long card folds its long lines, and every line of the text ends with CR LF.
TEST(VCardText, LongCardFoldsAndUsesCrLf)
{
    // Only name, company and address are set; every other field keeps its default.
    TVCardData data;
    data.Name = u"Maximilian Alexander Świętosław Müller-Lüdenscheidt"_qs;
    data.Firma = u"Internationale Gesellschaft für überaus lange Firmennamen mbH & Co. KG"_qs;
    data.Adresse = {u"Hauptstraße 1, Hinterhaus, Aufgang C, 4. Obergeschoss links"_qs,
                    u"12345 Großstadt-Übersee"_qs};
    // Called with the data alone, so the name order and region are whatever BuildVCard uses when
    // they are not given.
    const QByteArray text = BuildVCard(data);
    // The text ends with LF, so splitting leaves an empty last piece, which the next assertion
    // requires.
    const QList<QByteArray> lines = text.split('\n');
    ASSERT_EQ(lines.last(), QByteArray());
    int continuations = 0;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_TRUE(lines[i].endsWith('\r')) << i;
        // size() - 1 leaves out the CR, so the 75-octet limit applies to the content, as in the
        // folding test.
        EXPECT_LE(lines[i].size() - 1, 75) << i;
        // The bool adds 1 for each continuation line.
        continuations += lines[i].startsWith(' ');
    }
    // The ORG line alone is "ORG:" plus 70 characters, two of them two-byte, which makes 76
    // octets, so it must fold; the long address line must fold too.
    EXPECT_GE(continuations, 2);
}

// The document's vCard follows every field it is made from, and the program's language
// decides the name order.
TEST(VCardText, DocumentVCardFollowsItsData)
{
    TDocument document;
    document.SetName(u"Erika Musterfrau"_qs);
    // With the title cleared, the expected N has an empty prefix.
    document.SetTitel(QString());
    document.SetBeruf({u"Architektin"_qs});
    document.SetAdresse({});
    document.SetTelefonFax({u"Tel 0199 1"_qs});
    const QByteArray before = DocumentVCard(document);
    EXPECT_TRUE(before.contains("N:Musterfrau;Erika;;;\r\n"));
    EXPECT_TRUE(before.contains("TITLE:Architektin\r\n"));
    // Only the telephone entry changes between the two calls, so the difference comes from it
    // alone.
    document.SetTelefonFax({u"Tel 0199 2"_qs});
    const QByteArray after = DocumentVCard(document);
    EXPECT_NE(before, after);
    // The label "Tel", written without a colon, is still read as a work number and left out of the
    // value.
    EXPECT_TRUE(after.contains("TEL;TYPE=WORK:0199 2\r\n"));
    // Options that do not belong to the contact leave the text as it is.
    document.SetMitRueckseite(true);
    document.SetQRCodeVorderseite(true);
    EXPECT_EQ(DocumentVCard(document), after);
}

// The items a user may leave out, each named as the card shows it; left out, its lines go
// and nothing else does. Without the name the company names the contact.
TEST(VCardText, ItemsLeftOutLeaveTheirLinesOnly)
{
    TVCardData data;
    data.Name = u"Thomas Müller"_qs;
    data.Beruf = {u"Geschäftsführer"_qs, u"Müller Haustechnik GmbH"_qs};
    data.Adresse = {u"Industriestr. 7"_qs, u"80331 München"_qs};
    data.TelefonFax = {u"Tel. 089 123456-0, Fax -99"_qs, u"Sprechzeiten: Mo–Fr"_qs,
                       u"t.mueller@haustechnik.example"_qs};
    QStringList keys;
    // VCardItems lists the items the user may leave out, each with a Key and the Text shown for
    // it.
    for (const TVCardItem &item : VCardItems(data))
        keys << item.Key + u'=' + item.Text;
    // Traced: the company item comes from the second profession line, since Firma is empty.
    // Telephone keys number the TelefonFax entries by position, so the office-hours line, which
    // holds no contact, has no item and the keys go from Telefon1 to Telefon3. The address lines
    // are joined with ", ".
    EXPECT_EQ(keys, QStringList({u"Name=Thomas Müller"_qs, u"Firma=Müller Haustechnik GmbH"_qs,
                                 u"Beruf=Geschäftsführer"_qs,
                                 u"Telefon1=Tel. 089 123456-0, Fax -99"_qs,
                                 u"Telefon3=t.mueller@haustechnik.example"_qs,
                                 u"Adresse=Industriestr. 7, 80331 München"_qs}));

    const QByteArray all = BuildVCard(data, TNameOrder::GivenFirst, u"DE"_qs);
    // Ohne holds keys as VCardItems gives them; each named item is dropped from the next build.
    data.Ohne = {u"Telefon1"_qs, u"Adresse"_qs, u"Name"_qs};
    const QByteArray lean = BuildVCard(data, TNameOrder::GivenFirst, u"DE"_qs);
    EXPECT_TRUE(all.contains("TEL;TYPE=WORK,FAX:+49 89 12345699\r\n"));
    // Leaving out Telefon1 drops both numbers of that one entry, the work line and the fax line,
    // so no TEL remains.
    EXPECT_FALSE(lean.contains("TEL"));
    EXPECT_FALSE(lean.contains("ADR"));
    EXPECT_FALSE(lean.contains("Thomas"));
    // With the name left out, every part of N is empty and FN falls back to the company found in
    // the profession lines.
    EXPECT_TRUE(lean.contains("N:;;;;\r\nFN:Müller Haustechnik GmbH\r\n"));
    EXPECT_TRUE(lean.contains("EMAIL:t.mueller@haustechnik.example\r\n"));
    // The profession line left after the company was taken out is still the TITLE; Ohne does not
    // touch it.
    EXPECT_TRUE(lean.contains("TITLE:Geschäftsführer\r\n"));
}

TEST(VCardText, NameOrderOfTheProgramLanguages)
{
    EXPECT_EQ(NameOrderOfLanguage(0), TNameOrder::GivenFirst);
    EXPECT_EQ(NameOrderOfLanguage(4), TNameOrder::GivenThenFamilies);
    EXPECT_EQ(NameOrderOfLanguage(5), TNameOrder::GivenThenFamilies);
    EXPECT_EQ(NameOrderOfLanguage(7), TNameOrder::FamilyFirst);
    EXPECT_EQ(NameOrderOfLanguage(8), TNameOrder::GivenFirst);
}

} // namespace

// --- the MECARD fallback -------------------------------------------------------------------

struct MeCardRow
{
    const char *name;
    TVCardData data;
    const char *mecard;
    // Whether the conversion reports a fax number that it did not carry over.
    bool faxLeftOut;
};

// In full_card_fax_left_out, the entry with two numbers keeps only the first as TEL, so FaxLeftOut
// is true. N is the family name, a comma, then title and given name; the profession goes to NOTE.
// ADR uses commas, as in ",,street,town,,postcode,", with the UK postcode split off the town. In
// separators_escaped, the ";", ":", "," and "\" in the company each get a backslash. Every record
// ends with ";;".
const MeCardRow MeCardRows[] = {
    {"full_card_fax_left_out",
     {u"Dr."_qs, u"Jane Miller"_qs, u"Miller & Partners"_qs, {u"Architect"_qs},
      {u"12 Harbour Street"_qs, u"Bristol BS1 4QA"_qs},
      {u"Tel. +44 117 496 0123 / Fax +44 117 496 0124"_qs, u"jane@example.com"_qs,
       u"www.example.com"_qs}},
     "MECARD:N:Miller,Dr. Jane;ORG:Miller & Partners;TEL:+44 117 496 0123;"
     "EMAIL:jane@example.com;URL:www.example.com;ADR:,,12 Harbour Street,Bristol,,BS1 4QA,;"
     "NOTE:Architect;;",
     true},
    {"separators_escaped",
     {QString(), u"Anna Weiß"_qs, u"Koch; Söhne: A, B \\ C"_qs, {}, {}, {}},
     "MECARD:N:Weiß,Anna;ORG:Koch\\; Söhne\\: A\\, B \\\\ C;;", false},
    {"name_only", {QString(), u"Anna"_qs, QString(), {}, {}, {}}, "MECARD:N:Anna;;", false},
};

void PrintTo(const MeCardRow &row, std::ostream *os)
{
    *os << row.name;
}

class MeCardTable : public ::testing::TestWithParam<MeCardRow>
{
};

TEST_P(MeCardTable, VCardGivesExpectedMeCard)
{
    const MeCardRow &row = GetParam();
    // The MECARD is made from the vCard text rather than from the data, so these rows also depend
    // on what BuildVCard gives for region DE.
    const TMeCard card = MeCardOfVCard(BuildVCard(row.data, TNameOrder::GivenFirst, u"DE"_qs));
    EXPECT_EQ(card.Text.toStdString(), std::string(row.mecard));
    EXPECT_EQ(card.FaxLeftOut, row.faxLeftOut);
}

// Reuses the Cards prefix; gtest keeps the names apart because the fixture differs.
INSTANTIATE_TEST_SUITE_P(Cards, MeCardTable, ::testing::ValuesIn(MeCardRows),
                         [](const auto &info) { return std::string(info.param.name); });
