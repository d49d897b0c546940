/*
 * Checks how localised forms take their texts: constructing a form registers its design texts, and
 * each language load writes the matching entries of the form's section onto Qt properties of its
 * named widgets, menus and actions. Keys read Component.Property, with Caption, Text, Hint, ItemsN
 * and LinesN, matched without case. The fixture resets the run's localiser around each test, and
 * UseLanguages gives it fake resources so that SwitchLanguage(1) loads resource 101.
 */
#include "LocalisationTestForms.h"

#include <QKeySequence>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

// The localiser of the run, with made-up language resources.
class LocalizerFormTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetLocalizer({u"zettaro"_qs}); }
    void TearDown() override { ResetLocalizer({u"zettaro"_qs}); }

    // Only installs the resources; nothing is loaded until a test calls SwitchLanguage.
    void UseLanguages(const TFakeResources &resources)
    {
        Localizer().SetLanguageSource(FakeSource(resources));
    }
};

// Without a loaded language the form keeps its design texts; construction runs RegisterTexts once,
// then TextsApplied twice, and the registered texts land in the default store under the form's
// class name.
TEST_F(LocalizerFormTest, LoadRunsTheHooksAndKeepsDesignTextsWithoutLanguage)
{
    TTestForm form;
    EXPECT_EQ(form.Calls,
              (QStringList{u"RegisterTexts"_qs, u"TextsApplied"_qs, u"TextsApplied"_qs}));
    // The window title is already set when RegisterTexts runs.
    EXPECT_EQ(form.TitleAtRegister, u"Zettaro"_qs);
    EXPECT_EQ(form.BtnWeiter->text(), u"Weiter >>"_qs);
    EXPECT_EQ(form.GetText(u"Weiter"_qs), u"Weiter"_qs);
    EXPECT_EQ(form.GetText(u"ID_PROGRAMMNAME"_qs), u"Zettaro"_qs);
    EXPECT_EQ(Localizer().DefaultStore().ReadString(u"TTestForm"_qs, u"Weiter"_qs, {}),
              u"Weiter"_qs);
}

// A registered text is used until a language is loaded; after that the language's entry is
// formatted with the same arguments.
TEST_F(LocalizerFormTest, RegisteredTextIsReplacedByTheLanguageAndFormatted)
{
    UseLanguages(
        {{101, LanguageBytes({u"[TTestForm]"_qs, u"Anzahl=%d cards"_qs, u"Falsch=%s cards"_qs})}});
    TTestForm form;
    form.RegisterText(u"Anzahl"_qs, u"%d Karten"_qs);
    form.RegisterText(u"Falsch"_qs, u"%d Karten"_qs);
    EXPECT_EQ(form.FormatText(u"Anzahl"_qs, {20}), u"20 Karten"_qs);
    Localizer().SwitchLanguage(1);
    EXPECT_EQ(form.FormatText(u"Anzahl"_qs, {20}), u"20 cards"_qs);
    // A translation whose placeholder does not fit comes back unformatted, without error.
    EXPECT_EQ(form.FormatText(u"Falsch"_qs, {20}), u"%s cards"_qs);
}

// One mapping case: the key and value of a single language entry and a reader for the widget
// property it should reach.
struct MappingRow
{
    const char *name;
    const char *key;
    const char *value;
    std::function<QString(TTestForm &)> read;
};

void PrintTo(const MappingRow &row, std::ostream *os)
{
    *os << row.name;
}

class KeyMapping : public LocalizerFormTest, public ::testing::WithParamInterface<MappingRow>
{
};

// Loads a language whose [TTestForm] holds one entry and checks it lands, unescaped, on the
// property the row names.
TEST_P(KeyMapping, PutsTheTextOnTheQtProperty)
{
    const MappingRow &row = GetParam();
    UseLanguages({{101, LanguageBytes({u"[TTestForm]"_qs, QString::fromUtf8(row.key) + u'=' +
                                                              QString::fromUtf8(row.value)})}});
    TTestForm form;
    Localizer().SwitchLanguage(1);
    EXPECT_EQ(row.read(form), TLocalizer::UnescapeText(QString::fromUtf8(row.value)));
}

// Master.Caption sets the window title, Hint the tool tip, ItemsN and LinesN one combo item or
// memo line, a tab's caption is found through its page's name, and a key naming no component
// leaves the button at its design text.
INSTANTIATE_TEST_SUITE_P(
    Rows, KeyMapping,
    ::testing::Values(MappingRow{"WindowCaption", "Master.Caption", "Cards",
                                 [](TTestForm &f) { return f.windowTitle(); }},
                      MappingRow{"ButtonCaption", "BtnWeiter.Caption", "Next >>",
                                 [](TTestForm &f) { return f.BtnWeiter->text(); }},
                      MappingRow{"LabelCaption", "laName.Caption",
                                 "Name:", [](TTestForm &f) { return f.laName->text(); }},
                      MappingRow{"GroupBoxCaption", "gbPersDaten.Caption", "Personal data",
                                 [](TTestForm &f) { return f.gbPersDaten->title(); }},
                      MappingRow{"EditText", "edTitel.Text", "Prof.",
                                 [](TTestForm &f) { return f.edTitel->text(); }},
                      MappingRow{"ChildOfUnnamedPanel", "chLinien.Caption", "Print lines",
                                 [](TTestForm &f) { return f.chLinien->text(); }},
                      MappingRow{"TabCaption", "tsLayout.Caption", "Design",
                                 [](TTestForm &f) { return f.pcMain->tabText(1); }},
                      MappingRow{"MenuCaption", "mnuDatei.Caption", "&File",
                                 [](TTestForm &f) { return f.mnuDatei->title(); }},
                      MappingRow{"ActionCaption", "mnuDateiNeu.Caption", "&New",
                                 [](TTestForm &f) { return f.mnuDateiNeu->text(); }},
                      MappingRow{"Hint", "BtnDruckPosUp.Hint", "move up",
                                 [](TTestForm &f) { return f.BtnDruckPosUp->toolTip(); }},
                      MappingRow{"ComboItem", "cbDrucker.Items0", "one",
                                 [](TTestForm &f) { return f.cbDrucker->itemText(0); }},
                      MappingRow{
                          "MemoLine", "meBeruf.Lines0", "first",
                          [](TTestForm &f) { return f.meBeruf->toPlainText().split(u'\n')[0]; }},
                      MappingRow{"KeyCaseIgnored", "BTNWEITER.CAPTION", "Next",
                                 [](TTestForm &f) { return f.BtnWeiter->text(); }},
                      MappingRow{"LineBreakInCaption", "laName.Caption", "first#13#10second",
                                 [](TTestForm &f) { return f.laName->text(); }},
                      MappingRow{"UnknownComponentChangesNothing", "Gibtsnicht.Caption",
                                 "Weiter >>", [](TTestForm &f) { return f.BtnWeiter->text(); }}),
    [](const auto &info) { return std::string(info.param.name); });

// A window owned by the form takes its entries from its own class's section, not the owner's, even
// when the owner's section has the same key.
TEST_F(LocalizerFormTest, OwnedWindowIsTranslatedWithItsOwnSection)
{
    UseLanguages(
        {{101, LanguageBytes({u"[TTestForm]"_qs, u"HelpWindow.Caption=Wrong"_qs,
                              u"[TTestHelpWindow]"_qs, u"HelpWindow.Caption=Wizard"_qs})}});
    TTestForm form;
    Localizer().SwitchLanguage(1);
    EXPECT_EQ(form.HelpWindow->windowTitle(), u"Wizard"_qs);
}

TEST_F(LocalizerFormTest, UnnamedComponentIsNotTranslated)
{
    // Its class name as a key would be the only way to reach it; nothing does.
    UseLanguages({{101, LanguageBytes({u"[TTestForm]"_qs, u".Caption=x"_qs})}});
    TTestForm form;
    Localizer().SwitchLanguage(1);
    EXPECT_EQ(form.unnamedCheck->text(), u"ohne Namen"_qs);
}

// Numbered entries apply from 0 upwards and stop at the first missing number, so Lines3 is ignored
// after the gap at 2; lines and items beyond the entries keep their texts, the combo keeps 4 items
// and its selection.
TEST_F(LocalizerFormTest, ListsAreTranslatedUpToTheFirstGapAndNeverShortened)
{
    UseLanguages({{101, LanguageBytes({u"[TTestForm]"_qs, u"meBeruf.Lines0=eins"_qs,
                                       u"meBeruf.Lines1=zwei"_qs, u"meBeruf.Lines3=vier"_qs,
                                       u"cbDrucker.Items0=A"_qs, u"cbDrucker.Items1=B"_qs,
                                       u"cbDrucker.Items2=C"_qs, u"cbDrucker.Items3=D"_qs})}});
    TTestForm form;
    form.cbDrucker->setCurrentIndex(1);
    Localizer().SwitchLanguage(1);
    EXPECT_EQ(form.meBeruf->toPlainText(), u"eins\nzwei\nc\nd"_qs);
    ASSERT_EQ(form.cbDrucker->count(), 4);
    EXPECT_EQ(form.cbDrucker->itemText(3), u"D"_qs);
    EXPECT_EQ(form.cbDrucker->currentIndex(), 1);
}

// A switch writes only the keys the new language has: 108 lacks laName.Caption, so the text from
// 101 stays instead of returning to the design text.
TEST_F(LocalizerFormTest, SwitchingKeepsTextsTheNewLanguageLacks)
{
    UseLanguages({{101, LanguageBytes({u"[TTestForm]"_qs, u"BtnWeiter.Caption=Next"_qs,
                                       u"laName.Caption=Name (en):"_qs})},
                  {108, LanguageBytes({u"[TTestForm]"_qs, u"BtnWeiter.Caption=Dalsi"_qs})}});
    TTestForm form;
    Localizer().SwitchLanguage(1);
    Localizer().SwitchLanguage(8);
    EXPECT_EQ(form.BtnWeiter->text(), u"Dalsi"_qs);
    EXPECT_EQ(form.laName->text(), u"Name (en):"_qs);
    // Load: RegisterTexts, TextsApplied twice; then once per switch.
    EXPECT_EQ(form.Calls.count(u"TextsApplied"_qs), 4);
}

// Menu shortcuts render with Qt's English key names until the built-in German is loaded, then with
// its names.
TEST_F(LocalizerFormTest, ShortcutsInMenusFollowTheLanguage)
{
    Localizer().SetLanguageSource(TLanguageSource::BuiltIn());
    TTestForm form;
    EXPECT_EQ(form.mnuDateiNeu->shortcut().toString(QKeySequence::NativeText), u"Ctrl+N"_qs);
    Localizer().SwitchLanguage(0);
    EXPECT_EQ(form.mnuDateiNeu->shortcut().toString(QKeySequence::NativeText), u"Strg+N"_qs);
}

} // namespace
