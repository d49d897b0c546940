// What is printed scans: the command line exports the sheets a print run sends, poppler renders
// every slot at printer-like resolutions, ZBar decodes it, and every code of every slot, front
// and back, is exactly the card's vCard as the vCard export writes it. The decoded text parses
// back to the card's own name, company, numbers, e-mail and address.

#include "CommandLineTestSupport.h"
#include "QRCodeTestSupport.h"
#include "RenderTestSupport.h"

#include "app/uBatch.h"
#include "drawing/uQRCode.h"
#include "images/uDIB.h"
#include "model/uDocument.h"
#include "model/uVCard.h"

#include <QFile>
#include <QTemporaryDir>

#include <poppler-qt6.h>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <utility>

using namespace QRCodeTest;

namespace {

struct TSampleCard
{
    QString Titel, Name, Firma;
    QStringList Beruf, Adresse, TelefonFax;
    // What the code must give back.
    QString Given, Family;
    QList<std::pair<QString, QString>> Phones; // (TYPE parameter, number)
    QString Email;
    QString Street, Locality, PostalCode;
};

const TSampleCard German{
    u"Dr. med."_qs,
    u"Heinz Mustermann"_qs,
    u"Praxis am Markt"_qs,
    {u"Arzt für Allgemeinmedizin"_qs},
    {u"Alleestr. 95"_qs, u"98765 Musterdorf"_qs},
    {u"Tel: 0199/12345678"_qs, u"Fax: 0199/12345679"_qs,
     u"E-Mail: heinz.mustermann@musterdorf.example"_qs},
    u"Heinz"_qs,
    u"Mustermann"_qs,
    {{u"TYPE=WORK"_qs, u"0199/12345678"_qs}, {u"TYPE=WORK,FAX"_qs, u"0199/12345679"_qs}},
    u"heinz.mustermann@musterdorf.example"_qs,
    u"Alleestr. 95"_qs,
    u"Musterdorf"_qs,
    u"98765"_qs};

const TSampleCard French{
    u"Dr"_qs,
    u"Jean Dupont"_qs,
    u"Cabinet médical des Lilas"_qs,
    {u"Médecin généraliste"_qs},
    {u"12, rue des Lilas"_qs, u"69003 Lyon"_qs},
    {u"Tél. : 04 65 71 23 45"_qs, u"Fax : 04 65 71 23 46"_qs,
     u"E-mail : jean.dupont@cabinet-dupont.example"_qs},
    u"Jean"_qs,
    u"Dupont"_qs,
    {{u"TYPE=WORK"_qs, u"04 65 71 23 45"_qs}, {u"TYPE=WORK,FAX"_qs, u"04 65 71 23 46"_qs}},
    u"jean.dupont@cabinet-dupont.example"_qs,
    u"12, rue des Lilas"_qs,
    u"Lyon"_qs,
    u"69003"_qs};

const TSampleCard Czech{
    u"MUDr."_qs,
    u"Jiří Dvořák"_qs,
    u"Ordinace praktického lékaře"_qs,
    {u"praktický lékař"_qs},
    {u"Hlavní 95"_qs, u"123 45 Vzorovice"_qs},
    {u"Tel.: +420 123 456 789"_qs, u"Mobil: +420 603 123 456"_qs,
     u"E-mail: jiri.dvorak@vzorovice.example"_qs},
    u"Jiří"_qs,
    u"Dvořák"_qs,
    {{u"TYPE=WORK"_qs, u"+420 123 456 789"_qs}, {u"TYPE=CELL"_qs, u"+420 603 123 456"_qs}},
    u"jiri.dvorak@vzorovice.example"_qs,
    u"Hlavní 95"_qs,
    u"Vzorovice"_qs,
    u"123 45"_qs};

// Everything long that a real card may carry: it needs a large code version.
const TSampleCard Long{
    u"Prof. Dr.-Ing. habil."_qs,
    u"Maximilian Alexander Świętosław von Müller-Lüdenscheidt"_qs,
    u"Internationale Gesellschaft für angewandte Kartographie und Vermessung mbH & Co. KG"_qs,
    {u"Öffentlich bestellter und vereidigter Sachverständiger für Vermessungswesen"_qs},
    {u"Technologiepark Nord, Gebäude C, 4. Obergeschoss"_qs, u"Große Ulrichstraße 123–125"_qs,
     u"06108 Halle (Saale)"_qs},
    {u"Telefon: +49 (0) 345 123 456 78"_qs, u"Telefax: +49 (0) 345 123 456 79"_qs,
     u"Mobil: +49 (0) 171 987 654 32"_qs,
     u"E-Mail: maximilian.von-mueller-luedenscheidt@kartographie-international.example"_qs,
     u"Web: https://www.kartographie-vermessung-international.example/team/mueller"_qs},
    u"Maximilian Alexander Świętosław"_qs,
    u"von Müller-Lüdenscheidt"_qs,
    // Numbers with their country code are valid anywhere: written in international form.
    {{u"TYPE=WORK"_qs, u"+49 345 12345678"_qs},
     {u"TYPE=WORK,FAX"_qs, u"+49 345 12345679"_qs},
     {u"TYPE=CELL"_qs, u"+49 171 98765432"_qs}},
    u"maximilian.von-mueller-luedenscheidt@kartographie-international.example"_qs,
    u"Technologiepark Nord, Gebäude C, 4. Obergeschoss\nGroße Ulrichstraße 123–125"_qs,
    u"Halle (Saale)"_qs,
    u"06108"_qs};

struct PrintedRow
{
    const char *name;
    const TSampleCard *card;
    const char *layout;
    quint8 kartentyp;
    std::vector<int> dpis;
    int minVersion; // the code version the card needs at least
};

void PrintTo(const PrintedRow &row, std::ostream *os)
{
    *os << row.name;
}

class PrintedQRCodeTest : public RenderTest::CommandLineTest,
                          public ::testing::WithParamInterface<PrintedRow>
{
protected:
    int Run(const QStringList &arguments) { return RunSilently(arguments); }
};

TEST_P(PrintedQRCodeTest, EverySlotOfBothSidesScansToTheCardsVCard)
{
    const PrintedRow &row = GetParam();
    const TSampleCard &card = *row.card;
    const QString cardPath = Path(u"karte.ztr"_qs);
    {
        TDocument document;
        document.SetTitel(card.Titel);
        document.SetName(card.Name);
        document.SetBeruf(card.Beruf);
        document.SetAdresse(card.Adresse);
        document.SetTelefonFax(card.TelefonFax);
        document.SetMitRueckseite(true);
        document.SetKartentyp(row.kartentyp);
        const int index = document.Kartenlayouts().IndexOfName(QString::fromLatin1(row.layout));
        ASSERT_GE(index, 0);
        document.SelectLayout(*document.Kartenlayouts().Items(index));
        document.SetQRCodeVorderseite(true);
        document.SetQRCodeRueckseite(true);
        ASSERT_TRUE(document.WriteToFile(cardPath));
    }
    // The company is only ever read from a file; add it there.
    {
        QFile file(cardPath);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray text = file.readAll();
        text.replace("Firma=\r\n", "Firma=" + card.Firma.toUtf8() + "\r\n");
        file.resize(0);
        file.write(text);
    }

    ASSERT_EQ(Run({u"--vcard"_qs, Path(u"karte.vcf"_qs), cardPath}), BatchOk);
    QFile vcf(Path(u"karte.vcf"_qs));
    ASSERT_TRUE(vcf.open(QIODevice::ReadOnly));
    const QByteArray expected = vcf.readAll();
    ASSERT_TRUE(expected.startsWith("BEGIN:VCARD\r\n"));
    const std::shared_ptr<const TQRCode> code = TQRCode::Encode(expected);
    ASSERT_TRUE(code);
    EXPECT_GE(code->Version(), row.minVersion);

    // The decoded text is the card's own contact.
    const QList<TProperty> parsed = ParseVCard(expected);
    const QList<TProperty> n = Properties(parsed, u"N"_qs);
    ASSERT_EQ(n.size(), 1);
    ASSERT_EQ(n[0].Components.size(), 5);
    EXPECT_EQ(n[0].Components[0], card.Family);
    EXPECT_EQ(n[0].Components[1], card.Given);
    EXPECT_EQ(n[0].Components[3], card.Titel);
    EXPECT_EQ(n[0].Components[1] + u' ' + n[0].Components[0], card.Name);
    ASSERT_EQ(Properties(parsed, u"ORG"_qs).size(), 1);
    EXPECT_EQ(Properties(parsed, u"ORG"_qs)[0].Value(), card.Firma);
    QList<std::pair<QString, QString>> phones;
    for (const TProperty &p : Properties(parsed, u"TEL"_qs))
        phones.append({p.Params, p.Value()});
    EXPECT_EQ(phones, card.Phones);
    ASSERT_EQ(Properties(parsed, u"EMAIL"_qs).size(), 1);
    EXPECT_EQ(Properties(parsed, u"EMAIL"_qs)[0].Value(), card.Email);
    const QList<TProperty> adr = Properties(parsed, u"ADR"_qs);
    ASSERT_EQ(adr.size(), 1);
    ASSERT_EQ(adr[0].Components.size(), 7);
    EXPECT_EQ(adr[0].Components[2], card.Street);
    EXPECT_EQ(adr[0].Components[3], card.Locality);
    EXPECT_EQ(adr[0].Components[5], card.PostalCode);

    const QString pdfPath = Path(u"karte.pdf"_qs);
    ASSERT_EQ(Run({u"--pdf"_qs, pdfPath, cardPath}), BatchOk);
    std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(pdfPath);
    ASSERT_TRUE(pdf);
    ASSERT_EQ(pdf->numPages(), 2);
    pdf->setRenderHint(Poppler::Document::Antialiasing, true);

    TDocument geometry;
    geometry.SetKartentyp(row.kartentyp);
    const TBogenlayout &sheet = geometry.Bogenlayout();
    for (int dpi : row.dpis) {
        const double f = dpi / 25.4;
        for (int page = 0; page < 2; ++page) {
            std::unique_ptr<Poppler::Page> p = pdf->page(page);
            ASSERT_TRUE(p);
            for (int r = 0; r < sheet.Rows; ++r) {
                for (int c = 0; c < sheet.Columns; ++c) {
                    const double x = (sheet.CardWidth + sheet.GapX) * c + sheet.MarginLeft;
                    const double y = (sheet.CardHeight + sheet.GapY) * r + sheet.MarginTop;
                    const QImage slot =
                        p->renderToImage(dpi, dpi, int(x * f), int(y * f),
                                         int(sheet.CardWidth * f), int(sheet.CardHeight * f));
                    const std::string where = std::to_string(dpi) + " dpi, side " +
                                              std::to_string(page) + ", slot " +
                                              std::to_string(r) + "/" + std::to_string(c);
                    // Bytes as they are, and as a scanner app in ZBar's default mode reads
                    // the text: only a code that names its character set reads right there.
                    for (TZBarMode mode : {TZBarMode::Binary, TZBarMode::Text}) {
                        const std::vector<QByteArray> found = Decode(slot, mode);
                        const std::string how = where + (mode == TZBarMode::Text ? ", text" : ", binary");
                        ASSERT_EQ(found.size(), 1u) << how;
                        EXPECT_EQ(QString::fromUtf8(found[0]), QString::fromUtf8(expected)) << how;
                    }
                }
            }
        }
    }
}

// A 300-dpi raster resolves modules of about 0.25 mm and more; denser codes (the long card,
// the small back box of a folded card, both below the 0.3-mm warning) are read at 600 dpi, as
// the printer's 1200 dpi prints them.
INSTANTIATE_TEST_SUITE_P(
    Cards, PrintedQRCodeTest,
    ::testing::Values(PrintedRow{"german_standard_landscape", &German, "100", 0, {300, 600}, 1},
                      PrintedRow{"french_standard_rotated", &French, "114", 0, {300, 600}, 1},
                      PrintedRow{"czech_standard_landscape", &Czech, "101", 0, {300, 600}, 1},
                      PrintedRow{"french_folded_rotated", &French, "120", 1, {300, 600}, 1},
                      PrintedRow{"czech_folded_landscape", &Czech, "110", 1, {600}, 1},
                      PrintedRow{"long_standard_rotated", &Long, "115", 0, {600}, 15},
                      PrintedRow{"long_folded_landscape", &Long, "105", 1, {600}, 15}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
