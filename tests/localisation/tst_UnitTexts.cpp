// The messages of the units below the localiser and of the templates: German until a language
// is loaded, then in that language, and registered at start so that the translators' export
// carries them.
#include "base/ZettaroError.h"
#include "base/uMemIni.h"
#include "localisation/ulocalize.h"
#include "model/uDocument.h"
#include "model/uKartenlayout.h"
#include "settings/uHMRegistry.h"

#include "TestSupport.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <span>

namespace {

// The text of the error an action raises, or the text it returns.
QString Raised(const std::function<QString()> &action)
{
    // An action that returns normally passes its text through; the actions that exist only to
    // throw return an empty QString, so a missing error fails the prefix check below.
    try {
        return action();
    } catch (const EZettaroError &error) {
        return error.Message();
    }
}

// One message case: its name becomes the test's name, and the two texts are expected prefixes in
// which %1 stands for the temporary folder's path.
struct MessageRow
{
    const char *name;
    // Gets the fixture's temporary folder so the file cases can point into a place that exists for
    // this case only.
    std::function<QString(const QTemporaryDir &)> action;
    QString german;
    QString english;
};

// Google Test prints a failing parameter with PrintTo; printing the name alone keeps the
// std::function out of the output.
void PrintTo(const MessageRow &row, std::ostream *os)
{
    *os << row.name;
}

class UnitMessages : public ::testing::TestWithParam<MessageRow>
{
protected:
    // Runs once before any case of the suite, so the document's and the templates' texts are
    // registered before their messages are asked for.
    static void SetUpTestSuite() { TDocument::RegisterDefaults(); }
    // Switching back to language 0 after every case keeps a failure that happens after the switch
    // to 1 from leaving later cases in that language.
    void TearDown() override { Localizer().SwitchLanguage(0); }

    // Each case gets a fresh fixture object, and with it an empty folder of its own.
    QTemporaryDir FDir;
};

TEST_P(UnitMessages, FollowTheLanguage)
{
    const MessageRow &row = GetParam();
    ASSERT_TRUE(FDir.isValid());
    // Some messages end with the system's reason, which is not ours to check.
    Localizer().SwitchLanguage(0);
    const QString german = Raised([&] { return row.action(FDir); });
    // arg puts the folder path into %1, so "\"%1\" ist keine Datei." becomes "\"/tmp/abc\" ist
    // keine Datei." for the folder /tmp/abc.
    EXPECT_TRUE(german.startsWith(row.german.arg(FDir.path()))) << german.toStdString();
    Localizer().SwitchLanguage(1);
    // Without this guard a failed switch would leave German in force, and the English check below
    // would fail with a misleading text.
    ASSERT_EQ(Localizer().LanguageIndex(), 1);
    // The action runs a second time and builds its objects anew, so the message is produced again
    // in the new language.
    const QString english = Raised([&] { return row.action(FDir); });
    EXPECT_TRUE(english.startsWith(row.english.arg(FDir.path()))) << english.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Units, UnitMessages,
    ::testing::Values(
        MessageRow{"StoreLoadsAFolder",
                   [](const QTemporaryDir &d) {
                       TMyMemIniFile ini;
                       // The path is the folder itself, not a file inside it.
                       ini.LoadFromFile(d.path());
                       return QString();
                   },
                   u"\"%1\" ist keine Datei."_qs, u"\"%1\" is not a file."_qs},
        MessageRow{"StoreReadsAClosedStream",
                   [](const QTemporaryDir &) {
                       // The buffer is never opened, so nothing can be read from it.
                       QBuffer closed;
                       TMyMemIniFile ini;
                       ini.LoadFromStream(closed);
                       return QString();
                   },
                   u"Der Datenstrom kann nicht gelesen werden."_qs,
                   u"The data stream cannot be read."_qs},
        MessageRow{"StoreSavesIntoAFolder",
                   [](const QTemporaryDir &d) {
                       TMyMemIniFile ini;
                       ini.SaveToFile(d.path());
                       return QString();
                   },
                   u"Die Datei \"%1\" kann nicht angelegt werden: "_qs,
                   u"The file \"%1\" cannot be created: "_qs},
        MessageRow{"LayoutIndexPastTheEnd",
                   [](const QTemporaryDir &) {
                       TKartenlayoutList list;
                       // The list is empty, and the index 3 reappears in the expected message.
                       list.Items(3);
                       return QString();
                   },
                   u"Listenindex überschreitet das Maximum (3)"_qs,
                   u"List index exceeds the maximum (3)"_qs},
        MessageRow{"FigureIndexPastTheEnd",
                   [](const QTemporaryDir &) {
                       TFigureList list;
                       list.Delete(2);
                       return QString();
                   },
                   u"Listenindex überschreitet das Maximum (2)"_qs,
                   u"List index exceeds the maximum (2)"_qs},
        MessageRow{"NoFigure",
                   [](const QTemporaryDir &) {
                       TFigureList list;
                       // A null pointer stands for "no figure".
                       list.Add(nullptr);
                       return QString();
                   },
                   u"Es wurde keine Figur übergeben."_qs, u"No figure was passed."_qs},
        MessageRow{"NoTemplatesOfThatType",
                   [](const QTemporaryDir &) {
                       TKartenlayoutList list;
                       // The result of LoadTemplates is passed back, so this case passes whether
                       // the message comes back as its return value or as a raised error.
                       return LoadTemplates(list, false, u"KEINEVORLAGEN"_qs);
                   },
                   u"Der angegebene Ressourcentyp wurde in der Imagedatei nicht gefunden."_qs,
                   u"The specified resource type was not found in the image file."_qs},
        MessageRow{"SettingsStoreRefusesAWrite",
                   [](const QTemporaryDir &d) {
                       // The store's folder is a file: no write can reach it, root's neither.
                       TestSupport::WriteFile(d.filePath(u"Velto"_qs), "kein Ordner");
                       THMRegIniFile store(d.filePath(u"Velto/Zettaro.ini"_qs));
                       // A single write is expected to produce the message; there is no separate
                       // save call.
                       store.WriteInteger(QString(), u"Sprache"_qs, 1);
                       return QString();
                   },
                   u"Die Einstellungen können nicht gespeichert werden: %1/Velto/Zettaro.ini"_qs,
                   u"The settings cannot be saved: %1/Velto/Zettaro.ini"_qs}),
    [](const auto &info) { return std::string(info.param.name); });

// Registered with their German defaults as soon as the units start, not only when they first
// fail: the translators' export of a run that never failed carries them too.
void ExpectRegistered(const TLocalizer &localizer, std::span<const TDefaultText> texts)
{
    // An empty table would pass the loop below without checking anything.
    ASSERT_FALSE(texts.empty());
    // Each key is looked up in the "Default" section of the default store, holding its German text
    // in the escaped form, as in the line breaks written as #13#10.
    for (const TDefaultText &t : texts)
        EXPECT_EQ(localizer.DefaultStore().ReadString(u"Default"_qs, QString::fromUtf8(t.Key), {}),
                  TLocalizer::EscapeText(QString::fromUtf8(t.German)))
            << t.Key;
}

TEST(UnitMessageRegistration, StoreTextsComeWithTheLocalizer)
{
    // A localizer that has just been constructed, before any store has been used, must already
    // hold both stores' tables.
    const TLocalizer fresh({u"zettaro"_qs});
    ExpectRegistered(fresh, TMyMemIniFile::Texts());
    ExpectRegistered(fresh, THMRegIniFile::Texts());
}

TEST(UnitMessageRegistration, TemplateTextsComeWithTheDocumentsTexts)
{
    // Starts the localizer afresh, so that only the RegisterDefaults call below can have put the
    // template texts there.
    ResetLocalizer({u"zettaro"_qs});
    TDocument::RegisterDefaults();
    // ExpectRegistered reads only the "Default" section, so both tables must name that section.
    EXPECT_EQ(QString::fromUtf8(FigureTexts().Section), u"Default"_qs);
    EXPECT_EQ(QString::fromUtf8(KartenlayoutTexts().Section), u"Default"_qs);
    ExpectRegistered(Localizer(), FigureTexts().Texts);
    ExpectRegistered(Localizer(), KartenlayoutTexts().Texts);
}

} // namespace
