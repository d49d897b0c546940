#include "base/uResources.h"
#include "images/uWerbung.h"
#include "windows/uStartbildInfoFenster.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct PictureRow
{
    std::string name;
    QString type;
    QString id;
    QSize size;
    bool hintWithBox;
};

void PrintTo(const PictureRow &row, std::ostream *os)
{
    *os << row.name;
}

std::vector<PictureRow> HintPictures()
{
    std::vector<PictureRow> rows;
    for (const char *lang : {"DEU", "ENG", "FRA"}) {
        const QString type = QStringLiteral("JPEG") + QLatin1String(lang);
        for (int page : {0, 1, 2, 3, 4, 5, 101}) {
            const int id = 100 + page;
            rows.push_back({std::string(lang) + "_page" + std::to_string(page), type,
                            QString::number(id), QSize(300, 200), page != 4});
        }
    }
    return rows;
}

std::vector<PictureRow> AllPictures()
{
    std::vector<PictureRow> rows = HintPictures();
    for (int id : {101, 102, 103})
        rows.push_back({"advert" + std::to_string(id), AdvertPictureType, QString::number(id),
                        QSize(300, 200), false});
    for (int id : {301, 302, 303})
        rows.push_back({"advert" + std::to_string(id), AdvertPictureType, QString::number(id),
                        QSize(333, 198), false});
    rows.push_back({"advert401", AdvertPictureType, QStringLiteral("401"), QSize(333, 200), false});
    rows.push_back({"splash", PictureResourceType, SplashPictureName, QSize(400, 300), false});
    rows.push_back({"about", PictureResourceType, AboutPictureName, QSize(400, 300), false});
    return rows;
}

class BuiltInPicture : public ::testing::TestWithParam<PictureRow>
{
};

TEST_P(BuiltInPicture, IsAJpegOfItsSize)
{
    const PictureRow &row = GetParam();
    ASSERT_TRUE(Resources::ResourceExists(row.type, row.id));
    const QByteArray bytes = Resources::ReadResource(row.type, row.id);
    ASSERT_GE(bytes.size(), 4);
    EXPECT_EQ(bytes.left(3), QByteArray("\xFF\xD8\xFF", 3));
    const QImage picture = LoadJpegResource(row.type, row.id);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), row.size);
}

// The copy for high-density screens: twice the pixels of the same picture. Brought down to the
// plain picture's size it matches it (a copy laid out differently, or of another picture,
// does not), and the loader hands it out at the screen's ratio at the plain picture's size.
TEST_P(BuiltInPicture, HasATwiceAsDenseCopyOfTheSamePicture)
{
    const PictureRow &row = GetParam();
    const QString dense = row.id + QStringLiteral("@2x");
    ASSERT_TRUE(Resources::ResourceExists(row.type, dense));
    const QImage plain = LoadJpegResource(row.type, row.id);
    const QImage twice = DecodeJpegPicture(Resources::ReadResource(row.type, dense));
    ASSERT_EQ(twice.size(), row.size * 2);
    // Compared at a third of the plain size, where the glyphs' hinting at either size no
    // longer counts but a line of text in another place would.
    const QSize coarse = row.size / 3;
    const auto reduce = [coarse](const QImage &img) {
        return img.scaled(coarse, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB32);
    };
    const QImage a = reduce(plain), b = reduce(twice);
    double difference = 0;
    for (int y = 0; y < coarse.height(); ++y)
        for (int x = 0; x < coarse.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            difference += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                          std::abs(qBlue(p) - qBlue(q));
        }
    difference /= 3.0 * coarse.width() * coarse.height();
    EXPECT_LT(difference, 4.0) << "mean difference per channel";

    for (const qreal ratio : {1.25, 1.5, 2.0}) {
        const QImage shown = LoadJpegResource(row.type, row.id, ratio);
        EXPECT_DOUBLE_EQ(shown.devicePixelRatio(), ratio) << ratio;
        EXPECT_EQ(shown.deviceIndependentSize().toSize(), row.size) << ratio;
    }
    EXPECT_DOUBLE_EQ(LoadJpegResource(row.type, row.id, 1.0).devicePixelRatio(), 1.0);
}

int Lightness(const QImage &img, int x, int y)
{
    return QColor(img.pixel(x, y)).lightness();
}

// The assistant's check box (13 x 17 at (272, 176)) covers a box drawn into the picture; a
// box elsewhere would peek out beside it. Its outline is dark, its inside white, and the page
// after printing has neither.
class HintPicture : public ::testing::TestWithParam<PictureRow>
{
};

TEST_P(HintPicture, BoxLiesUnderTheCheckBox)
{
    const PictureRow &row = GetParam();
    const QImage img = LoadJpegResource(row.type, row.id);
    ASSERT_FALSE(img.isNull());
    const int inside = Lightness(img, 278, 184);
    const int left = Lightness(img, 272, 184);
    const int right = Lightness(img, 284, 184);
    const int top = Lightness(img, 278, 178);
    const int bottom = Lightness(img, 278, 190);
    if (row.hintWithBox) {
        EXPECT_GT(inside, 240);
        for (int edge : {left, right, top, bottom})
            EXPECT_LT(edge, inside - 50);
        // Nothing of the box shows outside the check box's area.
        EXPECT_NEAR(Lightness(img, 289, 184), Lightness(img, 296, 184), 12);
        // The label stands to the left of the box: some ink in the row just before it.
        int darkest = 255;
        for (int x = 150; x < 266; ++x)
            darkest = std::min(darkest, Lightness(img, x, 184));
        EXPECT_LT(darkest, 160);
    } else {
        EXPECT_NEAR(inside, left, 25);
        EXPECT_NEAR(inside, right, 25);
    }
}

std::string RowName(const ::testing::TestParamInfo<PictureRow> &info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Rows, BuiltInPicture, ::testing::ValuesIn(AllPictures()), RowName);
INSTANTIATE_TEST_SUITE_P(Rows, HintPicture, ::testing::ValuesIn(HintPictures()), RowName);

TEST(BuiltInPicture, NoHintPicturesBeyondTheKnownPages)
{
    for (const char *type : {"JPEGDEU", "JPEGENG", "JPEGFRA"}) {
        const QStringList names = Resources::EnumResourceNames(QLatin1String(type));
        EXPECT_EQ(names, QStringList({"100", "101", "102", "103", "104", "105", "201"})) << type;
    }
}

} // namespace
