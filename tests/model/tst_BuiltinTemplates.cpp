#include "base/uResources.h"
#include "model/uBogenlayout.h"
#include "model/uKartenlayout.h"

#include <gtest/gtest.h>

namespace {

struct Counts
{
    int text, line, pic, rect;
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
    const auto *p = list.Count() ? dynamic_cast<const TPictureFigure *>(list.Items(0)) : nullptr;
    return p && p->Watermark;
}

// What every built-in template holds after loading: the back rules are gone, and a watermark
// logo is the first figure of its list. Counted from the layouts' design tables.
struct Expected
{
    const char *name;
    bool portrait;
    Counts front, back, klapp, backKlapp;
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
    const bool landscape = layout.DesignWidth > layout.DesignHeight;
    const float mx = landscape ? 8 : 7;
    const float my = landscape ? 7 : 8;
    for (int i = 0; i < list.Count(); ++i) {
        const TFigure *f = list.Items(i);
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
    const QString error = LoadTemplates(list, false);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(list.Count(), int(std::size(BuiltIn)));
    const TBogenlayout sheet;

    for (int i = 0; i < list.Count(); ++i) {
        const Expected &e = BuiltIn[i];
        const TKartenlayout &layout = *list.Items(i);
        SCOPED_TRACE(e.name);
        EXPECT_EQ(layout.Name, QString::fromLatin1(e.name));
        EXPECT_EQ(layout.IsPortrait(), e.portrait);
        EXPECT_EQ(IsRotated(layout, sheet), e.portrait);
        EXPECT_EQ(layout.DesignWidth, e.portrait ? 55 : 85);
        EXPECT_EQ(layout.DesignHeight, e.portrait ? 85 : 55);
        EXPECT_EQ(count(layout.Elements), e.front);
        EXPECT_EQ(count(layout.BackElements), e.back);
        EXPECT_EQ(count(layout.KlappElements), e.klapp);
        EXPECT_EQ(count(layout.BackKlappElements), e.backKlapp);
        EXPECT_EQ(watermarkFirst(layout.Elements), e.watermark);
        EXPECT_EQ(watermarkFirst(layout.BackElements), e.watermark);
        expectInsideInnerArea(layout, layout.BackElements);
        expectInsideInnerArea(layout, layout.BackKlappElements);
    }
}

// The template files themselves: 8-bit text with CR LF line ends and nothing trailing.
TEST(BuiltinTemplates, ResourceTextIsCleanCrLf)
{
    const QStringList names = Resources::EnumResourceNames(TemplateResourceType);
    ASSERT_EQ(names.size(), int(std::size(BuiltIn)));
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray bytes = Resources::ReadResource(TemplateResourceType, name);
        ASSERT_FALSE(bytes.isEmpty());
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
        EXPECT_EQ(bytes.count('\r'), bytes.count("\r\n"));
        EXPECT_FALSE(bytes.contains(" \r\n"));
        EXPECT_FALSE(bytes.contains('.')) << "decimals are written with a comma";
        EXPECT_FALSE(bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xEF\xBB\xBF"));
    }
}

TEST(BuiltinTemplates, LandscapeOnlyKeepsEight)
{
    TKartenlayoutList list;
    ASSERT_TRUE(LoadTemplates(list, true).isEmpty());
    QStringList names;
    for (int i = 0; i < list.Count(); ++i)
        names << list.Items(i)->Name;
    EXPECT_EQ(names, (QStringList{u"100"_qs, u"101"_qs, u"102"_qs, u"103"_qs, u"104"_qs, u"105"_qs,
                                  u"110"_qs, u"121"_qs}));
    EXPECT_EQ(list.IndexOfName(u"121"_qs), 7);
    EXPECT_EQ(list.IndexOfName(u"111"_qs), -1);
}

// The front watermark keeps the whole card while the back one is pulled into the inner area.
TEST(BuiltinTemplates, WatermarkBoxes)
{
    TKartenlayoutList list;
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
        ASSERT_GE(index, 0);
        const TKartenlayout &l = *list.Items(index);
        const TFigure *f = l.Elements.Items(0);
        const TFigure *b = l.BackElements.Items(0);
        EXPECT_EQ(QList<float>({f->Left, f->Top, f->Right, f->Bottom}),
                  QList<float>(std::begin(r.front), std::end(r.front)));
        EXPECT_EQ(QList<float>({b->Left, b->Top, b->Right, b->Bottom}),
                  QList<float>(std::begin(r.back), std::end(r.back)));
    }
}

} // namespace
