/*
 * Tests the localizer's resource write mode, which is switched on by "/RESWRITE". In this mode
 * forms collect their design texts into the language store instead of having texts applied to
 * them, and a switch of language is refused with a message box. FinalizeLocalizer then writes the
 * collected texts and the registered defaults to the text file set in SetUp. Every test starts
 * from a fresh localizer in this mode, with one default text and one section text registered;
 * TearDown restarts it without the switch. The text file is checked for UTF-8 without a UTF-16
 * byte order mark, for #13#10 in place of line breaks, and for merging with the entries already in
 * the file.
 */
#include "LocalisationTestForms.h"

#include "base/uMemIni.h"
#include "base/uTextCodec.h"

#include "ScriptedDialogs.h"
#include "TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class WriteModeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The second argument is what turns write mode on.
        ResetLocalizer({u"zettaro"_qs, u"/RESWRITE"_qs});
        Localizer().SetTextFilePath(FPath);
        // These two registered texts must reappear in the Default and Adresse sections of the
        // written file; the address contains a CR LF so that its escaping is tested too.
        RegisterDefaultText(u"ID_OPENFILE"_qs, u"Datei öffnen"_qs);
        RegisterSectionText(u"Adresse"_qs, u"Adresse"_qs, u"Alleestr. 95\r\n98765 Musterdorf"_qs);
    }
    void TearDown() override { ResetLocalizer({u"zettaro"_qs}); }

    // Given to the form's constructor to change these texts before they are collected, as the
    // expected values in the first test show.
    static void Prepare(TTestForm &f)
    {
        f.laName->setText(u"Zeile1\r\nZeile2"_qs);
        f.chLinien->setText(u"   "_qs);
        // The empty middle line is expected to be kept as its own key, Lines1, with an empty
        // value.
        f.meBeruf->setPlainText(u"a\n\nb"_qs);
    }

    QString Collected(const QString &section, const QString &key)
    {
        return Localizer().LanguageStore().ReadString(section, key, u"<none>"_qs);
    }

    QTemporaryDir FDir;
    // FDir is declared before FPath, so it is constructed first and filePath has a folder to build
    // the path from.
    QString FPath = FDir.filePath(u"zettaro.txt"_qs);
};

TEST_F(WriteModeTest, CollectsDesignTextsInsteadOfApplying)
{
    TTestForm form(&Prepare);
    const QString s = u"TTestForm"_qs;
    EXPECT_EQ(Collected(s, u"Master.Caption"_qs), u"Zettaro"_qs);
    EXPECT_EQ(Collected(s, u"laName.Caption"_qs), u"Zeile1#13#10Zeile2"_qs);
    EXPECT_EQ(Collected(s, u"chLinien.Caption"_qs), u"<none>"_qs);
    EXPECT_EQ(Collected(s, u"meBeruf.Lines0"_qs), u"a"_qs);
    EXPECT_EQ(Collected(s, u"meBeruf.Lines1"_qs), QString());
    EXPECT_EQ(Collected(s, u"meBeruf.Lines2"_qs), u"b"_qs);
    EXPECT_EQ(Collected(s, u"cbDrucker.Items1"_qs), u"zwei"_qs);
    EXPECT_EQ(Collected(s, u"tsLayout.Caption"_qs), u"Layout"_qs);
    EXPECT_EQ(Collected(s, u"mnuDateiNeu.Caption"_qs), u"&Neu"_qs);
    EXPECT_EQ(Collected(s, u"mnuDateiNeu.Hint"_qs), u"<none>"_qs);
    EXPECT_EQ(Collected(s, u"BtnDruckPosUp.Hint"_qs), u"nach oben verschieben"_qs);
    EXPECT_EQ(Collected(s, u"edTitel.Text"_qs), u"Dr."_qs);
    // The owned window goes into its owner's section, and into its own at its own load.
    EXPECT_EQ(Collected(s, u"HelpWindow.Caption"_qs), u"Assistent"_qs);
    // The help window's own section holds the same caption.
    EXPECT_EQ(Collected(u"TTestHelpWindow"_qs, u"HelpWindow.Caption"_qs), u"Assistent"_qs);

    QStringList keys;
    // No key may come from objects named with Qt's own qt_ prefix.
    Localizer().LanguageStore().ReadSection(s, keys);
    for (const QString &key : keys)
        EXPECT_FALSE(key.startsWith(u"qt_"_qs)) << key.toStdString();
    // After collecting, no section remains current.
    EXPECT_EQ(Localizer().CurrentSection(), QString());
    // Collecting does not run TextsApplied; the load runs it once.
    EXPECT_EQ(form.Calls, (QStringList{u"RegisterTexts"_qs, u"TextsApplied"_qs}));
}

TEST_F(WriteModeTest, SwitchingIsRefusedWithAMessage)
{
    QStringList shown;
    TScriptedDialogs dialogs;
    // Records each box and answers Ok, so the modal box does not block the test.
    dialogs.OnMessageBox = [&shown](QMessageBox &box) {
        shown << box.text();
        return QMessageBox::Ok;
    };
    TTestForm form;
    // The form exists when the switch is attempted; afterwards its caption is still the German
    // design text, and no standard text has been loaded.
    Localizer().SwitchLanguage(0);
    EXPECT_EQ(shown, QStringList{u"Sprachumschaltung nicht möglich, da "
                                 u"Resourcenschreibmodus aktiviert ist"_qs});
    EXPECT_EQ(form.BtnWeiter->text(), u"Weiter >>"_qs);
    EXPECT_FALSE(Localizer().StandardText(u"IDS_mbYes"_qs).has_value());
}

TEST_F(WriteModeTest, TextFileHoldsCollectedTextsAndDefaults)
{
    {
        TTestForm form(&Prepare);
        // A default under a collected key: the collected text comes first and wins.
        form.RegisterText(u"BtnWeiter.Caption"_qs, u"Vorgabe"_qs);
    }
    // The form's block has ended, so its texts have been collected before the file is written.
    FinalizeLocalizer();
    const QByteArray bytes = TestSupport::ReadFile(FPath);
    ASSERT_FALSE(bytes.isEmpty());
    // FF FE is the byte order mark of UTF-16 little endian; the file must be UTF-8 without it.
    EXPECT_FALSE(bytes.startsWith("\xFF\xFE"));
    EXPECT_TRUE(TextCodec::IsValidUtf8(bytes));
    EXPECT_TRUE(bytes.contains("laName.Caption=Zeile1#13#10Zeile2\r\n"));
    EXPECT_TRUE(bytes.contains("[Adresse]\r\nAdresse=Alleestr. 95#13#1098765 Musterdorf\r\n"));

    TMyMemIniFile file;
    file.LoadFromFile(FPath);
    QStringList sections;
    file.ReadSections(sections);
    for (const char *name : {"TTestForm", "TTestHelpWindow", "Default", "Localizer", "Adresse"})
        EXPECT_TRUE(sections.contains(QLatin1String(name))) << name;
    // "Weiter >>" is the collected text that wins over the default "Vorgabe".
    EXPECT_EQ(file.ReadString(u"TTestForm"_qs, u"BtnWeiter.Caption"_qs, {}), u"Weiter >>"_qs);
    EXPECT_EQ(file.ReadString(u"TTestForm"_qs, u"ID_PROGRAMMNAME"_qs, {}), u"Zettaro"_qs);
    EXPECT_EQ(file.ReadString(u"Default"_qs, u"XSmkcCtrl"_qs, {}), u"Strg+"_qs);
    EXPECT_EQ(file.ReadString(u"Default"_qs, u"ID_OPENFILE"_qs, {}), u"Datei öffnen"_qs);
    EXPECT_EQ(file.ReadString(u"Localizer"_qs, u"NoLanguageFile"_qs, {}),
              u"Die Sprache wird nicht unterstützt"_qs);
}

TEST_F(WriteModeTest, SecondRunKeepsOldEntriesAndReplacesKnownOnes)
{
    // Before the run the file holds a key known only to the old file, a key the form collects
    // again, and a section the run does not touch.
    TestSupport::WriteFile(FPath, "[TTestForm]\r\n"
                                  "Alt=bleibt\r\n"
                                  "BtnWeiter.Caption=alter Text\r\n"
                                  "\r\n"
                                  "[Sonst]\r\n"
                                  "X=1\r\n");
    {
        TTestForm form;
    }
    FinalizeLocalizer();
    TMyMemIniFile file;
    file.LoadFromFile(FPath);
    EXPECT_EQ(file.ReadString(u"TTestForm"_qs, u"Alt"_qs, {}), u"bleibt"_qs);
    EXPECT_EQ(file.ReadString(u"TTestForm"_qs, u"BtnWeiter.Caption"_qs, {}), u"Weiter >>"_qs);
    EXPECT_EQ(file.ReadString(u"Sonst"_qs, u"X"_qs, {}), u"1"_qs);
    QStringList keys;
    file.ReadSection(u"TTestForm"_qs, keys);
    // The old key keeps its first place, and the collected key replaces its old entry instead of
    // being added a second time.
    EXPECT_EQ(keys.first(), u"Alt"_qs);
    // A second entry for the key would be counted here.
    EXPECT_EQ(keys.count(u"BtnWeiter.Caption"_qs), 1);
}

} // namespace
