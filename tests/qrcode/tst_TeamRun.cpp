// A team printed: seven people, three cards each, two-sided, through the command line's export
// of the print run. Every front slot scans to its person's vCard, and the back that lies
// behind it once the sheet is turned over on its long edge carries the same person's large
// code; the slots left over at the end stay empty on both sides.

#include "CommandLineTestSupport.h"
#include "TeamRunSupport.h"

#include "app/uBatch.h"
#include "model/uDocument.h"

#include <QFile>

#include <poppler-qt6.h>

#include <gtest/gtest.h>

namespace {

// Seven people of a spreadsheet export, with numbers in their country's form.
const QByteArray TeamCsv = "Titel;Vorname;Nachname;Position;Telefon;E-Mail\r\n"
                           "Dr.;Anna;Klein;Geschäftsführerin;030 12345671;anna@team.example\r\n"
                           ";Ben;Groß;Vertrieb;030 12345672;ben@team.example\r\n"
                           ";Carla;Hof;Technik;030 12345673;carla@team.example\r\n"
                           ";Dieter;Ast;Einkauf;030 12345674;dieter@team.example\r\n"
                           ";Eva;Bach;Marketing;030 12345675;eva@team.example\r\n"
                           ";Frank;Berg;Service;030 12345676;frank@team.example\r\n"
                           ";Gina;Dorn;Buchhaltung;030 12345677;gina@team.example\r\n";

class TeamRunTest : public RenderTest::CommandLineTest
{
protected:
    int Run(const QStringList &arguments)
    {
        QString err;
        const int status = RenderTest::RunCommandLine(arguments, nullptr, &err);
        EXPECT_TRUE(err.isEmpty()) << err.toStdString();
        return status;
    }

    // The design: the contact's code on the front in the logo's box, large on the back.
    QString WriteCard()
    {
        const QString path = Path(u"team.ztr"_qs);
        TDocument document;
        document.SetMitRueckseite(true);
        const int index = document.Kartenlayouts().IndexOfName(u"100"_qs);
        EXPECT_GE(index, 0);
        document.SelectLayout(*document.Kartenlayouts().Items(index));
        document.SetQRCodeVorderseite(true);
        document.SetQRCodeRueckseite(true);
        document.SetQRCodeGross(true);
        EXPECT_TRUE(document.WriteToFile(path));
        return path;
    }
};

TEST_F(TeamRunTest, EveryFrontScansToItsPersonAndItsBackLiesBehindIt)
{
    const QString card = WriteCard();
    const QString list = Path(u"team.csv"_qs);
    {
        QFile file(list);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(TeamCsv);
    }
    ASSERT_EQ(Run({u"--vcard"_qs, Path(u"team.vcf"_qs), u"--people"_qs, list, card}), BatchOk);
    QFile vcf(Path(u"team.vcf"_qs));
    ASSERT_TRUE(vcf.open(QIODevice::ReadOnly));
    const QList<QByteArray> vcards = TeamRun::SplitVCards(vcf.readAll());
    ASSERT_EQ(vcards.size(), 7);
    ASSERT_TRUE(vcards[1].contains("N:Groß;Ben;;;"));

    // The back offsets and scale of a calibrated printer: the backs still land behind their
    // fronts (the code is read within its slot).
    const QString pdfPath = Path(u"team.pdf"_qs);
    ASSERT_EQ(Run({u"--pdf"_qs, pdfPath, u"--people"_qs, list, u"--per-person"_qs, u"3"_qs,
                   u"--back-offset"_qs, u"0.5,-0.4"_qs, u"--scale"_qs, u"1.002,0.998"_qs, card}),
              BatchOk);
    std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(pdfPath);
    ASSERT_TRUE(pdf);
    // 21 cards on sheets of ten: three sheets, the fronts first, then the backs.
    ASSERT_EQ(pdf->numPages(), 6);
    pdf->setRenderHint(Poppler::Document::Antialiasing, true);

    const TBogenlayout sheet;
    int slotsWithCards = 0;
    for (int s = 0; s < 3; ++s) {
        std::unique_ptr<Poppler::Page> front = pdf->page(s), back = pdf->page(3 + s);
        ASSERT_TRUE(front && back);
        const std::vector<TeamRun::TSlotCodes> codes =
            TeamRun::ReadSheet(*front, back.get(), sheet, 300);
        for (int k = 0; k < int(codes.size()); ++k) {
            const int person = (s * sheet.SlotCount() + k) / 3;
            const std::string where = "sheet " + std::to_string(s + 1) + ", slot " +
                                      std::to_string(k);
            if (person >= 7) {
                EXPECT_TRUE(codes[k].Front.empty()) << where;
                EXPECT_TRUE(codes[k].Back.empty()) << where;
                continue;
            }
            ++slotsWithCards;
            ASSERT_EQ(codes[k].Front.size(), 1u) << where;
            EXPECT_EQ(codes[k].Front[0].toStdString(), vcards[person].toStdString()) << where;
            ASSERT_EQ(codes[k].Back.size(), 1u) << where;
            EXPECT_EQ(codes[k].Back[0].toStdString(), vcards[person].toStdString()) << where;
        }
    }
    EXPECT_EQ(slotsWithCards, 21);
}

// What the command line says about a list it cannot print: the file and the row, and nothing
// written.
TEST_F(TeamRunTest, RefusedListsNameTheFileAndWriteNothing)
{
    const QString card = WriteCard();
    struct Case
    {
        const char *name;
        QByteArray list;
        QStringList extra;
        const char *said;
    };
    QByteArray hundred = "Name;Telefon\r\n";
    for (int i = 0; i < 100; ++i)
        hundred += "Person " + QByteArray::number(i) + ";1\r\n";
    const Case cases[] = {
        {"unbalanced_quote", "Vorname;Nachname\r\nAnna;Klein\r\n\"Ben;Groß\r\n", {},
         "Zeile 3: Ein Anführungszeichen"},
        {"missing_column", "Vorname;Nachname;Telefon\r\nAnna;Klein\r\n", {},
         "Zeile 2 hat 2 Spalten, die Kopfzeile aber 3"},
        {"more_sheets_than_a_run", hundred, {}, "Die 100 Personen brauchen 100 Bögen"},
        {"sheets_beside_people", "Name;Telefon\r\nAnna;1\r\n", {u"--sheets"_qs, u"2"_qs},
         "--sheets"},
    };
    for (const Case &c : cases) {
        const QString list = Path(QString::fromLatin1(c.name) + u".csv"_qs);
        QFile file(list);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.list);
        file.close();
        const QString pdf = Path(u"out.pdf"_qs);
        QString err;
        const int status = RenderTest::RunCommandLine(
            QStringList{u"--pdf"_qs, pdf, u"--people"_qs, list} + c.extra + QStringList{card},
            nullptr, &err);
        EXPECT_EQ(status, BatchUsageError) << c.name;
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.said))) << c.name << ": " << err.toStdString();
        if (QByteArray(c.name) != "sheets_beside_people" &&
            QByteArray(c.name) != "more_sheets_than_a_run")
            EXPECT_TRUE(err.contains(list)) << c.name << ": " << err.toStdString();
        EXPECT_FALSE(QFile::exists(pdf)) << c.name;
    }
}

} // namespace
