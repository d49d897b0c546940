#include "localisation/ulocalize.h"

#include "base/uMemIni.h"
#include "base/uResources.h"

#include <QSet>

#include <gtest/gtest.h>

#include <ostream>

namespace {

QByteArray germanBytes()
{
    return Resources::ReadResource(u"LANG"_qs, 100);
}

TEST(GermanResource, IsUtf16WithByteOrderMarkAndCrLf)
{
    const QByteArray bytes = germanBytes();
    ASSERT_GT(bytes.size(), 2);
    EXPECT_EQ(bytes.left(2), QByteArray("\xFF\xFE", 2));
    ASSERT_EQ(bytes.size() % 2, 0);
    const QString text = QString::fromUtf16(
        reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n') {
            EXPECT_TRUE(i > 0 && text[i - 1] == u'\r') << "lone LF at " << i;
        }
        if (text[i] == u'\r') {
            EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == u'\n') << "lone CR at " << i;
        }
    }
}

struct SectionRow
{
    const char *name;
    const char *section;
    int keys;
};

void PrintTo(const SectionRow &row, std::ostream *os)
{
    *os << row.name;
}

class GermanSections : public ::testing::TestWithParam<SectionRow>
{
};

TEST_P(GermanSections, HoldEveryKeyOnce)
{
    TMyMemIniFile ini;
    ini.LoadFromBytes(germanBytes());
    const SectionRow &row = GetParam();
    QStringList keys;
    ini.ReadSection(QString::fromLatin1(row.section), keys);
    EXPECT_EQ(keys.size(), row.keys);
    QSet<QString> seen;
    for (const QString &key : keys) {
        EXPECT_FALSE(key.isEmpty()) << "line without a key";
        EXPECT_FALSE(seen.contains(key.toLower())) << key.toStdString();
        seen.insert(key.toLower());
    }
}

// Beside the original texts, "TMaster" carries 9 and "Default" 30 texts of the print run, the
// PDF-file printer, the accessible names, the reader limits and the messages of the stores and
// templates, so translators see them too. The preview's side labels are the renderer's own.
// The QR code options and the vCard export add 3 and 5. The print page's calibration, side
// switch and automatic two-sided printing add 5 to "TMaster" and a section of their own; the
// layout grid's items, named for screen readers, 1; the scale correction shown on the print
// page 2 more. The question about a card file's changes adds 1 to "TMaster", the file writer's
// refusals 2 to "Default". The card stock's group and buttons on the card-type and print pages
// add 3 to "TMaster", their dialog a section of its own. The team's commands (a contact from a
// vCard, a list of people, its column mapping and the cards per person) keep their 41 texts in
// a section of their own.
INSTANTIATE_TEST_SUITE_P(Rows, GermanSections,
                         ::testing::Values(SectionRow{"MainWindow", "TMaster", 133},
                                           SectionRow{"Preview", "Vorschau", 2},
                                           SectionRow{"Assistant", "THelpWindow", 1},
                                           SectionRow{"Default", "Default", 76},
                                           SectionRow{"Localizer", "Localizer", 1},
                                           SectionRow{"SampleData", "Adresse", 5},
                                           SectionRow{"Brochures", "PDF", 3},
                                           SectionRow{"Links", "Links", 2},
                                           SectionRow{"Calibration", "TCalibrationDialog", 35},
                                           SectionRow{"SheetDialog", "TSheetDialog", 31},
                                           SectionRow{"Team", "Team", 41}),
                         [](const auto &info) { return std::string(info.param.name); });

struct TextRow
{
    const char *name;
    const char *section;
    const char *key;
    const char *expected; // as the localiser returns it, escapes resolved
};

void PrintTo(const TextRow &row, std::ostream *os)
{
    *os << row.name;
}

class GermanTexts : public ::testing::TestWithParam<TextRow>
{
};

TEST_P(GermanTexts, MatchTheDesign)
{
    TLocalizer loc;
    loc.SwitchLanguage(0);
    const TextRow &row = GetParam();
    EXPECT_EQ(loc.GetText(QString::fromLatin1(row.section), QString::fromUtf8(row.key)),
              QString::fromUtf8(row.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, GermanTexts,
    ::testing::Values(
        TextRow{"WindowCaption", "TMaster", "Master.Caption", "Zettaro"},
        TextRow{"OneSidedGermanText", "TMaster", "rbEinseitig.Caption", "e&inseitig"},
        TextRow{"PersonalDataGermanText", "TMaster", "gbPersDaten.Caption", "Persönliche Daten"},
        TextRow{"PhoneLabel", "TMaster", "laTele.Caption", "Telefon, Fax, E-&Mail:"},
        TextRow{"ExtraText", "TMaster", "gbExtraText.Caption", "Extratext"},
        TextRow{"OpenMenu", "TMaster", "mnuDateiOeffnen.Caption", "Ö&ffnen..."},
        TextRow{"Hint", "TMaster", "BtnDruckPosCenter.Hint", "Verschiebung auf 0 setzen"},
        TextRow{"PrintQuestion", "TMaster", "ID_DRUCK1",
                "Bitte legen Sie %d Visitenkartenbogen in den Drucker ein"},
        TextRow{"TurnSheets", "TMaster", "ID_DRUCK2",
                "Bitte legen Sie die Bögen jetzt so ein, dass die Rückseite bedruckt werden "
                "kann und klicken Sie dann auf OK"},
        TextRow{"NoLogo", "TMaster", "ID_OHNE", "ohne Logo"},
        TextRow{"BothSides", "TMaster", "ID_BEIDSEITIG", "Beidseitig"},
        TextRow{"UmlautKey", "TMaster", "ID_RÜCKSEITE", "Nur auf Rückseite"},
        TextRow{"PreviewLabel", "Vorschau", "Rückseite", "Rückseite"},
        TextRow{"Assistant", "THelpWindow", "HelpWindow.Caption", "Assistent"},
        TextRow{"Confirmation", "Default", "IDS_mtConfimation", "Frage"},
        TextRow{"NoToAll", "Default", "IDS_mbNoToAll", "N&ein zu Alle"},
        TextRow{"MissingLogo", "Default", "ID_NOLOGOFILE",
                "Die Logodatei %s konnte nicht gefunden werden."},
        TextRow{"NoLanguage", "Localizer", "NoLanguageFile", "Die Sprache wird nicht unterstützt"},
        TextRow{"SampleAddress", "Adresse", "Adresse", "Alleestr. 95\r\n98765 Musterdorf"},
        TextRow{"Software", "pdf", "Software", "pdf\\OrvantaSoftwareDeu.pdf"},
        TextRow{"Cards", "PDF", "Visitenkarten", "pdf\\Visitenkarten.pdf"},
        TextRow{"Accessories", "PDF", "Zubehör", "pdf\\Zubehoer.pdf"}),
    [](const auto &info) { return std::string(info.param.name); });

// The localiser's own German defaults and the German resource must not tell two stories.
TEST(GermanResource, AgreesWithTheRegisteredDefaults)
{
    TLocalizer defaults;
    TMyMemIniFile ini;
    ini.LoadFromBytes(germanBytes());
    QStringList sections;
    defaults.DefaultStore().ReadSections(sections);
    for (const QString &section : sections) {
        QStringList keys;
        defaults.DefaultStore().ReadSection(section, keys);
        for (const QString &key : keys)
            EXPECT_EQ(ini.ReadString(section, key, u"<missing>"_qs),
                      defaults.DefaultStore().ReadString(section, key, {}))
                << section.toStdString() << "/" << key.toStdString();
    }
    // The 33 standard texts are all there.
    for (const QString &key : TLocalizer::StandardTextKeys())
        EXPECT_TRUE(ini.ValueExists(u"Default"_qs, key)) << key.toStdString();
}

} // namespace
