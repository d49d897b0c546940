/*
 * Tests for how a card's sheet layout is chosen, saved and restored, across card files, the
 * registry and the named store of sheets. A fixture gives each test a temporary directory plus
 * helpers to build paths and read back raw file bytes. A parameterised suite writes hand-made card
 * files to check which `[Kartenbogen]` sections are accepted and which fall back to the default
 * sheet of the card's kind. Built-in sheets are looked up by name through `Builtin`.
 */
#include "model/uDocument.h"

#include "TestSupport.h"
#include "base/uMemIni.h"
#include "settings/uHMRegistry.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

TBogenlayout Builtin(const char *name)
{
    // A misspelt name fails the check but returns an empty layout, so the calling test goes on and
    // reports its own mismatches too.
    const std::optional<TBogenlayout> sheet = FindSheet(QString::fromLatin1(name));
    EXPECT_TRUE(sheet) << name;
    return sheet.value_or(TBogenlayout());
}

class CardStockTest : public ::testing::Test
{
protected:
    // Runs once per suite, before any test, so document defaults exist when the first `TDocument`
    // is built.
    static void SetUpTestSuite() { TDocument::RegisterDefaults(); }
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }
    QString Path(const QString &name) const { return Dir.filePath(name); }
    QByteArray Bytes(const QString &path) const
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    QTemporaryDir Dir;
};

TEST_F(CardStockTest, ChosenSheetTravelsWithTheCardFile)
{
    TDocument written;
    written.SetName(u"Ada"_qs);
    written.SetBogenlayout(Builtin("letter-10x3.5x2in"));
    EXPECT_EQ(written.Kartentyp(), 0);
    ASSERT_TRUE(written.WriteToFile(Path(u"letter.ztr"_qs)));
    // The section header and the `Name` line are matched together with CRLF between them, so the
    // sheet's name must be the first key of the section.
    EXPECT_TRUE(Bytes(Path(u"letter.ztr"_qs)).contains("[Kartenbogen]\r\nName=letter-10x3.5x2in"));

    TDocument read;
    ASSERT_TRUE(read.ReadFromFile(Path(u"letter.ztr"_qs)));
    EXPECT_EQ(read.Bogenlayout(), Builtin("letter-10x3.5x2in"));
    // Showing the card again (the kind re-applied) keeps the sheet of that kind.
    read.SetKartentyp(read.Kartentyp());
    EXPECT_EQ(read.Bogenlayout(), Builtin("letter-10x3.5x2in"));
    // Another kind takes that kind's default; back again, the standard default.
    read.SetKartentyp(1);
    // Kind 1 is the folded kind, so it takes `DefaultSheet(true)`; returning to kind 0 does not
    // bring back the letter sheet.
    EXPECT_EQ(read.Bogenlayout(), DefaultSheet(true));
    read.SetKartentyp(0);
    EXPECT_EQ(read.Bogenlayout(), DefaultSheet(false));
}

TEST_F(CardStockTest, CardOnTheDefaultSheetIsWrittenAsBefore)
{
    TDocument doc;
    doc.SetName(u"Ada"_qs);
    ASSERT_TRUE(doc.WriteToFile(Path(u"plain.ztr"_qs)));
    // Neither the standard nor the folded default writes a section, so files with a default sheet
    // look just like files written without sheet support.
    EXPECT_FALSE(Bytes(Path(u"plain.ztr"_qs)).contains("Kartenbogen"));
    doc.SetKartentyp(1);
    ASSERT_TRUE(doc.WriteToFile(Path(u"folded.ztr"_qs)));
    EXPECT_FALSE(Bytes(Path(u"folded.ztr"_qs)).contains("Kartenbogen"));
}

// Which sheet a card file brings, by what its section holds.
struct SectionRow
{
    std::string name;
    const char *kind;
    const char *section; // the "[Kartenbogen]" lines, or nullptr for none
    bool keepsSheet;     // else the default of the card's kind
};
// Prints only the row's name, so failure messages show the case name rather than a byte dump of
// the struct.
void PrintTo(const SectionRow &row, std::ostream *os)
{
    *os << row.name;
}
class CardFileSheetSection : public ::testing::TestWithParam<SectionRow>
{
};
TEST_P(CardFileSheetSection, GivesTheSheetOrTheDefault)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"card.ztr"_qs);
    // The card kind is spliced in as text, so each row's `kind` string is exactly what the reader
    // sees after `Kartentyp=`.
    QByteArray text = "[Daten]\r\nName=Ada\r\nKartentyp=" + QByteArray(GetParam().kind) + "\r\n";
    if (GetParam().section)
        text += "[Kartenbogen]\r\n" + QByteArray(GetParam().section);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    TDocument doc;
    // A sheet chosen before does not stay for a card that brings none.
    doc.SetBogenlayout(Builtin("a4-10x90x55"));
    ASSERT_TRUE(doc.ReadFromFile(path));
    // Rows use only "0" and "1", and kind "1" is expected to carry a folded sheet.
    const bool folded = QByteArray(GetParam().kind) == "1";
    if (GetParam().keepsSheet) {
        EXPECT_FALSE(IsDefaultSheet(doc.Bogenlayout()));
        EXPECT_EQ(doc.Bogenlayout().Folded, folded);
        EXPECT_EQ(doc.Bogenlayout().Name, u"mine"_qs);
    } else {
        EXPECT_EQ(doc.Bogenlayout(), DefaultSheet(folded));
    }
}
// Two cards 80 wide from a left margin of 20 reach 180 across; rows add to or change this block to
// make it invalid.
#define GEOMETRY "Kartenbreite=80\r\nKartenhoehe=50\r\nSpalten=2\r\nZeilen=5\r\nRandLinks=20\r\nRandOben=20\r\n"
INSTANTIATE_TEST_SUITE_P(
    Cases, CardFileSheetSection,
    ::testing::Values(SectionRow{"OlderFileStandard", "0", nullptr, false},
                      SectionRow{"OlderFileFolded", "1", nullptr, false},
                      SectionRow{"OwnSheet", "0", "Name=mine\r\n" GEOMETRY, true},
                      SectionRow{"OwnFoldedSheet", "1",
                                 "Name=mine\r\nKlappkarte=1\r\nKartenbreite=160\r\nKartenhoehe=50\r\n"
                                 "Spalten=1\r\nZeilen=5\r\nRandLinks=25\r\nRandOben=20\r\n",
                                 true},
                      SectionRow{"SheetOfTheOtherKind", "1", "Name=mine\r\n" GEOMETRY, false},
                      SectionRow{"OverlappingCards", "0",
                                 "Name=mine\r\n" GEOMETRY "AbstandX=-5\r\n", false},
                      SectionRow{"CardsOffThePaper", "0",
                                 "Name=mine\r\nRandLinks=100\r\nKartenbreite=80\r\n"
                                 "Kartenhoehe=50\r\nSpalten=2\r\nZeilen=5\r\nRandOben=20\r\n",
                                 false},
                      SectionRow{"Garbled", "0", "Kartenbreite=\r\n", false}),
    [](const auto &info) { return info.param.name; });

TEST_F(CardStockTest, StoredCardKeepsItsSheet)
{
    TDocument written;
    written.SetName(u"Ada"_qs);
    written.SetBogenlayout(Builtin("letter-10x3.5x2in"));
    written.SaveToRegistry(u"StockTest"_qs);
    TDocument read;
    read.LoadFromRegistry(u"StockTest"_qs);
    EXPECT_EQ(read.Bogenlayout(), Builtin("letter-10x3.5x2in"));
    // Back on the default sheet, the stored keys go, and the card reads back on the default.
    written.SetKartentyp(1);
    written.SaveToRegistry(u"StockTest"_qs);
    // The registry keys join the section and the field into one name, such as
    // `KartenbogenKartenbreite` under `Daten\StockTest`.
    EXPECT_FALSE(Settings().ValueExists(u"Daten\\StockTest"_qs, u"KartenbogenKartenbreite"_qs));
    // The sheet set just before loading shows that loading replaces it rather than keeping it.
    read.SetBogenlayout(Builtin("a4-10x90x55"));
    read.LoadFromRegistry(u"StockTest"_qs);
    EXPECT_EQ(read.Bogenlayout(), DefaultSheet(true));
}

TEST(StoredSheets, AreFoundByTheirNameAndReplacedUnderIt)
{
    TBogenlayout mine = Builtin("a4-10x85x54");
    mine.Name = u"Mein Bogen"_qs;
    mine.MarginTop = 14;
    StoreSheet(mine);
    TBogenlayout other = mine;
    other.Name = u"Zweiter"_qs;
    StoreSheet(other);
    // Lookup ignores case: "mein bogen" finds the sheet stored as "Mein Bogen".
    EXPECT_EQ(FindSheet(u"mein bogen"_qs), mine);
    mine.MarginTop = 12.5f;
    StoreSheet(mine);
    const std::vector<TBogenlayout> stored = StoredSheets();
    // Storing again under an existing name replaces that entry in place, so the count stays 2 and
    // the order is kept. This assumes the store held no other sheets before this test.
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0], mine);
    EXPECT_EQ(stored[1], other);
    // A stored sheet never hides a built-in one of the same name.
    TBogenlayout shadow = mine;
    shadow.Name = u"A4-10x85x55"_qs;
    StoreSheet(shadow);
    // The stored "A4-10x85x55" differs from the built-in only by case, and lookup still returns
    // the built-in, which is also the standard default sheet.
    EXPECT_EQ(FindSheet(u"a4-10x85x55"_qs), DefaultSheet(false));
}

} // namespace
