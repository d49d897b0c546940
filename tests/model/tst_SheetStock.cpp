/*
 * Tests the sheet-stock model: the built-in sheet list and how sheets are looked up by name, the
 * keys a sheet is written to and read back from (a map, an INI section or a file), the length
 * parser, the refusal messages for unprintable sheets, mirrored back slots, and fitting a card
 * layout to another card size. The helpers Builtin, Keys and Read turn a sheet into a map of keys
 * and back again. That lets each refusal row change or drop a single key of the valid OddSheet
 * from TestSupport. The two parameterised suites name their rows through RowName.
 */
#include "ModelTestSupport.h"
#include "TestSupport.h"

#include "base/uMemIni.h"
#include "localisation/ulocalize.h"
#include "model/uBogenlayout.h"
#include "model/uFigure.h"
#include "model/uKartenlayout.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using ModelTest::RowName;

namespace {

// The odd sheet of the tests, by the name its rows know it by.
const QString OddName = QStringLiteral("odd 3x4 60x60");

// Compares names exactly, so case matters here. A missing name records a non-fatal failure and
// returns a default-constructed sheet, so the test goes on and fails on its later comparisons.
TBogenlayout Builtin(const char *name)
{
    for (const TBogenlayout &s : BuiltInSheets())
        if (s.Name == QLatin1String(name))
            return s;
    ADD_FAILURE() << "no built-in sheet " << name;
    return {};
}

std::map<QString, QString> Keys(const TBogenlayout &sheet)
{
    std::map<QString, QString> keys;
    // The map sorts the keys. A key written twice keeps its last value.
    WriteSheet(sheet, [&](const QString &k, const QString &v) { keys[k] = v; });
    return keys;
}

std::optional<TBogenlayout> Read(const std::map<QString, QString> &keys, QString *problem = nullptr)
{
    // The lookup returns nullopt for an absent key, which is how the tests leave a key out. When
    // problem is given, it receives ReadSheet's message.
    return ReadSheet(
        [&](const QString &k) -> std::optional<QString> {
            const auto it = keys.find(k);
            if (it == keys.end())
                return std::nullopt;
            return it->second;
        },
        problem);
}

TEST(SheetStock, BuiltInSheetsHaveTheirGeometryAndThePrintableDefaultsFirst)
{
    const std::vector<TBogenlayout> &sheets = BuiltInSheets();
    // Stops the test before sheets[0] and sheets[1] are indexed on a list that is too short.
    ASSERT_GE(sheets.size(), 5u);
    TBogenlayout standard, folded;
    folded.SetFolded();
    // The first two entries must be a default-constructed sheet and its folded form. Only those
    // two count as default sheets.
    EXPECT_EQ(sheets[0], standard);
    EXPECT_EQ(sheets[1], folded);
    EXPECT_TRUE(IsDefaultSheet(sheets[0]));
    EXPECT_TRUE(IsDefaultSheet(sheets[1]));

    const TBogenlayout a4 = Builtin("a4-10x85x54");
    // Exact comparisons hold because 54, 13.5, 15 and 10 are exactly representable as floats.
    EXPECT_EQ(a4.CardHeight, 54.0f);
    EXPECT_EQ(a4.MarginTop, 13.5f);
    EXPECT_EQ(a4.MarginLeft, 15.0f);
    EXPECT_EQ(a4.GapX, 10.0f);
    const TBogenlayout letter = Builtin("letter-10x3.5x2in");
    // The Letter values are inch multiples times 25.4. For example, 8.5 in is 215.9 and 0.75 in is
    // 19.05. A float cannot hold these exactly, so the tolerant float comparison is used.
    EXPECT_FLOAT_EQ(letter.SheetWidth, 215.9f);
    EXPECT_FLOAT_EQ(letter.SheetHeight, 279.4f);
    EXPECT_FLOAT_EQ(letter.CardWidth, 88.9f);
    EXPECT_FLOAT_EQ(letter.CardHeight, 50.8f);
    EXPECT_FLOAT_EQ(letter.MarginLeft, 19.05f);
    EXPECT_FLOAT_EQ(letter.MarginTop, 12.7f);
    EXPECT_EQ(SheetPageSize(letter).id(), QPageSize::Letter);
    EXPECT_EQ(SheetPageSize(standard).id(), QPageSize::A4);

    for (const TBogenlayout &s : sheets) {
        SCOPED_TRACE(s.Name.toStdString());
        EXPECT_EQ(SheetProblem(s), QString());
        // A folded sheet has 5 slots and a flat one has 10.
        EXPECT_EQ(s.SlotCount(), s.Folded ? 5 : 10);
        // All built-in stock is left-right symmetric: the back pass fills the front's slots.
        EXPECT_TRUE(s.IsSymmetric());
        // The upper-cased name must still find the same sheet.
        EXPECT_EQ(FindSheet(s.Name.toUpper()), s) << "names are found case-insensitively";
        // Excludes the first two entries by their address in the list, not by their value.
        if (&s != &sheets[0] && &s != &sheets[1])
            EXPECT_FALSE(IsDefaultSheet(s));
    }
    // A name that differs only in its last number finds nothing.
    EXPECT_FALSE(FindSheet(QStringLiteral("a4-10x85x56")));
}

TEST(SheetStock, DescriptionsRoundTripThroughTheirKeys)
{
    TBogenlayout folded;
    folded.SetFolded();
    std::vector<TBogenlayout> sheets = BuiltInSheets();
    // Besides the built-ins, the odd sheet is tested on A4 and on a paper size with no name.
    sheets.push_back(TestSupport::OddSheet(OddName));
    TBogenlayout oddPaper = TestSupport::OddSheet(OddName);
    oddPaper.SheetWidth = 230.5f;
    oddPaper.SheetHeight = 301.25f;
    sheets.push_back(oddPaper);
    for (const TBogenlayout &s : sheets) {
        SCOPED_TRACE(s.Name.toStdString());
        QString problem;
        // Keys(s) then Read must give back a sheet equal to s, including its name and paper.
        const std::optional<TBogenlayout> back = Read(Keys(s), &problem);
        ASSERT_TRUE(back) << problem.toStdString();
        EXPECT_EQ(*back, s);
    }
    // The same through an INI section, as the card file holds it.
    TMyMemIniFile ini;
    // Through the INI section, Papier holds the paper's name and Kartenbreite holds the
    // millimetres with a decimal point.
    WriteSheet(Builtin("letter-10x3.5x2in"), ini, SheetSection);
    EXPECT_EQ(ini.ReadString(SheetSection, QStringLiteral("Papier"), QString()), u"Letter"_qs);
    EXPECT_EQ(ini.ReadString(SheetSection, QStringLiteral("Kartenbreite"), QString()), u"88.9"_qs);
    EXPECT_EQ(ReadSheet(ini, SheetSection), Builtin("letter-10x3.5x2in"));
    // Paper with no name is written as "width x height".
    EXPECT_EQ(Keys(oddPaper)[QStringLiteral("Papier")], u"230.5 x 301.25"_qs);
}

// Holds a row name for the test name, the input text, and the expected millimetres. nullopt means
// the text is refused.
struct LengthRow
{
    std::string name;
    const char *text;
    std::optional<float> mm;
};
// gtest prints the row by its name only.
void PrintTo(const LengthRow &row, std::ostream *os)
{
    *os << row.name;
}
class SheetLength : public testing::TestWithParam<LengthRow>
{
};
TEST_P(SheetLength, ReadsWhatARulerShows)
{
    const std::optional<float> mm = ParseSheetLength(QString::fromUtf8(GetParam().text));
    // Compares presence first, so *GetParam().mm is only dereferenced when both values exist.
    ASSERT_EQ(mm.has_value(), GetParam().mm.has_value());
    if (mm)
        EXPECT_FLOAT_EQ(*mm, *GetParam().mm);
}
// Commas count as decimal points. Inches ("in", with or without a blank, or ") are converted at
// 25.4 mm each: 3.5 in is 88.9 and 2" is 50.8. Empty text, words, two points, 1e9 and nan are
// refused.
INSTANTIATE_TEST_SUITE_P(Cases, SheetLength,
                         testing::Values(LengthRow{"Point", "88.9", 88.9f},
                                         LengthRow{"Comma", "13,5", 13.5f},
                                         LengthRow{"Millimetres", " 15 mm ", 15.0f},
                                         LengthRow{"Inches", "3.5 in", 88.9f},
                                         LengthRow{"InchesNoBlank", "0.75in", 19.05f},
                                         LengthRow{"InchMark", "2\"", 50.8f},
                                         LengthRow{"Zero", "0", 0.0f},
                                         LengthRow{"Empty", "", std::nullopt},
                                         LengthRow{"Word", "zehn", std::nullopt},
                                         LengthRow{"TwoNumbers", "1.5.2", std::nullopt},
                                         LengthRow{"Huge", "1e9", std::nullopt},
                                         LengthRow{"NotANumber", "nan", std::nullopt}),
                         RowName());

// What the checks refuse, each with the message that says why.
struct RefusalRow
{
    std::string name;
    const char *key;
    const char *value; // nullptr: the key is left out
    // Names a text id in SheetTexts, the message expected for the refusal.
    const char *problemKey;
};
void PrintTo(const RefusalRow &row, std::ostream *os)
{
    *os << row.name;
}
class SheetRefusal : public testing::TestWithParam<RefusalRow>
{
};
TEST_P(SheetRefusal, SaysWhy)
{
    // Starts from the valid odd sheet and changes only the row's key. A null value erases that
    // key.
    std::map<QString, QString> keys = Keys(TestSupport::OddSheet(OddName));
    const QString key = QString::fromLatin1(GetParam().key);
    if (GetParam().value)
        keys[key] = QString::fromUtf8(GetParam().value);
    else
        keys.erase(key);
    QString problem;
    EXPECT_FALSE(Read(keys, &problem));
    // ID_SHEETVALUE is formatted with the key and its value. For an erased key, keys[key] inserts
    // an empty value first.
    const QString expected = QString::fromLatin1(GetParam().problemKey) == u"ID_SHEETVALUE"_qs
                                 ? SheetTexts().Format("ID_SHEETVALUE", {key, keys[key]})
                                 : SheetTexts().Text(GetParam().problemKey);
    EXPECT_EQ(problem, expected);
}
// Negative gaps count as overlap. Column or row counts of 0 and 21 are refused as slot counts.
INSTANTIATE_TEST_SUITE_P(
    Cases, SheetRefusal,
    testing::Values(
        // 10 + 3 x 60 + 2 x 3 = 196 of 210 mm: 15 mm more leaves the paper on the right.
        RefusalRow{"PastTheRightEdge", "RandLinks", "25", "ID_SHEETOUTSIDE"},
        // 20 + 4 x 60 + 3 x 5 = 275 of 297 mm.
        RefusalRow{"PastTheBottom", "AbstandY", "13", "ID_SHEETOUTSIDE"},
        RefusalRow{"NegativeMargin", "RandOben", "-1", "ID_SHEETOUTSIDE"},
        RefusalRow{"OverlappingColumns", "AbstandX", "-2", "ID_SHEETOVERLAP"},
        RefusalRow{"OverlappingRows", "AbstandY", "-0.5", "ID_SHEETOVERLAP"},
        RefusalRow{"NoColumns", "Spalten", "0", "ID_SHEETSLOTS"},
        RefusalRow{"TooManyRows", "Zeilen", "21", "ID_SHEETSLOTS"},
        RefusalRow{"TinyCard", "Kartenhoehe", "5", "ID_SHEETSIZE"},
        RefusalRow{"CardWidthMissing", "Kartenbreite", nullptr, "ID_SHEETVALUE"},
        RefusalRow{"CardWidthText", "Kartenbreite", "breit", "ID_SHEETVALUE"},
        RefusalRow{"PaperUnknown", "Papier", "A5", "ID_SHEETVALUE"},
        RefusalRow{"FoldedNotYesNo", "Klappkarte", "ja", "ID_SHEETVALUE"},
        RefusalRow{"ColumnsNotWhole", "Spalten", "2.5", "ID_SHEETVALUE"}),
    RowName());

TEST(SheetStock, RefusalOfALetterSheetTooNarrowForItsCards)
{
    // 3 x 60 + 2 x 3 + 10 = 196 mm fit on Letter's 215.9: the row above only shows the key;
    // a 70-mm card does not.
    std::map<QString, QString> keys = Keys(TestSupport::OddSheet(OddName));
    // Letter is 215.9 mm wide, so the odd sheet's 196 mm still fits.
    keys[QStringLiteral("Papier")] = QStringLiteral("Letter");
    EXPECT_TRUE(Read(keys));
    // 10 + 3 x 70 + 2 x 3 = 226 mm, which passes Letter's 215.9.
    keys[QStringLiteral("Kartenbreite")] = QStringLiteral("70");
    QString problem;
    EXPECT_FALSE(Read(keys, &problem));
    EXPECT_EQ(problem, SheetTexts().Text("ID_SHEETOUTSIDE"));
}

TEST(SheetStock, CardsThatTouchOrEndOnTheEdgeArePrintable)
{
    std::map<QString, QString> keys = Keys(TestSupport::OddSheet(OddName));
    keys.erase(QStringLiteral("AbstandX"));
    keys.erase(QStringLiteral("AbstandY"));
    // 30 + 3 x 60 = 210 and 57 + 4 x 60 = 297, so the last cards end exactly on A4's right and
    // bottom edges.
    keys[QStringLiteral("RandLinks")] = QStringLiteral("30");
    keys[QStringLiteral("RandOben")] = QStringLiteral("57");
    const std::optional<TBogenlayout> sheet = Read(keys);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->GapX, 0.0f);
    EXPECT_FLOAT_EQ(sheet->MarginRight(), 0.0f);
    EXPECT_FLOAT_EQ(sheet->MarginBottom(), 0.0f);
}

TEST(SheetStock, BackSlotsOfAnAsymmetricSheetLieBehindTheFrontSlots)
{
    const TBogenlayout odd = TestSupport::OddSheet(OddName);
    // 210 - (10 + 3 x 60 + 2 x 3) = 14 mm on the right against 10 on the left, so the sheet is not
    // symmetric.
    EXPECT_FLOAT_EQ(odd.MarginRight(), 14.0f);
    EXPECT_FALSE(odd.IsSymmetric());
    for (int c = 0; c < odd.Columns; ++c) {
        const QPointF front = odd.SlotOrigin(c, 2);
        const QPointF back = odd.BackSlotOrigin(c, 2);
        // Turned over on the long edge, the front's left edge x lies at SheetWidth - x.
        EXPECT_FLOAT_EQ(float(back.x() + odd.CardWidth), 210.0f - float(front.x()));
        // The long-edge turn leaves each row at the same height.
        EXPECT_FLOAT_EQ(float(back.y()), float(front.y()));
    }
}

TEST(SheetStock, SheetFilesReadWithOrWithoutTheSectionHeader)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Closing f when the lambda returns flushes the text before the file is read. A failed open is
    // only recorded.
    const auto write = [&](const QString &name, const QByteArray &text) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return f.fileName();
    };
    // Blanks around "=", inch values and the comma in "0,5 in" must all read like the built-in
    // Letter sheet. Only the name differs.
    const QByteArray keys = "Name=Letter by hand\r\nPapier = Letter\r\nKartenbreite=3.5 in\r\n"
                            "Kartenhoehe=2in\r\nSpalten=2\r\nZeilen=5\r\nRandLinks=0.75in\r\n"
                            "RandOben=0,5 in\r\n";
    for (const QString &path : {write(u"bare.txt"_qs, keys),
                                write(u"section.ini"_qs, "[Kartenbogen]\r\n" + keys)}) {
        QString problem;
        const std::optional<TBogenlayout> sheet = ReadSheetFile(path, &problem);
        ASSERT_TRUE(sheet) << problem.toStdString();
        TBogenlayout expected = Builtin("letter-10x3.5x2in");
        expected.Name = u"Letter by hand"_qs;
        EXPECT_EQ(*sheet, expected);
    }
    QString problem;
    // A missing file gives ID_SHEETFILE formatted with its path.
    EXPECT_FALSE(ReadSheetFile(dir.filePath(u"missing"_qs), &problem));
    EXPECT_EQ(problem, SheetTexts().Format("ID_SHEETFILE", {dir.filePath(u"missing"_qs)}));
    // A folder is refused as well; its message is not checked.
    EXPECT_FALSE(ReadSheetFile(dir.path(), &problem)) << "a folder is no sheet file";
}

// ---------------------------------------------------------------------------------------------
// Fitting a layout to another card.

std::unique_ptr<TTextFigure> Text(float l, float t, float r, float b, int size)
{
    // The box is in millimetres and the size is in points.
    auto f = std::make_unique<TTextFigure>();
    f->Left = l;
    f->Top = t;
    f->Right = r;
    f->Bottom = b;
    f->Font.Size = size;
    return f;
}

TEST(SheetStock, FittingKeepsTheInnerMarginsAndScalesTheInside)
{
    TKartenlayout layout;
    layout.Elements.Add(Text(5, 11, 80, 15, 7));       // in the margin band at both sides
    layout.Elements.Add(Text(31, 30, 80, 51, 12));     // inside
    auto line = std::make_unique<TLineFigure>();
    line->Left = 4.5f;
    line->Right = 80.5f;
    line->Top = line->Bottom = 21;
    line->Width = 0.2f;
    layout.Elements.Add(std::move(line));
    layout.BackKlappElements.Add(Text(0, 0, 85, 55, 9)); // the whole card

    TKartenlayout fitted;
    FitLayoutToCard(layout, 88.9f, 50.8f, fitted);
    EXPECT_FLOAT_EQ(fitted.DesignWidth, 88.9f);
    EXPECT_FLOAT_EQ(fitted.DesignHeight, 50.8f);
    // kx = 72.9 / 69 ≈ 1.057 and ky = 36.8 / 41 ≈ 0.898. Only the part between the margins is
    // stretched.
    const float kx = (88.9f - 16) / (85 - 16), ky = (50.8f - 14) / (55 - 14);
    const auto *title = static_cast<const TTextFigure *>(fitted.Elements.Items(0));
    EXPECT_FLOAT_EQ(title->Left, 5.0f);
    // The right edge 80 lies 5 mm inside the right band, so it stays 5 mm from the new edge.
    EXPECT_FLOAT_EQ(title->Right, 88.9f - 5.0f);
    // Top 11 is 4 mm past the 7-mm band, so it becomes 7 + 4 x ky.
    EXPECT_FLOAT_EQ(title->Top, 7 + 4 * ky);
    EXPECT_FLOAT_EQ(title->Bottom, 7 + 8 * ky);
    // Type follows the smaller factor (0.898), down to whole points.
    EXPECT_EQ(title->Font.Size, 6);
    const auto *address = static_cast<const TTextFigure *>(fitted.Elements.Items(1));
    EXPECT_FLOAT_EQ(address->Left, 8 + 23 * kx);
    // Bottom 51 lies 4 mm inside the bottom band, so it stays 4 mm from the new bottom.
    EXPECT_FLOAT_EQ(address->Bottom, 50.8f - 4);
    // 12 x 0.898 = 10.77, which drops to 10.
    EXPECT_EQ(address->Font.Size, 10);
    const auto *rule = static_cast<const TLineFigure *>(fitted.Elements.Items(2));
    EXPECT_FLOAT_EQ(rule->Left, 4.5f);
    EXPECT_FLOAT_EQ(rule->Right, 88.9f - 4.5f);
    // The line width is kept as it is, not scaled.
    EXPECT_FLOAT_EQ(rule->Width, 0.2f);
    const TFigure *whole = fitted.BackKlappElements.Items(0);
    EXPECT_EQ(whole->Left, 0.0f);
    EXPECT_FLOAT_EQ(whole->Right, 88.9f);
    EXPECT_FLOAT_EQ(whole->Bottom, 50.8f);

    // The layout's own card: every box and size as it was.
    TKartenlayout same;
    // Fitting to the same card gives factors of 1, so nothing moves.
    FitLayoutToCard(layout, 85, 55, same);
    for (int i = 0; i < layout.Elements.Count(); ++i) {
        EXPECT_EQ(same.Elements.Items(i)->Left, layout.Elements.Items(i)->Left);
        EXPECT_EQ(same.Elements.Items(i)->Bottom, layout.Elements.Items(i)->Bottom);
    }
    EXPECT_EQ(static_cast<const TTextFigure *>(same.Elements.Items(1))->Font.Size, 12);
    // A larger card in both directions keeps the type (the smaller factor is above 1 only
    // where both are).
    TKartenlayout larger;
    // kx = 74 / 69 and ky = 1, so the smaller factor is 1 and size 12 stays.
    FitLayoutToCard(layout, 90, 55, larger);
    EXPECT_EQ(static_cast<const TTextFigure *>(larger.Elements.Items(1))->Font.Size, 12);
}

TEST(SheetStock, DesignSizeFollowsTheSlotAndTheLayoutsOrientation)
{
    TKartenlayout landscape, portrait;
    portrait.DesignWidth = 55;
    portrait.DesignHeight = 85;
    const TBogenlayout letter = Builtin("letter-10x3.5x2in");
    // The slot size is taken as it is for a landscape layout and swapped for a portrait one. A
    // default layout reads as landscape.
    EXPECT_EQ(DesignSizeOnSheet(landscape, letter), QPointF(double(88.9f), double(50.8f)));
    EXPECT_EQ(DesignSizeOnSheet(portrait, letter), QPointF(double(50.8f), double(88.9f)));
    TBogenlayout folded;
    folded.SetFolded();
    EXPECT_EQ(DesignSizeOnSheet(landscape, folded), QPointF(85, 55));
    EXPECT_EQ(DesignSizeOnSheet(portrait, folded), QPointF(55, 85));
    // A square 60 x 60 slot gives the same size in either orientation.
    EXPECT_EQ(DesignSizeOnSheet(portrait, TestSupport::OddSheet(OddName)), QPointF(60, 60));
}

} // namespace
