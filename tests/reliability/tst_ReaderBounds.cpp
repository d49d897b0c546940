// Every reader of outside data refuses input beyond its limits with a clear message, and
// neither waits on a FIFO nor reads a device.
#include "ReliabilitySupport.h"

#include "ImageSamples.h"
#include "RecordingInteraction.h"
#include "TestSupport.h"
#include "base/ZettaroError.h"
#include "base/uMemIni.h"
#include "images/ImageImport.h"
#include "images/uDIB.h"
#include "localisation/ulocalize.h"
#include "model/uDocument.h"
#include "model/uKartenlayout.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include <unistd.h>

namespace {

// What a reader did with the input: whether it refused it, and the message the user gets
// (the error text, or the text shown through the message sink).
struct TOutcome
{
    // Defaults to false, so an outcome of {} means the input was accepted.
    bool Refused = false;
    QString Message;
};

// One table row. The name becomes the test name, run builds its input in the test's own folder and
// reports the outcome, and message is a text the outcome must contain.
struct BoundRow
{
    const char *name;
    std::function<TOutcome(const QTemporaryDir &)> run;
    // A part of the message the user must see; nullptr when the refusal is silent.
    const char *message;
};

// Lets gtest show the row's name instead of its bytes.
void PrintTo(const BoundRow &row, std::ostream *os)
{
    *os << row.name;
}

// An ini of exactly size bytes. The 17-byte header "[Daten]\r\nName=x\r\n" is followed by 'a's
// with no line break, so size 20 gives the header plus three 'a's.
QByteArray Filled(qint64 size)
{
    QByteArray bytes("[Daten]\r\nName=x\r\n");
    bytes.append(QByteArray(size - bytes.size(), 'a'));
    return bytes;
}

// A file of size bytes that starts with head and occupies almost no disk: the rest is a hole.
QString SparseFile(const QTemporaryDir &dir, const char *name, const QByteArray &head, qint64 size)
{
    // The file lives inside the test's temporary folder, which is removed with the test.
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    // Growing the file with resize writes no data past head. A failure is recorded, but the path
    // is still returned.
    if (!file.open(QIODevice::WriteOnly) || file.write(head) != head.size() || !file.resize(size))
        ADD_FAILURE() << "cannot make " << name;
    return path;
}

// Only EZettaroError counts as a refusal, carrying its Message. Any other exception passes out of
// this function to the test.
TOutcome LoadIni(const std::function<void(TMyMemIniFile &)> &load)
{
    TMyMemIniFile ini;
    try {
        load(ini);
    } catch (const EZettaroError &e) {
        return {true, e.Message()};
    }
    return {};
}

// Sink messages shown while the card file is read.
TOutcome ReadCard(const QString &path)
{
    // Collects the messages shown while the card is read; they are joined with '\n' below.
    TRecordingInteraction user;
    TDocument doc;
    const bool read = doc.ReadFromFile(path);
    // A card is refused when ReadFromFile returns false.
    return {!read, user.Messages.join(u'\n')};
}

TOutcome LoadLogo(const QString &path)
{
    // The logo starts empty, so Empty() after a throw tells whether the load left anything behind.
    TDIB logo;
    try {
        logo.LoadFromFile(path);
    } catch (const EZettaroError &) {
        // The message comes from LastLimitText, not from the exception. A throw that leaves a
        // picture loaded does not count as a refusal.
        return {logo.Empty(), logo.LastLimitText()};
    }
    // No exception means the logo was accepted.
    return {};
}

QString WriteSample(const QTemporaryDir &dir, const char *name, const QByteArray &bytes)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    TestSupport::WriteFile(path, bytes);
    return path;
}

QString Fifo(const QTemporaryDir &dir)
{
    // Every row that needs a FIFO gets it under the same name inside its own folder.
    const QString path = dir.filePath(QStringLiteral("fifo"));
    Reliability::MakeFifo(path);
    return path;
}

// Each test gets its own QTemporaryDir, so rows never see each other's files.
class ReaderBounds : public ::testing::TestWithParam<BoundRow>
{
protected:
    static void SetUpTestSuite()
    {
        // Registered once for the whole suite, before any row runs.
        TDIB::RegisterDefaults();
        TDocument::RegisterDefaults();
    }
    QTemporaryDir Dir;
};

TEST_P(ReaderBounds, RefusesWithItsMessage)
{
    // Rows build their input inside this folder, so without it no row can run.
    ASSERT_TRUE(Dir.isValid());
    // A reader that waits on a FIFO would hang here: end the test process instead.
    ::alarm(60);
    // The alarm is cancelled only after run returns. A reader that blocks is ended by the default
    // SIGALRM action after 60 seconds.
    const TOutcome outcome = GetParam().run(Dir);
    ::alarm(0);
    EXPECT_TRUE(outcome.Refused);
    // Rows with a null message check only that the input was refused.
    if (GetParam().message) {
        EXPECT_TRUE(outcome.Message.contains(QString::fromUtf8(GetParam().message)))
            << qPrintable(outcome.Message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Readers, ReaderBounds,
    ::testing::Values(
        BoundRow{"IniTextOverLimit",
                 [](const QTemporaryDir &) {
                     return LoadIni([](TMyMemIniFile &ini) {
                         // One byte past the text limit.
                         ini.LoadFromBytes(Filled(TMyMemIniFile::MaxTextBytes + 1));
                     });
                 },
                 "zu groß"},
        // One-character lines cost far more as a list than as text: their number is bounded.
        BoundRow{"IniTooManyLines",
                 [](const QTemporaryDir &) {
                     return LoadIni([](TMyMemIniFile &ini) {
                         QByteArray text("[A]\n");
                         // n runs from 0 through MaxTextLines, giving MaxTextLines + 1 lines of
                         // "a" after the section line.
                         for (qsizetype n = 0; n <= TMyMemIniFile::MaxTextLines; ++n)
                             text += "a\n";
                         ini.LoadFromBytes(text);
                     });
                 },
                 "zu viele Zeilen"},
        BoundRow{"IniStreamOverLimit",
                 [](const QTemporaryDir &) {
                     return LoadIni([](TMyMemIniFile &ini) {
                         // The same over-limit bytes, this time through a QBuffer stream instead
                         // of a byte array.
                         QByteArray bytes = Filled(TMyMemIniFile::MaxTextBytes + 1);
                         QBuffer stream(&bytes);
                         stream.open(QIODevice::ReadOnly);
                         ini.LoadFromStream(stream);
                     });
                 },
                 "zu groß"},
        BoundRow{"IniFileOverLimit",
                 [](const QTemporaryDir &d) {
                     // The file is one byte over the limit but holds only its header; the rest is
                     // a hole. Its size alone must cause the refusal.
                     const QString path =
                         SparseFile(d, "big.ini", "[Daten]\r\n", TMyMemIniFile::MaxTextBytes + 1);
                     return LoadIni([&path](TMyMemIniFile &ini) { ini.LoadFromFile(path); });
                 },
                 "zu groß"},
        BoundRow{"IniFifo",
                 [](const QTemporaryDir &d) {
                     // A FIFO with no writer: opening it for reading blocks, so a reader that
                     // opens it hangs until the alarm.
                     const QString path = Fifo(d);
                     return LoadIni([&path](TMyMemIniFile &ini) { ini.LoadFromFile(path); });
                 },
                 "keine Datei"},
        BoundRow{"IniDevice",
                 [](const QTemporaryDir &) {
                     // /dev/zero never ends, so it must be refused as something other than a file
                     // before any reading.
                     return LoadIni(
                         [](TMyMemIniFile &ini) { ini.LoadFromFile(QStringLiteral("/dev/zero")); });
                 },
                 "keine Datei"},
        BoundRow{"CardFileOverLimit",
                 [](const QTemporaryDir &d) {
                     // A card file one byte over MaxCardFileBytes.
                     return ReadCard(
                         WriteSample(d, "big.ztr", Filled(TDocument::MaxCardFileBytes + 1)));
                 },
                 "ist zu groß für eine Kartendatei (höchstens 1024 KB)"},
        BoundRow{"CardFifo", [](const QTemporaryDir &d) { return ReadCard(Fifo(d)); }, nullptr},
        BoundRow{"CardDevice",
                 [](const QTemporaryDir &) { return ReadCard(QStringLiteral("/dev/zero")); },
                 nullptr},
        BoundRow{"CardWithOversizedLogo",
                 [](const QTemporaryDir &d) {
                     // 8000 × 6000 = 48,000,000 pixels, over the 40,000,000 that CheckPictureSize
                     // admits below.
                     const QString logo =
                         WriteSample(d, "huge.jpg", ImageSamples::JpegClaiming(8000, 6000));
                     // The card names the logo's path in its Logodatei key, so reading the card
                     // tries to load the logo.
                     const QString card = WriteSample(
                         d, "card.ztr",
                         "[Daten]\r\nName=x\r\nLogodatei=" + QFile::encodeName(logo) + "\r\n");
                     TOutcome outcome = ReadCard(card);
                     // The card itself reads; the logo is refused with the limit named.
                     outcome.Refused = !outcome.Refused && !outcome.Message.isEmpty();
                     return outcome;
                 },
                 "konnte nicht geöffnet werden\r\nDas Bild ist zu groß: Bilder bis 40 Millionen "
                 "Bildpunkte werden geladen."},
        BoundRow{"TemplateOverLimit",
                 [](const QTemporaryDir &) {
                     QByteArray text("[Karte]\r\nDesignWidth=85\r\n");
                     // Padding with ';' makes the template exactly MaxTemplateBytes + 1 bytes
                     // long.
                     text.append(QByteArray(MaxTemplateBytes + 1 - text.size(), ';'));
                     TKartenlayout layout;
                     // No message is checked; the refusal is LoadTemplateBytes returning false.
                     return TOutcome{!LoadTemplateBytes(layout, text, QStringLiteral("t")), {}};
                 },
                 nullptr},
        BoundRow{"LanguageOverLimit",
                 [](const QTemporaryDir &) {
                     TLocalizer localizer;
                     TLanguageSource source;
                     // The stubbed source claims every language exists and always hands back
                     // over-limit bytes.
                     source.Exists = [](int) { return true; };
                     source.Read = [](int) -> std::optional<QByteArray> {
                         return Filled(TMyMemIniFile::MaxTextBytes + 1);
                     };
                     localizer.SetLanguageSource(source);
                     // The load must fail rather than accept an oversized language file.
                     return TOutcome{!localizer.LoadLanguage(1), {}};
                 },
                 nullptr},
        BoundRow{"LogoFileOverLimit",
                 [](const QTemporaryDir &d) {
                     // The headers describe a small 100 × 100 picture, followed by a hole up to
                     // MaxFileBytes + 1. The file's size must be refused even though the picture
                     // is small.
                     return LoadLogo(SparseFile(d, "big.bmp",
                                                ImageSamples::BmpHeaders(100, 100, 24, 0, 0, 0),
                                                DIBLib::MaxFileBytes + 1));
                 },
                 "Die Bilddatei ist zu groß: Bilddateien bis 256 MB werden geladen."},
        BoundRow{"LogoJpegOverPixelLimit",
                 [](const QTemporaryDir &d) {
                     // 8000 × 5001 = 40,008,000 pixels, just 8,000 over the limit.
                     return LoadLogo(
                         WriteSample(d, "huge.jpg", ImageSamples::JpegClaiming(8000, 5001)));
                 },
                 "Das Bild ist zu groß"},
        BoundRow{"LogoTiffOverPixelLimit",
                 [](const QTemporaryDir &d) {
                     // The same dimensions as the JPEG row, through the TIFF reader.
                     return LoadLogo(
                         WriteSample(d, "huge.tif", ImageSamples::PlainTiff(8000, 5001, 30)));
                 },
                 "Das Bild ist zu groß"},
        // 4 megapixels from 54 bytes of headers: more than any file of that size can hold.
        BoundRow{"LogoBmpClaimBeyondItsBytes",
                 [](const QTemporaryDir &d) {
                     // 2000 × 2000 = 4,000,000 pixels is well inside the pixel limit. The refusal
                     // comes from the claim exceeding what the file's bytes can back.
                     return LoadLogo(WriteSample(d, "claim.bmp",
                                                 ImageSamples::BmpHeaders(2000, 2000, 8, 1, 2, 2)));
                 },
                 "Das Bild ist zu groß"},
        BoundRow{"LogoFifo", [](const QTemporaryDir &d) { return LoadLogo(Fifo(d)); }, nullptr},
        BoundRow{"LogoDevice",
                 [](const QTemporaryDir &) { return LoadLogo(QStringLiteral("/dev/zero")); },
                 nullptr}),
    [](const auto &info) { return std::string(info.param.name); });

// Limits are limits, not traps: a picture just inside them, with the data to back it, loads.
TEST(ReaderLimits, PictureSizeCheckAdmitsWhatFitsAndRefusesBeyond)
{
    using DIBLib::CheckPictureSize;
    using DIBLib::TImportFailure;
    // 8000 × 5000 = 40,000,000 pixels is exactly at the limit and admitted.
    EXPECT_EQ(CheckPictureSize(8000, 5000, 100'000), TImportFailure::None);
    // 40,008,000 pixels is refused even with a third argument of 100,000,000, so that argument
    // does not lift the pixel limit.
    EXPECT_EQ(CheckPictureSize(8000, 5001, 100'000'000), TImportFailure::PictureTooLarge);
    EXPECT_EQ(CheckPictureSize(1000, 1000, 1), TImportFailure::None);
    // 2000 × 2000 with 100 is refused, while 1000 × 1000 with 1 is admitted above.
    EXPECT_EQ(CheckPictureSize(2000, 2000, 100), TImportFailure::PictureTooLarge);
    // A zero dimension is unreadable, not too large.
    EXPECT_EQ(CheckPictureSize(0, 10, 100), TImportFailure::Unreadable);
}

TEST(ReaderLimits, CardFieldKeepsAtMostItsLineLimit)
{
    QTemporaryDir dir;
    QByteArray text("[Daten]\r\nName=x\r\n");
    // 500 more Beruf keys than a card may keep.
    for (int n = 0; n < TDocument::MaxCardLines + 500; ++n)
        text += "Beruf" + QByteArray::number(n) + "=b\r\n";
    const QString path = dir.filePath(QStringLiteral("lines.ztr"));
    TestSupport::WriteFile(path, text);
    TDocument doc;
    // The card is still read, not refused, despite the extra lines.
    ASSERT_TRUE(doc.ReadFromFile(path));
    // Exactly MaxCardLines lines are kept; the 500 extra ones are dropped.
    EXPECT_EQ(doc.Beruf().size(), TDocument::MaxCardLines);
}

} // namespace
