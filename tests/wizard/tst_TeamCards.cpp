// A team's cards in the wizard: a contact taken from a vCard into the own data, a list of
// people read from a vCard file or a spreadsheet's export with its columns mapped, the person
// the own-data page shows, and the cards each person gets on the print page.

#include "WizardTestSupport.h"

#include "ScriptedDialogs.h"
#include "localisation/ulocalize.h"
#include "model/uDocument.h"
#include "model/uPeople.h"
#include "wizard/uPeopleDialogs.h"
#include "wizard/uTeamTexts.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <optional>
#include <ostream>

namespace {

using Page = TMaster::TPage;

const QByteArray ThreeCards =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Muster;Erika;;Dr.;\r\n"
    "FN:Dr. Erika Muster\r\nORG:Muster GmbH\r\nTEL;TYPE=WORK:+49 30 1234567\r\n"
    "EMAIL:erika@muster.example\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Klein;Max\r\nORG:Klein AG\r\n"
    "TITLE:Einkauf\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:4.0\r\nN:Gro\xC3\x9F;Anna;;;\r\nEND:VCARD\r\n";

// The wizard with its file questions and message boxes answered by the test, and the modal
// dialogs of the team commands answered by a handler while they are shown.
class TeamFixture : public MasterFixture
{
protected:
    void SetUp() override
    {
        FDialogs.OnFileDialog = [this](QFileDialog &dialog) {
            FFileTitles << dialog.windowTitle();
            return FFileAnswer;
        };
        FDialogs.OnMessageBox = [this](QMessageBox &box) {
            FMessages << box.text();
            return QMessageBox::Ok;
        };
        MasterFixture::SetUp();
    }

    QString WriteFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = FDir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Answers the next modal dialog with handler (which accepts or rejects it); looks again
    // while events are processed before it shows, for a while.
    void WhenDialogShows(std::function<void(QDialog &)> handler, int tries = 50)
    {
        FDialogSeen = false;
        QTimer::singleShot(0, [this, handler, tries] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog) {
                if (tries > 0)
                    WhenDialogShows(handler, tries - 1);
                return;
            }
            FDialogSeen = true;
            handler(*dialog);
        });
    }

    // The first n people of the list the fixture's cards carry.
    static TPeople People(int n)
    {
        TPeople people;
        for (int i = 1; i <= n; ++i)
            people << TPerson{QString(),
                              QStringLiteral("Person %1").arg(i),
                              QStringLiteral("Firma %1").arg(i),
                              {QStringLiteral("Beruf %1").arg(i)},
                              {QStringLiteral("Weg %1").arg(i)},
                              {QStringLiteral("Tel %1").arg(i)}};
        return people;
    }

    TScriptedDialogs FDialogs;
    QTemporaryDir FDir;
    QString FFileAnswer;
    QStringList FFileTitles;
    QStringList FMessages;
    bool FDialogSeen = false;
};

// "Aus vCard übernehmen…": one card is taken as it is, of several the chosen one; a cancelled
// choice and a file the reader refuses change nothing, the refusal said with the reader's
// words.
struct VCardRow
{
    const char *name;
    QByteArray bytes;
    int choose;        // the contact chosen in the list; -1: no list expected, -2: cancel
    const char *titel; // what the fields then show; nullptr: the card as it was
    const char *nameText;
    const char *firstTele; // the first phone/mail line, nullptr when not checked
};

void PrintTo(const VCardRow &row, std::ostream *os)
{
    *os << row.name;
}

class VCardImport : public TeamFixture, public ::testing::WithParamInterface<VCardRow>
{
};

TEST_P(VCardImport, FillsTheOwnDataOrChangesNothing)
{
    const VCardRow &row = GetParam();
    TDocument &doc = FMaster->Doc();
    const TPerson before = doc.CurrentData();
    FFileAnswer = WriteFile(QStringLiteral("kontakte.vcf"), row.bytes);
    ShowPage(Page::PageEigeneDaten);
    QStringList listed;
    if (row.choose != -1)
        WhenDialogShows([&](QDialog &dialog) {
            auto *list = dialog.findChild<QListWidget *>(QStringLiteral("lbKontakte"));
            ASSERT_TRUE(list);
            for (int i = 0; i < list->count(); ++i)
                listed << list->item(i)->text();
            if (row.choose < 0) {
                dialog.reject();
                return;
            }
            list->setCurrentRow(row.choose);
            dialog.accept();
        });
    Find<QPushButton>("BtnVCardUebernehmen")->click();

    ASSERT_EQ(FFileTitles.size(), 1);
    EXPECT_EQ(FFileTitles.front(), QStringLiteral("Kontakt aus vCard übernehmen"));
    EXPECT_EQ(FDialogSeen, row.choose != -1);
    if (row.choose != -1)
        EXPECT_EQ(listed, (QStringList{QStringLiteral("Erika Muster – Muster GmbH"),
                                       QStringLiteral("Max Klein – Klein AG"),
                                       QStringLiteral("Anna Groß")}));
    if (!row.titel) {
        EXPECT_EQ(doc.CurrentData(), before);
        EXPECT_EQ(Find<QLineEdit>("edName")->text(), before.Name);
        return;
    }
    EXPECT_TRUE(FMessages.isEmpty()) << FMessages.join(u'\n').toStdString();
    EXPECT_EQ(doc.Titel(), QString::fromUtf8(row.titel));
    EXPECT_EQ(doc.Name(), QString::fromUtf8(row.nameText));
    // The page shows what the card took.
    EXPECT_EQ(Find<QLineEdit>("edTitel")->text(), QString::fromUtf8(row.titel));
    EXPECT_EQ(Find<QLineEdit>("edName")->text(), QString::fromUtf8(row.nameText));
    EXPECT_EQ(MemoLines(Find<QPlainTextEdit>("meTele")), doc.TelefonFax());
    EXPECT_EQ(MemoLines(Find<QPlainTextEdit>("meBeruf")), doc.Beruf());
    if (row.firstTele) {
        ASSERT_FALSE(doc.TelefonFax().isEmpty());
        EXPECT_EQ(doc.TelefonFax().front(), QString::fromUtf8(row.firstTele));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, VCardImport,
    ::testing::Values(
        VCardRow{"OneCardIsTakenWithoutAQuestion",
                 "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:"
                 "J=C3=BCrgen;Hans;;Prof.;\r\nTEL;WORK:030 123456\r\nEND:VCARD\r\n",
                 -1, "Prof.", "Hans Jürgen", nullptr},
        VCardRow{"OfSeveralTheChosenOne", ThreeCards, 0, "Dr.", "Erika Muster", "Tel: 030 1234567"},
        VCardRow{"OfSeveralTheSecond", ThreeCards, 1, "", "Max Klein", nullptr},
        VCardRow{"ACancelledChoiceChangesNothing", ThreeCards, -2, nullptr, nullptr, nullptr}),
    [](const auto &info) { return std::string(info.param.name); });

// A file the reader refuses is named with the reader's reason, and the card stays as it was;
// so does a list import.
TEST_F(TeamFixture, ARefusedFileIsReportedWithTheReadersReason)
{
    const QByteArray broken = "BEGIN:VCARD\r\nVERSION:2.1\r\nN:A;B\r\nEND:VCARD\r\nBEGIN:VCARD\r\n"
                              "VERSION:2.1\r\nN;CHARSET=X-KLINGON:Qapla\r\nEND:VCARD\r\n";
    const QString reason = ReadVCards(broken, 0).Error;
    ASSERT_FALSE(reason.isEmpty());
    FFileAnswer = WriteFile(QStringLiteral("kaputt.vcf"), broken);
    TDocument &doc = FMaster->Doc();
    const TPerson before = doc.CurrentData();
    for (const char *button : {"BtnVCardUebernehmen", "BtnPersonenliste"}) {
        FMessages.clear();
        Find<QPushButton>(button)->click();
        ASSERT_EQ(FMessages.size(), 1) << button;
        EXPECT_EQ(FMessages.front(), QStringLiteral("Die Datei \"kaputt.vcf\" wurde nicht "
                                                    "übernommen:\r\n") +
                                         reason);
        EXPECT_EQ(doc.CurrentData(), before);
        EXPECT_TRUE(doc.People().isEmpty());
    }
}

// The mapping dialog of a spreadsheet export: a German and an English header preset by the
// guess, the preview showing the first rows as they will print; OK sets the list, and the
// own-data page then shows its first person.
struct MappingRow
{
    const char *name;
    QByteArray csv;
    QList<TPersonField> expected;
    const char *previewName;
    const char *previewFirma;
    QStringList previewAdresse;
};

void PrintTo(const MappingRow &row, std::ostream *os)
{
    *os << row.name;
}

class MappingDialog : public TeamFixture, public ::testing::WithParamInterface<MappingRow>
{
};

TEST_P(MappingDialog, PresetsTheGuessAndPreviewsTheRows)
{
    const MappingRow &row = GetParam();
    FFileAnswer = WriteFile(QStringLiteral("team.csv"), row.csv);
    ShowPage(Page::PageEigeneDaten);
    QList<TPersonField> shown;
    QList<TPerson> preview;
    QString previewText;
    WhenDialogShows([&](QDialog &dialog) {
        auto *mapping = qobject_cast<TPeopleMappingDialog *>(&dialog);
        ASSERT_TRUE(mapping);
        for (int i = 0; i < row.expected.size(); ++i) {
            auto *field = dialog.findChild<QComboBox *>(QStringLiteral("cbFeld%1").arg(i));
            ASSERT_TRUE(field) << i;
            shown << TPersonField(field->currentData().toInt());
        }
        preview = mapping->PreviewPeople();
        previewText = dialog.findChild<QWidget *>(QStringLiteral("tbVorschau"))
                          ->property("plainText")
                          .toString();
        dialog.accept();
    });
    Find<QPushButton>("BtnPersonenliste")->click();

    ASSERT_TRUE(FDialogSeen);
    EXPECT_EQ(FFileTitles, QStringList{QStringLiteral("Personenliste öffnen")});
    EXPECT_EQ(shown, row.expected);
    ASSERT_EQ(preview.size(), 2);
    EXPECT_EQ(preview[0].Name, QString::fromUtf8(row.previewName));
    EXPECT_EQ(preview[0].Firma, QString::fromUtf8(row.previewFirma));
    EXPECT_EQ(preview[0].Adresse, row.previewAdresse);
    // What the preview shows is what the card will print.
    for (const QString &line : preview[0].Adresse + preview[0].TelefonFax)
        EXPECT_TRUE(previewText.contains(line)) << line.toStdString();
    EXPECT_TRUE(previewText.contains(preview[1].Name)) << previewText.toStdString();
    EXPECT_TRUE(FMessages.isEmpty()) << FMessages.join(u'\n').toStdString();

    const TDocument &doc = FMaster->Doc();
    ASSERT_EQ(doc.People().size(), 2);
    EXPECT_EQ(doc.People().front(), preview[0]);
    EXPECT_EQ(doc.CurrentPerson(), 0);
    EXPECT_EQ(Find<QLineEdit>("edName")->text(), preview[0].Name);
    EXPECT_EQ(MemoLines(Find<QPlainTextEdit>("meAdresse")), preview[0].Adresse);
    EXPECT_TRUE(Find<QComboBox>("cbPerson")->isVisible());
    EXPECT_EQ(Find<QLabel>("lblPersonNr")->text(), QStringLiteral("1 / 2"));
}

using F = TPersonField;
INSTANTIATE_TEST_SUITE_P(
    Headers, MappingDialog,
    ::testing::Values(
        MappingRow{"German",
                   "Vorname;Nachname;Firma;Straße;PLZ;Ort;Telefon;E-Mail\r\n"
                   "Erika;Muster;Muster GmbH;Alleestr. 1;12345;Musterdorf;030 1234567;"
                   "erika@muster.example\r\n"
                   "Max;Klein;Klein AG;Weg 2;54321;Kleinstadt;040 765432;max@klein.example\r\n",
                   {F::GivenName, F::FamilyName, F::Firma, F::Strasse, F::PLZ, F::Ort, F::Telefon,
                    F::EMail},
                   "Erika Muster",
                   "Muster GmbH",
                   {QStringLiteral("Alleestr. 1"), QStringLiteral("12345 Musterdorf")}},
        MappingRow{
            "English",
            "First Name,Last Name,Company,Business Street,Business City,"
            "Business Postal Code,E-mail Address,Notes\n"
            "Jane,Miller,Miller Ltd,1 Main St,Springfield,12345,jane@miller.example,x\n"
            "John,Smith,Smith Inc,2 High St,Shelbyville,54321,john@smith.example,y\n",
            {F::GivenName, F::FamilyName, F::Firma, F::Strasse, F::Ort, F::PLZ, F::EMail, F::None},
            "Jane Miller",
            "Miller Ltd",
            {QStringLiteral("1 Main St"), QStringLiteral("12345 Springfield")}}),
    [](const auto &info) { return std::string(info.param.name); });

// The user's mapping is remembered for the header: the next file with the same columns opens
// with it, and the preview follows a change of the choice at once.
TEST_F(TeamFixture, TheChosenMappingComesBack)
{
    FFileAnswer = WriteFile(QStringLiteral("team.csv"), "Vorname;Nachname;Ehrenamt\r\n"
                                                        "Erika;Muster;Kassenwartin\r\n");
    QStringList berufBefore, berufAfter;
    WhenDialogShows([&](QDialog &dialog) {
        auto &mapping = static_cast<TPeopleMappingDialog &>(dialog);
        auto *department = dialog.findChild<QComboBox *>(QStringLiteral("cbFeld2"));
        ASSERT_TRUE(department);
        EXPECT_EQ(TPersonField(department->currentData().toInt()), TPersonField::None);
        berufBefore = mapping.PreviewPeople().front().Beruf;
        department->setCurrentIndex(department->findData(int(TPersonField::Beruf)));
        berufAfter = mapping.PreviewPeople().front().Beruf;
        dialog.accept();
    });
    Find<QPushButton>("BtnPersonenliste")->click();
    ASSERT_TRUE(FDialogSeen);
    EXPECT_TRUE(berufBefore.isEmpty());
    EXPECT_EQ(berufAfter, QStringList{QStringLiteral("Kassenwartin")});
    EXPECT_EQ(FMaster->Doc().People().front().Beruf, QStringList{QStringLiteral("Kassenwartin")});

    // Another export with the same columns, another day.
    FFileAnswer = WriteFile(QStringLiteral("team2.csv"), "Vorname;Nachname;Ehrenamt\r\n"
                                                         "Max;Klein;Schriftführer\r\n");
    QList<TPersonField> preset;
    WhenDialogShows([&](QDialog &dialog) {
        preset = static_cast<TPeopleMappingDialog &>(dialog).Mapping();
        dialog.reject();
    });
    Find<QPushButton>("BtnPersonenliste")->click();
    ASSERT_TRUE(FDialogSeen);
    EXPECT_EQ(preset, (QList<TPersonField>{F::GivenName, F::FamilyName, F::Beruf}));
    // Cancelled: the list stays the one of the first file.
    EXPECT_EQ(FMaster->Doc().People().front().Name, QStringLiteral("Erika Muster"));
}

// The chooser on the own-data page: the arrows and the names step through the list, the
// fields follow the person shown, and editing a field changes that person only. Removing the
// list leaves the card of the person shown.
TEST_F(TeamFixture, TheChooserStepsThroughThePeopleAndTheFieldsFollow)
{
    ShowPage(Page::PageEigeneDaten);
    EXPECT_FALSE(Find<QComboBox>("cbPerson")->isVisible());
    TDocument &doc = FMaster->Doc();
    doc.SetPeople(People(3));
    FMaster->UpdateControls();
    auto *chooser = Find<QComboBox>("cbPerson");
    auto *next = Find<QToolButton>("BtnNaechstePerson");
    auto *previous = Find<QToolButton>("BtnVorigePerson");
    auto *number = Find<QLabel>("lblPersonNr");
    ASSERT_TRUE(chooser->isVisible());
    ASSERT_EQ(chooser->count(), 3);
    EXPECT_EQ(chooser->itemText(2), QStringLiteral("Person 3"));

    const struct
    {
        std::function<void()> step;
        int person;
        const char *number;
        bool previousEnabled, nextEnabled;
    } steps[] = {
        {[] {}, 0, "1 / 3", false, true},
        {[&] { next->click(); }, 1, "2 / 3", true, true},
        {[&] { next->click(); }, 2, "3 / 3", true, false},
        {[&] { previous->click(); }, 1, "2 / 3", true, true},
        {[&] {
             chooser->setCurrentIndex(0);
             emit chooser->activated(0);
         },
         0, "1 / 3", false, true},
    };
    int n = 0;
    for (const auto &s : steps) {
        SCOPED_TRACE(n++);
        s.step();
        const TPerson &person = doc.People()[s.person];
        EXPECT_EQ(doc.CurrentPerson(), s.person);
        EXPECT_EQ(chooser->currentIndex(), s.person);
        EXPECT_EQ(number->text(), QString::fromLatin1(s.number));
        EXPECT_EQ(previous->isEnabled(), s.previousEnabled);
        EXPECT_EQ(next->isEnabled(), s.nextEnabled);
        EXPECT_EQ(Find<QLineEdit>("edName")->text(), person.Name);
        EXPECT_EQ(MemoLines(Find<QPlainTextEdit>("meBeruf")), person.Beruf);
        EXPECT_EQ(MemoLines(Find<QPlainTextEdit>("meAdresse")), person.Adresse);
        EXPECT_EQ(MemoLines(Find<QPlainTextEdit>("meTele")), person.TelefonFax);
    }

    // Editing changes the person shown, and the chooser names the person by the new name.
    next->click();
    Find<QLineEdit>("edName")->setText(QStringLiteral("Bertha Neu"));
    Find<QPlainTextEdit>("meTele")->setPlainText(QStringLiteral("Tel 99"));
    EXPECT_EQ(doc.People()[1].Name, QStringLiteral("Bertha Neu"));
    EXPECT_EQ(doc.People()[1].TelefonFax, QStringList{QStringLiteral("Tel 99")});
    EXPECT_EQ(doc.People()[0], People(3)[0]);
    EXPECT_EQ(doc.People()[2], People(3)[2]);
    EXPECT_EQ(chooser->itemText(1), QStringLiteral("Bertha Neu"));
    next->click();
    EXPECT_EQ(Find<QLineEdit>("edName")->text(), QStringLiteral("Person 3"));
    previous->click();
    EXPECT_EQ(Find<QLineEdit>("edName")->text(), QStringLiteral("Bertha Neu"));

    // The File menu offers the removal while there is a list; the card keeps the person shown.
    auto *remove = FMaster->findChild<QAction *>(QStringLiteral("mnuDateiPersonenlisteEntfernen"));
    ASSERT_TRUE(remove);
    EXPECT_TRUE(remove->isEnabled());
    Find<QToolButton>("BtnPersonenlisteEntfernen")->click();
    EXPECT_TRUE(doc.People().isEmpty());
    EXPECT_FALSE(chooser->isVisible());
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_EQ(doc.Name(), QStringLiteral("Bertha Neu"));
    EXPECT_EQ(Find<QLineEdit>("edName")->text(), QStringLiteral("Bertha Neu"));
}

// The print page with a list: the cards each person gets set the sheets the list needs, shown
// in the sheet count (then no choice of the user's) and in words; without the list the user's
// own count comes back.
struct SheetsRow
{
    const char *name;
    int people;
    int choice; // 0 whole sheet, 1 one card, 2 several
    int several;
    int sheets;
    const char *text;
};

void PrintTo(const SheetsRow &row, std::ostream *os)
{
    *os << row.name;
}

class PeopleSheets : public TeamFixture, public ::testing::WithParamInterface<SheetsRow>
{
};

TEST_P(PeopleSheets, AreWhatTheListNeeds)
{
    const SheetsRow &row = GetParam();
    ShowPage(Page::PageDrucken);
    auto *sheets = Find<QSpinBox>("seAnzahl");
    sheets->setValue(5);
    ASSERT_EQ(FMaster->Doc().Bogenlayout().SlotCount(), 10);
    FMaster->Doc().SetPeople(People(row.people));
    FMaster->UpdateControls();
    ASSERT_TRUE(Find<QGroupBox>("gbKartenJePerson")->isVisible());
    Find<QComboBox>("cbKartenJePerson")->setCurrentIndex(row.choice);
    EXPECT_EQ(Find<QSpinBox>("seKartenJePerson")->isEnabled(), row.choice == 2);
    if (row.choice == 2)
        Find<QSpinBox>("seKartenJePerson")->setValue(row.several);
    EXPECT_EQ(sheets->value(), row.sheets);
    EXPECT_FALSE(sheets->isEnabled());
    EXPECT_EQ(Find<QLabel>("labAnzahl")->text(), QString::fromUtf8(row.text));
    EXPECT_EQ(Page<TPrintPage>().CardsPerPerson(), row.choice == 0   ? 0
                                                   : row.choice == 1 ? 1
                                                                     : row.several);
    // The print position makes way for the group.
    EXPECT_GT(Find<QGroupBox>("gbDruckbereich")->y(),
              Find<QGroupBox>("gbKartenJePerson")->geometry().bottom());

    FMaster->Doc().SetPeople({});
    FMaster->UpdateControls();
    EXPECT_FALSE(Find<QGroupBox>("gbKartenJePerson")->isVisible());
    EXPECT_TRUE(sheets->isEnabled());
    EXPECT_EQ(sheets->value(), 5);
    EXPECT_EQ(Find<QLabel>("labAnzahl")->text(), QStringLiteral("entspricht 50 Visitenkarten"));
}

INSTANTIATE_TEST_SUITE_P(
    Choices, PeopleSheets,
    ::testing::Values(SheetsRow{"ThreeEachOfSeven", 7, 2, 3, 3, "3 Bögen für 7 Personen"},
                      SheetsRow{"WholeSheetEach", 7, 0, 0, 7, "7 Bögen für 7 Personen"},
                      SheetsRow{"OneCardEach", 7, 1, 0, 1, "1 Bogen für 7 Personen"},
                      SheetsRow{"OnePersonAlone", 1, 0, 0, 1, "1 Bogen für 1 Person"}),
    [](const auto &info) { return std::string(info.param.name); });

// A list that needs more sheets than a run prints is refused with the numbers before any
// question about the sheets; fewer cards each make it printable again.
TEST_F(TeamFixture, MoreSheetsThanARunPrintsAreRefused)
{
    FDialogs.OnMessageBox = [this](QMessageBox &box) {
        FMessages << box.text();
        return QMessageBox::Cancel;
    };
    FMaster->Doc().SetPeople(People(120));
    FMaster->UpdateControls();
    ShowPage(Page::PageDrucken);
    EXPECT_EQ(Find<QLabel>("labAnzahl")->text(), QStringLiteral("120 Bögen für 120 Personen"));
    Find<QPushButton>("BtnWeiter")->click();
    EXPECT_EQ(FMessages, QStringList{QStringLiteral(
                             "Die 120 Personen brauchen 120 Bögen, ein Druck umfasst höchstens "
                             "99. Bitte wählen Sie weniger Karten je Person oder teilen Sie die "
                             "Liste.")});
    FMessages.clear();
    Find<QComboBox>("cbKartenJePerson")->setCurrentIndex(1);
    Find<QPushButton>("BtnWeiter")->click();
    EXPECT_EQ(FMessages,
              QStringList{FMaster->FormatText(QStringLiteral("ID_DRUCK1"), {qlonglong(12)})});
}

// "3 Bögen für 7 Personen" takes each count's own form in the languages that have several.
struct CountedRow
{
    const char *name;
    int language;
    int sheets, people;
    const char *expected;
};

void PrintTo(const CountedRow &row, std::ostream *os)
{
    *os << row.name;
}

class SheetsForPeopleText : public ::testing::TestWithParam<CountedRow>
{
};

TEST_P(SheetsForPeopleText, UsesThePluralFormsOfTheLanguage)
{
    const CountedRow &row = GetParam();
    const auto german = qScopeGuard([] { Localizer().SwitchLanguage(0); });
    Localizer().SwitchLanguage(row.language);
    ASSERT_EQ(Localizer().LanguageIndex(), row.language);
    EXPECT_EQ(TeamTexts::SheetsForPeopleText(row.sheets, row.people).toStdString(),
              std::string(row.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Languages, SheetsForPeopleText,
    ::testing::Values(CountedRow{"German", 0, 3, 7, "3 Bögen für 7 Personen"},
                      CountedRow{"GermanOne", 0, 1, 1, "1 Bogen für 1 Person"},
                      CountedRow{"English", 1, 1, 2, "1 sheet for 2 people"},
                      CountedRow{"French", 2, 2, 1, "2 feuilles pour 1 personne"},
                      CountedRow{"Hungarian", 7, 3, 7, "3 ív 7 személy számára"},
                      CountedRow{"CzechFew", 8, 2, 3, "2 archy pro 3 osoby"},
                      CountedRow{"CzechMany", 8, 5, 12, "5 archů pro 12 osob"},
                      CountedRow{"CzechOne", 8, 1, 1, "1 arch pro 1 osobu"},
                      CountedRow{"SlovakMany", 9, 7, 21, "7 hárkov pre 21 osôb"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
