/*
 * Checks the built-in card templates as LoadTemplates builds them from the resources. One table
 * gives per-list figure counts by kind, orientation and watermark use; another gives every
 * figure's box and attributes. Both tables are in the order the loader returns the templates, and
 * the tests pair rows with loaded layouts by index, so a change of order fails every row after it.
 * Further tests check the raw resource bytes, the landscape-only filter and the watermark boxes.
 * Each template's loaded state shows the back rules removed and the back boxes pulled into the
 * card's inner area.
 */
#include "base/uResources.h"
#include "model/uBogenlayout.h"
#include "model/uKartenlayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Counts
{
    int text, line, pic, rect;
    // The defaulted comparison lets EXPECT_EQ compare whole counts, and the stream operator below
    // prints them when it fails.
    friend bool operator==(const Counts &, const Counts &) = default;
};

std::ostream &operator<<(std::ostream &os, const Counts &c)
{
    return os << c.text << " text/" << c.line << " line/" << c.pic << " pic/" << c.rect << " rect";
}

Counts count(const TFigureList &list)
{
    Counts c{0, 0, 0, 0};
    for (int i = 0; i < list.Count(); ++i) {
        const TFigure *f = list.Items(i);
        // The casts are tried in order and a figure is counted under the first that matches; a
        // figure of any other type is not counted at all.
        if (dynamic_cast<const TTextFigure *>(f))
            ++c.text;
        else if (dynamic_cast<const TLineFigure *>(f))
            ++c.line;
        else if (dynamic_cast<const TPictureFigure *>(f))
            ++c.pic;
        else if (dynamic_cast<const TRectFigure *>(f))
            ++c.rect;
    }
    return c;
}

bool watermarkFirst(const TFigureList &list)
{
    // False for an empty list, or when the first figure is not a picture.
    const auto *p = list.Count() ? dynamic_cast<const TPictureFigure *>(list.Items(0)) : nullptr;
    return p && p->Watermark;
}

// What every built-in template holds after loading: the back rules are gone, and a watermark
// logo is the first figure of its list. Counted from the layouts' design tables.
struct Expected
{
    const char *name;
    bool portrait;
    // Counts are text, line, picture and rectangle figures, in that order; for example "100" has
    // four texts, one line and one picture on the front, and the back loses its line.
    Counts front, back, klapp, backKlapp;
    // One flag covers both lists: a template has a watermark on both front and back or on neither.
    bool watermark; // front and back each start with a watermark logo
};

// clang-format off
const Expected BuiltIn[] = {
    {"100", false, {4, 1, 1, 0}, {1, 0, 1, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, false},
    {"101", false, {4, 1, 1, 0}, {1, 0, 1, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, false},
    {"102", false, {5, 1, 0, 0}, {2, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, false},
    {"103", false, {5, 1, 0, 0}, {2, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, false},
    {"104", false, {5, 1, 0, 0}, {2, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, false},
    {"105", false, {5, 0, 1, 0}, {2, 0, 1, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, false},
    {"110", false, {5, 0, 1, 0}, {2, 0, 1, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, false},
    {"111", true,  {4, 1, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, false},
    {"112", true,  {4, 1, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, false},
    {"113", true,  {4, 1, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, false},
    {"114", true,  {4, 1, 1, 0}, {1, 0, 1, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, false},
    {"115", true,  {4, 1, 1, 0}, {1, 0, 1, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, false},
    {"120", true,  {4, 1, 1, 0}, {1, 0, 1, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, false},
    {"121", false, {5, 1, 1, 0}, {2, 0, 1, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, true},
    {"122", true,  {4, 1, 1, 0}, {1, 0, 1, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, true},
};
// clang-format on

void expectInsideInnerArea(const TKartenlayout &layout, const TFigureList &list)
{
    // A square card counts as portrait, since only a strictly wider design is landscape.
    const bool landscape = layout.DesignWidth > layout.DesignHeight;
    // The inner area is 8 mm in from the left and right and 7 mm from the top and bottom of a
    // landscape card, the reverse on a portrait one: on an 85 x 55 card a box must end by 77 and
    // 48.
    const float mx = landscape ? 8 : 7;
    const float my = landscape ? 7 : 8;
    for (int i = 0; i < list.Count(); ++i) {
        const TFigure *f = list.Items(i);
        // Names the figure in any failure inside the loop.
        SCOPED_TRACE(f->Name.toStdString());
        EXPECT_GE(f->Left, mx);
        EXPECT_GE(f->Top, my);
        EXPECT_LE(f->Right, layout.DesignWidth - mx);
        EXPECT_LE(f->Bottom, layout.DesignHeight - my);
    }
}

TEST(BuiltinTemplates, LoadAsDesigned)
{
    TKartenlayoutList list;
    // The false argument loads every template, not just the landscape ones; an empty string means
    // success.
    const QString error = LoadTemplates(list, false);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(list.Count(), int(std::size(BuiltIn)));
    // A default sheet has the standard 85 x 55 landscape slots, so exactly the portrait designs
    // are rotated.
    const TBogenlayout sheet;

    for (int i = 0; i < list.Count(); ++i) {
        const Expected &e = BuiltIn[i];
        const TKartenlayout &layout = *list.Items(i);
        SCOPED_TRACE(e.name);
        EXPECT_EQ(layout.Name, QString::fromLatin1(e.name));
        EXPECT_EQ(layout.IsPortrait(), e.portrait);
        EXPECT_EQ(IsRotated(layout, sheet), e.portrait);
        // Every built-in design is an 85 x 55 card, turned to 55 x 85 when portrait.
        EXPECT_EQ(layout.DesignWidth, e.portrait ? 55 : 85);
        EXPECT_EQ(layout.DesignHeight, e.portrait ? 85 : 55);
        EXPECT_EQ(count(layout.Elements), e.front);
        EXPECT_EQ(count(layout.BackElements), e.back);
        EXPECT_EQ(count(layout.KlappElements), e.klapp);
        EXPECT_EQ(count(layout.BackKlappElements), e.backKlapp);
        EXPECT_EQ(watermarkFirst(layout.Elements), e.watermark);
        EXPECT_EQ(watermarkFirst(layout.BackElements), e.watermark);
        // Only the back lists must keep the inner area; front figures are allowed out to 4.5 mm
        // from the edge.
        expectInsideInnerArea(layout, layout.BackElements);
        expectInsideInnerArea(layout, layout.BackKlappElements);
    }
}

// The template files themselves: 8-bit text with CR LF line ends and nothing trailing.
TEST(BuiltinTemplates, ResourceTextIsCleanCrLf)
{
    const QStringList names = Resources::EnumResourceNames(TemplateResourceType);
    // One resource per table row.
    ASSERT_EQ(names.size(), int(std::size(BuiltIn)));
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray bytes = Resources::ReadResource(TemplateResourceType, name);
        ASSERT_FALSE(bytes.isEmpty());
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        // Equal counts of LF and CR LF mean every LF is preceded by a CR; the next check makes
        // every CR followed by an LF.
        EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
        EXPECT_EQ(bytes.count('\r'), bytes.count("\r\n"));
        // No line may end with a space.
        EXPECT_FALSE(bytes.contains(" \r\n"));
        // This bans any full stop in the bytes, in text as well as in numbers.
        EXPECT_FALSE(bytes.contains('.')) << "decimals are written with a comma";
        // Neither a UTF-16 little-endian nor a UTF-8 byte-order mark may lead the file.
        EXPECT_FALSE(bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xEF\xBB\xBF"));
    }
}

TEST(BuiltinTemplates, LandscapeOnlyKeepsEight)
{
    TKartenlayoutList list;
    // With the landscape-only flag set the loader keeps the non-portrait templates in their usual
    // order: eight of the fifteen.
    ASSERT_TRUE(LoadTemplates(list, true).isEmpty());
    QStringList names;
    for (int i = 0; i < list.Count(); ++i)
        names << list.Items(i)->Name;
    EXPECT_EQ(names, (QStringList{u"100"_qs, u"101"_qs, u"102"_qs, u"103"_qs, u"104"_qs, u"105"_qs,
                                  u"110"_qs, u"121"_qs}));
    // 121 is the last landscape template, at index 7; a portrait name such as 111 is not found and
    // gives -1.
    EXPECT_EQ(list.IndexOfName(u"121"_qs), 7);
    EXPECT_EQ(list.IndexOfName(u"111"_qs), -1);
}

// The front watermark keeps the whole card while the back one is pulled into the inner area.
TEST(BuiltinTemplates, WatermarkBoxes)
{
    TKartenlayoutList list;
    // The load result is not checked here; a failed load shows up as a failed index assertion
    // below.
    LoadTemplates(list, false);
    struct
    {
        const char *name;
        float front[4], back[4];
    } const rows[] = {{"121", {0, 0, 85, 55}, {8, 7, 77, 48}},
                      {"122", {0, 0, 55, 85}, {7, 8, 48, 77}}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        const int index = list.IndexOfName(QString::fromLatin1(r.name));
        // ASSERT stops this pass before an index of -1 could reach Items.
        ASSERT_GE(index, 0);
        const TKartenlayout &l = *list.Items(index);
        const TFigure *f = l.Elements.Items(0);
        const TFigure *b = l.BackElements.Items(0);
        // Exact float comparison; all the edges are whole millimetres.
        EXPECT_EQ(QList<float>({f->Left, f->Top, f->Right, f->Bottom}),
                  QList<float>(std::begin(r.front), std::end(r.front)));
        EXPECT_EQ(QList<float>({b->Left, b->Top, b->Right, b->Bottom}),
                  QList<float>(std::begin(r.back), std::end(r.back)));
    }
}

// ---------------------------------------------------------------------------------------------
// Every figure of every built-in template as loading leaves it, written from the templates'
// design tables: the back rules are gone, back boxes are pulled inside the inner area (8/7 mm
// from the edges of a landscape card, 7/8 mm of a portrait one), and watermark logos lead their
// list. A wrong coordinate, field, alignment or size in a resource fails here.

enum TList
{
    // The four figure lists of a layout; ListOf maps each value to its member.
    Front,
    Back,
    Klapp,
    BackKlapp
};

// The figure kind expected in a row, matched by dynamic_cast in ExpectFigure.
enum TKind
{
    Text,
    Line,
    Pic
};

// Bit flags, so one row can combine them, as Bold | Shrink.
enum TFlag : unsigned
{
    None = 0,
    Bold = 1,      // the name's bold face
    Shrink = 2,    // ScaleDownToBox
    Watermark = 4, // faded logo
};

struct FigureRow
{
    TList list;
    TKind kind;
    float left, top, right, bottom;
    // Compared case-insensitively with the figure's data fields joined by commas; empty for lines
    // and pictures.
    const char *fields; // text: the data fields, comma-separated
    // Compared as stored in the figure, for text and picture rows; line rows carry 0.
    int hAlign, vAlign; // text and pic
    // The expected font size of a text figure; 0 on other rows.
    int points;         // text
    unsigned flags;
};

struct TemplateRow
{
    const char *name;
    // The loaded list order matters only within each list: the test keeps the rows of one list in
    // their order, so rows of different lists may interleave, as the back picture placed between
    // front rows in "105".
    std::vector<FigureRow> figures;
};

// clang-format off
const TemplateRow Designed[] = {
    {"100", {
        {Front, Text, 5, 11, 80, 15, "Titel", 0, 1, 7, None},
        {Front, Text, 5, 14.5f, 80, 20.7f, "Name", 0, 2, 14, Bold | Shrink},
        {Front, Line, 4.5f, 21, 80.5f, 21, "", 0, 0, 0, None},
        {Front, Text, 5, 22, 80, 30, "Beruf", 0, 0, 7, None},
        {Front, Text, 31, 30, 80, 51, "Adresse,TelefonFax", 2, 2, 7, None},
        {Front, Pic, 5, 31, 30, 51, "", 0, 2, 0, None},
        {Back, Text, 31, 30, 77, 48, "BackText1,BackText2", 2, 2, 7, None},
        {Back, Pic, 8, 31, 30, 48, "", 0, 2, 0, None},
        {Klapp, Text, 31, 30, 80, 51, "KlappTextInnen1", 2, 2, 7, None},
        {BackKlapp, Text, 31, 30, 77, 48, "KlappTextAussen1", 2, 2, 7, None}}},
    {"101", {
        {Front, Text, 5, 11, 80, 15, "Titel", 0, 1, 7, None},
        {Front, Text, 5, 14.5f, 80, 20.7f, "Name", 0, 2, 14, Bold | Shrink},
        {Front, Line, 4.5f, 21, 80.5f, 21, "", 0, 0, 0, None},
        {Front, Text, 5, 22, 80, 30, "Beruf", 0, 0, 7, None},
        {Front, Text, 5, 30, 54, 51, "Adresse,TelefonFax", 0, 2, 7, None},
        {Front, Pic, 55, 31, 80, 51, "", 2, 2, 0, None},
        {Back, Text, 8, 30, 54, 48, "BackText1,BackText2", 0, 2, 7, None},
        {Back, Pic, 55, 31, 77, 48, "", 2, 2, 0, None},
        {Klapp, Text, 5, 30, 54, 51, "KlappTextInnen1", 0, 2, 7, None},
        {BackKlapp, Text, 8, 30, 54, 48, "KlappTextAussen1", 0, 2, 7, None}}},
    {"102", {
        {Front, Text, 5, 11, 80, 15, "Titel", 0, 1, 7, None},
        {Front, Text, 5, 14.5f, 80, 20.7f, "Name", 0, 2, 14, Bold | Shrink},
        {Front, Line, 4.5f, 21, 80.5f, 21, "", 0, 0, 0, None},
        {Front, Text, 5, 22, 80, 30, "Beruf", 0, 0, 7, None},
        {Front, Text, 5, 30, 42, 51, "Adresse", 0, 2, 7, None},
        {Front, Text, 43, 30, 80, 51, "TelefonFax", 2, 2, 7, None},
        {Back, Text, 8, 30, 42, 48, "BackText1", 0, 2, 7, None},
        {Back, Text, 43, 30, 77, 48, "BackText2", 2, 2, 7, None},
        {Klapp, Text, 5, 30, 42, 51, "KlappTextInnen1", 0, 2, 7, None},
        {BackKlapp, Text, 8, 30, 42, 48, "KlappTextAussen1", 0, 2, 7, None}}},
    {"103", {
        {Front, Text, 5, 11, 80, 15, "Titel", 1, 1, 7, None},
        {Front, Text, 5, 14.5f, 80, 20.7f, "Name", 1, 2, 14, Bold | Shrink},
        {Front, Line, 4.5f, 21, 80.5f, 21, "", 0, 0, 0, None},
        {Front, Text, 5, 22, 80, 30, "Beruf", 1, 0, 7, None},
        {Front, Text, 5, 30, 42, 51, "Adresse", 0, 2, 7, None},
        {Front, Text, 43, 30, 80, 51, "TelefonFax", 2, 2, 7, None},
        {Back, Text, 8, 30, 42, 48, "BackText1", 0, 2, 7, None},
        {Back, Text, 43, 30, 77, 48, "BackText2", 2, 2, 7, None},
        {Klapp, Text, 5, 30, 42, 51, "KlappTextInnen1", 0, 2, 7, None},
        {BackKlapp, Text, 8, 30, 42, 48, "KlappTextAussen1", 0, 2, 7, None}}},
    {"104", {
        {Front, Text, 5, 11, 80, 15, "Titel", 2, 1, 7, None},
        {Front, Text, 5, 14.5f, 80, 20.7f, "Name", 2, 2, 14, Bold | Shrink},
        {Front, Line, 4.5f, 21, 80.5f, 21, "", 0, 0, 0, None},
        {Front, Text, 5, 22, 80, 30, "Beruf", 2, 0, 7, None},
        {Front, Text, 5, 30, 42, 51, "Adresse", 0, 2, 7, None},
        {Front, Text, 43, 30, 80, 51, "TelefonFax", 2, 2, 7, None},
        {Back, Text, 8, 30, 42, 48, "BackText1", 0, 2, 7, None},
        {Back, Text, 43, 30, 77, 48, "BackText2", 2, 2, 7, None},
        {Klapp, Text, 5, 30, 42, 51, "KlappTextInnen1", 0, 2, 7, None},
        {BackKlapp, Text, 8, 30, 42, 48, "KlappTextAussen1", 0, 2, 7, None}}},
    {"105", {
        {Front, Text, 5, 11, 55, 15, "Titel", 0, 1, 7, Shrink},
        {Front, Text, 5, 14.5f, 55, 20.7f, "Name", 0, 2, 14, Bold | Shrink},
        {Front, Pic, 55, 5, 80, 20.7f, "", 2, 0, 0, None},
        {Front, Text, 5, 22, 55, 30, "Beruf", 0, 0, 7, None},
        {Front, Text, 5, 30, 42, 51, "Adresse", 0, 2, 7, None},
        {Front, Text, 43, 30, 80, 51, "TelefonFax", 2, 2, 7, None},
        {Back, Pic, 55, 7, 77, 20.7f, "", 2, 0, 0, None},
        {Back, Text, 8, 30, 42, 48, "BackText1", 0, 2, 7, None},
        {Back, Text, 43, 30, 77, 48, "BackText2", 2, 2, 7, None},
        {Klapp, Text, 5, 30, 42, 51, "KlappTextInnen1", 0, 2, 7, None},
        {BackKlapp, Text, 8, 30, 42, 48, "KlappTextAussen1", 0, 2, 7, None}}},
    {"110", {
        {Front, Text, 30, 11, 80, 15, "Titel", 2, 1, 7, Shrink},
        {Front, Text, 30, 14.5f, 80, 20.7f, "Name", 2, 2, 14, Bold | Shrink},
        {Front, Pic, 5, 4, 29, 20.7f, "", 0, 0, 0, None},
        {Front, Text, 30, 22, 80, 30, "Beruf", 2, 0, 7, Shrink},
        {Front, Text, 5, 30, 42, 51, "Adresse", 0, 2, 7, None},
        {Front, Text, 43, 30, 80, 51, "TelefonFax", 2, 2, 7, None},
        {Back, Pic, 8, 7, 29, 20.7f, "", 0, 0, 0, None},
        {Back, Text, 8, 30, 42, 48, "BackText1", 0, 2, 7, None},
        {Back, Text, 43, 30, 77, 48, "BackText2", 2, 2, 7, None},
        {Klapp, Text, 5, 30, 42, 51, "KlappTextInnen1", 0, 2, 7, None},
        {BackKlapp, Text, 8, 30, 42, 48, "KlappTextAussen1", 0, 2, 7, None}}},
    {"111", {
        {Front, Text, 5, 16, 50, 20, "Titel", 0, 1, 7, None},
        {Front, Text, 5, 20, 50, 25.7f, "Name", 0, 2, 12, Bold | Shrink},
        {Front, Line, 4.5f, 26, 50.5f, 26, "", 0, 0, 0, None},
        {Front, Text, 5, 27, 50, 81, "Beruf", 0, 0, 7, None},
        {Front, Text, 5, 33, 50, 81, "Adresse,TelefonFax", 0, 2, 7, None},
        {Back, Text, 7, 33, 48, 77, "BackText1,BackText2", 0, 2, 7, Shrink},
        {Klapp, Text, 5, 33, 50, 81, "KlappTextInnen1", 0, 2, 7, None},
        {BackKlapp, Text, 7, 33, 48, 77, "KlappTextAussen1", 0, 2, 7, Shrink}}},
    {"112", {
        {Front, Text, 5, 16, 50, 20, "Titel", 1, 1, 7, None},
        {Front, Text, 5, 20, 50, 25.7f, "Name", 1, 2, 12, Bold | Shrink},
        {Front, Line, 4.5f, 26, 50.5f, 26, "", 0, 0, 0, None},
        {Front, Text, 5, 27, 50, 81, "Beruf", 1, 0, 7, None},
        {Front, Text, 5, 33, 50, 81, "Adresse,TelefonFax", 1, 2, 7, None},
        {Back, Text, 7, 33, 48, 77, "BackText1,BackText2", 1, 2, 7, Shrink},
        {Klapp, Text, 5, 33, 50, 81, "KlappTextInnen1", 1, 2, 7, None},
        {BackKlapp, Text, 7, 33, 48, 77, "KlappTextAussen1", 1, 2, 7, Shrink}}},
    {"113", {
        {Front, Text, 5, 16, 50, 20, "Titel", 2, 1, 7, None},
        {Front, Text, 5, 20, 50, 25.7f, "Name", 2, 2, 12, Bold | Shrink},
        {Front, Line, 4.5f, 26, 50.5f, 26, "", 0, 0, 0, None},
        {Front, Text, 5, 27, 50, 81, "Beruf", 2, 0, 7, None},
        {Front, Text, 5, 33, 50, 81, "Adresse,TelefonFax", 2, 2, 7, None},
        {Back, Text, 7, 33, 48, 77, "BackText1,BackText2", 2, 2, 7, Shrink},
        {Klapp, Text, 5, 33, 50, 81, "KlappTextInnen1", 2, 2, 7, None},
        {BackKlapp, Text, 7, 33, 48, 77, "KlappTextAussen1", 2, 2, 7, Shrink}}},
    {"114", {
        {Front, Pic, 5, 4, 50, 24, "", 2, 1, 0, None},
        {Front, Text, 5, 25, 50, 29, "Titel", 0, 1, 7, None},
        {Front, Text, 5, 29, 50, 34.7f, "Name", 0, 2, 12, Bold | Shrink},
        {Front, Line, 4.5f, 35, 50.5f, 35, "", 0, 0, 0, None},
        {Front, Text, 5, 36, 50, 42, "Beruf", 0, 0, 7, None},
        {Front, Text, 5, 43, 50, 81, "Adresse,TelefonFax", 0, 2, 7, None},
        {Back, Pic, 7, 8, 48, 24, "", 2, 1, 0, None},
        {Back, Text, 7, 43, 48, 77, "BackText1,BackText2", 0, 2, 7, Shrink},
        {Klapp, Text, 5, 43, 50, 81, "KlappTextInnen1", 0, 2, 7, None},
        {BackKlapp, Text, 7, 43, 48, 77, "KlappTextAussen1", 0, 2, 7, Shrink}}},
    {"115", {
        {Front, Pic, 5, 4, 50, 24, "", 1, 1, 0, None},
        {Front, Text, 5, 25, 50, 29, "Titel", 1, 1, 7, None},
        {Front, Text, 5, 29, 50, 34.7f, "Name", 1, 2, 12, Bold | Shrink},
        {Front, Line, 4.5f, 35, 50.5f, 35, "", 0, 0, 0, None},
        {Front, Text, 5, 36, 50, 42, "Beruf", 1, 0, 7, None},
        {Front, Text, 5, 43, 50, 81, "Adresse,TelefonFax", 1, 2, 7, None},
        {Back, Pic, 7, 8, 48, 24, "", 1, 1, 0, None},
        {Back, Text, 7, 43, 48, 77, "BackText1,BackText2", 1, 2, 7, Shrink},
        {Klapp, Text, 5, 43, 50, 81, "KlappTextInnen1", 1, 2, 7, None},
        {BackKlapp, Text, 7, 43, 48, 77, "KlappTextAussen1", 1, 2, 7, Shrink}}},
    {"120", {
        {Front, Pic, 5, 5, 50, 24, "", 0, 1, 0, None},
        {Front, Text, 5, 25, 50, 29, "Titel", 2, 1, 7, None},
        {Front, Text, 5, 29, 50, 34.7f, "Name", 2, 2, 12, Bold | Shrink},
        {Front, Line, 4.5f, 35, 50.5f, 35, "", 0, 0, 0, None},
        {Front, Text, 5, 36, 50, 42, "Beruf", 2, 0, 7, None},
        {Front, Text, 5, 43, 50, 81, "Adresse,TelefonFax", 2, 2, 7, None},
        {Back, Pic, 7, 8, 48, 24, "", 0, 1, 0, None},
        {Back, Text, 7, 43, 48, 77, "BackText1,BackText2", 2, 2, 7, Shrink},
        {Klapp, Text, 5, 43, 50, 81, "KlappTextInnen1", 2, 2, 7, None},
        {BackKlapp, Text, 7, 43, 48, 77, "KlappTextAussen1", 2, 2, 7, Shrink}}},
    {"121", {
        {Front, Pic, 0, 0, 85, 55, "", 1, 1, 0, Watermark},
        {Front, Text, 5, 11, 80, 15, "Titel", 0, 1, 7, None},
        {Front, Text, 5, 14.5f, 80, 20.7f, "Name", 0, 2, 14, Bold | Shrink},
        {Front, Line, 4.5f, 21, 80.5f, 21, "", 0, 0, 0, None},
        {Front, Text, 5, 22, 80, 30, "Beruf", 0, 0, 7, None},
        {Front, Text, 5, 27, 42, 51, "Adresse", 0, 2, 7, None},
        {Front, Text, 43, 27, 80, 51, "TelefonFax", 2, 2, 7, None},
        {Back, Pic, 8, 7, 77, 48, "", 1, 1, 0, Watermark},
        {Back, Text, 8, 27, 42, 48, "BackText1", 0, 2, 7, None},
        {Back, Text, 43, 27, 77, 48, "BackText2", 2, 2, 7, None},
        {Klapp, Text, 5, 27, 42, 51, "KlappTextInnen1", 0, 2, 7, None},
        {BackKlapp, Text, 8, 27, 42, 48, "KlappTextAussen1", 0, 2, 7, None}}},
    {"122", {
        {Front, Pic, 0, 0, 55, 85, "", 1, 1, 0, Watermark},
        {Front, Text, 5, 16, 50, 20, "Titel", 2, 1, 7, None},
        {Front, Text, 5, 20, 50, 25.7f, "Name", 2, 2, 12, Bold | Shrink},
        {Front, Line, 4.5f, 26, 50.5f, 26, "", 0, 0, 0, None},
        {Front, Text, 5, 27, 50, 35, "Beruf", 2, 0, 7, None},
        {Front, Text, 5, 35, 50, 81, "Adresse,TelefonFax", 2, 2, 7, None},
        {Back, Pic, 7, 8, 48, 77, "", 1, 1, 0, Watermark},
        {Back, Text, 7, 35, 48, 77, "BackText1,BackText2", 2, 2, 7, None},
        {Klapp, Text, 5, 35, 50, 81, "KlappTextInnen1", 2, 2, 7, None},
        {BackKlapp, Text, 7, 35, 48, 77, "KlappTextAussen1", 2, 2, 7, None}}},
};
// clang-format on

const TFigureList &ListOf(const TKartenlayout &layout, TList list)
{
    // Any value not named maps to the BackKlapp list.
    switch (list) {
    case Front:
        return layout.Elements;
    case Back:
        return layout.BackElements;
    case Klapp:
        return layout.KlappElements;
    default:
        return layout.BackKlappElements;
    }
}

// One figure against its row; the failure names what differs.
void ExpectFigure(const TFigure *f, const FigureRow &row)
{
    const QList<float> box{f->Left, f->Top, f->Right, f->Bottom};
    const QList<float> expectedBox{row.left, row.top, row.right, row.bottom};
    // Exact float comparison, so an edge such as 20.7 must read into the same float as the literal
    // 20.7f.
    EXPECT_EQ(box, expectedBox) << "box";
    switch (row.kind) {
    case Text: {
        const auto *text = dynamic_cast<const TTextFigure *>(f);
        // A fatal assertion here ends only this helper, not the calling test, so the remaining
        // figures are still checked.
        ASSERT_NE(text, nullptr) << "not a text figure";
        // Both sides are lowercased, so field names may differ in case between resource and table.
        EXPECT_EQ(text->DataFields.join(u',').toLower(), QString::fromLatin1(row.fields).toLower());
        EXPECT_EQ(text->HAlign, row.hAlign) << "HAlign";
        EXPECT_EQ(text->VAlign, row.vAlign) << "VAlign";
        EXPECT_EQ(text->Font.Size, row.points) << "font size";
        EXPECT_EQ(text->Font.Bold, (row.flags & Bold) != 0) << "bold";
        EXPECT_EQ(text->ScaleDownToBox, (row.flags & Shrink) != 0) << "ScaleDownToBox";
        // Every built-in text uses Arial, without italic or underline.
        EXPECT_EQ(text->Font.Name, u"Arial"_qs);
        EXPECT_FALSE(text->Font.Italic);
        EXPECT_FALSE(text->Font.Underline);
        break;
    }
    case Line: {
        const auto *line = dynamic_cast<const TLineFigure *>(f);
        ASSERT_NE(line, nullptr) << "not a line figure";
        // Every rule in the built-ins has this width.
        EXPECT_FLOAT_EQ(line->Width, 0.2f);
        break;
    }
    case Pic: {
        const auto *pic = dynamic_cast<const TPictureFigure *>(f);
        ASSERT_NE(pic, nullptr) << "not a picture figure";
        EXPECT_EQ(pic->HAlign, row.hAlign) << "HAlign";
        EXPECT_EQ(pic->VAlign, row.vAlign) << "VAlign";
        // A picture row without the Watermark flag must load as an ordinary picture.
        EXPECT_EQ(pic->Watermark, (row.flags & Watermark) != 0) << "watermark";
        break;
    }
    }
}

TEST(BuiltinTemplates, EveryFigureAsDesigned)
{
    TKartenlayoutList list;
    ASSERT_TRUE(LoadTemplates(list, false).isEmpty());
    // A row for every loaded template, in load order.
    ASSERT_EQ(list.Count(), int(std::size(Designed)));
    for (int i = 0; i < list.Count(); ++i) {
        const TemplateRow &row = Designed[i];
        const TKartenlayout &layout = *list.Items(i);
        SCOPED_TRACE(row.name);
        ASSERT_EQ(layout.Name, QString::fromLatin1(row.name));
        for (const TList which : {Front, Back, Klapp, BackKlapp}) {
            std::vector<const FigureRow *> expected;
            for (const FigureRow &figure : row.figures)
                if (figure.list == which)
                    expected.push_back(&figure);
            const TFigureList &figures = ListOf(layout, which);
            // The count is asserted first so that expected[n] below cannot run past the rows; the
            // list prints as its enum number, 0 to 3.
            ASSERT_EQ(figures.Count(), int(expected.size())) << "list " << which;
            for (int n = 0; n < figures.Count(); ++n) {
                // Names the list, the figure's position and its name in any failure from
                // ExpectFigure.
                SCOPED_TRACE(testing::Message() << "list " << which << ", figure " << n << " ("
                                                << figures.Items(n)->Name.toStdString() << ")");
                ExpectFigure(figures.Items(n), *expected[size_t(n)]);
            }
        }
    }
}

} // namespace
