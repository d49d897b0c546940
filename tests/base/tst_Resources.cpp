#include "base/uResources.h"

#include <gtest/gtest.h>

TEST(Resources, SortPutsNamesFirstThenIdsAscending)
{
    QStringList names{u"110"_qs, u"zeta"_qs, u"100"_qs, u"9"_qs, u"Alpha"_qs, u"1x"_qs, u"102"_qs};
    Resources::SortResourceNames(names);
    EXPECT_EQ(names, (QStringList{u"1x"_qs, u"Alpha"_qs, u"zeta"_qs, u"9"_qs, u"100"_qs, u"102"_qs,
                                  u"110"_qs}));
}

TEST(Resources, MissingResourceReadsEmpty)
{
    EXPECT_FALSE(Resources::ResourceExists(u"NOSUCHTYPE"_qs, 1));
    EXPECT_TRUE(Resources::ReadResource(u"NOSUCHTYPE"_qs, 1).isEmpty());
    EXPECT_TRUE(Resources::EnumResourceNames(u"NOSUCHTYPE"_qs).isEmpty());
}

// Names of high-density variants: "NAME@Nx" with a whole N of 2 or more; anything else is a
// plain name of its own.
TEST(Resources, DensityVariantNamesAreRecognisedStrictly)
{
    const struct
    {
        const char *name;
        int scale;
        const char *base;
    } rows[] = {
        {"101@2x", 2, "101"},     {"INFOBILD@3x", 3, "INFOBILD"}, {"a@b@2x", 2, "a@b"},
        {"101", 0, ""},           {"101@1x", 0, ""},              {"101@x", 0, ""},
        {"@2x", 0, ""},           {"101@2", 0, ""},               {"101@-2x", 0, ""},
        {"101@2xx", 0, ""},       {"101@ 2x", 0, ""},
    };
    for (const auto &row : rows) {
        QString base;
        EXPECT_EQ(Resources::DensityVariantScale(QString::fromUtf8(row.name), &base), row.scale)
            << row.name;
        if (row.scale)
            EXPECT_EQ(base, QString::fromUtf8(row.base)) << row.name;
    }
}

// The built-in pictures come at 1x and 2x: a screen above ratio 1 gets the 2x one, a screen at
// 1 (or a ratio the program has no picture for) the plain one; a resource without variants
// keeps its own name at every ratio.
TEST(Resources, DensityVariantIsChosenByRatio)
{
    const QString type = u"JPEGDEU"_qs;
    ASSERT_TRUE(Resources::ResourceExists(type, u"101@2x"_qs));
    const struct
    {
        qreal ratio;
        const char *name;
        int scale;
    } rows[] = {{1.0, "101", 1}, {0.5, "101", 1}, {1.25, "101@2x", 2},
                {2.0, "101@2x", 2}, {3.0, "101@2x", 2}};
    for (const auto &row : rows) {
        int scale = 0;
        EXPECT_EQ(Resources::DensityVariantName(type, u"101"_qs, row.ratio, &scale),
                  QString::fromUtf8(row.name))
            << row.ratio;
        EXPECT_EQ(scale, row.scale) << row.ratio;
    }
    int scale = 0;
    EXPECT_EQ(Resources::DensityVariantName(u"VORLAGEN"_qs, u"100"_qs, 2.0, &scale), u"100"_qs);
    EXPECT_EQ(scale, 1);
}
