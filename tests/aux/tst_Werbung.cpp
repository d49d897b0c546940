/*
 * Tests the advert helpers. AdvertAddress gives one https page whatever the key, and the fixed
 * variant and ids load pictures of known sizes. OwnDataAdvertVisible depends on the extra-text
 * flag and the language index. OpenDocument and TryOpenDocument hand their targets to a recording
 * opener whose FOpened list and FAnswer result come from RecordingOpenerTest. DecodeJpegPicture
 * and LoadJpegResource must give null pictures for cut, empty or foreign data and for an id
 * without a resource.
 */
#include "RecordingOpener.h"
#include "images/uWerbung.h"

#include "base/uResources.h"
#include "base/uUserInteraction.h"

#include <QDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

TEST(AdvertAddress, OneBrandPageForEveryKey)
{
    const QString address = AdvertAddress(QString());
    const QUrl url(address, QUrl::StrictMode);
    ASSERT_TRUE(url.isValid());
    EXPECT_EQ(url.scheme(), QStringLiteral("https"));
    EXPECT_TRUE(url.host().endsWith(QStringLiteral(".example")));
    EXPECT_FALSE(url.path().isEmpty());
    // A word, a numeric id and a blank all map to the same address as the empty key.
    for (const QString &key :
         {QStringLiteral("Werbung"), QStringLiteral("303"), QStringLiteral(" ")})
        EXPECT_EQ(AdvertAddress(key), address) << key.toStdString();
}

TEST(AdvertVariant, SelectsThePicturesOfBothSets)
{
    // The variant and both ids are checked together with the picture sizes they select.
    EXPECT_EQ(AdvertVariant, 3);
    EXPECT_EQ(AssistantAdvertId, 103);
    EXPECT_EQ(PageAdvertId, 303);
    EXPECT_EQ(LoadAssistantAdvert().size(), QSize(300, 200));
    EXPECT_EQ(LoadPageAdvert().size(), QSize(333, 198));
}

struct VisibilityRow
{
    const char *name;
    bool extraTextVisible;
    int languageIndex;
    bool visible;
};

void PrintTo(const VisibilityRow &row, std::ostream *os)
{
    *os << row.name;
}

class OwnDataAdvert : public ::testing::TestWithParam<VisibilityRow>
{
};

TEST_P(OwnDataAdvert, Visibility)
{
    const VisibilityRow &row = GetParam();
    EXPECT_EQ(OwnDataAdvertVisible(row.extraTextVisible, row.languageIndex), row.visible);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, OwnDataAdvert,
    ::testing::Values(VisibilityRow{"GermanStandardCard", false, 0, true},
                      VisibilityRow{"GermanFoldedCardWithExtraText", true, 0, false},
                      VisibilityRow{"English", false, 1, false},
                      VisibilityRow{"Slovak", false, 9, false},
                      VisibilityRow{"EnglishFoldedCard", true, 1, false}),
    [](const ::testing::TestParamInfo<VisibilityRow> &info) { return info.param.name; });

// Records what would have been handed to the desktop.
class OpenDocumentTest : public RecordingOpenerTest
{
};

TEST_F(OpenDocumentTest, EmptyTargetAsksNothing)
{
    OpenDocument(QString());
    EXPECT_FALSE(TryOpenDocument(QString()));
    // Nothing reached the opener for an empty target.
    EXPECT_TRUE(FOpened.empty());
}

TEST_F(OpenDocumentTest, WebAddressGoesAsItIs)
{
    OpenDocument(AdvertAddress(QString()));
    ASSERT_EQ(FOpened.size(), 1u);
    EXPECT_EQ(FOpened[0].toString(), AdvertAddress(QString()));
}

TEST_F(OpenDocumentTest, FilePathBecomesLocalFileUrl)
{
    // A name with a space must come back unchanged as a local file path.
    const QString path = QDir::temp().filePath(QStringLiteral("Handbuch Zettaro.pdf"));
    OpenDocument(path);
    ASSERT_EQ(FOpened.size(), 1u);
    EXPECT_TRUE(FOpened[0].isLocalFile());
    EXPECT_EQ(FOpened[0].toLocalFile(), path);
}

TEST_F(OpenDocumentTest, RelativePathIsMadeAbsolute)
{
    OpenDocument(QStringLiteral("pdf/handbuch.pdf"));
    ASSERT_EQ(FOpened.size(), 1u);
    // Relative paths resolve against the current directory.
    EXPECT_EQ(FOpened[0].toLocalFile(), QDir::current().absoluteFilePath("pdf/handbuch.pdf"));
}

TEST_F(OpenDocumentTest, FailureIsReportedOnlyByTry)
{
    FAnswer = false;
    OpenDocument(AdvertAddress(QString())); // silent
    EXPECT_FALSE(TryOpenDocument(AdvertAddress(QString())));
    FAnswer = true;
    EXPECT_TRUE(TryOpenDocument(AdvertAddress(QString())));
    // All three calls reached the opener; FAnswer only sets its result, which OpenDocument drops
    // and TryOpenDocument returns.
    EXPECT_EQ(FOpened.size(), 3u);
}

TEST(DecodeJpegPicture, BrokenDataGivesNoPicture)
{
    const QByteArray whole = Resources::ReadResource(AdvertPictureType, AssistantAdvertId);
    // The whole resource must decode first, so the null results below come from the broken data
    // and not from a failing decoder.
    ASSERT_FALSE(DecodeJpegPicture(whole).isNull());
    EXPECT_TRUE(DecodeJpegPicture(whole.left(whole.size() / 2)).isNull());
    EXPECT_TRUE(DecodeJpegPicture(whole.left(2)).isNull());
    EXPECT_TRUE(DecodeJpegPicture(QByteArray()).isNull());
    EXPECT_TRUE(DecodeJpegPicture(QByteArray("not a picture at all")).isNull());
    EXPECT_TRUE(LoadJpegResource(AdvertPictureType, 999).isNull());
}

} // namespace
