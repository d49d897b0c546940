// Qt's own texts (file dialogs, standard buttons, context menus, key names) follow the
// wizard's language.

#include "localisation/ulocalize.h"
#include "windows/uLocalizerForm.h"
#include "windows/uToolkitTexts.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

// The accept button of Qt's own open dialog.
QString OpenButtonText()
{
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    auto *box = dialog.findChild<QDialogButtonBox *>();
    return box && box->button(QDialogButtonBox::Open) ? box->button(QDialogButtonBox::Open)->text()
                                                       : QString();
}

// The first items of an edit's context menu: undo, redo, cut, copy, paste.
QStringList EditMenuTexts()
{
    QLineEdit edit;
    edit.setText(QStringLiteral("x"));
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (QAction *a : menu->actions())
        if (!a->isSeparator() && texts.size() < 5)
            texts << a->text().section(u'\t', 0, 0);
    return texts;
}

class ToolkitTexts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetLocalizer({QStringLiteral("zettaro")});
        EnsureLocalizerUi();
    }
    void TearDown() override
    {
        Localizer().SwitchLanguage(0);
        LoadToolkitTexts(-1);
    }
};

TEST_F(ToolkitTexts, FileDialogAndContextMenuSpeakTheLanguageSwitchedTo)
{
    Localizer().SwitchLanguage(2);
    EXPECT_EQ(OpenButtonText(), QStringLiteral("&Ouvrir"));
    EXPECT_EQ(EditMenuTexts().value(0), QStringLiteral("&Annuler"));
    EXPECT_EQ(EditMenuTexts().value(3), QStringLiteral("Cop&ier"));

    Localizer().SwitchLanguage(8);
    EXPECT_EQ(OpenButtonText(), QStringLiteral("&Otevřít"));
    EXPECT_EQ(EditMenuTexts().value(0), QStringLiteral("&Zpět"));
    EXPECT_EQ(EditMenuTexts().value(3), QStringLiteral("&Kopírovat"));
}

// Every language of the wizard finds Qt's translation (Portuguese in its Brazilian form, the
// one Qt ships), and with it the edits' menu leaves English, English aside.
TEST_F(ToolkitTexts, EveryLanguageHasQtsTexts)
{
    Localizer().SwitchLanguage(1);
    const QStringList english = EditMenuTexts();
    QStringList problems;
    for (int index = 0; index < LanguageCount; ++index) {
        const QString code = QLatin1String(Languages[index].Code);
        if (ToolkitTranslationFile(index).isEmpty()) {
            problems << code + QStringLiteral(": no translation file");
            continue;
        }
        Localizer().SwitchLanguage(index);
        const QStringList texts = EditMenuTexts();
        if (index != 1 && texts == english)
            problems << code + QStringLiteral(": the edit menu stays English");
    }
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    EXPECT_TRUE(ToolkitTranslationFile(-1).isEmpty());
    EXPECT_TRUE(ToolkitTranslationFile(LanguageCount).isEmpty());
}

// The language's own key names stay in force over Qt's: they are applied after Qt's texts.
TEST_F(ToolkitTexts, TheLanguagesKeyNamesWinOverQts)
{
    Localizer().SwitchLanguage(0);
    const struct
    {
        QKeySequence keys;
        const char *key;
    } rows[] = {{QKeySequence(Qt::Key_PageDown), "XSmkcPgDn"},
                {QKeySequence(Qt::Key_Up), "XSmkcUp"},
                {QKeySequence(Qt::Key_Backspace), "XSmkcBkSp"},
                {QKeySequence(Qt::Key_Home), "XSmkcHome"}};
    for (const auto &row : rows)
        EXPECT_EQ(row.keys.toString(QKeySequence::NativeText),
                  GetDefaultText(QLatin1String(row.key)))
            << row.key;
}

} // namespace
