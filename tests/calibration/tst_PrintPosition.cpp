// The stored print position: older settings (offsets only) read as before, the new values are
// optional, and what cannot be a position is not used as one.

#include "printing/uPrintPosition.h"
#include "settings/uHMRegistry.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

// The tests write raw values under Section and expect PrintPosition::Load and Save for Printer to
// use that same section, so the two names must stay in step; the backslash in the printer name
// becomes one more level of the section.
const QString Printer = QStringLiteral("Laser\\Buero");
const QString Section = QStringLiteral("Druckposition\\Laser\\Buero");

// Each test gets a fresh ini file in its own temporary directory, so values stored by one test
// never reach another.
class PrintPositionStore : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here stops the test before Store is made, so the test body never runs
        // against a null store.
        ASSERT_TRUE(Dir.isValid());
        Store = std::make_unique<THMRegIniFile>(Dir.filePath(QStringLiteral("store.ini")));
    }
    // Returns the key names really present in the printer's section, sorted so comparisons do not
    // depend on the order the store lists them in.
    QStringList StoredNames()
    {
        // The group is addressed with '/' where Section has '\\'; the copy is needed because
        // Section is const.
        Store->Store().beginGroup(QString(Section).replace(u'\\', u'/'));
        QStringList names = Store->Store().childKeys();
        // Closing the group again keeps later reads and writes through Store from landing inside
        // it.
        Store->Store().endGroup();
        names.sort();
        return names;
    }

    QTemporaryDir Dir;
    std::unique_ptr<THMRegIniFile> Store;
};

// One row of the Load table: the test's name, what to write into the store beforehand, and the
// position Load must return.
struct LoadRow
{
    const char *Name;
    std::function<void(THMRegIniFile &)> Stored;
    TPrintPosition Expected;
};

// gtest prints only the row's name for a failing row instead of the raw bytes of the struct.
void PrintTo(const LoadRow &row, std::ostream *os)
{
    *os << row.Name;
}

class PrintPositionLoad : public PrintPositionStore, public ::testing::WithParamInterface<LoadRow>
{
};

TEST_P(PrintPositionLoad, ReadsWhatIsStored)
{
    GetParam().Stored(*Store);
    EXPECT_EQ(PrintPosition::Load(*Store, Printer), GetParam().Expected);
}

// Builds an expected position: back values left out stay empty, meaning the back follows the
// front, and the scales default to 1, meaning no correction; Position(1, 3, -0.7f) has back X
// -0.7, back Y empty and both scales 1.
TPrintPosition Position(float fx, float fy, std::optional<float> bx = {},
                        std::optional<float> by = {}, float sx = 1.0f, float sy = 1.0f)
{
    TPrintPosition p;
    p.FrontX = fx;
    p.FrontY = fy;
    p.BackX = bx;
    p.BackY = by;
    p.ScaleX = sx;
    p.ScaleY = sy;
    return p;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PrintPositionLoad,
    ::testing::Values(LoadRow{"nothing_stored", [](THMRegIniFile &) {}, Position(0, 0)},
                      LoadRow{"offsets_only_back_follows_front",
                              [](THMRegIniFile &s) {
                                  s.WriteFloat(Section, "FOffsetX", -1.5);
                                  s.WriteFloat(Section, "FOffsetY", 2);
                              },
                              Position(-1.5f, 2.0f)},
                      LoadRow{"one_back_value_the_other_follows_front",
                              [](THMRegIniFile &s) {
                                  s.WriteFloat(Section, "FOffsetX", 1);
                                  s.WriteFloat(Section, "FOffsetY", 3);
                                  s.WriteFloat(Section, "BOffsetX", -0.7);
                              },
                              Position(1.0f, 3.0f, -0.7f)},
                      LoadRow{"everything",
                              [](THMRegIniFile &s) {
                                  s.WriteFloat(Section, "FOffsetX", 1);
                                  s.WriteFloat(Section, "FOffsetY", 3);
                                  s.WriteFloat(Section, "BOffsetX", 0.5);
                                  s.WriteFloat(Section, "BOffsetY", -0.25);
                                  s.WriteFloat(Section, "FScaleX", 0.996);
                                  s.WriteFloat(Section, "FScaleY", 1.003);
                              },
                              Position(1.0f, 3.0f, 0.5f, -0.25f, 0.996f, 1.003f)},
                      // Beyond what the buttons and the calibration reach, a stored offset
                      // would print beside the sheet: it is brought to the nearest limit.
                      LoadRow{"offsets_beyond_the_limits_brought_into_them",
                              [](THMRegIniFile &s) {
                                  s.WriteFloat(Section, "FOffsetX", 500);
                                  // Written as text so the value is far outside float's finite
                                  // range on the way in; it is still read as a number and clamped,
                                  // unlike the 1e300 below.
                                  s.WriteString(Section, "FOffsetY", "-1e30");
                                  s.WriteString(Section, "BOffsetX", "1e30");
                                  s.WriteFloat(Section, "BOffsetY", -20.01);
                              },
                              Position(20.0f, -20.0f, 20.0f, -20.0f)},
                      LoadRow{"offsets_at_the_limits_stay",
                              [](THMRegIniFile &s) {
                                  s.WriteFloat(Section, "FOffsetX", -20);
                                  // -20 stays -20, so the limit itself counts as inside.
                                  s.WriteFloat(Section, "FOffsetY", 19.99);
                              },
                              Position(-20.0f, 19.99f)},
                      LoadRow{
                          "scale_brought_into_its_limits",
                          [](THMRegIniFile &s) {
                              // 1.5 lies above and 0 below the allowed scale range; only MaxScale
                              // and MinScale are expected, not their numbers.
                              s.WriteFloat(Section, "FScaleX", 1.5);
                              s.WriteFloat(Section, "FScaleY", 0);
                          },
                          Position(0, 0, {}, {}, PrintPosition::MaxScale, PrintPosition::MinScale)},
                      LoadRow{"no_numbers_count_as_missing",
                              [](THMRegIniFile &s) {
                                  // Text, "NAN", "INF", "nan" and 1e300 (too large for a float)
                                  // all count as absent: FOffsetX reads 0, both back values stay
                                  // empty and both scales read 1, whereas 1e30 above was clamped
                                  // to 20.
                                  s.WriteString(Section, "FOffsetX", "links");
                                  s.WriteFloat(Section, "FOffsetY", 2);
                                  s.WriteString(Section, "BOffsetY", "NAN");
                                  s.WriteString(Section, "FScaleX", "INF");
                                  s.WriteFloat(Section, "BOffsetX", 1e300);
                                  s.WriteString(Section, "FScaleY", "nan");
                              },
                              Position(0.0f, 2.0f)}),
    [](const auto &info) { return std::string(info.param.Name); });

// With the back following the front and no scale correction, Save writes exactly the two front
// keys, the same keys a store of older settings holds.
TEST_F(PrintPositionStore, OffsetsAloneWriteNoNewValues)
{
    PrintPosition::Save(*Store, Printer, Position(1.5f, -2.0f));
    EXPECT_EQ(StoredNames(), QStringList({"FOffsetX", "FOffsetY"}));
    EXPECT_EQ(PrintPosition::Load(*Store, Printer), Position(1.5f, -2.0f));
}

TEST_F(PrintPositionStore, BackAndScaleAreWrittenWhileSetAndBackOffsetsRemovedWhenNot)
{
    const TPrintPosition full = Position(1.5f, -2.0f, 0.5f, -1.0f, 1.004f, 0.998f);
    PrintPosition::Save(*Store, Printer, full);
    EXPECT_EQ(StoredNames(),
              QStringList({"BOffsetX", "BOffsetY", "FOffsetX", "FOffsetY", "FScaleX", "FScaleY"}));
    EXPECT_EQ(PrintPosition::Load(*Store, Printer), full);

    // Back to following the front and to no correction: the back values go, the scale reads 1.
    PrintPosition::Save(*Store, Printer, Position(1.5f, -2.0f));
    // The scale keys stay stored after the second save, while the back keys are removed; Load
    // still gives scale 1, so the scales are written again as 1.
    EXPECT_EQ(StoredNames(), QStringList({"FOffsetX", "FOffsetY", "FScaleX", "FScaleY"}));
    EXPECT_EQ(PrintPosition::Load(*Store, Printer), Position(1.5f, -2.0f));
}

// Saving a second printer leaves the first printer's four values untouched, since each printer has
// its own section.
TEST_F(PrintPositionStore, PrintersKeepTheirOwnPositions)
{
    PrintPosition::Save(*Store, Printer, Position(1, 1, 2, 2));
    PrintPosition::Save(*Store, QStringLiteral("Tinte"), Position(-3, 0));
    EXPECT_EQ(PrintPosition::Load(*Store, Printer), Position(1, 1, 2, 2));
    EXPECT_EQ(PrintPosition::Load(*Store, QStringLiteral("Tinte")), Position(-3, 0));
}

// The empty back X takes the front's 1, the set back Y keeps 4, and both passes carry the same
// scales 1.01 and 0.99.
TEST(PrintPosition, PassesTakeTheirOffsetsAndShareTheScale)
{
    const TPrintPosition p = Position(1, 2, {}, 4.0f, 1.01f, 0.99f);
    EXPECT_EQ(p.FrontPass(), (TPassGeometry{1, 2, 1.01f, 0.99f}));
    EXPECT_EQ(p.BackPass(), (TPassGeometry{1, 4, 1.01f, 0.99f}));
}

} // namespace
