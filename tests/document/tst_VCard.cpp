// The vCard made from the card: cards in several languages give exactly the expected text;
// contact lines are sorted by label and form; long lines fold without breaking a character or
// an escape; the document's own vCard follows its data.

#include "model/uDocument.h"
#include "model/uVCard.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct VCardRow
{
    const char *name;
    TVCardData data;
    TNameOrder order;
    QStringList expected; // content lines between VERSION and END, unfolded
};

void PrintTo(const VCardRow &row, std::ostream *os)
{
    *os << row.name;
}

QByteArray Wrap(const QStringList &lines)
{
    QByteArray text = "BEGIN:VCARD\r\nVERSION:3.0\r\n";
    for (const QString &line : lines)
        text += FoldVCardLine(line.toUtf8());
    return text + "END:VCARD\r\n";
}

class VCardTable : public ::testing::TestWithParam<VCardRow>
{
};

TEST_P(VCardTable, CardGivesExpectedText)
{
    const VCardRow &row = GetParam();
    EXPECT_EQ(QString::fromUtf8(BuildVCard(row.data, row.order)),
              QString::fromUtf8(Wrap(row.expected)));
}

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
      u"TITLE:Arzt für Allgemeinmedizin"_qs, u"TEL;TYPE=WORK,VOICE:0199/12345678"_qs,
      u"TEL;TYPE=WORK,FAX:0199/12345679"_qs,
      u"EMAIL;TYPE=INTERNET:heinz.mustermann@musterdorf.example"_qs,
      u"ADR;TYPE=WORK:;;Alleestr. 95;Musterdorf;;98765;"_qs,
      u"LABEL;TYPE=WORK:Alleestr. 95\\n98765 Musterdorf"_qs}},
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
      u"ORG:Cabinet Dupont\\, Lyon\\; 3e \\\\ étage"_qs, u"TITLE:Médecin généraliste"_qs,
      u"TEL;TYPE=WORK,VOICE:04 65 71 23 45"_qs, u"TEL;TYPE=WORK,FAX:04 65 71 23 46"_qs,
      u"TEL;TYPE=CELL:06 12 34 56 78"_qs,
      u"EMAIL;TYPE=INTERNET:jean.dupont@cabinet-dupont.example"_qs,
      u"ADR;TYPE=WORK:;;12\\, rue des Lilas;Lyon;;69003;"_qs,
      u"LABEL;TYPE=WORK:12\\, rue des Lilas\\n69003 Lyon"_qs}},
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
      u"TEL;TYPE=WORK,VOICE:+420 123 456 789"_qs, u"TEL;TYPE=CELL:+420 603 123 456"_qs,
      u"EMAIL;TYPE=INTERNET:jan.novak@vzorovice.example"_qs,
      u"URL:www.ordinace-novak.example"_qs, u"ADR;TYPE=WORK:;;Hlavní 95;Vzorovice;;123 45;"_qs,
      u"LABEL;TYPE=WORK:Hlavní 95\\n123 45 Vzorovice"_qs}},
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
      u"TEL;TYPE=WORK,VOICE:06 99 123 456"_qs, u"TEL;TYPE=WORK,FAX:06 99 123 457"_qs,
      u"ADR;TYPE=WORK:;;Fő utca 95.;Mintafalva;;9876;"_qs,
      u"LABEL;TYPE=WORK:9876 Mintafalva\\nFő utca 95."_qs}},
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
      u"TEL;TYPE=WORK,VOICE:01632 960123"_qs, u"TEL;TYPE=CELL:07700 900123"_qs,
      u"EMAIL;TYPE=INTERNET:john.smith@sampleton.example"_qs,
      u"URL:https://sampleton.example/smith"_qs,
      u"ADR;TYPE=WORK:;;12 High Street;Sampleton;;AB1 2CD;"_qs,
      u"LABEL;TYPE=WORK:12 High Street\\nSampleton\\nAB1 2CD"_qs}},
    // A particle joins the family name; one line is telephone and fax; an e-mail address
    // without a label.
    {"dutch_particle_and_combined_label",
     {QString(),
      u"Jan de Vries"_qs,
      {},
      {},
      {u"Dorpsstraat 95"_qs, u"3512 AB Utrecht"_qs},
      {u"Tel./Fax: 030 123 45 67"_qs, u"Mobiel 06 12345678"_qs, u"m.devries@praktijk.example"_qs}},
     TNameOrder::GivenFirst,
     {u"N:de Vries;Jan;;;"_qs, u"FN:Jan de Vries"_qs, u"TEL;TYPE=WORK,VOICE:030 123 45 67"_qs,
      u"TEL;TYPE=WORK,FAX:030 123 45 67"_qs, u"TEL;TYPE=CELL:06 12345678"_qs,
      u"EMAIL;TYPE=INTERNET:m.devries@praktijk.example"_qs,
      u"ADR;TYPE=WORK:;;Dorpsstraat 95;Utrecht;;3512 AB;"_qs,
      u"LABEL;TYPE=WORK:Dorpsstraat 95\\n3512 AB Utrecht"_qs}},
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
      u"TEL;TYPE=WORK,VOICE:051 1234567"_qs, u"TEL;TYPE=CELL:333 1234567"_qs,
      u"ADR;TYPE=WORK:;;Via Garibaldi\\, 12;Bologna;BO;40121;"_qs,
      u"LABEL;TYPE=WORK:Via Garibaldi\\, 12\\n40121 Bologna BO"_qs}},
    {"spanish_two_family_names",
     {u"Dr."_qs,
      u"Javier Pérez García"_qs,
      {},
      {},
      {u"Calle Mayor, 95, 2.º B"_qs, u"28013 Madrid"_qs},
      {u"Tel.: 912 345 678"_qs, u"Móvil: 612 345 678"_qs}},
     TNameOrder::GivenThenFamilies,
     {u"N:Pérez García;Javier;;Dr.;"_qs, u"FN:Dr. Javier Pérez García"_qs,
      u"TEL;TYPE=WORK,VOICE:912 345 678"_qs, u"TEL;TYPE=CELL:612 345 678"_qs,
      u"ADR;TYPE=WORK:;;Calle Mayor\\, 95\\, 2.º B;Madrid;;28013;"_qs,
      u"LABEL;TYPE=WORK:Calle Mayor\\, 95\\, 2.º B\\n28013 Madrid"_qs}},
    {"portuguese_postcode",
     {QString(),
      u"João Silva Pereira"_qs,
      {},
      {},
      {u"Rua das Flores, 95"_qs, u"1200-195 Lisboa"_qs, u"Portugal"_qs},
      {u"Telemóvel: 912 345 678"_qs}},
     TNameOrder::GivenThenFamilies,
     {u"N:Silva Pereira;João;;;"_qs, u"FN:João Silva Pereira"_qs,
      u"TEL;TYPE=CELL:912 345 678"_qs,
      u"ADR;TYPE=WORK:;;Rua das Flores\\, 95;Lisboa;;1200-195;Portugal"_qs,
      u"LABEL;TYPE=WORK:Rua das Flores\\, 95\\n1200-195 Lisboa\\nPortugal"_qs}},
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
      u"TEL;TYPE=WORK,VOICE:0199 111"_qs, u"TEL;TYPE=WORK,FAX:0199 112"_qs,
      u"ADR;TYPE=WORK:;;Am Hang 3\\nBergdorf;;;;"_qs,
      u"LABEL;TYPE=WORK:Am Hang 3\\nBergdorf"_qs}},
    // Nothing but a company: it names the card.
    {"company_only",
     {QString(), QString(), u"Müller & Söhne GmbH"_qs, {}, {}, {}},
     TNameOrder::GivenFirst,
     {u"N:;;;;"_qs, u"FN:Müller & Söhne GmbH"_qs, u"ORG:Müller & Söhne GmbH"_qs}},
};

INSTANTIATE_TEST_SUITE_P(Cards, VCardTable, ::testing::ValuesIn(Rows),
                         [](const auto &info) { return std::string(info.param.name); });

// --- folding ---------------------------------------------------------------------------------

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

TEST_P(VCardFolding, LinesAtMost75OctetsAndUnfoldToTheOriginal)
{
    const QByteArray &line = GetParam().line;
    const QByteArray folded = FoldVCardLine(line);
    ASSERT_TRUE(folded.endsWith("\r\n"));
    const QList<QByteArray> physical = folded.chopped(2).split('\n');
    QByteArray unfolded;
    for (qsizetype i = 0; i < physical.size(); ++i) {
        QByteArray part = physical[i];
        if (i + 1 < physical.size()) {
            ASSERT_TRUE(part.endsWith('\r'));
            part.chop(1);
        }
        EXPECT_LE(part.size(), 75) << i;
        if (i > 0) {
            ASSERT_TRUE(part.startsWith(' '));
            part = part.mid(1);
            // No continuation line starts inside a UTF-8 sequence.
            ASSERT_FALSE(part.isEmpty());
            EXPECT_NE(static_cast<unsigned char>(part[0]) & 0xC0, 0x80) << i;
        }
        if (i + 1 < physical.size()) {
            // A break never separates a backslash from the character it escapes.
            qsizetype slashes = 0;
            while (slashes < part.size() && part[part.size() - 1 - slashes] == '\\')
                ++slashes;
            EXPECT_EQ(slashes % 2, 0) << i;
        }
        unfolded += part;
    }
    EXPECT_EQ(unfolded, line);
    EXPECT_TRUE(QString::fromUtf8(unfolded).toUtf8() == line);
}

QByteArray Repeat(const char *piece, int count, const char *prefix = "")
{
    QByteArray out(prefix);
    for (int i = 0; i < count; ++i)
        out += piece;
    return out;
}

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
    EXPECT_EQ(FoldVCardLine("FN:Jan"), QByteArray("FN:Jan\r\n"));
}

TEST(VCardText, EscapesAsRfc2426Asks)
{
    EXPECT_EQ(EscapeVCardText(u"a\\b,c;d\r\ne\nf\rg"_qs), u"a\\\\b\\,c\\;d\\ne\\nf\\ng"_qs);
}

// A long card folds its long lines, and every line of the text ends with CR LF.
TEST(VCardText, LongCardFoldsAndUsesCrLf)
{
    TVCardData data;
    data.Name = u"Maximilian Alexander Świętosław Müller-Lüdenscheidt"_qs;
    data.Firma = u"Internationale Gesellschaft für überaus lange Firmennamen mbH & Co. KG"_qs;
    data.Adresse = {u"Hauptstraße 1, Hinterhaus, Aufgang C, 4. Obergeschoss links"_qs,
                    u"12345 Großstadt-Übersee"_qs};
    const QByteArray text = BuildVCard(data);
    const QList<QByteArray> lines = text.split('\n');
    ASSERT_EQ(lines.last(), QByteArray());
    int continuations = 0;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_TRUE(lines[i].endsWith('\r')) << i;
        EXPECT_LE(lines[i].size() - 1, 75) << i;
        continuations += lines[i].startsWith(' ');
    }
    EXPECT_GE(continuations, 2);
}

// The document's vCard follows every field it is made from, and the program's language
// decides the name order.
TEST(VCardText, DocumentVCardFollowsItsData)
{
    TDocument document;
    document.SetName(u"Erika Musterfrau"_qs);
    document.SetTitel(QString());
    document.SetBeruf({u"Architektin"_qs});
    document.SetAdresse({});
    document.SetTelefonFax({u"Tel 0199 1"_qs});
    const QByteArray before = DocumentVCard(document);
    EXPECT_TRUE(before.contains("N:Musterfrau;Erika;;;\r\n"));
    EXPECT_TRUE(before.contains("TITLE:Architektin\r\n"));
    document.SetTelefonFax({u"Tel 0199 2"_qs});
    const QByteArray after = DocumentVCard(document);
    EXPECT_NE(before, after);
    EXPECT_TRUE(after.contains("TEL;TYPE=WORK,VOICE:0199 2\r\n"));
    // Options that do not belong to the contact leave the text as it is.
    document.SetMitRueckseite(true);
    document.SetQRCodeVorderseite(true);
    EXPECT_EQ(DocumentVCard(document), after);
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
