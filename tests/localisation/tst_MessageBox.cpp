/*
 * Checks the message-box helpers: PrepareMessageBox sets caption, icon and standard-button texts
 * by dialog type from the loaded language and shows Qt's own texts before any load, while
 * MessageDlg and ShowMessage go through a scripted handler instead of a real box. Before each test
 * the fixture resets the run's localiser and loads Qt's English texts with LoadToolkitTexts(-1).
 */
#include "ScriptedDialogs.h"
#include "localisation/ulocalize.h"
#include "windows/uMessageBox.h"
#include "windows/uToolkitTexts.h"

#include <QAbstractButton>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <ostream>

namespace {

class MessageBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetLocalizer({u"zettaro"_qs});
        // Qt's own English, as before any language is loaded.
        LoadToolkitTexts(-1);
    }
    void TearDown() override { ResetLocalizer({u"zettaro"_qs}); }
};

// A dialog type with the German caption and the Qt icon it should get.
struct BoxRow
{
    const char *name;
    TMsgDlgType type;
    const char *caption;
    QMessageBox::Icon icon;
};

void PrintTo(const BoxRow &row, std::ostream *os)
{
    *os << row.name;
}

class GermanBoxes : public MessageBoxTest, public ::testing::WithParamInterface<BoxRow>
{
};

// After index 0 loads, each of the seven requested buttons carries the language's text,
// accelerator marks included.
TEST_P(GermanBoxes, TakeCaptionAndButtonsFromTheLanguage)
{
    Localizer().SwitchLanguage(0);
    const BoxRow &row = GetParam();
    QMessageBox box;
    PrepareMessageBox(box, u"Text"_qs, row.type,
                      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::Ok |
                          QMessageBox::Retry | QMessageBox::Ignore | QMessageBox::YesToAll);
    EXPECT_EQ(box.windowTitle(), QString::fromUtf8(row.caption));
    EXPECT_EQ(box.icon(), row.icon);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), u"&Ja"_qs);
    EXPECT_EQ(box.button(QMessageBox::No)->text(), u"&Nein"_qs);
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), u"&Abbrechen"_qs);
    EXPECT_EQ(box.button(QMessageBox::Ok)->text(), u"OK"_qs);
    EXPECT_EQ(box.button(QMessageBox::Retry)->text(), u"&Wiederholen"_qs);
    EXPECT_EQ(box.button(QMessageBox::Ignore)->text(), u"&Ignorieren"_qs);
    EXPECT_EQ(box.button(QMessageBox::YesToAll)->text(), u"Ja &zu Alle"_qs);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, GermanBoxes,
    ::testing::Values(
        BoxRow{"Warning", TMsgDlgType::mtWarning, "Achtung", QMessageBox::Warning},
        BoxRow{"Error", TMsgDlgType::mtError, "Fehler", QMessageBox::Critical},
        BoxRow{"Information", TMsgDlgType::mtInformation, "Information", QMessageBox::Information},
        BoxRow{"Confirmation", TMsgDlgType::mtConfirmation, "Frage", QMessageBox::Question}),
    [](const auto &info) { return std::string(info.param.name); });

// Before any load the caption is Qt's English Confirm and Yes matches the text of a plain
// QMessageBox.
TEST_F(MessageBoxTest, BeforeAnyLoadTheToolkitTextsShow)
{
    QMessageBox box;
    PrepareMessageBox(box, u"Text"_qs, TMsgDlgType::mtConfirmation,
                      QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box.windowTitle(), u"Confirm"_qs);
    QMessageBox plain;
    plain.setStandardButtons(QMessageBox::Yes);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), plain.button(QMessageBox::Yes)->text());
}

// The handler's answer is what MessageDlg returns; the text reaches the box unchanged, markup
// included, and ShowMessage titles its box with the application's display name.
TEST_F(MessageBoxTest, HandlerAnswersInsteadOfTheUser)
{
    QString seenText, seenTitle;
    TScriptedDialogs dialogs;
    dialogs.OnMessageBox = [&](QMessageBox &box) {
        seenText = box.text();
        seenTitle = box.windowTitle();
        return QMessageBox::Cancel;
    };
    EXPECT_EQ(MessageDlg(u"<b>Bitte</b> einlegen"_qs, TMsgDlgType::mtInformation,
                         QMessageBox::Ok | QMessageBox::Cancel),
              QMessageBox::Cancel);
    EXPECT_EQ(seenText, u"<b>Bitte</b> einlegen"_qs);
    EXPECT_EQ(seenTitle, u"Information"_qs);

    ShowMessage(u"Hallo"_qs);
    EXPECT_EQ(seenTitle, QGuiApplication::applicationDisplayName());
}

} // namespace
