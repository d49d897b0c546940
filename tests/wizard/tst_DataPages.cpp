// Data entry: every keystroke reaches the document and the views, the memos' line limits, the
// card-type switches, the logo labels and filling the controls from the document.

#include "WizardTestSupport.h"

#include "ScriptedDialogs.h"
#include "model/uDocument.h"
#include "windows/uMMWindow.h"
#include "wizard/uDrawGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <ostream>

namespace {

using Page = TMaster::TPage;

TEST_F(MasterFixture, KeystrokeInNameCopiesAllNineFieldsAndRepaints)
{
    // Controls changed while filling are not copied yet: the document still has its own data.
    FMaster->SetUpdating(true);
    // The line break splits the text into two entries, so the document is expected to hold Beruf
    // as a two-item list.
    Find<QPlainTextEdit>("meBeruf")->setPlainText(QStringLiteral("Beruf A\nBeruf B"));
    Find<QPlainTextEdit>("meAdresse")->setPlainText(QStringLiteral("Weg 1"));
    Find<QPlainTextEdit>("meTele")->setPlainText(QStringLiteral("Tel 1"));
    Find<QPlainTextEdit>("meTextfeld1")->setPlainText(QStringLiteral("Rück 1"));
    Find<QPlainTextEdit>("meTextfeld2")->setPlainText(QStringLiteral("Rück 2"));
    Find<QPlainTextEdit>("meExtraText")->setPlainText(QStringLiteral("Innen\n"));
    Find<QPlainTextEdit>("meExtraTextRueckseite")->setPlainText(QString());
    Find<QLineEdit>("edTitel")->setText(QStringLiteral("Dr."));
    Find<QLineEdit>("edName")->setText(QStringLiteral("Max"));
    FMaster->SetUpdating(false);
    // While Updating is set, control changes are not copied, so the document still lacks "Max".
    // The single keystroke below must then copy all nine controls filled here, not only the name.
    EXPECT_NE(FMaster->Doc().Name(), QStringLiteral("Max"));

    ShowPage(Page::PageLayout);
    Find<QLineEdit>("edName")->setFocus();
    // Processing events before the counters exist flushes the paints from showing the page and
    // moving the focus. The counters then see only what the keystroke causes.
    QApplication::processEvents();
    PaintCounter previewPaints(Preview()->viewport());
    PaintCounter gridPaints(Grid()->viewport());
    // keyClicks types at the cursor, which setText left at the end, so "Max" becomes "MaxX".
    QTest::keyClicks(Find<QLineEdit>("edName"), QStringLiteral("X"));

    const TDocument &doc = FMaster->Doc();
    EXPECT_EQ(doc.Titel(), QStringLiteral("Dr."));
    EXPECT_EQ(doc.Name(), QStringLiteral("MaxX"));
    EXPECT_EQ(doc.Beruf(), (QStringList{QStringLiteral("Beruf A"), QStringLiteral("Beruf B")}));
    EXPECT_EQ(doc.Adresse(), QStringList{QStringLiteral("Weg 1")});
    EXPECT_EQ(doc.TelefonFax(), QStringList{QStringLiteral("Tel 1")});
    EXPECT_EQ(doc.BackText1(), QStringList{QStringLiteral("Rück 1")});
    EXPECT_EQ(doc.BackText2(), QStringList{QStringLiteral("Rück 2")});
    // A final line break adds no empty line; an empty memo is an empty list.
    EXPECT_EQ(doc.KlappTextInnen(), QStringList{QStringLiteral("Innen")});
    EXPECT_TRUE(doc.KlappTextAussen().isEmpty());
    EXPECT_TRUE(doc.Modified());

    // Repaints are queued rather than drawn during the keystroke, so events must run before the
    // counters are read.
    QApplication::processEvents();
    EXPECT_GE(previewPaints.Count, 1);
    EXPECT_GE(gridPaints.Count, 1);
}

TEST_F(MasterFixture, TypedTextShowsInThePreviewAndTheThumbnails)
{
    ShowPage(Page::PageLayout);
    Find<QLineEdit>("edName")->clear();
    QApplication::processEvents();
    // Cell 0,0 is rendered at a fixed 160x150 with the name cleared. It is the reference for the
    // same cell rendered after typing.
    const QImage emptyCell =
        Page<TLayoutPage>().RenderLayoutCell(0, 0, QSize(160, 150), false, false);
    const QImage emptyPreview = Preview()->grab().toImage();
    // Twelve wide W characters are used so that the name surely changes pixels in both the small
    // cell and the preview.
    Find<QLineEdit>("edName")->setText(QStringLiteral("WWWWWWWWWWWW"));
    QApplication::processEvents();
    const QImage typedCell =
        Page<TLayoutPage>().RenderLayoutCell(0, 0, QSize(160, 150), false, false);
    const QImage typedPreview = Preview()->grab().toImage();
    EXPECT_NE(emptyCell, typedCell);
    EXPECT_NE(emptyPreview, typedPreview);
}

// Enter is refused once a memo shows its number of lines, wrapped lines included.
struct MemoRow
{
    // name only labels the generated test; memo is the objectName looked up in the window.
    const char *name;
    const char *memo;
    int extraLines; // lines of short text before Enter
    bool longLine;  // one line long enough to wrap
    // The expected outcome: true means Enter must leave the text unchanged.
    bool refused;
};

// gtest calls this to print a parameter, so failures show the row's name instead of raw struct
// bytes.
void PrintTo(const MemoRow &row, std::ostream *os)
{
    *os << row.name;
}

class MemoLimit : public MasterFixture, public ::testing::WithParamInterface<MemoRow>
{
};

TEST_P(MemoLimit, RefusesEnterWhenFull)
{
    const MemoRow &row = GetParam();
    // A folded two-sided card makes every memo in the rows take part, including meExtraText and
    // the back page's memos.
    Find<QRadioButton>("rbKlappvisitenkarte")->click();
    Find<QRadioButton>("rbBeidseitig")->click();
    auto *memo = FMaster->findChild<QPlainTextEdit *>(QString::fromLatin1(row.memo));
    ASSERT_NE(memo, nullptr);
    // The memo must sit on the page in front so that wrapping is measured at its real width. The
    // back page is chosen when tsRueckseite contains the memo; otherwise the own-data page is
    // chosen.
    ShowPage(memo->window() == FMaster.get() && Find<QWidget>("tsRueckseite")->isAncestorOf(memo)
                 ? Page::PageRueckseite
                 : Page::PageEigeneDaten);
    QStringList lines;
    for (int i = 0; i < row.extraLines; ++i)
        lines << QStringLiteral("Zeile %1").arg(i + 1);
    if (row.longLine)
        lines << QStringLiteral("Eine recht lange Zeile, die in der Breite des Feldes sicher "
                                "umbrochen wird");
    // Example: BerufTwoLinesAccepts sets "Zeile 1\nZeile 2", two lines.
    // BerufWrappedLineCountsTwice sets one short line plus a long line that wraps, three shown
    // lines, and expects Enter to be refused, just as with three short lines.
    memo->setPlainText(lines.join(QLatin1Char('\n')));
    memo->setFocus();
    memo->moveCursor(QTextCursor::End);
    // Layout and wrapping are done in events, and MemoLineCount depends on them.
    QApplication::processEvents();
    const QString before = memo->toPlainText();
    // The count is taken only for the failure message.
    const int shown = TDataPage::MemoLineCount(memo);
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_EQ(memo->toPlainText() == before, row.refused) << "lines shown: " << shown;
    // Typing within a line is never limited.
    QTest::keyClick(memo, Qt::Key_A);
    EXPECT_TRUE(memo->toPlainText().endsWith(QLatin1Char('a')));
}

// The lambda names each instance after its row, for example
// MemoLimit.RefusesEnterWhenFull/AdresseSixLinesRefuses.
INSTANTIATE_TEST_SUITE_P(
    Memos, MemoLimit,
    ::testing::Values(MemoRow{"BerufTwoLinesAccepts", "meBeruf", 2, false, false},
                      MemoRow{"BerufThreeLinesRefuses", "meBeruf", 3, false, true},
                      MemoRow{"BerufWrappedLineCountsTwice", "meBeruf", 1, true, true},
                      MemoRow{"AdresseFiveLinesAccepts", "meAdresse", 5, false, false},
                      MemoRow{"AdresseSixLinesRefuses", "meAdresse", 6, false, true},
                      MemoRow{"TeleTenLinesRefuses", "meTele", 10, false, true},
                      MemoRow{"ExtraTextSevenLinesRefuses", "meExtraText", 7, false, true},
                      MemoRow{"Textfeld1FourLinesAccepts", "meTextfeld1", 4, false, false},
                      MemoRow{"Textfeld2FiveLinesRefuses", "meTextfeld2", 5, false, true},
                      MemoRow{"BackExtraTextSevenLinesRefuses", "meExtraTextRueckseite", 7, false,
                              true}),
    [](const ::testing::TestParamInfo<MemoRow> &info) { return info.param.name; });

TEST_F(MasterFixture, ShiftEnterMakesALineOfItsOwn)
{
    Find<QPlainTextEdit>("meBeruf")->setPlainText(QStringLiteral("Arzt"));
    Find<QPlainTextEdit>("meBeruf")->setFocus();
    Find<QPlainTextEdit>("meBeruf")->moveCursor(QTextCursor::End);
    // In Qt's text edits Shift+Return inserts a line separator rather than a new paragraph. The
    // document must still split the text there into two entries.
    QTest::keyClick(Find<QPlainTextEdit>("meBeruf"), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(Find<QPlainTextEdit>("meBeruf"), QStringLiteral("Chirurg"));
    EXPECT_EQ(FMaster->Doc().Beruf(),
              (QStringList{QStringLiteral("Arzt"), QStringLiteral("Chirurg")}));
}

TEST_F(MasterFixture, TwoSidedShowsBackTabAndCentringOption)
{
    Find<QRadioButton>("rbBeidseitig")->click();
    EXPECT_TRUE(Tabs()->isTabVisible(Page::PageRueckseite));
    // isVisibleTo asks about visibility relative to the group box, so the check holds even though
    // the layout page is not in front.
    EXPECT_TRUE(Find<QCheckBox>("cbTextZentrierenRueckseite")
                    ->isVisibleTo(Find<QGroupBox>("gbLayoutDetails")));
    EXPECT_TRUE(FMaster->Doc().MitRueckseite());
    Find<QRadioButton>("rbEinseitig")->click();
    EXPECT_FALSE(Tabs()->isTabVisible(Page::PageRueckseite));
    EXPECT_FALSE(Find<QCheckBox>("cbTextZentrierenRueckseite")
                     ->isVisibleTo(Find<QGroupBox>("gbLayoutDetails")));
    EXPECT_FALSE(FMaster->Doc().MitRueckseite());
}

// The layout list of a folded two-sided card holds only the landscape layouts; the grid's
// current cell stays inside the list and its layout is applied.
struct SwitchRow
{
    const char *name;
    // The cell selected before the switch to two-sided.
    int startIndex;
    // The cell expected after the switch, and still expected after switching back.
    int expectedIndex;
};

void PrintTo(const SwitchRow &row, std::ostream *os)
{
    *os << row.name;
}

class FoldedTwoSided : public MasterFixture, public ::testing::WithParamInterface<SwitchRow>
{
};

TEST_P(FoldedTwoSided, ShrinksListAndKeepsCellInside)
{
    const SwitchRow &row = GetParam();
    Find<QRadioButton>("rbKlappvisitenkarte")->click();
    // A precondition: the folded one-sided list has 15 layouts, shown in 8 grid rows.
    ASSERT_EQ(FMaster->Doc().Kartenlayouts().Count(), 15);
    EXPECT_EQ(Grid()->RowCount(), 8);
    SelectIndex(row.startIndex);

    Find<QRadioButton>("rbBeidseitig")->click();
    const TDocument &doc = FMaster->Doc();
    ASSERT_EQ(doc.Kartenlayouts().Count(), 8);
    EXPECT_EQ(Grid()->RowCount(), 4);
    EXPECT_EQ(CurrentIndex(), row.expectedIndex);
    // The document's current layout must be the one in the grid's current cell, not the layout
    // selected before the list shrank.
    EXPECT_EQ(doc.Kartenlayout().Name, doc.Kartenlayouts().Items(CurrentIndex())->Name);

    Find<QRadioButton>("rbEinseitig")->click();
    EXPECT_EQ(doc.Kartenlayouts().Count(), 15);
    EXPECT_EQ(Grid()->RowCount(), 8);
    // Going back to 15 layouts keeps the clamped cell. A start at 14 ends at 7 and does not return
    // to 14.
    EXPECT_EQ(CurrentIndex(), row.expectedIndex);
}

// With 8 layouts the last index is 7. Index 8 is the first index out of range and 14 the last of
// the long list; both clamp to 7.
INSTANTIATE_TEST_SUITE_P(Cells, FoldedTwoSided,
                         ::testing::Values(SwitchRow{"CellInsideStays", 3, 3},
                                           SwitchRow{"LastOfEightStays", 7, 7},
                                           SwitchRow{"CellPastEndMovesToLast", 14, 7},
                                           SwitchRow{"CellJustPastEnd", 8, 7}),
                         [](const ::testing::TestParamInfo<SwitchRow> &info) {
                             return info.param.name;
                         });

TEST_F(MasterFixture, UpdateControlsSelectsTheDocumentsLayout)
{
    TDocument &doc = FMaster->Doc();
    const int index = doc.Kartenlayouts().IndexOfName(QStringLiteral("113"));
    ASSERT_GE(index, 0);
    doc.SelectLayout(*doc.Kartenlayouts().Items(index));
    doc.SetTitel(QStringLiteral("Prof."));
    // An empty font name has to survive the filling. It shows that UpdateControls does not write
    // the font box's choice back into the document.
    doc.SetFontname(QString());
    doc.SetLinienAnzeigen(false);
    FMaster->UpdateControls();
    EXPECT_EQ(CurrentIndex(), index);
    EXPECT_EQ(doc.Kartenlayout().Name, QStringLiteral("113"));
    EXPECT_EQ(Find<QLineEdit>("edTitel")->text(), QStringLiteral("Prof."));
    EXPECT_FALSE(Find<QCheckBox>("chLinien")->isChecked());
    // UpdateControls must clear the Updating flag when it finishes, or later typing would not
    // reach the document.
    EXPECT_FALSE(FMaster->Updating());
    // The options were filled, not taken from the controls.
    EXPECT_FALSE(doc.LinienAnzeigen());
    EXPECT_TRUE(doc.Fontname().isEmpty());
}

TEST_F(MasterFixture, UpdateControlsFollowsKindAndSidesOfALoadedCard)
{
    TDocument &doc = FMaster->Doc();
    // A folded two-sided card with its layout 121, loaded while the window shows a standard
    // one-sided card with another layout selected.
    SelectIndex(2);
    doc.SetKartentyp(1);
    doc.SetMitRueckseite(true);
    // Layout 121 is looked up in the list that LoadTemplates(true) loads. After
    // LoadTemplates(false), UpdateControls must still end with the 8-layout list and 121 current
    // at index 7.
    doc.LoadTemplates(true);
    doc.SelectLayout(
        *doc.Kartenlayouts().Items(doc.Kartenlayouts().IndexOfName(QStringLiteral("121"))));
    doc.LoadTemplates(false);
    FMaster->UpdateControls();
    EXPECT_TRUE(Find<QRadioButton>("rbKlappvisitenkarte")->isChecked());
    EXPECT_TRUE(Find<QRadioButton>("rbBeidseitig")->isChecked());
    EXPECT_EQ(doc.Kartenlayouts().Count(), 8);
    EXPECT_EQ(CurrentIndex(), 7);
    EXPECT_EQ(doc.Kartenlayout().Name, QStringLiteral("121"));
    EXPECT_TRUE(Tabs()->isTabVisible(Page::PageRueckseite));
}

TEST_F(MasterFixture, LogoLabelsWithoutLogo)
{
    // Both logos are removed first, so the labels show the placeholder whatever card the fixture
    // started with.
    Page<TOwnDataPage>().BtnEntfernenClick();
    Page<TBackPage>().BtnLogoEntfernenRueckseiteClick();
    EXPECT_EQ(Find<QLabel>("lblLogo")->text(), QStringLiteral("<ohne Logo>"));
    EXPECT_FALSE(Find<QPushButton>("BtnEntfernen")->isEnabled());
    EXPECT_EQ(Find<QLabel>("lblLogoRueckseite")->text(), QStringLiteral("<ohne Logo>"));
    EXPECT_FALSE(Find<QPushButton>("BtnLogoEntfernenRueckseite")->isEnabled());
}

TEST_F(MasterFixture, LogoInsertAndRemove)
{
    QTemporaryDir dir;
    // The deep folder makes the path too long for the label, so the label has to shorten it.
    const QString path = dir.filePath(
        QStringLiteral("ein/recht/tiefer/Ordner/mit/vielen/Ebenen/und/noch/mehr/Logo.bmp"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    // The file must really exist as an image for the document to take it as its logo.
    ASSERT_TRUE(logo.save(path, "BMP"));

    QString title, filter;
    TScriptedDialogs dialogs;
    // The scripted dialog records the title and filters it was given and answers as if the user
    // chose the path.
    dialogs.OnFileDialog = [&](QFileDialog &dialog) {
        title = dialog.windowTitle();
        filter = dialog.nameFilters().join(u";;");
        return path;
    };
    Find<QPushButton>("BtnFirmenlogo")->click();
    EXPECT_EQ(title, QStringLiteral("Logodatei öffnen"));
    EXPECT_EQ(filter, QStringLiteral("Bilder (*.bmp *.jpg *.jpeg *.tif *.tiff *.png *.svg);;Alle "
                                     "Dateien (*)"));
    EXPECT_EQ(FMaster->Doc().Logo().FileName(), path);
    EXPECT_TRUE(Find<QPushButton>("BtnEntfernen")->isEnabled());
    const QString shown = Find<QLabel>("lblLogo")->text();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("Logo.bmp"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("..."))) << shown.toStdString();
    // The shortened text must fit the label's current width.
    EXPECT_LT(Find<QLabel>("lblLogo")->fontMetrics().horizontalAdvance(shown),
              Find<QLabel>("lblLogo")->width());

    // Cancel changes nothing.
    dialogs.OnFileDialog = [](QFileDialog &) { return QString(); };
    // The empty string returned by the dialog above stands for Cancel.
    Find<QPushButton>("BtnFirmenlogo")->click();
    EXPECT_EQ(FMaster->Doc().Logo().FileName(), path);

    Find<QPushButton>("BtnEntfernen")->click();
    EXPECT_TRUE(FMaster->Doc().Logo().FileName().isEmpty());
    EXPECT_FALSE(Find<QPushButton>("BtnEntfernen")->isEnabled());
}

TEST_F(MasterFixture, CaptionNamesTheCardFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Karte.ztr"));
    // Writing and reading back gives the document a file name, which UpdateControls puts into the
    // caption by its file name only.
    ASSERT_TRUE(FMaster->Doc().WriteToFile(path));
    ASSERT_TRUE(FMaster->Doc().ReadFromFile(path));
    FMaster->UpdateControls();
    EXPECT_EQ(FMaster->windowTitle(), QStringLiteral("Zettaro - Karte.ztr"));
}

// The path ellipsis of the logo labels.
struct EllipsisRow
{
    const char *name;
    const char *path;
    int widthInChars;
    const char *expected; // empty: only the fitting is checked
};

void PrintTo(const EllipsisRow &row, std::ostream *os)
{
    *os << row.name;
}

// No window fixture is needed, because EllipsizePath works only on a string, font metrics and a
// width.
class PathEllipsis : public ::testing::TestWithParam<EllipsisRow>
{
};

TEST_P(PathEllipsis, KeepsFileNameAndFits)
{
    const EllipsisRow &row = GetParam();
    // With a fixed-width font the width can be given in characters, as the advance of 'x' times
    // widthInChars.
    QFont font(QStringLiteral("Liberation Mono"));
    font.setPixelSize(10);
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(QLatin1Char('x')) * row.widthInChars;
    const QString result = EllipsizePath(QString::fromLatin1(row.path), metrics, width);
    EXPECT_LE(metrics.horizontalAdvance(result), width);
    // An empty expected text means only the fitting is checked.
    if (*row.expected) {
        EXPECT_EQ(result, QString::fromLatin1(row.expected));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, PathEllipsis,
    ::testing::Values(
        EllipsisRow{"FitsUnchanged", "/a/b.bmp", 20, "/a/b.bmp"},
        EllipsisRow{"FolderShortened", "/home/user/bilder/logo.bmp", 20, "/home/us.../logo.bmp"},
        EllipsisRow{"OnlyFileNameLeft", "/home/user/bilder/logo.bmp", 12, ".../logo.bmp"},
        EllipsisRow{"FileNameCut", "/x/ein_sehr_langer_name.bmp", 10, ""},
        EllipsisRow{"WindowsSeparators", "C:\\Daten\\Logos\\firma.jpg", 19,
                    "C:\\Dat...\\firma.jpg"}),
    [](const ::testing::TestParamInfo<EllipsisRow> &info) { return info.param.name; });

// A title or name pasted with line breaks in it stays on one line: the card file holds each of
// them on one line, and the card on screen shows them so.
struct PasteRow
{
    const char *name;
    const char *edit;
    QString pasted;
    QString kept;
};

void PrintTo(const PasteRow &row, std::ostream *os)
{
    *os << row.name;
}

class PasteIntoOneLine : public MasterFixture, public ::testing::WithParamInterface<PasteRow>
{
};

TEST_P(PasteIntoOneLine, LineBreaksBecomeBlanks)
{
    const PasteRow &row = GetParam();
    auto *edit = FMaster->findChild<QLineEdit *>(QString::fromLatin1(row.edit));
    ASSERT_NE(edit, nullptr);
    edit->clear();
    // insert takes text as a paste does, line breaks included.
    edit->insert(row.pasted);
    EXPECT_EQ(edit->text(), row.kept);
    const TDocument &doc = FMaster->Doc();
    // The document's Titel or Name, chosen by the edit, must hold the same one-line text as the
    // edit.
    EXPECT_EQ(QString::fromLatin1(row.edit) == u"edTitel"_qs ? doc.Titel() : doc.Name(), row.kept);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, PasteIntoOneLine,
    ::testing::Values(PasteRow{"TitleLineFeed", "edTitel", u"Dr.\nmed."_qs, u"Dr. med."_qs},
                      PasteRow{"TitleCrLf", "edTitel", u"Dr.\r\nmed.\r\n"_qs, u"Dr. med. "_qs},
                      PasteRow{"NameParagraphs", "edName", u"Heinz\u2029Mustermann"_qs,
                               u"Heinz Mustermann"_qs}),
    [](const ::testing::TestParamInfo<PasteRow> &info) { return info.param.name; });

// The back-text centring is an option of the card like the lines: the box shows the card's
// setting when the window opens and after a card is opened.
TEST_F(MasterFixture, CentringBoxShowsTheCardsSetting)
{
    // Two-sided makes the centring option apply and its box visible.
    Find<QRadioButton>("rbBeidseitig")->click();
    TDocument &doc = FMaster->Doc();
    doc.SetTextZentrierenRueckseite(true);
    FMaster.reset(); // stores the card as the card of the last run
    // The new window must load the card stored by the old one and show its centring setting in the
    // box.
    Recreate();
    EXPECT_TRUE(FMaster->Doc().TextZentrierenRueckseite());
    EXPECT_TRUE(Find<QCheckBox>("cbTextZentrierenRueckseite")->isChecked());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Karte.ztr"));
    // The file holds false while the document holds true, so both the box and the document reading
    // false prove that opening took the file's value.
    FMaster->Doc().SetTextZentrierenRueckseite(false);
    ASSERT_TRUE(FMaster->Doc().WriteToFile(path));
    FMaster->Doc().SetTextZentrierenRueckseite(true);
    ASSERT_TRUE(OpenCardFile(*FMaster, path));
    EXPECT_FALSE(Find<QCheckBox>("cbTextZentrierenRueckseite")->isChecked());
    EXPECT_FALSE(FMaster->Doc().TextZentrierenRueckseite());
}

// A card of the other kind opened while the own-data page is in front: the page shows the
// folded card's extra text (and the groups below it move) at once, not only once it is
// entered again.
TEST_F(MasterFixture, OwnDataPageFollowsACardOpenedOnIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Klappkarte.ztr"));
    // A separate document writes the folded card, so the window's own document stays a standard
    // card until the file is opened.
    TDocument folded;
    folded.SetName(QStringLiteral("Klappe"));
    folded.SetKartentyp(1);
    ASSERT_TRUE(folded.WriteToFile(path));

    ShowPage(Page::PageEigeneDaten);
    // A precondition: a standard card keeps the extra-text group hidden.
    ASSERT_FALSE(Find<QGroupBox>("gbExtraText")->isVisible());
    const int logoTopBefore = Find<QGroupBox>("gbFirmendaten")->y();
    ASSERT_TRUE(OpenCardFile(*FMaster, path));
    EXPECT_TRUE(Find<QGroupBox>("gbExtraText")->isVisible());
    // The company-data group sits below the extra text and must move down as soon as that group
    // appears.
    EXPECT_GT(Find<QGroupBox>("gbFirmendaten")->y(), logoTopBefore);
    // With the folded card's extra text showing, the imgWerbung image is expected to be hidden.
    EXPECT_FALSE(Find<QLabel>("imgWerbung")->isVisible());
}

} // namespace
