// The QR code option of the own-data and back pages: it sets the card's option and the views
// draw the code, it is unavailable with a hint where the layout has no picture box, and it warns
// when the code comes out too dense to scan.

#include "WizardTestSupport.h"

#include "drawing/uDefaultView.h"
#include "drawing/uQRCode.h"
#include "model/uDocument.h"
#include "model/uVCard.h"
#include "windows/uMMWindow.h"
#include "wizard/uQRCodeOption.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <ostream>

namespace {

using Page = TMaster::TPage;

// Bounding box of the pixels in which two pictures of the same size differ.
QRect DifferenceBounds(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    QRect bounds;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col)
            if (x.pixel(col, row) != y.pixel(col, row))
                bounds |= QRect(col, row, 1, 1);
    return bounds;
}

// With ZETTARO_SCREENSHOT_DIR set, pictures of what a test shows are saved there for a look.
void SaveForALook(QWidget *widget, const char *name)
{
    const QString folder = qEnvironmentVariable("ZETTARO_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        widget->grab().save(folder + u'/' + QString::fromLatin1(name));
}

class QRCodeOptionFixture : public MasterFixture
{
protected:
    void SetUp() override
    {
        MasterFixture::SetUp();
        Find<QRadioButton>("rbBeidseitig")->click();
        SelectLayout("100");
        // A short card, whose code scans well in the layout's 20-mm box.
        Find<QPlainTextEdit>("meBeruf")->clear();
        Find<QPlainTextEdit>("meAdresse")->clear();
        SetPhoneLines(1);
    }

    void SelectLayout(const char *name)
    {
        const int index = FMaster->Doc().Kartenlayouts().IndexOfName(QString::fromLatin1(name));
        ASSERT_GE(index, 0);
        SelectIndex(index);
        QApplication::processEvents();
    }

    QImage PreviewPicture()
    {
        QApplication::processEvents();
        return Preview()->grab().toImage();
    }

    // Some lines of telephone numbers in the front's memo, as typed or pasted.
    void SetPhoneLines(int count)
    {
        QStringList lines;
        for (int i = 0; i < count; ++i)
            lines << QStringLiteral("Tel. 0199 %1").arg(10000000 + i);
        Find<QPlainTextEdit>("meTele")->setPlainText(lines.join(u'\n'));
        QApplication::processEvents();
    }
};

struct SideRow
{
    const char *name;
    int page;
    const char *check;
    std::uint8_t side;
};

void PrintTo(const SideRow &row, std::ostream *os)
{
    *os << row.name;
}

class QRCodeSide : public QRCodeOptionFixture, public ::testing::WithParamInterface<SideRow>
{
};

// With ZETTARO_SCREENSHOTS set to a folder, the page with the option on and the preview at zoom
// 1.0 is written there (ZETTARO_SCREENSHOT_LANGUAGE: the language item's ending, "Eng").
TEST_P(QRCodeSide, BoxSetsTheOptionAndTheViewsDrawTheCode)
{
    const SideRow &row = GetParam();
    const QString language = qEnvironmentVariable("ZETTARO_SCREENSHOT_LANGUAGE");
    if (!language.isEmpty())
        Find<QAction>(("mnuSprache" + language.toStdString()).c_str())->trigger();
    ShowPage(row.page);
    TDocument &doc = FMaster->Doc();
    QCheckBox *box = Find<QCheckBox>(row.check);
    ASSERT_TRUE(box->isEnabled());
    ASSERT_FALSE(box->isChecked());
    Preview()->SetZoom(1.0f);
    const QImage before = PreviewPicture();
    const QImage cellBefore =
        Page<TLayoutPage>().RenderLayoutCell(0, 0, QSize(160, 150), false, false);

    box->click();
    EXPECT_TRUE(doc.QRCodeOnSide(row.side));
    EXPECT_FALSE(doc.QRCodeOnSide(row.side == 0 ? 1 : 0));
    EXPECT_TRUE(doc.Modified());
    // The code is square: so is what it changed in the preview.
    const QImage after = PreviewPicture();
    const QRect code = DifferenceBounds(before, after);
    ASSERT_FALSE(code.isNull());
    EXPECT_GT(code.width(), 30);
    EXPECT_NEAR(code.width(), code.height(), 2);
    // The thumbnails show the front.
    if (row.side == 0)
        EXPECT_NE(Page<TLayoutPage>().RenderLayoutCell(0, 0, QSize(160, 150), false, false),
                  cellBefore);
    if (const QString folder = qEnvironmentVariable("ZETTARO_SCREENSHOTS"); !folder.isEmpty())
        FMaster->grab().save(QStringLiteral("%1/qrcode-%2%3.png")
                                 .arg(folder, QString::fromLatin1(row.name), language));

    box->click();
    EXPECT_FALSE(doc.QRCodeOnSide(row.side));
    EXPECT_EQ(PreviewPicture(), before);

    // A card that comes with the option (a file opened) shows it checked.
    if (row.side == 0)
        doc.SetQRCodeVorderseite(true);
    else
        doc.SetQRCodeRueckseite(true);
    EXPECT_TRUE(box->isChecked());
}

INSTANTIATE_TEST_SUITE_P(
    Pages, QRCodeSide,
    ::testing::Values(SideRow{"Front", Page::PageEigeneDaten, "chQRCodeVorderseite", 0},
                      SideRow{"Back", Page::PageRueckseite, "chQRCodeRueckseite", 1}),
    [](const auto &info) { return std::string(info.param.name); });

// A layout without a picture box has nowhere to put a code: the options are unavailable and say
// why, on the page and where the pointer rests; a layout with one makes them available again,
// the user's choice kept.
TEST_F(QRCodeOptionFixture, LayoutWithoutPictureBoxDisablesTheOptionsWithAHint)
{
    const QString hint =
        QStringLiteral("Das gewählte Layout hat auf dieser Seite kein Bildfeld für den Code.");
    FMaster->Doc().SetQRCodeVorderseite(true);
    SelectLayout("102");
    for (const auto &[check, note] : {std::pair{"chQRCodeVorderseite", "lblQRCodeVorderseite"},
                                      std::pair{"chQRCodeRueckseite", "lblQRCodeRueckseite"}}) {
        SCOPED_TRACE(check);
        EXPECT_FALSE(Find<QCheckBox>(check)->isEnabled());
        EXPECT_EQ(Find<QCheckBox>(check)->toolTip(), hint);
        QLabel *label = Find<QLabel>(note);
        EXPECT_FALSE(label->isHidden());
        EXPECT_EQ(label->text(), hint);
        EXPECT_GE(label->height(), label->heightForWidth(label->width()));
    }
    EXPECT_TRUE(Find<QCheckBox>("chQRCodeVorderseite")->isChecked());

    SelectLayout("100");
    for (const auto &[check, note] : {std::pair{"chQRCodeVorderseite", "lblQRCodeVorderseite"},
                                      std::pair{"chQRCodeRueckseite", "lblQRCodeRueckseite"}}) {
        SCOPED_TRACE(check);
        EXPECT_TRUE(Find<QCheckBox>(check)->isEnabled());
        EXPECT_TRUE(Find<QCheckBox>(check)->toolTip().isEmpty());
        EXPECT_TRUE(Find<QLabel>(note)->isHidden());
    }
    EXPECT_TRUE(FMaster->Doc().QRCodeVorderseite());
}

struct DensityRow
{
    const char *name;
    bool on;
    int phoneLines; // 0: the fixture's one line
    TQRCodeNote note;
};

void PrintTo(const DensityRow &row, std::ostream *os)
{
    *os << row.name;
}

class QRCodeDensity : public QRCodeOptionFixture, public ::testing::WithParamInterface<DensityRow>
{
};

// The warning follows every change of the card's data: it names the module size and what to do,
// the logo group grows to show it whole, and the preview still shows the code.
TEST_P(QRCodeDensity, WarningFollowsTheDataWhileTheOptionIsOn)
{
    const DensityRow &row = GetParam();
    ShowPage(Page::PageEigeneDaten);
    TDocument &doc = FMaster->Doc();
    QLabel *note = Find<QLabel>("lblQRCodeVorderseite");
    QGroupBox *group = Find<QGroupBox>("gbFirmendaten");
    if (row.on)
        Find<QCheckBox>("chQRCodeVorderseite")->click();
    if (row.phoneLines > 0)
        SetPhoneLines(row.phoneLines);

    const float module = QRCodeModuleSize(doc, doc.Kartenlayout(), 0);
    switch (row.note) {
    case TQRCodeNote::None:
        EXPECT_TRUE(note->isHidden()) << note->text().toStdString();
        break;
    case TQRCodeNote::TooDense:
    case TQRCodeNote::Unreadable: {
        ASSERT_FALSE(note->isHidden());
        ASSERT_GT(module, 0.0f);
        const TQRCodeOptionState state = QRCodeOptionState(doc, 0);
        EXPECT_EQ(state.Note, row.note);
        if (row.note == TQRCodeNote::Unreadable) {
            EXPECT_LT(module, QRCodeUnreadableModuleSize);
            EXPECT_TRUE(note->text().startsWith(QStringLiteral("Zu dicht: mit ")))
                << note->text().toStdString();
        } else {
            EXPECT_LT(module, QRCodeMinModuleSize);
            EXPECT_GE(module, QRCodeUnreadableModuleSize);
            EXPECT_TRUE(note->text().startsWith(QStringLiteral("Punkte von ")))
                << note->text().toStdString();
        }
        EXPECT_EQ(note->text(), QRCodeNoteText(state));
        break;
    }
    case TQRCodeNote::TooLong:
        ASSERT_FALSE(note->isHidden());
        EXPECT_EQ(module, 0.0f);
        EXPECT_EQ(note->text(),
                  QStringLiteral("Die Kontaktdaten sind zu lang für einen QR-Code: lassen Sie "
                                 "Zeilen weg."));
        break;
    case TQRCodeNote::NoPictureBox:
        FAIL();
    }
    if (!note->isHidden()) {
        EXPECT_GE(note->height(), note->heightForWidth(note->width()));
        EXPECT_LE(note->geometry().bottom(), group->contentsRect().bottom());
        // Nothing below the group is covered by it.
        QLabel *advert = Find<QLabel>("imgWerbung");
        if (advert->isVisible())
            EXPECT_GT(advert->geometry().top(), group->geometry().bottom());
    }

    // Short data again: the warning goes.
    SetPhoneLines(1);
    EXPECT_TRUE(note->isHidden()) << note->text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cards, QRCodeDensity,
    ::testing::Values(DensityRow{"ShortCard", true, 0, TQRCodeNote::None},
                      DensityRow{"TenPhoneLines", true, 10, TQRCodeNote::TooDense},
                      DensityRow{"TwentyPhoneLines", true, 20, TQRCodeNote::Unreadable},
                      DensityRow{"TenPhoneLinesOptionOff", false, 10, TQRCodeNote::None},
                      DensityRow{"PastedDirectory", true, 400, TQRCodeNote::TooLong}),
    [](const auto &info) { return std::string(info.param.name); });

// The warning names the module size in hundredths of a millimetre, never rounded up to the
// limit it warns about.
TEST(QRCodeNote, ModuleSizeIsShownRoundedDown)
{
    const struct
    {
        float size;
        double shown;
    } rows[] = {{0.2996f, 0.29}, {0.29f, 0.29}, {0.25f, 0.25}};
    for (const auto &row : rows) {
        const QString text = QRCodeNoteText({true, true, TQRCodeNote::TooDense, row.size});
        const QString shown = QStringLiteral("Punkte von ") +
                              QLocale().toString(row.shown, 'f', 2) + QStringLiteral(" mm:");
        EXPECT_TRUE(text.contains(shown)) << text.toStdString();
    }
    const struct
    {
        float size;
        double shown;
    } unreadable[] = {{0.2496f, 0.24}, {0.1f, 0.1}};
    for (const auto &row : unreadable) {
        const QString text = QRCodeNoteText({true, true, TQRCodeNote::Unreadable, row.size});
        const QString shown = QStringLiteral("mit ") + QLocale().toString(row.shown, 'f', 2) +
                              QStringLiteral(" mm je Punkt");
        EXPECT_TRUE(text.contains(shown)) << text.toStdString();
    }
}

// A dense code: the note names what leaving out an item would gain and, on a two-sided card,
// the large code on the back. The content choice leaves the item out of the card's code, and
// the large code on the back gets modules of 30 mm / (modules + quiet zone).
TEST_F(QRCodeOptionFixture, ContentChoiceAndLargeBackCode)
{
    ShowPage(Page::PageEigeneDaten);
    TDocument &doc = FMaster->Doc();
    Find<QPlainTextEdit>("meAdresse")->setPlainText(
        QStringLiteral("Große Bäckerstraße 12\n98765 Musterdorf"));
    SetPhoneLines(5);
    Find<QCheckBox>("chQRCodeVorderseite")->click();
    const TQRCodeOptionState dense = QRCodeOptionState(doc, 0);
    ASSERT_TRUE(dense.Note == TQRCodeNote::TooDense || dense.Note == TQRCodeNote::Unreadable);
    ASSERT_FALSE(dense.Gains.isEmpty());
    for (const auto &[item, size] : dense.Gains)
        EXPECT_GT(size, dense.ModuleSize) << item.toStdString();
    const QString note = Find<QLabel>("lblQRCodeVorderseite")->text();
    EXPECT_TRUE(note.contains(QStringLiteral("ohne ") + dense.Gains.front().first))
        << note.toStdString();
    EXPECT_TRUE(note.contains(QStringLiteral("„QR-Code groß auf der Rückseite“")))
        << note.toStdString();

    // The content choice: the address unticked, then OK.
    bool sawAddress = false;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        auto *address = dialog->findChild<QCheckBox *>(QStringLiteral("chInhaltAdresse"));
        ASSERT_TRUE(address);
        sawAddress = address->isChecked();
        address->setChecked(false);
        SaveForALook(dialog, "qrcode-inhalt.png");
        dialog->accept();
    });
    Find<QPushButton>("chQRCodeVorderseiteInhalt")->click();
    EXPECT_TRUE(sawAddress);
    EXPECT_EQ(doc.QRCodeOhne(), QStringList({QStringLiteral("Adresse")}));
    EXPECT_FALSE(DocumentVCard(doc).contains("ADR"));
    EXPECT_GT(QRCodeModuleSize(doc, doc.Kartenlayout(), 0), dense.ModuleSize);

    // The large code on the back.
    ShowPage(Page::PageRueckseite);
    const float boxModule = QRCodeModuleSize(doc, doc.Kartenlayout(), 1);
    Find<QCheckBox>("chQRCodeRueckseiteGross")->click();
    EXPECT_TRUE(doc.QRCodeGross());
    const std::shared_ptr<const TQRCode> code = CachedQRCode(DocumentVCard(doc));
    ASSERT_TRUE(code);
    EXPECT_FLOAT_EQ(QRCodeModuleSize(doc, doc.Kartenlayout(), 1),
                    QRCodeLargeSize / float(code->Width() + 2 * QRQuietZone));
    EXPECT_GT(QRCodeModuleSize(doc, doc.Kartenlayout(), 1), boxModule);
    // The code in the logo's box gives way to it.
    EXPECT_FALSE(Find<QCheckBox>("chQRCodeRueckseite")->isEnabled());
    QApplication::processEvents();
    SaveForALook(FMaster.get(), "qrcode-rueckseite-gross.png");
}

// On a one-sided card the front offers the large code: 25 mm on the sample card's layout, the
// box for the code in the logo's place giving way to it. A name too long to stay whole beside
// the code brings the note and the code back into the box; a two-sided card does not offer it.
TEST_F(QRCodeOptionFixture, LargeFrontCode)
{
    TDocument &doc = FMaster->Doc();
    doc.SetMitRueckseite(false);
    ShowPage(Page::PageEigeneDaten);
    QCheckBox *large = Find<QCheckBox>("chQRCodeVorderseiteGross");
    ASSERT_TRUE(large->isVisible());
    EXPECT_EQ(large->text(), QStringLiteral("QR-&Code groß vorne"));
    large->click();
    EXPECT_TRUE(doc.QRCodeGrossVorderseite());
    const TQRCodeOptionState state = QRCodeOptionState(doc, 0);
    EXPECT_TRUE(state.Checked);
    const std::shared_ptr<const TQRCode> code = CachedQRCode(DocumentVCard(doc));
    ASSERT_TRUE(code);
    EXPECT_FLOAT_EQ(state.ModuleSize,
                    QRCodeLargeFrontSize / float(code->Width() + 2 * QRQuietZone));
    EXPECT_FALSE(Find<QCheckBox>("chQRCodeVorderseite")->isEnabled());
    QApplication::processEvents();
    SaveForALook(FMaster.get(), "qrcode-vorderseite-gross.png");

    Find<QLineEdit>("edName")->setText(
        QStringLiteral("Prof. Dr. Maximiliane Wilhelmine von Hohenzollern-Sigmaringen"));
    QApplication::processEvents();
    EXPECT_TRUE(QRCodeOptionState(doc, 0).LargeNoRoom);
    const QString note = Find<QLabel>("lblQRCodeVorderseite")->text();
    EXPECT_TRUE(note.contains(QStringLiteral("keinen Platz für einen großen Code")))
        << note.toStdString();
    EXPECT_TRUE(Find<QCheckBox>("chQRCodeVorderseite")->isEnabled());

    doc.SetMitRueckseite(true);
    QApplication::processEvents();
    EXPECT_FALSE(large->isVisible());
}

// A code that will often not scan: the note offers the MECARD with its module size; chosen in
// the content dialog, the code carries it, and the note says the fax is left out.
TEST_F(QRCodeOptionFixture, MeCardOfferedForAnUnreadableCode)
{
    ShowPage(Page::PageEigeneDaten);
    TDocument &doc = FMaster->Doc();
    Find<QPlainTextEdit>("meAdresse")->setPlainText(
        QStringLiteral("Große Bäckerstraße 12\n98765 Musterdorf"));
    Find<QPlainTextEdit>("meTele")->setPlainText(
        QStringLiteral("Tel. 0199 10000000 / Fax 0199 10000001\nHandy 0171 2345678\n"
                       "anna.mustermann@beispiel-unternehmen.de\nwww.beispiel-unternehmen.de\n"
                       "Tel. 0199 10000002\nTel. 0199 10000003\nTel. 0199 10000004\n"
                       "Tel. 0199 10000005\nTel. 0199 10000006"));
    QApplication::processEvents();
    Find<QCheckBox>("chQRCodeVorderseite")->click();
    const TQRCodeOptionState state = QRCodeOptionState(doc, 0);
    ASSERT_EQ(state.Note, TQRCodeNote::Unreadable) << state.ModuleSize;
    ASSERT_GT(state.MeCardModuleSize, state.ModuleSize);
    EXPECT_TRUE(state.MeCardFax);
    QString note = Find<QLabel>("lblQRCodeVorderseite")->text();
    EXPECT_TRUE(note.contains(QStringLiteral("Als MECARD"))) << note.toStdString();

    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        auto *mecard = dialog->findChild<QCheckBox *>(QStringLiteral("chInhaltMECARD"));
        ASSERT_TRUE(mecard);
        EXPECT_FALSE(mecard->isChecked());
        mecard->setChecked(true);
        dialog->accept();
    });
    Find<QPushButton>("chQRCodeVorderseiteInhalt")->click();
    EXPECT_TRUE(doc.QRCodeMeCard());
    EXPECT_TRUE(DocumentQRCodeText(doc).startsWith("MECARD:"));
    EXPECT_FLOAT_EQ(QRCodeModuleSize(doc, doc.Kartenlayout(), 0), state.MeCardModuleSize);
    QApplication::processEvents();
    note = Find<QLabel>("lblQRCodeVorderseite")->text();
    EXPECT_TRUE(note.contains(QStringLiteral("kein Fax"))) << note.toStdString();
}

} // namespace
