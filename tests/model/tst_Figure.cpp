/*
 * Tests for the figure classes: how each one reads its keys from one ini section, how Create,
 * Clone and Assign copy figures, and how TFigureList owns the figures it holds. Most suites are
 * table-driven, with one row struct per suite. The section helper puts the row's key lines under
 * an [Element3] header and parses them with IniFromBytes. A fresh figure then loads that section
 * and its fields are compared with the row. The clone and assign tables share factory functions
 * that fill every field with a distinct value. TCountedFigure keeps a shared count of live
 * instances, which shows whether the list frees its figures.
 */
#include "ModelTestSupport.h"

#include "base/ZettaroError.h"
#include "base/uMemIni.h"
#include "model/uFigure.h"

#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>

using ModelTest::IniFromBytes;
using ModelTest::RowName;

namespace {

// Rows then hold only their key lines. The header is spelled "Element3", but FigureBoxLoad asks
// for "element3" and still finds the keys, so section lookup ignores case.
std::unique_ptr<TMyMemIniFile> section(const QByteArray &lines)
{
    return IniFromBytes("[Element3]\r\n" + lines);
}

// ---------------------------------------------------------------------------------------------
// Text figures read their keys with the template's defaults.

struct TextRow
{
    std::string name;
    QByteArray lines;
    QStringList dataFields;
    TFontDesc font;
    quint8 hAlign;
    quint8 vAlign;
    bool scaleDownToBox;
};
// Gives gtest a short, readable label for each row in failure output by printing only its name.
void PrintTo(const TextRow &row, std::ostream *os)
{
    *os << row.name;
}

class TextFigureLoad : public testing::TestWithParam<TextRow>
{
};

TEST_P(TextFigureLoad, ReadsKeys)
{
    const TextRow &row = GetParam();
    TTextFigure figure;
    // A leftover entry is planted before loading. NothingGivesDefaults expects an empty list,
    // which proves LoadFromIni replaces DataFields rather than appending to it.
    figure.DataFields = QStringList{u"left over"_qs};
    figure.LoadFromIni(*section(row.lines), u"Element3"_qs);
    EXPECT_EQ(figure.DataFields, row.dataFields);
    EXPECT_EQ(figure.Font, row.font);
    EXPECT_EQ(figure.HAlign, row.hAlign);
    EXPECT_EQ(figure.VAlign, row.vAlign);
    EXPECT_EQ(figure.ScaleDownToBox, row.scaleDownToBox);
}

// A default-constructed font. Rows with no font keys expect loading to leave a value equal to this
// one.
const TFontDesc Arial12{};
TFontDesc font(const char *name, int size, bool bold, bool italic, bool underline)
{
    return TFontDesc{QString::fromUtf8(name), size, bold, italic, underline};
}

// ListEndsAtFirstGap shows that reading stops at the first missing index: DataField2 is never
// reached because DataField1 is absent. "#NOTDEF#" also ends the list, but only in exactly that
// case, while key names match in any case. Numbers that don't convert fall back to their defaults:
// "7,5" for an integer, or words for numbers. Alignments keep only the low 8 bits, so 258 becomes
// 2 and -1 becomes 255. An explicitly empty Fontname is kept as empty instead of taking the
// default name.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextFigureLoad,
    testing::Values(
        TextRow{"NothingGivesDefaults", "", {}, Arial12, 0, 0, false},
        TextRow{"NoDataField0GivesEmptyList", "DataField1=Name\r\n", {}, Arial12, 0, 0, false},
        TextRow{"EmptyValueIsAnEntry", "DataField0=\r\n", {QString()}, Arial12, 0, 0, false},
        TextRow{"ListEndsAtFirstGap",
                "DataField0=Adresse\r\nDataField2=Name\r\n",
                {u"Adresse"_qs},
                Arial12,
                0,
                0,
                false},
        TextRow{"FieldsInNumberOrder",
                "DataField1=TelefonFax\r\nDataField0=Adresse\r\n",
                {u"Adresse"_qs, u"TelefonFax"_qs},
                Arial12,
                0,
                0,
                false},
        TextRow{"NotDefLiteralEndsList",
                "DataField0=Titel\r\nDataField1=#NOTDEF#\r\nDataField2=Name\r\n",
                {u"Titel"_qs},
                Arial12,
                0,
                0,
                false},
        TextRow{"NotDefOtherCaseIsAField",
                "DataField0=#notdef#\r\n",
                {u"#notdef#"_qs},
                Arial12,
                0,
                0,
                false},
        TextRow{"KeysMatchedInAnyCase",
                "datafield0=Name\r\nFONTNAME=Times\r\nFontSize=9\r\nfontbold=1\r\n"
                "FontItalic=1\r\nFontUnderline=1\r\nhalign=2\r\nVALIGN=1\r\n"
                "scaledowntobox=1\r\n",
                {u"Name"_qs},
                font("Times", 9, true, true, true),
                2,
                1,
                true},
        TextRow{"FontsizeMissingGives12",
                "Fontname=Arial\r\nFontBold=1\r\n",
                {},
                font("Arial", 12, true, false, false),
                0,
                0,
                false},
        TextRow{"BoldZeroIsRegular",
                "FontBold=0\r\nFontItalic=2\r\n",
                {},
                font("Arial", 12, false, true, false),
                0,
                0,
                false},
        TextRow{"UnconvertibleNumbersTakeDefaults",
                "Fontsize=7,5\r\nHAlign=zwei\r\nScaleDownToBox=ja\r\n",
                {},
                Arial12,
                0,
                0,
                false},
        TextRow{"AlignmentsKeptIn8Bits", "HAlign=258\r\nVAlign=-1\r\n", {}, Arial12, 2, 255, false},
        TextRow{"EmptyFontnameKept",
                "Fontname=\r\n",
                {},
                font("", 12, false, false, false),
                0,
                0,
                false}),
    RowName());

// ---------------------------------------------------------------------------------------------
// The box and the name, common to every class.

struct BoxRow
{
    std::string name;
    QByteArray lines;
    QString figureName;
    // The box expected after loading; any edge whose key is missing or doesn't convert stays 0.
    float left, top, right, bottom;
};
void PrintTo(const BoxRow &row, std::ostream *os)
{
    *os << row.name;
}

class FigureBoxLoad : public testing::TestWithParam<BoxRow>
{
};

// Each row runs against all four figure classes, so the name and box keys must load the same way
// whatever the class. SCOPED_TRACE adds the dynamic type name to each failure.
TEST_P(FigureBoxLoad, ReadsNameAndBox)
{
    const BoxRow &row = GetParam();
    const auto ini = section(row.lines);
    std::vector<std::unique_ptr<TFigure>> figures;
    figures.push_back(std::make_unique<TTextFigure>());
    figures.push_back(std::make_unique<TRectFigure>());
    figures.push_back(std::make_unique<TLineFigure>());
    figures.push_back(std::make_unique<TPictureFigure>());
    for (const auto &figure : figures) {
        SCOPED_TRACE(typeid(*figure).name());
        // The section name is passed in lower case while the header reads "Element3". The keys are
        // still found, and the default Name keeps the caller's spelling.
        figure->LoadFromIni(*ini, u"element3"_qs);
        EXPECT_EQ(figure->Name, row.figureName);
        EXPECT_FLOAT_EQ(figure->Left, row.left);
        EXPECT_FLOAT_EQ(figure->Top, row.top);
        EXPECT_FLOAT_EQ(figure->Right, row.right);
        EXPECT_FLOAT_EQ(figure->Bottom, row.bottom);
    }
}

// By default a comma is the decimal separator, so "4.5" and "8.0" don't convert and those edges
// stay 0. The last row shows that blanks around the value and a minus sign are accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, FigureBoxLoad,
    testing::Values(
        // The default name is the section name as the caller spells it.
        BoxRow{"NoNameKeyGivesSectionName", "Left=1\r\n", u"element3"_qs, 1, 0, 0, 0},
        BoxRow{"NameKey", "Name=Logo\r\n", u"Logo"_qs, 0, 0, 0, 0},
        BoxRow{"DecimalCommas", "left=4,5\r\nTop=14,5\r\nRIGHT=80,5\r\nBottom=20,7\r\n",
               u"element3"_qs, 4.5f, 14.5f, 80.5f, 20.7f},
        BoxRow{"DecimalPointsTakeDefault", "Left=4.5\r\nTop=1\r\nRight=8.0\r\nBottom=2\r\n",
               u"element3"_qs, 0, 1, 0, 2},
        BoxRow{"NegativeAndBlanks", "Left= -3,5 \r\n", u"element3"_qs, -3.5f, 0, 0, 0}),
    RowName());

// The optional third argument sets the decimal separator. With '.' the values "4.5" and "0.3"
// convert, although the default comma separator rejects them.
TEST(FigureLoad, SeparatorComesFromCaller)
{
    const auto ini = section("Left=4.5\r\nWidth=0.3\r\n");
    TLineFigure line;
    line.LoadFromIni(*ini, u"Element3"_qs, u'.');
    EXPECT_FLOAT_EQ(line.Left, 4.5f);
    EXPECT_FLOAT_EQ(line.Width, 0.3f);
}

struct LinePicRow
{
    std::string name;
    QByteArray lines;
    float width;
    quint8 hAlign, vAlign;
    bool watermark;
};
void PrintTo(const LinePicRow &row, std::ostream *os)
{
    *os << row.name;
}

class LineAndPictureLoad : public testing::TestWithParam<LinePicRow>
{
};

// Both figures load the same section: Width belongs only to the line, while HAlign, VAlign and
// Watermark belong only to the picture.
TEST_P(LineAndPictureLoad, ReadsOwnKeys)
{
    const auto ini = section(GetParam().lines);
    TLineFigure line;
    line.LoadFromIni(*ini, u"Element3"_qs);
    EXPECT_FLOAT_EQ(line.Width, GetParam().width);
    TPictureFigure picture;
    picture.LoadFromIni(*ini, u"Element3"_qs);
    EXPECT_EQ(picture.HAlign, GetParam().hAlign);
    EXPECT_EQ(picture.VAlign, GetParam().vAlign);
    EXPECT_EQ(picture.Watermark, GetParam().watermark);
}

// Width falls back to 0.1 when it is missing, empty or written with a point. Empty Watermark and
// HAlign values fall back to false and 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineAndPictureLoad,
    testing::Values(LinePicRow{"Defaults", "", 0.1f, 0, 0, false},
                    LinePicRow{"Given", "Width=0,2\r\nHAlign=2\r\nVAlign=1\r\nWatermark=1\r\n",
                               0.2f, 2, 1, true},
                    LinePicRow{"WidthWithPointTakesDefault", "Width=0.2\r\nWatermark=0\r\n", 0.1f,
                               0, 0, false},
                    LinePicRow{"EmptyValuesTakeDefaults", "Width=\r\nWatermark=\r\nHAlign=\r\n",
                               0.1f, 0, 0, false}),
    RowName());

// ---------------------------------------------------------------------------------------------
// Create, Clone and Assign.

std::unique_ptr<TFigure> makeText()
{
    // Every field gets a value other than its default, so Clone and Assign checks notice any field
    // that isn't copied. The other factories do the same, with box numbers that differ between
    // classes.
    auto f = std::make_unique<TTextFigure>();
    f->Name = u"T"_qs;
    f->Left = 1;
    f->Top = 2;
    f->Right = 3;
    f->Bottom = 4;
    f->DataFields = {u"Adresse"_qs, u"TelefonFax"_qs};
    f->HAlign = 2;
    f->VAlign = 1;
    f->Font = TFontDesc{u"Times"_qs, 9, true, false, true};
    f->ScaleDownToBox = true;
    return f;
}
std::unique_ptr<TFigure> makeLine()
{
    auto f = std::make_unique<TLineFigure>();
    f->Name = u"L"_qs;
    f->Left = 5;
    f->Top = 6;
    f->Right = 7;
    f->Bottom = 8;
    f->Width = 0.7f;
    return f;
}
std::unique_ptr<TFigure> makePicture()
{
    auto f = std::make_unique<TPictureFigure>();
    f->Name = u"P"_qs;
    f->Left = 9;
    f->Top = 10;
    f->Right = 11;
    f->Bottom = 12;
    f->HAlign = 1;
    f->VAlign = 2;
    f->Watermark = true;
    return f;
}
std::unique_ptr<TFigure> makeRect()
{
    auto f = std::make_unique<TRectFigure>();
    f->Name = u"R"_qs;
    f->Left = 13;
    f->Top = 14;
    f->Right = 15;
    f->Bottom = 16;
    return f;
}
std::unique_ptr<TFigure> makeBase()
{
    // TFigure itself can be instantiated; it serves as the class with no data of its own. Only two
    // edges are set, which is enough to tell its box apart.
    auto f = std::make_unique<TFigure>();
    f->Name = u"B"_qs;
    f->Left = 17;
    f->Bottom = 18;
    return f;
}

// Uses exact equality because the values are copied, not computed.
void expectSameBox(const TFigure &a, const TFigure &b)
{
    EXPECT_EQ(a.Name, b.Name);
    EXPECT_EQ(a.Left, b.Left);
    EXPECT_EQ(a.Top, b.Top);
    EXPECT_EQ(a.Right, b.Right);
    EXPECT_EQ(a.Bottom, b.Bottom);
}

// Compares the class's own data (not the box) of two figures of the same class.
bool sameOwnData(const TFigure &a, const TFigure &b)
{
    // Figures of different dynamic types never count as equal, so the casts below can rely on both
    // sides having the same class.
    if (typeid(a) != typeid(b))
        return false;
    // The typeid check above means the cast of b also succeeds here, so u is never null.
    if (auto *t = dynamic_cast<const TTextFigure *>(&a)) {
        auto *u = dynamic_cast<const TTextFigure *>(&b);
        return t->DataFields == u->DataFields && t->Font == u->Font && t->HAlign == u->HAlign &&
               t->VAlign == u->VAlign && t->ScaleDownToBox == u->ScaleDownToBox;
    }
    if (auto *l = dynamic_cast<const TLineFigure *>(&a))
        return l->Width == dynamic_cast<const TLineFigure *>(&b)->Width;
    if (auto *p = dynamic_cast<const TPictureFigure *>(&a)) {
        auto *q = dynamic_cast<const TPictureFigure *>(&b);
        return p->HAlign == q->HAlign && p->VAlign == q->VAlign && p->Watermark == q->Watermark;
    }
    // Rect and base figures carry only the box, so having the same class is enough.
    return true;
}

struct CloneRow
{
    std::string name;
    // Called twice per test: once for the figure under test and once for an untouched reference
    // with the same values.
    std::function<std::unique_ptr<TFigure>()> make;
};
void PrintTo(const CloneRow &row, std::ostream *os)
{
    *os << row.name;
}

class FigureClone : public testing::TestWithParam<CloneRow>
{
};

// Create ignores the source's values. It returns a blank figure of the source's dynamic class,
// with an empty name and a zero box.
TEST_P(FigureClone, CreateGivesEmptyFigureOfSameClass)
{
    const auto source = GetParam().make();
    const auto created = source->Create();
    ASSERT_TRUE(created);
    EXPECT_EQ(typeid(*created), typeid(*source));
    EXPECT_TRUE(created->Name.isEmpty());
    EXPECT_EQ(created->Left, 0);
    EXPECT_EQ(created->Bottom, 0);
}

TEST_P(FigureClone, CloneIsEqualAndIndependent)
{
    const auto source = GetParam().make();
    const auto clone = source->Clone();
    ASSERT_TRUE(clone);
    ASSERT_NE(clone.get(), source.get());
    EXPECT_EQ(typeid(*clone), typeid(*source));
    expectSameBox(*clone, *source);
    EXPECT_TRUE(sameOwnData(*clone, *source));

    // Changing the clone leaves the source alone.
    const auto pristine = GetParam().make();
    clone->Left = -100;
    clone->Name = u"changed"_qs;
    // For text figures the list and the font are changed in place. If the clone shared them with
    // the source, the check against pristine would fail.
    if (auto *text = dynamic_cast<TTextFigure *>(clone.get())) {
        text->DataFields[0] = u"Name"_qs;
        text->DataFields.append(u"Titel"_qs);
        text->Font.Name = u"Courier"_qs;
        text->Font.Bold = false;
    }
    expectSameBox(*source, *pristine);
    EXPECT_TRUE(sameOwnData(*source, *pristine));
}

INSTANTIATE_TEST_SUITE_P(Classes, FigureClone,
                         testing::Values(CloneRow{"Text", makeText}, CloneRow{"Line", makeLine},
                                         CloneRow{"Picture", makePicture},
                                         CloneRow{"Rect", makeRect}, CloneRow{"Base", makeBase}),
                         RowName());

struct AssignRow
{
    std::string name;
    std::function<std::unique_ptr<TFigure>()> makeSource;
    std::function<std::unique_ptr<TFigure>()> makeTarget;
    bool copiesOwnData; // otherwise the target keeps its own data
};
void PrintTo(const AssignRow &row, std::ostream *os)
{
    *os << row.name;
}

class FigureAssign : public testing::TestWithParam<AssignRow>
{
};

// Assign always copies the name and box and never changes the target's class. It copies the
// class's own data only when the source is of the target's class.
TEST_P(FigureAssign, CopiesBoxAlwaysOwnDataOnlyFromSameClass)
{
    const auto source = GetParam().makeSource();
    const auto target = GetParam().makeTarget();
    // A third, untouched target records the class data the target had before Assign.
    const auto targetBefore = GetParam().makeTarget();
    target->Assign(*source);
    expectSameBox(*target, *source);
    EXPECT_EQ(typeid(*target), typeid(*targetBefore));
    if (GetParam().copiesOwnData) {
        // A clone of the source gives the expected data; in every copying row its class equals the
        // target's, as sameOwnData requires.
        const auto expected = source->Clone();
        EXPECT_TRUE(sameOwnData(*target, *expected));
    } else {
        EXPECT_TRUE(sameOwnData(*target, *targetBefore));
    }
}

// Text and picture figures both have HAlign and VAlign, yet TextFromPicture and PictureFromText
// keep the target's values, so matching fields alone are not copied. A line keeps its Width when
// assigned from a rect or base figure, and a base target takes only the box.
INSTANTIATE_TEST_SUITE_P(
    Cases, FigureAssign,
    testing::Values(
        AssignRow{"TextFromText", makeText, [] { return std::make_unique<TTextFigure>(); }, true},
        AssignRow{"LineFromLine", makeLine, [] { return std::make_unique<TLineFigure>(); }, true},
        AssignRow{"PictureFromPicture", makePicture,
                  [] { return std::make_unique<TPictureFigure>(); }, true},
        AssignRow{"TextFromPictureKeepsTextData", makePicture, makeText, false},
        AssignRow{"PictureFromTextKeepsPictureData", makeText, makePicture, false},
        AssignRow{"LineFromRectKeepsWidth", makeRect, makeLine, false},
        AssignRow{"LineFromBaseKeepsWidth", makeBase, makeLine, false},
        AssignRow{"BaseFromTextTakesBoxOnly", makeText, makeBase, false},
        AssignRow{"RectFromLine", makeLine, makeRect, false}),
    RowName());

// A subclass of a figure class counts as that class for Assign.
class TDerivedText : public TTextFigure
{
public:
    // The override makes Clone of a TDerivedText give a TDerivedText, which the typeid check at
    // the end of the next test relies on.
    std::unique_ptr<TFigure> Create() const override { return std::make_unique<TDerivedText>(); }
};

TEST(FigureAssign, DerivedSourceCopiesOwnData)
{
    TDerivedText source;
    source.DataFields = {u"Beruf"_qs};
    source.Font.Size = 7;
    TTextFigure target;
    // The source is a subclass of the target's class, and its text data is still copied. So the
    // class check accepts derived sources.
    target.Assign(source);
    EXPECT_EQ(target.DataFields, QStringList{u"Beruf"_qs});
    EXPECT_EQ(target.Font.Size, 7);
    EXPECT_EQ(typeid(*source.Clone()), typeid(TDerivedText));
}

TEST(FigureAssign, FromItselfKeepsData)
{
    auto figure = makeText();
    const auto before = makeText();
    // Self-assignment must leave everything intact. The result is compared with a fresh makeText
    // because figure itself is the one under test.
    figure->Assign(*figure);
    expectSameBox(*figure, *before);
    EXPECT_TRUE(sameOwnData(*figure, *before));
}

// ---------------------------------------------------------------------------------------------
// The figure list owns its figures.

class TCountedFigure : public TRectFigure
{
public:
    // The counter must outlive every instance, because the destructor writes through it.
    explicit TCountedFigure(int *alive) : FAlive(alive) { ++*FAlive; }
    ~TCountedFigure() override { --*FAlive; }

private:
    int *FAlive;
};

class FigureListTest : public testing::Test
{
protected:
    // Returns a raw pointer for IndexOf checks. The list owns the figure, so the pointer stays
    // valid only until the figure is deleted.
    TFigure *add(const char *name)
    {
        auto f = std::make_unique<TCountedFigure>(&alive);
        f->Name = QString::fromUtf8(name);
        TFigure *raw = f.get();
        list.Add(std::move(f));
        return raw;
    }
    QStringList names() const
    {
        QStringList n;
        for (int i = 0; i < list.Count(); ++i)
            n << list.Items(i)->Name;
        return n;
    }

    // Declared before list, so it is destroyed after list. The figures' destructors therefore
    // still write to a live counter when the fixture is torn down.
    int alive = 0;
    TFigureList list;
};

TEST_F(FigureListTest, OrderAndPositions)
{
    TFigure *a = add("a");
    TFigure *b = add("b");
    auto front = std::make_unique<TCountedFigure>(&alive);
    front->Name = u"front"_qs;
    list.Insert(0, std::move(front));
    auto end = std::make_unique<TCountedFigure>(&alive);
    end->Name = u"end"_qs;
    // Insert accepts Count() as the position, which appends.
    list.Insert(list.Count(), std::move(end));
    auto middle = std::make_unique<TCountedFigure>(&alive);
    middle->Name = u"middle"_qs;
    // Position 2 lies between "a" and "b" after "front" was put first, which gives the expected
    // order.
    list.Insert(2, std::move(middle));
    EXPECT_EQ(names(), (QStringList{u"front"_qs, u"a"_qs, u"middle"_qs, u"b"_qs, u"end"_qs}));
    EXPECT_EQ(list.IndexOf(a), 1);
    EXPECT_EQ(list.IndexOf(b), 3);

    TRectFigure stranger;
    // A figure that isn't in the list gives -1, and so does nullptr.
    EXPECT_EQ(list.IndexOf(&stranger), -1);
    EXPECT_EQ(list.IndexOf(nullptr), -1);
}

TEST_F(FigureListTest, DeleteAndClearFree)
{
    add("a");
    TFigure *b = add("b");
    add("c");
    ASSERT_EQ(alive, 3);
    // Delete frees the figure and shifts later entries down, so "b" moves from 1 to 0.
    list.Delete(0);
    EXPECT_EQ(alive, 2);
    EXPECT_EQ(names(), (QStringList{u"b"_qs, u"c"_qs}));
    EXPECT_EQ(list.IndexOf(b), 0);
    list.Clear();
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(FigureListTest, DestroyingListFreesFigures)
{
    {
        TFigureList local;
        local.Add(std::make_unique<TCountedFigure>(&alive));
        local.Add(std::make_unique<TCountedFigure>(&alive));
        EXPECT_EQ(alive, 2);
    }
    EXPECT_EQ(alive, 0);
}

// Items and Delete accept 0 to Count()-1, and Insert accepts 0 to Count(). Anything outside that,
// and any null figure, raises EZettaroError and leaves the list unchanged.
TEST_F(FigureListTest, BadIndexOrNullRaisesAndChangesNothing)
{
    add("a");
    EXPECT_THROW(list.Items(1), EZettaroError);
    EXPECT_THROW(list.Items(-1), EZettaroError);
    EXPECT_THROW(list.Delete(1), EZettaroError);
    EXPECT_THROW(list.Insert(2, std::make_unique<TCountedFigure>(&alive)), EZettaroError);
    EXPECT_THROW(list.Insert(-1, std::make_unique<TCountedFigure>(&alive)), EZettaroError);
    EXPECT_THROW(list.Add(nullptr), EZettaroError);
    EXPECT_THROW(list.Insert(0, nullptr), EZettaroError);
    EXPECT_EQ(names(), QStringList{u"a"_qs});
    // The rejected figures were handed over as unique_ptrs and destroyed, so only "a" is still
    // counted.
    EXPECT_EQ(alive, 1); // rejected figures were freed, not leaked
}

} // namespace
