/*
 * Checks the about box: where each named component sits and the German caption it carries, the
 * fixed size and default OK button, the credits that a Shift press on the picture brings up, and
 * the developer link. RecordingDlgInfo captures the box's messages instead of showing them. The
 * AboutBoxLink tests use RecordingOpenerTest's fixture, so an opened address is recorded and the
 * desktop's answer can be set to failure.
 */
#include "RecordingOpener.h"
#include "images/uWerbung.h"
#include "windows/Velto_Infofenster_Zettaro.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

// The box with its message boxes recorded instead of shown.
class RecordingDlgInfo : public TDlgInfo
{
public:
    // Each text the box would have shown, in the order it was shown.
    std::vector<QString> Messages;

protected:
    // Overrides the box's message hook, so tests can count and read messages without a modal box
    // blocking them.
    void ShowMessage(const QString &text) override { Messages.push_back(text); }
};

struct CaptionRow
{
    const char *name; // the component
    QPoint position;
    const char *text; // null: not checked here
};

void PrintTo(const CaptionRow &row, std::ostream *os)
{
    *os << row.name;
}

class AboutBoxComponent : public ::testing::TestWithParam<CaptionRow>
{
};

TEST_P(AboutBoxComponent, PositionAndGermanCaption)
{
    const CaptionRow &row = GetParam();
    TDlgInfo box;
    // Looks the component up by objectName; a missing one fails here rather than crashing on the
    // checks below.
    auto *widget = box.findChild<QWidget *>(QLatin1String(row.name));
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->pos(), row.position);
    if (!row.text)
        return;
    // Stays empty for a widget that is neither a label nor a button, so such a row with a text
    // fails the comparison.
    QString text;
    if (auto *label = qobject_cast<QLabel *>(widget))
        text = label->text();
    else if (auto *button = qobject_cast<QPushButton *>(widget))
        text = button->text();
    EXPECT_EQ(text, QString::fromUtf8(row.text));
}

INSTANTIATE_TEST_SUITE_P(Rows, AboutBoxComponent,
                         ::testing::Values(CaptionRow{"Bevel1", {12, 12}, nullptr},
                                           CaptionRow{"Image1", {12, 12}, nullptr},
                                           CaptionRow{"Bevel2", {12, 324}, nullptr},
                                           CaptionRow{"Label3", {20, 334}, "Programmierung:"},
                                           CaptionRow{"Label4", {104, 334}, nullptr},
                                           CaptionRow{"lblQuillon", {104, 350}, nullptr},
                                           CaptionRow{"Label1", {20, 376}, "Version:"},
                                           CaptionRow{"Version", {104, 376}, "1.01.02.60"},
                                           CaptionRow{"OKButton", {173, 420}, "OK"}),
                         [](const ::testing::TestParamInfo<CaptionRow> &info) {
                             // The component's name becomes the test's name; gtest accepts only
                             // letters, digits and underscores there, and these names keep to
                             // that.
                             return info.param.name;
                         });

TEST(AboutBox, FixedDialogWithPictureAndDefaultButton)
{
    TDlgInfo box;
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Infos"));
    EXPECT_EQ(box.size(), QSize(423, 457));
    // Equal minimum and maximum sizes mean the dialog cannot be resized.
    EXPECT_EQ(box.minimumSize(), box.maximumSize());
    EXPECT_EQ(box.Bevel1->size(), QSize(400, 300));
    EXPECT_EQ(box.Bevel2->size(), QSize(400, 79));
    EXPECT_EQ(box.Image1->size(), QSize(400, 300));
    EXPECT_FALSE(box.Image1->pixmap().isNull());
    EXPECT_EQ(box.OKButton->size(), QSize(77, 27));
    EXPECT_TRUE(box.OKButton->isDefault());
    EXPECT_TRUE(box.lblQuillon->font().underline());
    EXPECT_EQ(box.lblQuillon->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_FALSE(box.Label4->text().isEmpty());
}

TEST(AboutBox, OkClosesWithResultOk)
{
    TDlgInfo box;
    box.show();
    QTest::mouseClick(box.OKButton, Qt::LeftButton);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), QDialog::Accepted);
}

TEST(AboutBox, ShiftPressOnThePictureShowsTheCredits)
{
    RecordingDlgInfo box;
    QTest::mousePress(box.Image1, Qt::LeftButton);
    EXPECT_TRUE(box.Messages.empty());
    QTest::mousePress(box.Image1, Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_EQ(box.Messages.size(), 1u);
    const QStringList lines = box.Messages[0].split(u'\n');
    // Only the line count and the developer's address are fixed here, not the exact credits.
    EXPECT_GE(lines.size(), 3);
    EXPECT_TRUE(box.Messages[0].contains(TDlgInfo::DeveloperWebAddress()));
}

class AboutBoxLink : public RecordingOpenerTest
{
};

TEST_F(AboutBoxLink, ClickOpensTheDevelopersSite)
{
    RecordingDlgInfo box;
    box.show();
    QTest::mouseClick(box.lblQuillon, Qt::LeftButton);
    ASSERT_EQ(FOpened.size(), 1u);
    EXPECT_EQ(FOpened[0].toString(), TDlgInfo::DeveloperWebAddress());
    EXPECT_TRUE(box.Messages.empty());
    EXPECT_TRUE(box.isVisible());
}

TEST_F(AboutBoxLink, FailureIsShownAndTheBoxStaysOpen)
{
    // FAnswer is what the recorded desktop reports back, so false makes the open fail.
    FAnswer = false;
    RecordingDlgInfo box;
    box.show();
    QTest::mouseClick(box.lblQuillon, Qt::LeftButton);
    ASSERT_EQ(box.Messages.size(), 1u);
    EXPECT_EQ(box.Messages[0], QStringLiteral("Der Internet-Browser konnte nicht geöffnet werden"));
    EXPECT_TRUE(box.isVisible());
}

} // namespace
