/*
 * Tests how the card document resolves named data fields into text lines, switches card kind and
 * sheet layout, keeps its layout templates, fades logos into watermarks, fills a sample card on
 * first start, and emits Changed only for real changes. The DocumentTest fixture registers the
 * defaults once per suite and gives each test a fresh TDocument. The parameterised suites carry a
 * row name, and both PrintTo and the name generator use it, so failures and test names show that
 * name. Several tests also check that an operation leaves Modified unset.
 */
#include "model/uDocument.h"

#include "images/DIBLib.h"
#include "localisation/ulocalize.h"

#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace
{

// The fixture shared by the parameterised suites; each test gets its own Doc, so every test starts
// unmodified.
class DocumentTest : public ::testing::Test
{
protected:
    // Runs once before the first test of a suite builds its fixture, so every Doc is constructed
    // after the defaults are registered.
    static void SetUpTestSuite() { TDocument::RegisterDefaults(); }
    TDocument Doc;
};

// One case: the field names handed to ResolveDataFields and the lines they must append.
struct ResolveRow
{
    const char *name;
    QStringList fields;
    QStringList expected;
};

// gtest calls this to print a failing parameter, so only the row name is shown.
void PrintTo(const ResolveRow &row, std::ostream *os)
{
    *os << row.name;
}

class ResolveDataFieldsTest : public DocumentTest, public ::testing::WithParamInterface<ResolveRow>
{
};

// The lines start with one entry, so the check proves that resolved texts are appended after it
// and do not replace the list.
TEST_P(ResolveDataFieldsTest, AppendsFieldTextsInOrder)
{
    // Set empty so the EmptyTitleThenName row can show that an empty single-line field still gives
    // one empty line.
    Doc.SetTitel(QString());
    Doc.SetName(u"Anna Berg"_qs);
    Doc.SetBeruf({u"Architektin"_qs});
    // The empty middle line must survive resolving, as the AddressKeepsEmptyLineThenPhone row
    // checks.
    Doc.SetAdresse({u"Weg 1"_qs, QString(), u"12345 Ort"_qs});
    Doc.SetTelefonFax({u"Tel 1"_qs});
    Doc.SetKlappTextInnen({u"Innen"_qs});
    QStringList lines{u"vorher"_qs};
    Doc.ResolveDataFields(GetParam().fields, lines);
    EXPECT_EQ(lines, QStringList{u"vorher"_qs} + GetParam().expected);
}

// The name needs its digit, "klapptextinnen1" resolves while "KlappTextInnen" gives nothing, and
// case does not matter; a known list with no lines, an unknown name and an empty name all append
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Fields, ResolveDataFieldsTest,
    ::testing::Values(
        // An empty single-line field still yields its (empty) line.
        ResolveRow{"EmptyTitleThenName", {u"Titel"_qs, u"Name"_qs}, {QString(), u"Anna Berg"_qs}},
        ResolveRow{"AddressKeepsEmptyLineThenPhone",
                   {u"Adresse"_qs, u"TelefonFax"_qs},
                   {u"Weg 1"_qs, QString(), u"12345 Ort"_qs, u"Tel 1"_qs}},
        ResolveRow{"OtherCaseResolves", {u"klapptextinnen1"_qs}, {u"Innen"_qs}},
        ResolveRow{"WithoutDigitResolvesToNothing", {u"KlappTextInnen"_qs}, {}},
        ResolveRow{"EmptyListAppendsNothing", {u"BackText1"_qs}, {}},
        ResolveRow{"UnknownName", {u"Telefon"_qs, QString()}, {}}),
    [](const auto &info) { return std::string(info.param.name); });

// Kind 1 gives one 170-wide card per row and kind 0 two 85-wide cards; switching is not an edit,
// although the FoldedCard row shows it still emits Changed.
TEST_F(DocumentTest, KartentypSwitchesSheetWithoutMarkingModified)
{
    ASSERT_FALSE(Doc.Modified());
    Doc.SetKartentyp(1);
    EXPECT_EQ(Doc.Bogenlayout().CardWidth, 170.0f);
    EXPECT_EQ(Doc.Bogenlayout().Columns, 1);
    Doc.SetKartentyp(0);
    EXPECT_EQ(Doc.Bogenlayout().CardWidth, 85.0f);
    EXPECT_EQ(Doc.Bogenlayout().Columns, 2);
    EXPECT_FALSE(Doc.Modified());
}

TEST_F(DocumentTest, SettersMarkModified)
{
    Doc.SetName(u"X"_qs);
    EXPECT_TRUE(Doc.Modified());
}

// After LoadTemplates(true) the list holds 8 entries, but the current layout keeps its 6 elements,
// because it is held apart from the list.
TEST_F(DocumentTest, StartsWithFifteenTemplatesAndACopyOfTheFirst)
{
    ASSERT_EQ(Doc.Kartenlayouts().Count(), 15);
    EXPECT_EQ(Doc.Kartenlayout().Name, u"100"_qs);
    // A deep copy: reloading the list leaves the current layout intact.
    Doc.LoadTemplates(true);
    EXPECT_EQ(Doc.Kartenlayouts().Count(), 8);
    EXPECT_EQ(Doc.Kartenlayout().Elements.Count(), 6);
}

// An input value from 0 to 255 and the table entry expected for it.
struct WatermarkRow
{
    int in;
    int out;
};

class WatermarkTableTest : public ::testing::TestWithParam<WatermarkRow>
{
};

// The rows trace the fade: 0 becomes 217, 5 becomes 218, 25 becomes 220 and 255 stays 255, so dark
// values turn light grey.
TEST_P(WatermarkTableTest, FadesTowardsWhite)
{
    EXPECT_EQ(TDocument::WatermarkTable()[GetParam().in], GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Values, WatermarkTableTest,
                         ::testing::Values(WatermarkRow{0, 217}, WatermarkRow{5, 218},
                                           WatermarkRow{25, 220}, WatermarkRow{255, 255}),
                         [](const auto &info) { return "v" + std::to_string(info.param.in); });

// A black and a white pixel saved as BMP; loading it into Logo rebuilds LogoWatermark with no
// further call.
TEST_F(DocumentTest, LoadingALogoRebuildsItsWatermark)
{
    QTemporaryDir dir;
    QImage image(2, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(0, 0, 0));
    image.setPixel(1, 0, qRgb(255, 255, 255));
    const QString path = dir.filePath(u"logo.bmp"_qs);
    ASSERT_TRUE(image.save(path, "BMP"));

    Doc.Logo().LoadFromFile(path);
    const QImage mark = DIBLib::DIBToImage(*Doc.LogoWatermark().Handle());
    ASSERT_EQ(mark.size(), QSize(2, 1));
    // Black maps through table entry 0 to grey 217; the 0xFFFFFF mask compares RGB only and
    // ignores alpha.
    EXPECT_EQ(mark.pixel(0, 0) & 0xFFFFFF, qRgb(217, 217, 217) & 0xFFFFFF);
    EXPECT_EQ(mark.pixel(1, 0) & 0xFFFFFF, 0xFFFFFFu);
    // Only the front logo's watermark is rebuilt, and loading a logo does not mark the document
    // modified.
    EXPECT_EQ(Doc.LogoRueckseiteWatermark().Width(), 0);
    EXPECT_FALSE(Doc.Modified());

    Doc.Logo().Clear();
    EXPECT_EQ(Doc.LogoWatermark().Width(), 0);
}

// The back side and kind 1 are set first so the check proves that loading a name never stored
// resets them to the sample card's one-sided kind 0 without marking the document modified.
TEST_F(DocumentTest, FirstStartGivesGermanSampleCard)
{
    Doc.SetMitRueckseite(true);
    Doc.SetKartentyp(1);
    Doc.LoadFromRegistry(u"NeverStored"_qs);
    EXPECT_EQ(Doc.Titel(), u"Dr. med."_qs);
    EXPECT_EQ(Doc.Name(), u"Heinz Mustermann"_qs);
    EXPECT_EQ(Doc.Adresse(), (QStringList{u"Alleestr. 95"_qs, u"98765 Musterdorf"_qs}));
    EXPECT_EQ(Doc.TelefonFax().size(), 3);
    EXPECT_FALSE(Doc.MitRueckseite());
    EXPECT_EQ(Doc.Kartentyp(), 0);
    EXPECT_FALSE(Doc.Modified());
}

// The views follow the card's notice: one after every operation that changes what the card
// holds or how it is drawn, none after one that changes nothing.
struct NoticeRow
{
    // The row name, shown by PrintTo and used as the test name.
    const char *name;
    // Optional setup; it runs before the spy exists, so its notices are not counted.
    std::function<void(TDocument &)> prepare;
    std::function<void(TDocument &)> act;
    // How many Changed signals act alone must emit.
    int notices;
};

void PrintTo(const NoticeRow &row, std::ostream *os)
{
    *os << row.name;
}

class ChangeNotice : public DocumentTest, public ::testing::WithParamInterface<NoticeRow>
{
};

// An empty prepare is skipped; the spy is attached only after it, so the count covers act alone.
TEST_P(ChangeNotice, FollowsRealChangesOnly)
{
    const NoticeRow &row = GetParam();
    if (row.prepare)
        row.prepare(Doc);
    const QSignalSpy spy(&Doc, &TDocument::Changed);
    row.act(Doc);
    EXPECT_EQ(spy.count(), row.notices);
}

// A card file with a logo beside it, read into the document.
void ReadCardWithLogo(TDocument &doc)
{
    // Static so the logo and card files last for the whole run; each call writes the same paths
    // again.
    static QTemporaryDir dir;
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString logo = dir.filePath(u"logo.bmp"_qs);
    ASSERT_TRUE(image.save(logo, "BMP"));
    // A separate writer makes the card file, so the document under test sees only ReadFromFile.
    TDocument writer;
    writer.SetName(u"Anna Berg"_qs);
    writer.Logo().LoadFromFile(logo);
    const QString card = dir.filePath(u"karte.ztr"_qs);
    ASSERT_TRUE(writer.WriteToFile(card));
    ASSERT_TRUE(doc.ReadFromFile(card));
}

// Used as prepare, so the card already holds text and a back logo before act runs.
void FillCard(TDocument &doc)
{
    doc.SetName(u"Anna Berg"_qs);
    doc.SetBeruf({u"Architektin"_qs});
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // The back logo is set from a DIB built from the image, with no file involved.
    doc.LogoRueckseite().SetHandle(DIBLib::ImageToDIB(image));
}

// Most rows pair a real change with the same setter given the value already held, which must emit
// nothing. Selecting layout 0 emits nothing because the current layout starts as a copy of the
// first template. Clear and reading a card change many fields yet emit one notice each, a failed
// read emits none, and the first-start load of a name never stored emits one.
INSTANTIATE_TEST_SUITE_P(
    Operations, ChangeNotice,
    ::testing::Values(
        NoticeRow{"NewTitle", {}, [](TDocument &d) { d.SetTitel(u"Dr."_qs); }, 1},
        NoticeRow{"SameTitle", {}, [](TDocument &d) { d.SetTitel(d.Titel()); }, 0},
        NoticeRow{"NewLines", {}, [](TDocument &d) { d.SetAdresse({u"Weg 1"_qs}); }, 1},
        NoticeRow{"SameLines", [](TDocument &d) { d.SetAdresse({u"Weg 1"_qs}); },
                  [](TDocument &d) { d.SetAdresse({u"Weg 1"_qs}); }, 0},
        NoticeRow{"TwoSided", {}, [](TDocument &d) { d.SetMitRueckseite(true); }, 1},
        NoticeRow{"SameSides", {}, [](TDocument &d) { d.SetMitRueckseite(false); }, 0},
        NoticeRow{"FoldedCard", {}, [](TDocument &d) { d.SetKartentyp(1); }, 1},
        NoticeRow{"SameKind", {}, [](TDocument &d) { d.SetKartentyp(0); }, 0},
        NoticeRow{"Font", {}, [](TDocument &d) { d.SetFontname(u"Liberation Serif"_qs); }, 1},
        NoticeRow{"SameFont", {}, [](TDocument &d) { d.SetFontname(QString()); }, 0},
        NoticeRow{"LinesOff", {}, [](TDocument &d) { d.SetLinienAnzeigen(false); }, 1},
        NoticeRow{"LinesStayOn", {}, [](TDocument &d) { d.SetLinienAnzeigen(true); }, 0},
        NoticeRow{"BackCentred", {}, [](TDocument &d) { d.SetTextZentrierenRueckseite(true); }, 1},
        NoticeRow{"QRCodeOnTheBack", {}, [](TDocument &d) { d.SetQRCodeRueckseite(true); }, 1},
        NoticeRow{"NoQRCodeStaysOff", {}, [](TDocument &d) { d.SetQRCodeVorderseite(false); }, 0},
        NoticeRow{"OtherLayout",
                  {},
                  [](TDocument &d) { d.SelectLayout(*d.Kartenlayouts().Items(3)); },
                  1},
        NoticeRow{
            "SameLayout", {}, [](TDocument &d) { d.SelectLayout(*d.Kartenlayouts().Items(0)); }, 0},
        NoticeRow{"LandscapeTemplatesOnly", {}, [](TDocument &d) { d.LoadTemplates(true); }, 1},
        NoticeRow{"SameTemplates", {}, [](TDocument &d) { d.LoadTemplates(false); }, 0},
        NoticeRow{"LogoRemoved", FillCard, [](TDocument &d) { d.LogoRueckseite().Clear(); }, 1},
        NoticeRow{"ClearIsOneNotice", FillCard, [](TDocument &d) { d.Clear(); }, 1},
        NoticeRow{"ReadingACardIsOneNotice", {}, ReadCardWithLogo, 1},
        NoticeRow{"UnreadableCardChangesNothing",
                  {},
                  [](TDocument &d) { EXPECT_FALSE(d.ReadFromFile(u"/no/such/card.ztr"_qs)); },
                  0},
        NoticeRow{"StoredCardIsOneNotice",
                  {},
                  [](TDocument &d) { d.LoadFromRegistry(u"NeverStored"_qs); },
                  1}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
