/*
 * Tests TFontComboBox, its TComboBoxEx base and its TFontFlyout under a Qt application that needs
 * the Liberation fonts installed. Several tests add application fonts built at run time:
 * Liberation Sans under a new name, the same font stamped with two vendors, and a one-glyph BDF
 * bitmap. Each is held by an AppFont, which removes it again when the test ends. The list tests
 * check that the combo holds only scalable families, once each, sorted regardless of case, and
 * that it follows fonts being added or removed while keeping or moving the selection. Other tests
 * open the popup to check the preview flyout, or paint single items into images and compare pixel
 * colours.
 */
#include "windows/uFontCombo.h"

#include "TestSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Read straight from disk, so these tests need the file at this path.
const QString LiberationSansFile =
    QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf");

// Liberation Sans under another family name of the same length, so the font's tables stay
// intact: a font no system has installed, for watching the list change.
QByteArray renamedLiberationSans(const QString &family)
{
    const QString original = QStringLiteral("Liberation Sans");
    // The lengths must match because the name is overwritten in place, which keeps every table
    // offset and length valid.
    Q_ASSERT(family.size() == original.size());
    QByteArray bytes = TestSupport::ReadFile(LiberationSansFile);
    // Latin-1 occurrences are replaced first, then the UTF-16 big-endian form, with a zero byte
    // before each character, that name records also use.
    bytes.replace(original.toLatin1(), family.toLatin1());
    QByteArray wideOriginal, wideFamily;
    for (qsizetype i = 0; i < original.size(); ++i) {
        wideOriginal.append('\0').append(original[i].toLatin1());
        wideFamily.append('\0').append(family[i].toLatin1());
    }
    bytes.replace(wideOriginal, wideFamily);
    return bytes;
}

// The font with another vendor in its OS/2 table: the font system takes it for the same family
// from another foundry.
QByteArray withVendor(QByteArray font, const char (&vendor)[5])
{
    // sfnt data is big-endian, hence these hand-rolled readers.
    const auto u16 = [&font](qsizetype at) { return (uchar(font[at]) << 8) | uchar(font[at + 1]); };
    const auto u32 = [&font](qsizetype at) {
        return quint32(uchar(font[at])) << 24 | quint32(uchar(font[at + 1])) << 16 |
               quint32(uchar(font[at + 2])) << 8 | quint32(uchar(font[at + 3]));
    };
    // The table count sits at offset 4 of the sfnt header, and the 16-byte table records start at
    // offset 12 as tag, checksum, offset and length. The table's own offset is therefore read at
    // record + 8.
    const int tables = u16(4);
    for (int i = 0; i < tables; ++i) {
        const qsizetype record = 12 + 16 * i;
        if (font.mid(record, 4) == "OS/2") {
            // Overwrites the four-byte vendor ID at offset 58 of the OS/2 table; only the first
            // four characters of vendor are copied, not its terminator.
            font.replace(qsizetype(u32(record + 8)) + 58, 4, QByteArray(vendor, 4));
            break;
        }
    }
    return font;
}

// A one-glyph bitmap font: installed, but no outline to scale.
QByteArray bitmapFont()
{
    // Text BDF; whether the font system loads it at all depends on the platform, which
    // LeavesBitmapFontsOut checks before relying on it.
    return "STARTFONT 2.1\n"
           "FONT -misc-ZettaroRaster-medium-r-normal--8-80-75-75-c-80-iso10646-1\n"
           "SIZE 8 75 75\n"
           "FONTBOUNDINGBOX 8 8 0 0\n"
           "STARTPROPERTIES 5\n"
           "FAMILY_NAME \"ZettaroRaster\"\n"
           "FONT_ASCENT 8\n"
           "FONT_DESCENT 0\n"
           "CHARSET_REGISTRY \"ISO10646\"\n"
           "CHARSET_ENCODING \"1\"\n"
           "ENDPROPERTIES\n"
           "CHARS 1\n"
           "STARTCHAR A\n"
           "ENCODING 65\n"
           "SWIDTH 1000 0\n"
           "DWIDTH 8 0\n"
           "BBX 8 8 0 0\n"
           "BITMAP\n"
           "FF\n81\n81\n81\n81\n81\n81\nFF\n"
           "ENDCHAR\n"
           "ENDFONT\n";
}

// Application fonts added by a test and taken away again, whatever the test's outcome.
class AppFont
{
public:
    // FId is −1 when Qt rejects the data, and Loaded reports this.
    explicit AppFont(const QByteArray &data) : FId(QFontDatabase::addApplicationFontFromData(data))
    {
    }
    ~AppFont() { Remove(); }
    // Not copyable, so exactly one owner removes each font.
    AppFont(const AppFont &) = delete;
    AppFont &operator=(const AppFont &) = delete;

    bool Loaded() const { return FId >= 0; }
    void Remove()
    {
        // A test can call this early, as RemovedSelectionFallsBackToTheFirstFont does; resetting
        // FId to −1 makes the destructor's later call do nothing.
        if (FId >= 0)
            QFontDatabase::removeApplicationFont(FId);
        FId = -1;
    }

private:
    int FId;
};

TEST(FontComboList, HoldsScalableFamiliesSortedWithoutRegardToCase)
{
    TFontComboBox combo;
    const QStringList &fonts = combo.FontList();
    ASSERT_FALSE(fonts.isEmpty());
    EXPECT_TRUE(fonts.contains("Liberation Sans"));
    for (const QString &family : fonts) {
        EXPECT_TRUE(QFontDatabase::isSmoothlyScalable(family)) << family.toStdString();
        // Plain family names only, as a card stores them, without Qt's "[Foundry]" suffix.
        EXPECT_FALSE(family.endsWith(u']')) << family.toStdString();
    }
    // Qt's generic names stand for some other family; they are no installed font.
    for (const char *generic : {"Sans Serif", "Serif", "Monospace"})
        EXPECT_FALSE(fonts.contains(generic)) << generic;
    // Each name must compare strictly less than the next, case-insensitively, which also rules out
    // two entries that differ only in case.
    for (qsizetype i = 1; i < fonts.size(); ++i)
        EXPECT_LT(fonts[i - 1].compare(fonts[i], Qt::CaseInsensitive), 0)
            << fonts[i - 1].toStdString() << " / " << fonts[i].toStdString();

    // The combo's items are exactly the list, in the same order.
    ASSERT_EQ(combo.count(), fonts.size());
    for (int i = 0; i < combo.count(); ++i)
        EXPECT_EQ(combo.itemText(i), fonts[i]);
    // A fresh picker shows the first family rather than an empty field.
    EXPECT_EQ(combo.SelectedFontName(), fonts.first());
}

// A family that two foundries offer is one entry, under its plain name.
TEST(FontComboList, FamilyOfTwoFoundriesIsListedOnce)
{
    // Two copies of one family that differ only in their vendor ID.
    const QByteArray font = renamedLiberationSans("Doppel Testfont");
    AppFont first(withVendor(font, "ZTRA"));
    AppFont second(withVendor(font, "ZTRB"));
    ASSERT_TRUE(first.Loaded() && second.Loaded());
    const QStringList offered = QFontDatabase::families().filter(QStringLiteral("Doppel Testfont"));
    // Some font systems fold both copies into one family; then there is nothing to test and the
    // test is skipped.
    if (offered.size() < 2)
        GTEST_SKIP() << "the font system merged the foundries: "
                     << offered.join(QStringLiteral(", ")).toStdString();
    TFontComboBox combo;
    // On failure, every Doppel entry is printed.
    EXPECT_EQ(combo.FontList().count(QStringLiteral("Doppel Testfont")), 1)
        << combo.FontList()
               .filter(QStringLiteral("Doppel"))
               .join(QStringLiteral(", "))
               .toStdString();
    // The substring filter would also catch an entry with a foundry suffix, so this rules out a
    // suffixed duplicate.
    EXPECT_EQ(combo.FontList().filter(QStringLiteral("Doppel Testfont")).size(), 1);
}

// Which face stands for a listed family: the family itself, named with or without the
// foundry, and not the other family that answers one of Qt's generic names.
struct FaceRow
{
    // face is the family a face reports, listed is the combo entry, and same is whether the face
    // counts as that entry.
    const char *name;
    QString face;
    QString listed;
    bool same;
};

void PrintTo(const FaceRow &row, std::ostream *os)
{
    *os << row.name;
}

class FaceOfFamily : public ::testing::TestWithParam<FaceRow>
{
};

TEST_P(FaceOfFamily, IsTheFamilyItself)
{
    EXPECT_EQ(IsFaceOfFamily(GetParam().face, GetParam().listed), GetParam().same);
}

// A foundry suffix may be missing from the face but not from the other side. A family that only
// shares the prefix ("Doppel" vs "Doppelt"), or the family a generic name resolves to, does not
// match.
INSTANTIATE_TEST_SUITE_P(
    Rows, FaceOfFamily,
    ::testing::Values(FaceRow{"PlainName", u"Liberation Sans"_qs, u"Liberation Sans"_qs, true},
                      FaceRow{"FoundryInBoth", u"Doppel [ZTRA]"_qs, u"Doppel [ZTRA]"_qs, true},
                      FaceRow{"FoundryOnlyInTheList", u"Doppel"_qs, u"Doppel [ZTRA]"_qs, true},
                      FaceRow{"GenericName", u"DejaVu Sans"_qs, u"Sans Serif"_qs, false},
                      FaceRow{"OtherFoundriesFamily", u"Doppel"_qs, u"Doppelt [ZTRA]"_qs, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FontComboList, LeavesBitmapFontsOut)
{
    // The combo is built before the font is added, so the check also covers the list after any
    // refill the addition causes.
    TFontComboBox combo;
    AppFont raster(bitmapFont());
    if (!raster.Loaded() || !QFontDatabase::families().contains("ZettaroRaster"))
        GTEST_SKIP() << "this font system does not load BDF fonts";
    // Confirms the font really is unscalable, so its absence is due to the scalability filter.
    EXPECT_FALSE(QFontDatabase::isSmoothlyScalable("ZettaroRaster"));
    EXPECT_FALSE(combo.FontList().contains("ZettaroRaster"));
    EXPECT_EQ(combo.findText("ZettaroRaster"), -1);
}

TEST(ComboBoxEx, HeightFollowsTheFont)
{
    TComboBoxEx combo;
    // 25 px with the default font; with another font, the font's line height plus 6.
    EXPECT_EQ(combo.height(), 25);
    const QFont large(QStringLiteral("Liberation Sans"), 20);
    combo.setFont(large);
    EXPECT_EQ(combo.height(), QFontMetrics(large).height() + 6);
}

struct SelectRow
{
    const char *name;
    QString request;
    QString selected;
};

void PrintTo(const SelectRow &row, std::ostream *os)
{
    *os << row.name;
}

class SelectFontNameTest : public ::testing::TestWithParam<SelectRow>
{
};

TEST_P(SelectFontNameTest, SelectsWholeNamesWithoutRegardToCase)
{
    TFontComboBox combo;
    // Starting from another selection means a request that matches nothing must clear it rather
    // than leave it in place.
    combo.SelectFontName("Liberation Serif");
    combo.SelectFontName(GetParam().request);
    EXPECT_EQ(combo.SelectedFontName(), GetParam().selected);
    // No match leaves no current item and empty text in the field.
    if (GetParam().selected.isEmpty()) {
        EXPECT_EQ(combo.currentIndex(), -1);
        EXPECT_TRUE(combo.currentText().isEmpty());
    }
}

// Matching ignores case but needs the whole name: the prefix "Liberation", an unknown name and an
// empty one select nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, SelectFontNameTest,
    ::testing::Values(SelectRow{"Exact", u"Liberation Sans"_qs, u"Liberation Sans"_qs},
                      SelectRow{"OtherCase", u"liberation MONO"_qs, u"Liberation Mono"_qs},
                      SelectRow{"Missing", u"Nicht Installiert"_qs, QString()},
                      SelectRow{"PrefixOnly", u"Liberation"_qs, QString()},
                      SelectRow{"Empty", QString(), QString()}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FontComboRefill, InstalledFontJoinsInOrderAndSelectionStays)
{
    TFontComboBox combo;
    combo.SelectFontName("Liberation Serif");
    // The spy is attached after the first selection, so it counts only changes caused by the
    // refill.
    QSignalSpy changes(&combo, &QComboBox::currentIndexChanged);

    // Lower case first, so a case-sensitive sort would put it last.
    AppFont added(renamedLiberationSans("kursiv Testfont"));
    ASSERT_TRUE(added.Loaded());
    // Nothing is called on the combo; it must refill itself when the font is added.
    ASSERT_TRUE(combo.FontList().contains("kursiv Testfont"));

    const QStringList &fonts = combo.FontList();
    const qsizetype at = fonts.indexOf("kursiv Testfont");
    // The entry must not be at either end, so both neighbours exist to check the order against.
    ASSERT_GT(at, 0);
    ASSERT_LT(at, fonts.size() - 1);
    EXPECT_LT(fonts[at - 1].compare("kursiv Testfont", Qt::CaseInsensitive), 0);
    EXPECT_GT(fonts[at + 1].compare("kursiv Testfont", Qt::CaseInsensitive), 0);
    EXPECT_EQ(combo.findText("kursiv Testfont"), at);

    // "kursiv" sorts before "Liberation Serif", so the selected row moves down by one, yet the
    // same name stays selected and no currentIndexChanged is emitted.
    EXPECT_EQ(combo.SelectedFontName(), "Liberation Serif");
    EXPECT_EQ(changes.count(), 0);
}

TEST(FontComboRefill, RemovedSelectionFallsBackToTheFirstFont)
{
    TFontComboBox combo;
    AppFont added(renamedLiberationSans("kursiv Testfont"));
    ASSERT_TRUE(added.Loaded());
    combo.SelectFontName("kursiv Testfont");
    ASSERT_EQ(combo.SelectedFontName(), "kursiv Testfont");
    QSignalSpy changes(&combo, &QComboBox::currentIndexChanged);

    // Removing the font mid-test makes the combo refill while the spy is watching.
    added.Remove();
    EXPECT_FALSE(combo.FontList().contains("kursiv Testfont"));
    EXPECT_EQ(combo.SelectedFontName(), combo.FontList().first());
    // The field moved, so whoever follows it hears of it once.
    EXPECT_EQ(changes.count(), 1);
}

class FontComboFlyout : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The combo is a child of Window, which deletes it. Showing the window and focusing the
        // combo gives the popup an active window to open from.
        Window.resize(400, 300);
        Combo = new TFontComboBox(&Window);
        Combo->setGeometry(20, 20, 220, 25);
        Window.show();
        Combo->setFocus();
        QApplication::processEvents();
    }

    QWidget Window;
    TFontComboBox *Combo = nullptr;
};

TEST_F(FontComboFlyout, ShowsBesideTheOpenListWithoutTakingFocus)
{
    TFontFlyout &flyout = Combo->Flyout();
    EXPECT_FALSE(flyout.isVisible());
    // The flyout must never take input or focus, so the list keeps the keyboard while the flyout
    // shows.
    EXPECT_TRUE(flyout.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(flyout.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(flyout.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(flyout.windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_EQ(flyout.focusPolicy(), Qt::NoFocus);

    // Selecting first means the flyout shows this family when the popup opens.
    Combo->SelectFontName("Liberation Sans");
    Combo->showPopup();
    QApplication::processEvents();
    ASSERT_TRUE(flyout.isVisible());
    EXPECT_FALSE(flyout.hasFocus());
    EXPECT_NE(QApplication::activeWindow(), &flyout);
    EXPECT_NE(QApplication::focusWidget(), &flyout);

    const QRect list = Combo->view()->window()->geometry();
    // Its top-left corner sits at the top-right corner of the popup's window.
    EXPECT_EQ(flyout.pos(), QPoint(list.right(), list.top()));
    EXPECT_EQ(flyout.Text(), "Liberation Sans - AaBbCc 01234 XxYyZz");
    EXPECT_EQ(flyout.font().family(), "Liberation Sans");
    // The sample is drawn at 20 pt in the family it shows.
    EXPECT_EQ(flyout.font().pointSize(), 20);

    // Closing the popup hides the flyout and emits CloseUp exactly once.
    QSignalSpy closed(Combo, &TComboBoxEx::CloseUp);
    Combo->hidePopup();
    QApplication::processEvents();
    EXPECT_FALSE(flyout.isVisible());
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(FontComboFlyout, FollowsTheHighlightAndFitsItsSample)
{
    TFontFlyout &flyout = Combo->Flyout();
    // The height is recorded before opening; it must stay fixed while only the width follows each
    // sample.
    const int height = flyout.height();
    Combo->showPopup();
    QApplication::processEvents();

    for (const QString &family : {u"Liberation Mono"_qs, u"Liberation Sans"_qs}) {
        const int row = Combo->findText(family);
        ASSERT_GE(row, 0);
        // Moving the view's current index alone, without choosing, updates the flyout.
        Combo->view()->setCurrentIndex(Combo->model()->index(row, 0));
        const QString sample = family + " - AaBbCc 01234 XxYyZz";
        EXPECT_EQ(flyout.Text(), sample);
        QFont face(family, 20);
        // The width is the sample's advance in that family at 20 pt plus 25 px.
        EXPECT_EQ(flyout.width(), QFontMetrics(face).horizontalAdvance(sample) + 25)
            << family.toStdString();
        EXPECT_EQ(flyout.height(), height);
    }
    // Moving the highlight is no choice yet.
    EXPECT_NE(Combo->SelectedFontName(), "Liberation Mono");
    Combo->hidePopup();
}

// Whether every set pixel of the letter T at origin has the colour.
bool letterAt(const QImage &image, QPoint origin, const QColor &colour)
{
    // A 9 × 8 pattern of the letter T; only pixels marked '#' are checked, and those marked '.'
    // may have any colour.
    static const char *const rows[] = {"########", "##.##.##", "#..##..#", "...##...", "...##...",
                                       "...##...", "...##...", "...##...", ".######."};
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 8; ++c)
            if (rows[r][c] == '#' && image.pixelColor(origin + QPoint(c, r)) != colour)
                return false;
    return true;
}

struct ItemRow
{
    const char *name;
    bool enabled;
    bool selected;
    QPalette::ColorGroup letterGroup;
    QPalette::ColorRole letterRole; // NoRole: black
    QPalette::ColorRole background;
};

void PrintTo(const ItemRow &row, std::ostream *os)
{
    *os << row.name;
}

class FontItemPaintTest : public ::testing::TestWithParam<ItemRow>
{
};

TEST_P(FontItemPaintTest, DrawsTheMarkAndBackground)
{
    const ItemRow &row = GetParam();
    TFontComboBox combo;
    combo.setEnabled(row.enabled);
    const int index = combo.findText("Liberation Sans");
    ASSERT_GE(index, 0);

    QImage image(240, 20, QImage::Format_ARGB32);
    // Magenta shows up any pixel PaintItem leaves untouched.
    image.fill(Qt::magenta);
    QPainter painter(&image);
    combo.PaintItem(painter, QRect(0, 0, 240, 20), index, row.selected, false);
    painter.end();

    const QPalette &colours = combo.palette();
    const QColor letter = row.letterRole == QPalette::NoRole
                              ? QColor(Qt::black)
                              : colours.color(row.letterGroup, row.letterRole);
    // The mark's letter T is expected with its top-left corner at (7, 4), in black unless the row
    // names a palette role.
    EXPECT_TRUE(letterAt(image, QPoint(7, 4), letter));
    // Where only the shadow letter reaches, its own colour shows (row 0 of the first T).
    const QColor shadow = row.enabled ? colours.color(QPalette::Active, QPalette::Button)
                                      : colours.color(QPalette::Disabled, QPalette::Text);
    EXPECT_EQ(image.pixelColor(3, 1), shadow);
    // Two opposite corners show the row's background, so it must fill the whole rectangle.
    EXPECT_EQ(image.pixelColor(1, 18), colours.color(QPalette::Active, row.background));
    EXPECT_EQ(image.pixelColor(239, 0), colours.color(QPalette::Active, row.background));
}

// Plain and selected items draw a black letter on Base and Highlight respectively; a disabled item
// draws the disabled text colour on Button.
INSTANTIATE_TEST_SUITE_P(Cases, FontItemPaintTest,
                         ::testing::Values(ItemRow{"Plain", true, false, QPalette::Active,
                                                   QPalette::NoRole, QPalette::Base},
                                           ItemRow{"Selected", true, true, QPalette::Active,
                                                   QPalette::NoRole, QPalette::Highlight},
                                           ItemRow{"Disabled", false, false, QPalette::Disabled,
                                                   QPalette::Text, QPalette::Button}),
                         [](const auto &info) { return std::string(info.param.name); });

// The entry's name is drawn in the control's font, never in the face it names.
TEST(FontItemPaint, NameUsesTheControlsFont)
{
    TFontComboBox combo;
    const int index = combo.findText("Liberation Mono");
    ASSERT_GE(index, 0);
    const QRect rect(0, 0, 240, 20);

    // Renders either the item itself or the bare name in a given font at the same 20 px indent. It
    // then crops the first 20 px away, so only the name area is compared.
    auto drawn = [&](const QFont *face) {
        QImage image(rect.size(), QImage::Format_ARGB32);
        image.fill(combo.palette().color(QPalette::Active, QPalette::Base));
        QPainter painter(&image);
        if (face) {
            painter.setFont(*face);
            painter.setPen(combo.palette().color(QPalette::Active, QPalette::Text));
            painter.drawText(rect.adjusted(20, 0, 0, 0),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                             "Liberation Mono");
        } else {
            combo.PaintItem(painter, rect, index, false, false);
        }
        return image.copy(rect.adjusted(20, 0, 0, 0));
    };
    QFont controlFont = combo.font();
    QFont ownFace = controlFont;
    ownFace.setFamilies({"Liberation Mono"});
    const QImage item = drawn(nullptr);
    // The item's pixels must match the control's font exactly and differ from the same name drawn
    // in Liberation Mono.
    EXPECT_EQ(item, drawn(&controlFont));
    EXPECT_NE(item, drawn(&ownFace));
}

} // namespace
