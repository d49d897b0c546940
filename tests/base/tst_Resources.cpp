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
