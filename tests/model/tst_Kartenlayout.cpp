/*
 * Tests how TKartenlayout loads a card template from ini text, copies it, and how
 * TKartenlayoutList finds and loads templates. A load succeeds only if a [Karte] section exists;
 * that section gives the design size. Every other section may become a figure: its Typ key picks
 * the class, and words in its section name pick one of four lists. After loading, watermarks move
 * to the front of their list, back boxes are clamped into an inner area, and back-side lines are
 * dropped. The load helper returns the result flag together with the layout, so even failed loads
 * can be inspected. describe turns a whole layout into a string list, which makes it easy to
 * compare layouts for Assign.
 */
#include "ModelTestSupport.h"

#include "base/ZettaroError.h"
#include "base/uMemIni.h"
#include "model/uKartenlayout.h"

#include <gtest/gtest.h>

#include <typeinfo>

using ModelTest::IniFromBytes;
using ModelTest::RowName;

namespace {

enum class ListId
{
    Front,
    Back,
    Klapp,
    BackKlapp,
    None
};

// ListId::Front and ListId::None both fall through to the default and give the front list.
const TFigureList &listOf(const TKartenlayout &layout, ListId id)
{
    switch (id) {
    case ListId::Back:
        return layout.BackElements;
    case ListId::Klapp:
        return layout.KlappElements;
    case ListId::BackKlapp:
        return layout.BackKlappElements;
    default:
        return layout.Elements;
    }
}

// Tests use the sum to show that a section produced exactly one figure in all, or none.
int totalFigures(const TKartenlayout &layout)
{
    return layout.Elements.Count() + layout.BackElements.Count() + layout.KlappElements.Count() +
           layout.BackKlappElements.Count();
}

struct Loaded
{
    bool ok;
    std::unique_ptr<TKartenlayout> layout;
};

// The name goes to IniFromBytes, and KarteSection shows it becomes the layout's Name. The layout
// is returned even when loading fails, so tests can check that it stayed empty.
Loaded load(const QByteArray &text, const QString &name = u"test"_qs)
{
    const auto ini = IniFromBytes(text, name);
    auto layout = std::make_unique<TKartenlayout>();
    const bool ok = layout->LoadFromIni(*ini);
    return {ok, std::move(layout)};
}

// A box well inside the inner area, so clamping leaves it alone.
const QByteArray InnerBox = "Left=20\r\nTop=20\r\nRight=30\r\nBottom=30\r\n";

// ---------------------------------------------------------------------------------------------
// The section name picks the list.

struct SectionRow
{
    std::string name;
    QString section;
    ListId list;
};
void PrintTo(const SectionRow &row, std::ostream *os)
{
    *os << row.name;
}

class SectionToList : public testing::TestWithParam<SectionRow>
{
};

TEST_P(SectionToList, ChoosesList)
{
    // The row's section always follows a [Karte] section so the load succeeds. An empty row name
    // gives the header "[]".
    const auto [ok, layout] =
        load("[Karte]\r\n[" + GetParam().section.toUtf8() + "]\r\nTyp=text\r\n" + InnerBox);
    ASSERT_TRUE(ok);
    ASSERT_EQ(totalFigures(*layout), 1);
    EXPECT_EQ(listOf(*layout, GetParam().list).Count(), 1);
}

// Names are matched by substring in any case. "BackElement" anywhere wins, even when
// "KlappElement" appears too, while "BackKlappElement" gets its own list. The words must be
// unbroken: "Back Element" is a front section. Only the exact name Karte is special, so "Karte2"
// is an ordinary front figure.
INSTANTIATE_TEST_SUITE_P(
    Cases, SectionToList,
    testing::Values(SectionRow{"Element", u"Element1"_qs, ListId::Front},
                    SectionRow{"AnyOtherName", u"Logo oben"_qs, ListId::Front},
                    SectionRow{"EmptyName", QString(), ListId::Front},
                    SectionRow{"Back", u"BackElement1"_qs, ListId::Back},
                    SectionRow{"BackWithTextAround", u"xxBackElementyy"_qs, ListId::Back},
                    SectionRow{"BackLowerCase", u"backelement"_qs, ListId::Back},
                    SectionRow{"Klapp", u"KlappElement1"_qs, ListId::Klapp},
                    SectionRow{"KlappOtherSpelling", u"Klappelement1"_qs, ListId::Klapp},
                    SectionRow{"KlappLowerCase", u"meinklappelement"_qs, ListId::Klapp},
                    SectionRow{"BackKlapp", u"BackKlappElement1"_qs, ListId::BackKlapp},
                    SectionRow{"BackKlappOtherSpelling", u"BackKlappelement1"_qs,
                               ListId::BackKlapp},
                    SectionRow{"BackWordWins", u"KlappElementBackElement"_qs, ListId::Back},
                    SectionRow{"WordSplitByBlankIsFront", u"Back Element"_qs, ListId::Front},
                    SectionRow{"OtherKarteIsFront", u"Karte2"_qs, ListId::Front}),
    RowName());

// ---------------------------------------------------------------------------------------------
// "Typ" picks the class; anything else is ignored.

struct TypRow
{
    std::string name;
    QByteArray typLine;
    const std::type_info *type; // nullptr: no figure
};
void PrintTo(const TypRow &row, std::ostream *os)
{
    *os << row.name;
}

class TypToClass : public testing::TestWithParam<TypRow>
{
};

TEST_P(TypToClass, CreatesFigure)
{
    const auto [ok, layout] = load("[Karte]\r\n[Element1]\r\n" + GetParam().typLine + InnerBox);
    ASSERT_TRUE(ok);
    if (!GetParam().type) {
        EXPECT_EQ(totalFigures(*layout), 0);
        return;
    }
    ASSERT_EQ(layout->Elements.Count(), 1);
    EXPECT_EQ(typeid(*layout->Elements.Items(0)), *GetParam().type);
}

// The Typ value is matched in any case but is not trimmed. A missing, empty, unknown or padded
// value creates no figure, and loading still succeeds.
INSTANTIATE_TEST_SUITE_P(Cases, TypToClass,
                         testing::Values(TypRow{"Text", "Typ=text\r\n", &typeid(TTextFigure)},
                                         TypRow{"TextUpper", "TYP=TEXT\r\n", &typeid(TTextFigure)},
                                         TypRow{"Rect", "Typ=rect\r\n", &typeid(TRectFigure)},
                                         TypRow{"Line", "typ=Line\r\n", &typeid(TLineFigure)},
                                         TypRow{"Pic", "Typ=pic\r\n", &typeid(TPictureFigure)},
                                         TypRow{"Missing", "", nullptr},
                                         TypRow{"Empty", "Typ=\r\n", nullptr},
                                         TypRow{"Unknown", "Typ=circle\r\n", nullptr},
                                         TypRow{"Untrimmed", "Typ= text\r\n", nullptr},
                                         TypRow{"ClassName", "Typ=TTextFigure\r\n", nullptr}),
                         RowName());

// ---------------------------------------------------------------------------------------------
// The [Karte] section: design size, and whether the template loads at all.

struct KarteRow
{
    std::string name;
    QByteArray text;
    bool ok;
    float width, height;
    bool portrait;
};
void PrintTo(const KarteRow &row, std::ostream *os)
{
    *os << row.name;
}

class KarteSection : public testing::TestWithParam<KarteRow>
{
};

TEST_P(KarteSection, ReadsDesignSize)
{
    // The name given to load becomes Name even when loading fails.
    const auto [ok, layout] = load(GetParam().text, u"Vorlage7"_qs);
    EXPECT_EQ(ok, GetParam().ok);
    EXPECT_EQ(layout->Name, u"Vorlage7"_qs);
    EXPECT_FLOAT_EQ(layout->DesignWidth, GetParam().width);
    EXPECT_FLOAT_EQ(layout->DesignHeight, GetParam().height);
    EXPECT_EQ(layout->IsPortrait(), GetParam().portrait);
    if (!ok) {
        EXPECT_EQ(totalFigures(*layout), 0);
    }
}

// Without size keys the design is 85 by 55. A size written with a point falls back to its own
// default only, so 85 by 90 is portrait. [Karte] is found in any case and after element sections,
// but not with a trailing blank. "Karten" doesn't count, and without [Karte] the load fails and
// keeps no figures from the other sections.
INSTANTIATE_TEST_SUITE_P(
    Cases, KarteSection,
    testing::Values(
        KarteRow{"OnlyKarteGivesDefaults", "[Karte]\r\n", true, 85, 55, false},
        KarteRow{"Portrait", "[Karte]\r\nDesignWidth=55\r\nDesignHeight=85\r\n", true, 55, 85,
                 true},
        KarteRow{"DecimalComma", "[Karte]\r\nDesignWidth=60,5\r\nDesignHeight=40,25\r\n", true,
                 60.5f, 40.25f, false},
        KarteRow{"DecimalPointGivesDefault", "[Karte]\r\nDesignWidth=60.5\r\nDesignHeight=90\r\n",
                 true, 85, 90, true},
        KarteRow{"SquareIsNotPortrait", "[Karte]\r\nDesignWidth=60\r\nDesignHeight=60\r\n", true,
                 60, 60, false},
        KarteRow{"KarteInAnyCase", "[kARTE]\r\nDesignWidth=55\r\nDesignHeight=85\r\n", true, 55, 85,
                 true},
        KarteRow{"KarteAfterElements",
                 "[Element1]\r\nTyp=text\r\n[Karte]\r\nDesignWidth=55\r\nDesignHeight=85\r\n", true,
                 55, 85, true},
        KarteRow{"OtherKeysIgnored", "[Karte]\r\nNumElements=6\r\nNumBackElements=3\r\n", true, 85,
                 55, false},
        KarteRow{"NoKarteFails", "[Element1]\r\nTyp=text\r\n[Karten]\r\nTyp=text\r\n", false, 85,
                 55, false},
        KarteRow{"UntrimmedKarteFails", "[Karte ]\r\n[Element1]\r\nTyp=text\r\n", false, 85, 55,
                 false},
        KarteRow{"EmptyTextFails", "", false, 85, 55, false}),
    RowName());

TEST(KartenlayoutLoad, OnlyKarteGivesFourEmptyLists)
{
    const auto [ok, layout] = load("[Karte]\r\nDesignWidth=85\r\nDesignHeight=55\r\n");
    ASSERT_TRUE(ok);
    EXPECT_EQ(totalFigures(*layout), 0);
}

TEST(KartenlayoutLoad, SecondLoadReplacesFigures)
{
    // One text section on the front and one picture section on the back; each list should hold
    // exactly one figure after every load.
    const auto ini =
        IniFromBytes("[Karte]\r\n[Element1]\r\nTyp=text\r\n[BackElement1]\r\nTyp=pic\r\n");
    TKartenlayout layout;
    ASSERT_TRUE(layout.LoadFromIni(*ini));
    ASSERT_TRUE(layout.LoadFromIni(*ini));
    // Counts of one after two loads show that each load clears the lists first instead of adding
    // to them.
    EXPECT_EQ(layout.Elements.Count(), 1);
    EXPECT_EQ(layout.BackElements.Count(), 1);
}

// Figures are created in file order; a watermark moves to the front of its list.
TEST(KartenlayoutLoad, WatermarksGoFirst)
{
    // KlappElement2 has Watermark=2 and still moves to the front, so any nonzero value counts as a
    // watermark. The back sections get InnerBox so that clamping leaves them alone.
    const auto [ok, layout] =
        load("[Karte]\r\n"
             "[Element1]\r\nTyp=text\r\n"
             "[Element2]\r\nTyp=text\r\n"
             "[Element3]\r\nTyp=pic\r\nWatermark=1\r\n"
             "[Element4]\r\nTyp=pic\r\nWatermark=0\r\n"
             "[Element5]\r\nTyp=pic\r\nWatermark=1\r\n"
             "[BackElement1]\r\nTyp=text\r\n" +
             InnerBox + "[BackElement2]\r\nTyp=pic\r\nWatermark=1\r\n" + InnerBox +
             "[KlappElement1]\r\nTyp=rect\r\n"
             "[KlappElement2]\r\nTyp=pic\r\nWatermark=2\r\n");
    ASSERT_TRUE(ok);
    QStringList front;
    for (int i = 0; i < layout->Elements.Count(); ++i)
        front << layout->Elements.Items(i)->Name;
    // Of several watermarks the last one read ends up first.
    EXPECT_EQ(front, (QStringList{u"Element5"_qs, u"Element3"_qs, u"Element1"_qs, u"Element2"_qs,
                                  u"Element4"_qs}));
    ASSERT_EQ(layout->BackElements.Count(), 2);
    EXPECT_EQ(layout->BackElements.Items(0)->Name, u"BackElement2"_qs);
    ASSERT_EQ(layout->KlappElements.Count(), 2);
    EXPECT_EQ(layout->KlappElements.Items(0)->Name, u"KlappElement2"_qs);
}

// ---------------------------------------------------------------------------------------------
// Back-side boxes are clamped into the inner area; back lines are dropped.

struct FitRow
{
    std::string name;
    float width, height;
    float box[4];    // left, top, right, bottom as written
    float fitted[4]; // after loading
};
void PrintTo(const FitRow &row, std::ostream *os)
{
    *os << row.name;
}

QByteArray num(float v)
{
    // Writes a comma because that is the loader's default separator. With six significant digits,
    // 48.1 is written as "48,1".
    return QByteArray::number(v, 'g', 6).replace('.', ',');
}

// The same box goes into all four lists, so one load shows which lists are clamped and which are
// left alone.
QByteArray fitTemplate(const FitRow &row, const char *typ)
{
    QByteArray box = "Left=" + num(row.box[0]) + "\r\nTop=" + num(row.box[1]) +
                     "\r\nRight=" + num(row.box[2]) + "\r\nBottom=" + num(row.box[3]) + "\r\n";
    return "[Karte]\r\nDesignWidth=" + num(row.width) + "\r\nDesignHeight=" + num(row.height) +
           "\r\n[Element1]\r\nTyp=" + typ + "\r\n" + box + "[BackElement1]\r\nTyp=" + typ + "\r\n" +
           box + "[KlappElement1]\r\nTyp=" + typ + "\r\n" + box +
           "[BackKlappElement1]\r\nTyp=" + typ + "\r\n" + box;
}

void expectBox(const TFigure &f, const float (&box)[4])
{
    EXPECT_FLOAT_EQ(f.Left, box[0]);
    EXPECT_FLOAT_EQ(f.Top, box[1]);
    EXPECT_FLOAT_EQ(f.Right, box[2]);
    EXPECT_FLOAT_EQ(f.Bottom, box[3]);
}

class FitBack : public testing::TestWithParam<FitRow>
{
};

TEST_P(FitBack, ClampsBackListsOnly)
{
    const FitRow &row = GetParam();
    // Text, picture and rect figures are all clamped; lines are handled differently and get their
    // own test.
    for (const char *typ : {"text", "pic", "rect"}) {
        SCOPED_TRACE(typ);
        const auto [ok, layout] = load(fitTemplate(row, typ));
        ASSERT_TRUE(ok);
        ASSERT_EQ(layout->BackElements.Count(), 1);
        ASSERT_EQ(layout->BackKlappElements.Count(), 1);
        expectBox(*layout->BackElements.Items(0), row.fitted);
        expectBox(*layout->BackKlappElements.Items(0), row.fitted);
        expectBox(*layout->Elements.Items(0), row.box);
        expectBox(*layout->KlappElements.Items(0), row.box);
    }
}

// A line is dropped from BackElements only. In BackKlappElements it is kept and clamped like any
// other figure.
TEST_P(FitBack, DropsBackLinesOnly)
{
    const FitRow &row = GetParam();
    const auto [ok, layout] = load(fitTemplate(row, "line"));
    ASSERT_TRUE(ok);
    EXPECT_EQ(layout->BackElements.Count(), 0);
    EXPECT_EQ(layout->Elements.Count(), 1);
    EXPECT_EQ(layout->KlappElements.Count(), 1);
    ASSERT_EQ(layout->BackKlappElements.Count(), 1);
    expectBox(*layout->BackKlappElements.Items(0), row.fitted);
}

// At 85 by 55 the area runs from 8 to 77 across and from 7 to 48 down, a margin of 8 at the sides
// and 7 at top and bottom. Portrait cards swap these margins, and a square counts as portrait: 60
// by 60 gives 7, 8, 53, 52. Each edge is clamped only on its outer side: Left=max(left,8),
// Top=max(top,7), Right=min(right,77), Bottom=min(bottom,48). For {80,50,2,3} this leaves all four
// edges unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, FitBack,
    testing::Values(FitRow{"LandscapeWholeCard", 85, 55, {0, 0, 85, 55}, {8, 7, 77, 48}},
                    FitRow{"PortraitWholeCard", 55, 85, {0, 0, 55, 85}, {7, 8, 48, 77}},
                    FitRow{"SquareUsesPortraitMargins", 60, 60, {0, 0, 60, 60}, {7, 8, 53, 52}},
                    FitRow{"InsideUnchanged", 85, 55, {8, 7, 77, 48}, {8, 7, 77, 48}},
                    FitRow{"OnlyLeftOutside", 85, 55, {2, 10, 50, 40}, {8, 10, 50, 40}},
                    FitRow{"OnlyBottomOutside", 55, 85, {10, 10, 40, 80}, {10, 10, 40, 77}},
                    FitRow{"FractionalEdges", 85, 55, {7.5f, 6.9f, 77.5f, 48.1f}, {8, 7, 77, 48}},
                    // Each edge is clamped by itself, even where that turns the box inside out.
                    FitRow{"BoxLeftOfAreaTurnsInsideOut", 85, 55, {0, 10, 5, 20}, {8, 10, 5, 20}},
                    FitRow{"InvertedBoxClampedEdgeByEdge", 85, 55, {80, 50, 2, 3}, {80, 50, 2, 3}}),
    RowName());

// The layout is loaded (and so clamped) once, then FitBackElements runs again. The box stays at 8,
// 7, 77, 48, so clamping twice gives the same result as clamping once.
TEST(FitBackElements, CalledAgainChangesNothing)
{
    const auto [ok, layout] = load(fitTemplate(FitRow{"", 85, 55, {0, 0, 85, 55}, {}}, "pic"));
    ASSERT_TRUE(ok);
    layout->FitBackElements();
    expectBox(*layout->BackElements.Items(0), {8, 7, 77, 48});
}

// ---------------------------------------------------------------------------------------------
// Assign makes a deep copy.

const QByteArray FullTemplate = "[Karte]\r\nDesignWidth=55\r\nDesignHeight=85\r\n"
                                "[Element1]\r\nTyp=text\r\nDataField0=Name\r\nFontsize=9\r\n"
                                "[Element2]\r\nTyp=line\r\nWidth=0,3\r\n"
                                "[Element3]\r\nTyp=rect\r\n"
                                "[BackElement1]\r\nTyp=pic\r\nHAlign=2\r\n"
                                "[KlappElement1]\r\nTyp=text\r\nDataField0=KlappTextInnen1\r\n"
                                "[BackKlappElement1]\r\nTyp=line\r\n";

// Lists the name, the design size and one line per figure, with "|" before each of the four lists.
// Two equal results mean the same figures, in the same lists and order, with the same
// class-specific values.
QStringList describe(const TKartenlayout &l)
{
    QStringList d{l.Name, QString::number(l.DesignWidth), QString::number(l.DesignHeight)};
    for (const TFigureList *list :
         {&l.Elements, &l.BackElements, &l.KlappElements, &l.BackKlappElements}) {
        d << u"|"_qs;
        for (int i = 0; i < list->Count(); ++i) {
            const TFigure *f = list->Items(i);
            QString s = QString::fromLatin1(typeid(*f).name()) + u' ' + f->Name + u' ' +
                        QString::number(f->Left) + u' ' + QString::number(f->Bottom);
            if (auto *t = dynamic_cast<const TTextFigure *>(f))
                s += u' ' + t->DataFields.join(u',') + u' ' + QString::number(t->Font.Size);
            if (auto *ln = dynamic_cast<const TLineFigure *>(f))
                s += u' ' + QString::number(ln->Width);
            if (auto *p = dynamic_cast<const TPictureFigure *>(f))
                s += u' ' + QString::number(p->HAlign);
            d << s;
        }
    }
    return d;
}

TEST(KartenlayoutAssign, DeepCopySharesNothing)
{
    auto [ok, source] = load(FullTemplate, u"114"_qs);
    ASSERT_TRUE(ok);
    const QStringList original = describe(*source);

    TKartenlayout copy;
    copy.Elements.Add(std::make_unique<TRectFigure>()); // replaced, not kept
    copy.Assign(*source);
    EXPECT_EQ(describe(copy), original);
    // No figure pointer from the copy is found in the source's front list, so the copy holds new
    // objects.
    for (int i = 0; i < copy.Elements.Count(); ++i)
        EXPECT_EQ(source->Elements.IndexOf(copy.Elements.Items(i)), -1);

    // Changing or freeing the source leaves the copy intact.
    dynamic_cast<TTextFigure *>(source->Elements.Items(0))->DataFields[0] = u"Titel"_qs;
    source->BackElements.Items(0)->Left = 99;
    source->Name = u"x"_qs;
    // Freeing the source after changing it shows that the copy refers to nothing the source owned.
    source.reset();
    EXPECT_EQ(describe(copy), original);
}

TEST(KartenlayoutAssign, FromItselfKeepsFigures)
{
    auto [ok, layout] = load(FullTemplate, u"114"_qs);
    ASSERT_TRUE(ok);
    const QStringList before = describe(*layout);
    // Assigning a layout to itself must not clear its lists before reading from them.
    layout->Assign(*layout);
    EXPECT_EQ(describe(*layout), before);
}

// ---------------------------------------------------------------------------------------------
// The layout list.

class LayoutListTest : public testing::Test
{
protected:
    void add(const char *name)
    {
        auto l = std::make_unique<TKartenlayout>();
        l->Name = QString::fromUtf8(name);
        list.Add(std::move(l));
    }
    TKartenlayoutList list;
};

// Lookup ignores case and returns the first match, so "KLASSISCH" finds index 1, not 2. There is
// no match on a prefix or on untrimmed text: "10" and "100 " both give -1.
TEST_F(LayoutListTest, IndexOfName)
{
    add("100");
    add("Klassisch");
    add("klassisch");
    add("");
    EXPECT_EQ(list.IndexOfName(u"100"_qs), 0);
    EXPECT_EQ(list.IndexOfName(u"KLASSISCH"_qs), 1);
    EXPECT_EQ(list.IndexOfName(u"999"_qs), -1);
    EXPECT_EQ(list.IndexOfName(u"10"_qs), -1);
    EXPECT_EQ(list.IndexOfName(u"100 "_qs), -1);
    // An unnamed layout is never the answer to a lookup.
    list.Delete(3);
    EXPECT_EQ(list.IndexOfName(QString()), -1);
}

// Delete shifts later layouts down. A bad index or a null layout raises EZettaroError without
// changing the count.
TEST_F(LayoutListTest, DeleteClearAndBadIndex)
{
    add("a");
    add("b");
    add("c");
    list.Delete(1);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items(1)->Name, u"c"_qs);
    EXPECT_THROW(list.Items(2), EZettaroError);
    EXPECT_THROW(list.Delete(-1), EZettaroError);
    EXPECT_THROW(list.Add(nullptr), EZettaroError);
    EXPECT_EQ(list.Count(), 2);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

// ---------------------------------------------------------------------------------------------
// Enumeration over a resource type of the test suite's own (see CMakeLists.txt): named resources
// first, then numeric ids ascending; a resource without [Karte] is left out.

QStringList names(const TKartenlayoutList &list)
{
    QStringList n;
    for (int i = 0; i < list.Count(); ++i)
        n << list.Items(i)->Name;
    return n;
}

TEST(LoadTemplates, ResourceDirectoryOrderAndBrokenOnesLeftOut)
{
    TKartenlayoutList list;
    // An empty result means success. False keeps portrait layouts as well.
    const QString error = LoadTemplates(list, false, u"TESTVORLAGEN"_qs);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(names(list), (QStringList{u"Alpha"_qs, u"beta"_qs, u"3"_qs, u"20"_qs}));
    // The first template loaded in this order has exactly one front figure.
    EXPECT_EQ(list.Items(0)->Elements.Count(), 1);
}

TEST(LoadTemplates, LandscapeOnlyDropsPortrait)
{
    TKartenlayoutList list;
    EXPECT_TRUE(LoadTemplates(list, true, u"TESTVORLAGEN"_qs).isEmpty());
    // With true, "Alpha" and "3" are left out, so these two are the portrait layouts in this
    // resource set.
    EXPECT_EQ(names(list), (QStringList{u"beta"_qs, u"20"_qs}));
}

TEST(LoadTemplates, MissingTypeEmptiesListAndReportsError)
{
    TKartenlayoutList list;
    list.Add(std::make_unique<TKartenlayout>());
    // The list already holds one layout. It is cleared even though nothing can be loaded, and the
    // error text is not empty.
    const QString error = LoadTemplates(list, false, u"KEINEVORLAGEN"_qs);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(list.Count(), 0);
}

TEST(LoadTemplates, ReloadReplacesList)
{
    TKartenlayoutList list;
    LoadTemplates(list, true, u"TESTVORLAGEN"_qs);
    LoadTemplates(list, false, u"TESTVORLAGEN"_qs);
    // Four layouts, not two plus four, shows that the second call replaces the list instead of
    // adding to it.
    EXPECT_EQ(list.Count(), 4);
}

} // namespace
