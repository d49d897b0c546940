// The card-stock dialog: sheets it refuses and the reason it gives, a sheet typed as a ruler
// shows it (either decimal mark, inches), sheets stored by name and found again, and what OK
// and Cancel do to the card when the dialog is opened from the card-type and the print page.

#include "ScriptedDialogs.h"
#include "TestSupport.h"
#include "WizardTestSupport.h"

#include "localisation/ulocalize.h"
#include "model/uDocument.h"
#include "wizard/FSheetDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Page = TMaster::TPage;

// One field of the dialog and what is entered in it: text for a line, a number for a count or
// the paper's entry.
struct TEntry
{
    const char *Field;
    const char *Value;
};

// The odd sheet as a ruler on it reads, some of it with a decimal comma or in inches.
const std::vector<TEntry> OddSheetEntries = {
    {"cbPapier", "0"},
    {"edKartenbreite", "60,0"},
    {"edKartenhoehe", "60"},
    {"seSpalten", "3"},
    {"seZeilen", "4"},
    {"edRandLinks", "10"},
    {"edRandOben", "0,7874016 in"},
    {"edAbstandX", "3"},
    {"edAbstandY", "5.0"},
};

void Enter(TSheetDialog &dialog, const std::vector<TEntry> &entries)
{
    for (const TEntry &e : entries) {
        const QString name = QString::fromLatin1(e.Field);
        const QString value = QString::fromUtf8(e.Value);
        if (auto *edit = dialog.findChild<QLineEdit *>(name))
            edit->setText(value);
        else if (auto *spin = dialog.findChild<QSpinBox *>(name))
            spin->setValue(value.toInt());
        else if (auto *box = dialog.findChild<QComboBox *>(name))
            box->setCurrentIndex(value.toInt());
        else
            ADD_FAILURE() << "the dialog has no field " << e.Field;
    }
}

template <class T> T *Control(const TSheetDialog &dialog, const char *name)
{
    return FindControl<T>(dialog, name);
}

void ExpectOddSheet(const TBogenlayout &s)
{
    const TBogenlayout odd = TestSupport::OddSheet(QString());
    EXPECT_EQ(s.SheetWidth, odd.SheetWidth);
    EXPECT_EQ(s.SheetHeight, odd.SheetHeight);
    EXPECT_FLOAT_EQ(s.CardWidth, odd.CardWidth);
    EXPECT_FLOAT_EQ(s.CardHeight, odd.CardHeight);
    EXPECT_EQ(s.Columns, odd.Columns);
    EXPECT_EQ(s.Rows, odd.Rows);
    EXPECT_FLOAT_EQ(s.MarginLeft, odd.MarginLeft);
    EXPECT_NEAR(s.MarginTop, odd.MarginTop, 1e-4);
    EXPECT_FLOAT_EQ(s.GapX, odd.GapX);
    EXPECT_FLOAT_EQ(s.GapY, odd.GapY);
    EXPECT_EQ(s.Folded, odd.Folded);
}

QString DialogText(const char *key)
{
    return TSheetDialog::Texts().Text(key);
}

class SheetDialog : public MasterFixture
{
protected:
    // Runs act on the sheet dialog once a click has opened it, then lets the click return.
    void WhenOpen(const std::function<void(TSheetDialog &)> &act)
    {
        QTimer::singleShot(0, FMaster.get(), [act] {
            auto *dialog = qobject_cast<TSheetDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr) << "no sheet dialog open";
            act(*dialog);
            // A test that did not close it closes it, so that the click returns.
            if (dialog->isVisible())
                dialog->reject();
        });
    }
};

// ---------------------------------------------------------------------------------------------
// Sheets that cannot be printed on: OK stays off and the reason is shown.

struct RefusedRow
{
    std::string name;
    std::vector<TEntry> entries;
    std::function<QString()> reason;
};

void PrintTo(const RefusedRow &row, std::ostream *os)
{
    *os << row.name;
}

class RefusedSheets : public SheetDialog, public ::testing::WithParamInterface<RefusedRow>
{
};

TEST_P(RefusedSheets, KeepOKOffAndSayWhy)
{
    TSheetDialog dialog(TBogenlayout(), FMaster.get());
    dialog.show();
    ASSERT_TRUE(Control<QPushButton>(dialog, "BtnBogenOK")->isEnabled());
    Enter(dialog, GetParam().entries);
    const QString reason = GetParam().reason();
    EXPECT_EQ(dialog.Problem(), reason);
    EXPECT_EQ(Control<QLabel>(dialog, "lblBogenProblem")->text(), reason);
    EXPECT_FALSE(Control<QPushButton>(dialog, "BtnBogenOK")->isEnabled());
    EXPECT_FALSE(dialog.Sheet());
    // Enter does not take it either.
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RefusedSheets,
    ::testing::Values(RefusedRow{"ColumnsOverlap",
                                 {{"edAbstandX", "-5"}},
                                 [] { return SheetTexts().Text("ID_SHEETOVERLAP"); }},
                      RefusedRow{"RowsOverlap",
                                 {{"edAbstandY", "-0,5"}},
                                 [] { return SheetTexts().Text("ID_SHEETOVERLAP"); }},
                      RefusedRow{"OffTheRightEdge",
                                 {{"edRandLinks", "40"}},
                                 [] { return SheetTexts().Text("ID_SHEETOUTSIDE"); }},
                      RefusedRow{"OffTheBottom",
                                 {{"edKartenhoehe", "60"}},
                                 [] { return SheetTexts().Text("ID_SHEETOUTSIDE"); }},
                      // Letter paper is 17.6 mm lower than A4: the fifth row leaves it.
                      RefusedRow{"OffTheLetterPaper",
                                 {{"cbPapier", "1"}},
                                 [] { return SheetTexts().Text("ID_SHEETOUTSIDE"); }},
                      RefusedRow{
                          "OffAPaperOfItsOwn",
                          {{"cbPapier", "2"}, {"edPapierBreite", "190"}, {"edPapierHoehe", "300"}},
                          [] { return SheetTexts().Text("ID_SHEETOUTSIDE"); }},
                      RefusedRow{"NotALength",
                                 {{"edKartenbreite", "8S"}},
                                 [] {
                                     return TSheetDialog::Texts().Format(
                                         "NoLength",
                                         {QStringLiteral("Kartenbreite"), QStringLiteral("8S")});
                                 }}),
    [](const auto &info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------

// The odd sheet typed into the fields is the odd sheet: the paper from the list, a decimal
// comma, a point and inches read by the sheet reader; the list turns to the user's own sheet.
TEST_F(SheetDialog, TakesTheOddSheetAsTyped)
{
    TSheetDialog dialog(TBogenlayout(), FMaster.get());
    dialog.show();
    EXPECT_EQ(Control<QComboBox>(dialog, "cbBogenwahl")->currentIndex(), 0);
    Enter(dialog, OddSheetEntries);
    EXPECT_TRUE(dialog.Problem().isEmpty()) << dialog.Problem().toStdString();
    EXPECT_TRUE(Control<QPushButton>(dialog, "BtnBogenOK")->isEnabled());
    EXPECT_EQ(Control<QLabel>(dialog, "lblBogenProblem")->text(),
              TSheetDialog::Texts().Format("Cards", {qlonglong(12)}));
    auto *list = Control<QComboBox>(dialog, "cbBogenwahl");
    EXPECT_EQ(list->currentIndex(), list->count() - 1);
    const std::optional<TBogenlayout> sheet = dialog.Sheet();
    ASSERT_TRUE(sheet);
    ExpectOddSheet(*sheet);
    EXPECT_EQ(sheet->Name, DialogText("Own"));
    Control<QPushButton>(dialog, "BtnBogenOK")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// A sheet stored under a name is in the settings and in the list of a dialog opened later;
// chosen there, it fills the fields.
TEST_F(SheetDialog, StoresASheetByNameAndFindsItAgain)
{
    {
        TSheetDialog dialog(TBogenlayout(), FMaster.get());
        Enter(dialog, OddSheetEntries);
        EXPECT_FALSE(Control<QPushButton>(dialog, "BtnBogenSpeichern")->isEnabled());
        Control<QLineEdit>(dialog, "edBogenName")->setText(QStringLiteral("Quadrate 60"));
        Control<QPushButton>(dialog, "BtnBogenSpeichern")->click();
    }
    const std::vector<TBogenlayout> stored = StoredSheets();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].Name, u"Quadrate 60"_qs);
    ExpectOddSheet(stored[0]);
    ASSERT_TRUE(FindSheet(QStringLiteral("quadrate 60")));

    TSheetDialog again(TBogenlayout(), FMaster.get());
    auto *list = Control<QComboBox>(again, "cbBogenwahl");
    const int entry = list->findText(QStringLiteral("Quadrate 60"), Qt::MatchStartsWith);
    ASSERT_GE(entry, 0);
    list->setCurrentIndex(entry);
    EXPECT_EQ(Control<QLineEdit>(again, "edKartenbreite")->text(), u"60"_qs);
    EXPECT_EQ(Control<QSpinBox>(again, "seSpalten")->value(), 3);
    EXPECT_EQ(Control<QLineEdit>(again, "edBogenName")->text(), u"Quadrate 60"_qs);
    const std::optional<TBogenlayout> sheet = again.Sheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(*sheet, stored[0]);

    // Opened on the stored sheet, the dialog shows it chosen.
    TSheetDialog onStored(stored[0], FMaster.get());
    EXPECT_EQ(Control<QComboBox>(onStored, "cbBogenwahl")->currentIndex(), entry);
}

// A built-in sheet's name is not given away; a stored name is replaced only when the user
// says so.
TEST_F(SheetDialog, RefusesBuiltInNamesAndAsksBeforeReplacing)
{
    TScriptedDialogs dialogs;
    QStringList asked;
    QMessageBox::StandardButton answer = QMessageBox::No;
    dialogs.OnMessageBox = [&](QMessageBox &box) {
        asked << box.text();
        return box.standardButtons().testFlag(QMessageBox::Yes) ? answer : QMessageBox::Ok;
    };
    TSheetDialog dialog(TBogenlayout(), FMaster.get());
    Enter(dialog, OddSheetEntries);
    auto *name = Control<QLineEdit>(dialog, "edBogenName");
    auto *store = Control<QPushButton>(dialog, "BtnBogenSpeichern");

    name->setText(QStringLiteral("A4-10x85x54"));
    store->click();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], TSheetDialog::Texts().Format("NameBuiltIn", {u"A4-10x85x54"_qs}));
    EXPECT_TRUE(StoredSheets().empty());

    name->setText(QStringLiteral("Quadrate"));
    store->click();
    ASSERT_EQ(StoredSheets().size(), 1u);
    EXPECT_EQ(asked.size(), 1);

    Enter(dialog, {{"edAbstandX", "4"}});
    name->setText(QStringLiteral("QUADRATE"));
    store->click();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[1], TSheetDialog::Texts().Format("NameReplace", {u"Quadrate"_qs}));
    ASSERT_EQ(StoredSheets().size(), 1u);
    EXPECT_FLOAT_EQ(StoredSheets()[0].GapX, 3.0f);

    answer = QMessageBox::Yes;
    store->click();
    ASSERT_EQ(StoredSheets().size(), 1u);
    EXPECT_FLOAT_EQ(StoredSheets()[0].GapX, 4.0f);
    EXPECT_EQ(StoredSheets()[0].Name, u"QUADRATE"_qs);
}

// From the card-type page: OK gives the card the sheet and the kind of card it carries, and
// the page shows both.
TEST_F(SheetDialog, OKFromTheCardTypePageSetsTheSheetAndTheKind)
{
    ShowPage(Page::PageKartentyp);
    Find<QRadioButton>("rbKlappvisitenkarte")->click();
    ASSERT_EQ(FMaster->Doc().Kartentyp(), 1);
    const TBogenlayout letter = *FindSheet(QStringLiteral("letter-10x3.5x2in"));
    WhenOpen([](TSheetDialog &dialog) {
        auto *list = Control<QComboBox>(dialog, "cbBogenwahl");
        list->setCurrentIndex(
            list->findText(QStringLiteral("letter-10x3.5x2in"), Qt::MatchStartsWith));
        Control<QPushButton>(dialog, "BtnBogenOK")->click();
    });
    Find<QPushButton>("BtnKartenbogen")->click();
    EXPECT_EQ(FMaster->Doc().Bogenlayout(), letter);
    EXPECT_EQ(FMaster->Doc().Kartentyp(), 0);
    EXPECT_TRUE(Find<QRadioButton>("rbStandardkarte")->isChecked());
    EXPECT_TRUE(Find<QLabel>("lblKartenbogen")->text().startsWith(letter.Name));
    EXPECT_TRUE(Find<QLabel>("lblKartenbogen")->text().contains(TSheetDialog::Summary(letter)));

    // A folded sheet makes the card a folded one.
    WhenOpen([](TSheetDialog &dialog) {
        Enter(dialog, {{"cbPapier", "0"},
                       {"edKartenbreite", "170"},
                       {"edKartenhoehe", "55"},
                       {"seSpalten", "1"},
                       {"seZeilen", "5"},
                       {"edRandLinks", "20"},
                       {"edRandOben", "12"}});
        Control<QCheckBox>(dialog, "cbKlappkarten")->setChecked(true);
        Control<QPushButton>(dialog, "BtnBogenOK")->click();
    });
    Find<QPushButton>("BtnKartenbogen")->click();
    EXPECT_EQ(FMaster->Doc().Kartentyp(), 1);
    EXPECT_TRUE(FMaster->Doc().Bogenlayout().Folded);
    EXPECT_FLOAT_EQ(FMaster->Doc().Bogenlayout().MarginTop, 12.0f);
    EXPECT_TRUE(Find<QRadioButton>("rbKlappvisitenkarte")->isChecked());
}

TEST_F(SheetDialog, CancelLeavesEverything)
{
    ShowPage(Page::PageKartentyp);
    const TBogenlayout before = FMaster->Doc().Bogenlayout();
    const bool modified = FMaster->Doc().Modified();
    const QString label = Find<QLabel>("lblKartenbogen")->text();
    WhenOpen([](TSheetDialog &dialog) {
        Enter(dialog, OddSheetEntries);
        Control<QPushButton>(dialog, "BtnBogenAbbrechen")->click();
    });
    Find<QPushButton>("BtnKartenbogen")->click();
    EXPECT_EQ(FMaster->Doc().Bogenlayout(), before);
    EXPECT_EQ(FMaster->Doc().Kartentyp(), 0);
    EXPECT_EQ(FMaster->Doc().Modified(), modified);
    EXPECT_EQ(Find<QLabel>("lblKartenbogen")->text(), label);
    EXPECT_TRUE(StoredSheets().empty());
}

// From the print page: the number of cards follows the sheet, and its name is told beside it.
TEST_F(SheetDialog, OKFromThePrintPageUpdatesTheCardCount)
{
    ShowPage(Page::PageDrucken);
    Find<QSpinBox>("seAnzahl")->setValue(2);
    EXPECT_EQ(Find<QLabel>("labAnzahl")->text(),
              FMaster->FormatText(QStringLiteral("ID_ANZKARTEN"), {qlonglong(20)}));
    WhenOpen([](TSheetDialog &dialog) {
        Enter(dialog, OddSheetEntries);
        Control<QLineEdit>(dialog, "edBogenName")->setText(QStringLiteral("Quadrate"));
        Control<QPushButton>(dialog, "BtnBogenOK")->click();
    });
    Find<QPushButton>("BtnKartenbogenDrucken")->click();
    EXPECT_EQ(FMaster->Doc().Bogenlayout().SlotCount(), 12);
    EXPECT_EQ(FMaster->Doc().Bogenlayout().Name, u"Quadrate"_qs);
    EXPECT_EQ(Find<QLabel>("labAnzahl")->text(),
              FMaster->FormatText(QStringLiteral("ID_ANZKARTEN"), {qlonglong(24)}));
    const QString tip = TSheetDialog::Texts().Format("PageSheet", {u"Quadrate"_qs});
    EXPECT_TRUE(Find<QLabel>("labAnzahl")->toolTip().startsWith(tip));
    EXPECT_TRUE(Find<QPushButton>("BtnKartenbogenDrucken")->toolTip().startsWith(tip));
    // Not stored: only the card carries it.
    EXPECT_TRUE(StoredSheets().empty());
}

// The chosen sheet goes into the card file and comes back with it; a new card keeps the sheet
// it was being made for.
TEST_F(SheetDialog, TheCardFileKeepsTheChosenSheet)
{
    TScriptedDialogs dialogs;
    dialogs.OnMessageBox = [](QMessageBox &) { return QMessageBox::No; };
    ShowPage(Page::PageKartentyp);
    WhenOpen([](TSheetDialog &dialog) {
        Enter(dialog, OddSheetEntries);
        Control<QLineEdit>(dialog, "edBogenName")->setText(QStringLiteral("Quadrate"));
        Control<QPushButton>(dialog, "BtnBogenOK")->click();
    });
    Find<QPushButton>("BtnKartenbogen")->click();
    const TBogenlayout chosen = FMaster->Doc().Bogenlayout();
    ASSERT_EQ(chosen.Name, u"Quadrate"_qs);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("quadrate.ztr"));
    ASSERT_TRUE(FMaster->Doc().WriteToFile(path));
    EXPECT_TRUE(TestSupport::ReadFile(path).contains("[Kartenbogen]"));

    Find<QAction>("mnuDateiNeu")->trigger();
    EXPECT_EQ(FMaster->Doc().Bogenlayout(), chosen);

    WhenOpen([](TSheetDialog &dialog) {
        Control<QComboBox>(dialog, "cbBogenwahl")->setCurrentIndex(0);
        Control<QPushButton>(dialog, "BtnBogenOK")->click();
    });
    Find<QPushButton>("BtnKartenbogen")->click();
    ASSERT_EQ(FMaster->Doc().Bogenlayout(), DefaultSheet(false));

    ASSERT_TRUE(FMaster->Doc().ReadFromFile(path));
    EXPECT_EQ(FMaster->Doc().Bogenlayout(), chosen);
}

} // namespace
