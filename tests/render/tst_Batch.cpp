// The command line: refused arguments leave nothing behind, exports hold what a print run
// sends, and the PDF carries a repeated logo once. PDF pages are rendered with poppler and
// measured.

#include "CommandLineTestSupport.h"
#include "RenderTestSupport.h"

#include "app/uBatch.h"
#include "images/uDIB.h"
#include "model/uDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <poppler-qt6.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <memory>
#include <ostream>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace RenderTest;

namespace {

// The arguments of a row with "%D" replaced by the test's folder.
QStringList InFolder(QStringList arguments, const QString &folder)
{
    // The list arrives by value and each element is edited in place, so the caller's row keeps its
    // "%D" and every occurrence in an argument is replaced: "%D/./notacard.ztr" becomes the folder
    // followed by "/./notacard.ztr".
    for (QString &arg : arguments)
        arg.replace(QStringLiteral("%D"), folder);
    return arguments;
}

// Fixture for in-process runs: CommandLineTest supplies the per-test folder (Dir, Path), and every
// run's standard output and error land in Out and Err for the assertions that follow it.
class BatchTest : public CommandLineTest
{
protected:
    // Passes pointers to the fixture's Out and Err, so what a run prints can be checked after it
    // returns; the result is the run's exit status, compared with BatchOk, BatchUsageError or
    // BatchWriteError.
    int Run(const QStringList &arguments) { return RunCommandLine(arguments, &Out, &Err); }

    // A card file: layout 101 (landscape, logo right) unless told otherwise.
    QString WriteCard(const QString &name, bool twoSided, const QString &logo = QString(),
                      const QString &layout = QStringLiteral("101"))
    {
        // Starts from the helper's document with known personal data, so page texts such as the
        // name can be searched for later.
        auto document = MakeDocument();
        document->SetMitRueckseite(twoSided);
        // The layout is chosen by name; EXPECT_GE records a name the document does not know.
        const int index = document->Kartenlayouts().IndexOfName(layout);
        EXPECT_GE(index, 0);
        document->SelectLayout(*document->Kartenlayouts().Items(index));
        // Only a non-empty path loads a logo, so by default the card keeps the logo-less state
        // MakeDocument gives it.
        if (!logo.isEmpty())
            document->Logo().LoadFromFile(logo);
        const QString path = Path(name);
        // EXPECT rather than ASSERT because the helper returns a value; a failed write is recorded
        // and the path is still handed back.
        EXPECT_TRUE(document->WriteToFile(path));
        return path;
    }

    // A solid, blue-dominant JPEG of the given size; TenEqualLogosMakeOneImageObject looks for
    // this colour with blue > 120 and red < 80, loose enough for JPEG's lossy colours.
    QString WriteLogo(const QString &name, QSize size)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(30, 60, 160));
        const QString path = Path(name);
        EXPECT_TRUE(image.save(path, "JPEG"));
        return path;
    }

    // Files of the folder other than the ones named.
    QStringList Entries() const
    {
        // Hidden files are included so a leftover temporary file with a leading dot is seen.
        // Without QDir::System, device nodes and FIFOs are not listed, which the device and FIFO
        // tests rely on.
        return QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QString Out;
    QString Err;
};

// Returns null when poppler cannot read the file; every caller checks with ASSERT_TRUE before use.
std::unique_ptr<Poppler::Document> LoadPdf(const QString &path)
{
    return Poppler::Document::load(path);
}

QImage RenderPage(Poppler::Document &pdf, int page, double dpi)
{
    // Page numbers are zero-based; a page outside the document gives null, and then a null image
    // is returned.
    std::unique_ptr<Poppler::Page> p = pdf.page(page);
    if (!p)
        return {};
    // The same dpi on both axes keeps millimetres square; at 100 dpi an A4 page of 595.3 x 841.9
    // points becomes about 827 x 1169 pixels. RGB32 gives InkMM and pixelColor one known format.
    return p->renderToImage(dpi, dpi).convertToFormat(QImage::Format_RGB32);
}

} // namespace

// --- Refused command lines --------------------------------------------------------------------

struct RefusedRow
{
    const char *name;
    QStringList arguments; // "%D" is replaced by the test folder
    // A substring that the single line on standard error must contain, chosen so the message names
    // the value or option that was refused.
    const char *expectedInMessage;
};

// Lets googletest name a failing row by its name instead of dumping the struct's bytes.
void PrintTo(const RefusedRow &row, std::ostream *os)
{
    *os << row.name;
}

// Each row runs in a fresh BatchTest, so each gets its own empty folder and its own Out and Err.
class BatchRefusedTest : public BatchTest, public ::testing::WithParamInterface<RefusedRow>
{
};

TEST_P(BatchRefusedTest, OneLineOnStandardErrorStatusTwoAndNoFile)
{
    const RefusedRow &row = GetParam();
    // A text file that is not a card is made first so the "card_unreadable" and "pdf_is_the_card"
    // rows find it; it is part of the "before" listing, so the final comparison also shows it was
    // not overwritten or removed.
    QFile bad(Path(QStringLiteral("notacard.ztr")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("just text\n");
    bad.close();
    // Snapshot of the folder taken before the run; any file the run adds, even a hidden temporary
    // one, makes the listings differ.
    const QStringList before = Entries();

    EXPECT_EQ(Run(InFolder(row.arguments, Dir.path())), BatchUsageError);
    // Exactly one newline means one line of message, with no usage text after it.
    EXPECT_EQ(Err.count(u'\n'), 1) << Err.toStdString();
    EXPECT_TRUE(Err.startsWith(QStringLiteral("zettaro: "))) << Err.toStdString();
    EXPECT_TRUE(Err.contains(QString::fromUtf8(row.expectedInMessage))) << Err.toStdString();
    // Nothing written, no temporary file left.
    EXPECT_EQ(Entries(), before);
}

// Row names become test names, so each must be unique and made of letters, digits and underscores.
// The rows cover values out of range, malformed numbers, modes that exclude each other, options
// repeated, and an output that names the input card.
INSTANTIATE_TEST_SUITE_P(
    Arguments, BatchRefusedTest,
    ::testing::Values(
        RefusedRow{"sheets_zero", {"--pdf", "%D/out.pdf", "--sheets", "0"}, "--sheets"},
        RefusedRow{"sheets_hundred", {"--pdf", "%D/out.pdf", "--sheets", "100"}, "100"},
        RefusedRow{"sheets_fraction", {"--pdf", "%D/out.pdf", "--sheets", "2.5"}, "2.5"},
        RefusedRow{"sheets_word", {"--pdf", "%D/out.pdf", "--sheets=viele"}, "viele"},
        RefusedRow{"offset_beyond_limit", {"--pdf", "%D/out.pdf", "--offset", "20.5,0"}, "20.5,0"},
        RefusedRow{"offset_one_number", {"--pdf", "%D/out.pdf", "--offset", "3"}, "--offset"},
        RefusedRow{
            "offset_three_numbers", {"--test-page", "%D/out.pdf", "--offset", "1,2,3"}, "1,2,3"},
        RefusedRow{"offset_not_a_number", {"--pdf", "%D/out.pdf", "--offset", "a,b"}, "a,b"},
        RefusedRow{"width_too_small", {"--preview", "%D/out.png", "--width", "5"}, "--width"},
        RefusedRow{"missing_folder", {"--pdf", "%D/nowhere/out.pdf"}, "nowhere"},
        RefusedRow{"card_missing", {"--pdf", "%D/out.pdf", "%D/none.ztr"}, "none.ztr"},
        RefusedRow{"card_unreadable", {"--pdf", "%D/out.pdf", "%D/notacard.ztr"}, "notacard.ztr"},
        RefusedRow{"two_modes", {"--pdf", "%D/out.pdf", "--preview", "%D/out.png"}, "--preview"},
        RefusedRow{"no_mode", {"--sheets", "2"}, "--pdf"},
        RefusedRow{"sheets_with_preview", {"--preview", "%D/out.png", "--sheets", "2"}, "--sheets"},
        RefusedRow{"offset_with_vcard", {"--vcard", "%D/out.vcf", "--offset", "1,1"}, "--offset"},
        RefusedRow{"vcard_and_pdf", {"--vcard", "%D/out.vcf", "--pdf", "%D/out.pdf"}, "--vcard"},
        RefusedRow{"vcard_card_missing", {"--vcard", "%D/out.vcf", "%D/none.ztr"}, "none.ztr"},
        RefusedRow{"two_cards", {"--pdf", "%D/out.pdf", "%D/a.ztr", "%D/b.ztr"}, ""},
        RefusedRow{"back_offset_with_test_page",
                   {"--test-page", "%D/out.pdf", "--back-offset", "1,1"},
                   "--back-offset"},
        RefusedRow{
            "back_offset_beyond_limit", {"--pdf", "%D/out.pdf", "--back-offset", "0,-21"}, "0,-21"},
        RefusedRow{"scale_beyond_limit", {"--pdf", "%D/out.pdf", "--scale", "1.03,1"}, "1.03,1"},
        RefusedRow{"scale_one_number", {"--test-page", "%D/out.pdf", "--scale", "1.01"}, "--scale"},
        RefusedRow{"scale_decimal_comma", {"--pdf", "%D/out.pdf", "--scale", "1,01,1"}, "1,01,1"},
        RefusedRow{"scale_with_preview", {"--preview", "%D/out.png", "--scale", "1,1"}, "--scale"},
        RefusedRow{"registration_without_calibration_page",
                   {"--pdf", "%D/out.pdf", "--registration"},
                   "--registration"},
        RefusedRow{"calibration_page_and_pdf",
                   {"--calibration-page", "%D/a.pdf", "--pdf", "%D/b.pdf"},
                   "--calibration-page"},
        // An option given twice is not "the last one wins".
        RefusedRow{"pdf_twice", {"--pdf", "%D/a.pdf", "--pdf", "%D/b.pdf"}, "--pdf"},
        RefusedRow{"vcard_twice", {"--vcard", "%D/a.vcf", "--vcard=%D/b.vcf"}, "--vcard"},
        RefusedRow{"sheets_twice", {"--pdf", "%D/a.pdf", "--sheets", "2", "--sheets", "3"},
                   "--sheets"},
        // The export would destroy the card it is made from.
        RefusedRow{"pdf_is_the_card", {"--pdf", "%D/notacard.ztr", "%D/notacard.ztr"},
                   "ist die Visitenkartendatei selbst"},
        RefusedRow{"pdf_is_the_card_by_another_spelling",
                   {"--pdf", "%D/./notacard.ztr", "%D/notacard.ztr"},
                   "ist die Visitenkartendatei selbst"}),
    [](const auto &info) { return std::string(info.param.name); });

// An option the program does not know: what was wrong, then how the program is used, on
// standard error; status 2 and nothing written.
struct UnknownOptionRow
{
    const char *name;
    QStringList arguments;
    const char *option;
};

void PrintTo(const UnknownOptionRow &row, std::ostream *os)
{
    *os << row.name;
}

class BatchUnknownOption : public BatchTest, public ::testing::WithParamInterface<UnknownOptionRow>
{
};

TEST_P(BatchUnknownOption, IsNamedAndTheUsageFollows)
{
    const UnknownOptionRow &row = GetParam();
    const QStringList before = Entries();
    EXPECT_EQ(Run(InFolder(row.arguments, Dir.path())), BatchUsageError);
    // Only the first line is searched for the option, so the unknown option must be reported
    // before the usage text that follows.
    const QString first = Err.section(u'\n', 0, 0);
    EXPECT_TRUE(first.startsWith(QStringLiteral("zettaro: Unknown option"))) << Err.toStdString();
    // The rows give the option without its dashes, so "-x" is checked as "x" and "--pfd" as "pfd".
    EXPECT_TRUE(first.contains(QString::fromLatin1(row.option))) << Err.toStdString();
    EXPECT_TRUE(Err.contains(QStringLiteral("Usage: "))) << Err.toStdString();
    EXPECT_TRUE(Err.contains(QStringLiteral("--test-page"))) << Err.toStdString();
    // Unlike "--help", usage shown for an unknown option goes to standard error only.
    EXPECT_TRUE(Out.isEmpty());
    EXPECT_EQ(Entries(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, BatchUnknownOption,
    ::testing::Values(UnknownOptionRow{"TypoOfAnExport", {"--pfd", "%D/out.pdf"}, "pfd"},
                      UnknownOptionRow{
                          "BesideAnExport", {"--pdf", "%D/out.pdf", "--colour"}, "colour"},
                      UnknownOptionRow{"SingleDashBeforeACard", {"-x", "%D/karte.ztr"}, "x"}),
    [](const auto &info) { return std::string(info.param.name); });

// An existing output must not be truncated or replaced when a run is refused.
TEST_F(BatchTest, ARefusedRunKeepsAnExistingOutput)
{
    const QString out = Path(QStringLiteral("out.pdf"));
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("old");
    file.close();
    // The card named does not exist, so the run is refused after the output path has already been
    // given.
    EXPECT_EQ(Run({QStringLiteral("--pdf"), out, Path(QStringLiteral("none.ztr"))}),
              BatchUsageError);
    QFile again(out);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), QByteArray("old"));
}

// A device node is never turned into a file (tried on a copy of /dev/null, where this process
// may make one).
TEST_F(BatchTest, ADeviceIsNeverReplaced)
{
    const QString device = Path(QStringLiteral("geraet"));
    // Making a device node needs privileges many systems do not grant; the test is skipped rather
    // than failed there.
    if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "no device nodes can be made here";
    // Each export mode is tried against the same node, and after each the node must still exist as
    // a character device.
    for (const char *option : {"--pdf", "--vcard", "--preview"}) {
        EXPECT_EQ(Run({QString::fromLatin1(option), device}), BatchUsageError) << option;
        EXPECT_TRUE(Err.contains(QStringLiteral("keine gewöhnliche Datei"))) << Err.toStdString();
        struct stat status;
        ASSERT_EQ(::stat(QFile::encodeName(device).constData(), &status), 0);
        EXPECT_TRUE(S_ISCHR(status.st_mode)) << option;
        // Entries leaves out device nodes, so an empty list means no regular file appeared,
        // neither in the node's place nor beside it.
        EXPECT_TRUE(Entries().isEmpty()) << Entries().join(u' ').toStdString();
    }
}

// A FIFO is written into as it is, not replaced by a file; the reader gets the whole export.
TEST_F(BatchTest, AFifoTargetIsWrittenDirectly)
{
    const QString card = WriteCard(QStringLiteral("card.ztr"), false);
    const QString fifo = Path(QStringLiteral("strom.vcf"));
    // The FIFO lives in the test folder; Entries does not list it, so the final check sees only
    // the card.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QByteArray received;
    // Opening a FIFO for reading blocks until a writer opens it, and the writer blocks until a
    // reader is there, so the reader must run on its own thread while Run writes.
    std::thread reader([&fifo, &received] {
        QFile in(fifo);
        if (in.open(QIODevice::ReadOnly))
            received = in.readAll();
    });
    const int status = Run({QStringLiteral("--vcard"), fifo, card});
    // readAll ends once the writer closes its end, so joining after Run returns collects the whole
    // export.
    reader.join();
    EXPECT_EQ(status, BatchOk) << Err.toStdString();
    EXPECT_TRUE(received.startsWith("BEGIN:VCARD")) << received.constData();
    EXPECT_TRUE(received.trimmed().endsWith("END:VCARD")) << received.constData();
    // Named apart from the exit status above, which is still needed for the assertion.
    struct stat status_;
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &status_), 0);
    EXPECT_TRUE(S_ISFIFO(status_.st_mode));
    // Nothing beside it: no temporary file, no file in the FIFO's place.
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("card.ztr")});
}

// A write that fails says why, in the system's words; the target stays as it was and no
// temporary file is left.
TEST_F(BatchTest, AFailedWriteGivesTheSystemsReason)
{
    const QString card = WriteCard(QStringLiteral("card.ztr"), false);
    const QString out = Path(QStringLiteral("out.pdf"));
    // Ignoring SIGXFSZ turns exceeding the file-size limit into a failing write with EFBIG instead
    // of the signal ending the test process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // The card was already written before the limit is set; a PDF larger than 2048 bytes then
    // fails partway through writing.
    small.rlim_cur = 2048;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const int status = Run({QStringLiteral("--pdf"), out, card});
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(status, BatchWriteError);
    // The message must end with the system's text for EFBIG, as strerror gives it in the current
    // locale.
    EXPECT_TRUE(Err.contains(QStringLiteral("konnte nicht geschrieben werden: ") +
                             QString::fromLocal8Bit(std::strerror(EFBIG))))
        << Err.toStdString();
    // Neither the target nor a temporary file is left, only the card written before the run.
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("card.ztr")});
}

// A contact too long for a QR code is left out of the export as in the wizard, and the
// command line says so; the export itself succeeds.
TEST_F(BatchTest, AContactTooLongForAQRCodeIsReported)
{
    auto document = MakeDocument();
    document->SelectLayout(
        *document->Kartenlayouts().Items(document->Kartenlayouts().IndexOfName(u"101"_qs)));
    QStringList phones;
    // 400 numbers of 18 characters each make about 7,200 characters, well beyond the 2,953 bytes
    // that the largest QR code holds in byte mode.
    for (int i = 0; i < 400; ++i)
        phones << QStringLiteral("Tel. 0199 %1").arg(10000000 + i);
    document->SetTelefonFax(phones);
    // The QR code must be on the card for the contact to be encoded and found too long.
    document->SetQRCodeVorderseite(true);
    const QString card = Path(QStringLiteral("lang.ztr"));
    ASSERT_TRUE(document->WriteToFile(card));
    const QString out = Path(QStringLiteral("out.pdf"));
    EXPECT_EQ(Run({QStringLiteral("--pdf"), out, card}), BatchOk);
    // One warning line, yet status BatchOk and an output file: too long a contact is a warning,
    // not an error.
    EXPECT_EQ(Err.count(u'\n'), 1) << Err.toStdString();
    EXPECT_TRUE(Err.contains(QStringLiteral("zu lang für einen QR-Code"))) << Err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(out));

    // A contact that fits says nothing.
    document->SetTelefonFax({QStringLiteral("Tel 1")});
    ASSERT_TRUE(document->WriteToFile(card));
    EXPECT_EQ(Run({QStringLiteral("--pdf"), out, card}), BatchOk);
    EXPECT_TRUE(Err.isEmpty()) << Err.toStdString();
}

TEST_F(BatchTest, HelpAndVersionGoToStandardOutput)
{
    // Help goes to standard output with status BatchOk, unlike the usage shown after an unknown
    // option.
    EXPECT_EQ(Run({QStringLiteral("--help")}), BatchOk);
    EXPECT_TRUE(Out.contains(QStringLiteral("--pdf")));
    EXPECT_TRUE(Out.contains(QStringLiteral("--test-page")));
    EXPECT_TRUE(Out.contains(QStringLiteral("--vcard")));
    EXPECT_TRUE(Err.isEmpty());
    EXPECT_EQ(Run({QStringLiteral("--version")}), BatchOk);
    EXPECT_TRUE(Out.startsWith(QStringLiteral("zettaro 1.")));
    // The usage shown with an unknown option offers "--help-all" too.
    EXPECT_EQ(Run({QStringLiteral("--help-all")}), BatchOk);
    EXPECT_TRUE(Out.contains(QStringLiteral("--test-page")));
    EXPECT_TRUE(Err.isEmpty());
}

// Which command lines the command line takes (exports, help, version, and options nobody
// knows, which it reports), and which start the wizard (a card file, "/RESWRITE", Qt's own
// options).
struct CommandLineRow
{
    const char *name;
    QStringList arguments;
    bool batch;
};

void PrintTo(const CommandLineRow &row, std::ostream *os)
{
    *os << row.name;
}

// A plain TestWithParam: IsBatchCommandLine only inspects the arguments and needs no folder or
// captured output.
class BatchCommandLine : public ::testing::TestWithParam<CommandLineRow>
{
};

TEST_P(BatchCommandLine, DecidesBetweenCommandLineAndWizard)
{
    // The program name is prepended because the function receives the full command line, program
    // name first.
    EXPECT_EQ(IsBatchCommandLine(QStringList{QStringLiteral("zettaro")} + GetParam().arguments),
              GetParam().batch);
}

// Qt's own options, "/RESWRITE" and file names leave the wizard in charge; "--" ends the options,
// so "-seltsam.ztr" counts as a file. Any option the program does not know, even after a Qt
// option, makes the run a command-line one.
INSTANTIATE_TEST_SUITE_P(
    Arguments, BatchCommandLine,
    ::testing::Values(
        CommandLineRow{"Nothing", {}, false},
        CommandLineRow{"LanguageWriteSwitch", {"/RESWRITE"}, false},
        CommandLineRow{"CardFile", {"card.ztr"}, false},
        CommandLineRow{"CardFileAfterDoubleDash", {"--", "-seltsam.ztr"}, false},
        CommandLineRow{"QtPlatformOption", {"-platform", "offscreen", "card.ztr"}, false},
        CommandLineRow{"QtStyleWithEquals", {"--style=fusion"}, false},
        CommandLineRow{"QtFlag", {"-reverse"}, false},
        CommandLineRow{"Export", {"--pdf", "a.pdf"}, true},
        CommandLineRow{"ExportWithEquals", {"--preview=a.png"}, true},
        CommandLineRow{"SheetsOnly", {"--sheets", "3"}, true},
        CommandLineRow{"ShortHelp", {"-h"}, true}, CommandLineRow{"Version", {"--version"}, true},
        CommandLineRow{"UnknownLongOption", {"--pdfx"}, true},
        CommandLineRow{"TypoBeforeAFile", {"--pfd", "out.pdf"}, true},
        CommandLineRow{"UnknownShortOption", {"-x"}, true},
        CommandLineRow{"UnknownAfterQtOption", {"-platform", "xcb", "--verbose"}, true}),
    [](const auto &info) { return std::string(info.param.name); });

#ifdef ZETTARO_PROGRAM
// The program itself: a mistyped option under a script ends at once with the usage and status
// 2; it does not open the wizard and wait for a user. A card file still opens the wizard.
struct ProgramRow
{
    const char *name;
    QStringList arguments;
    bool wizard;
};

void PrintTo(const ProgramRow &row, std::ostream *os)
{
    *os << row.name;
}

class ProgramCommandLine : public ::testing::TestWithParam<ProgramRow>
{
};

TEST_P(ProgramCommandLine, UnknownOptionEndsTheRunACardStartsTheWizard)
{
    const ProgramRow &row = GetParam();
    QTemporaryDir dir;
    QProcess program;
    // The offscreen platform lets the program start without a display, and XDG_CONFIG_HOME points
    // its settings into the temporary folder, away from the user's own.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path());
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(ZETTARO_PROGRAM), InFolder(row.arguments, dir.path()));
    ASSERT_TRUE(program.waitForStarted());
    // The splash alone keeps a wizard up for two seconds.
    const bool ended = program.waitForFinished(row.wizard ? 3000 : 30000);
    if (!ended) {
        // A program still running is killed and reaped so it does not outlive the test.
        program.kill();
        program.waitForFinished();
    }
    // The wizard rows expect a timeout, the others a finished process; after a kill there is no
    // exit code worth checking.
    EXPECT_EQ(ended, !row.wizard);
    if (row.wizard)
        return;
    // NormalExit rules out a crash that could also end the process quickly.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), BatchUsageError);
    const QString err = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_TRUE(err.contains(QStringLiteral("Unknown option 'pfd'"))) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("Usage: "))) << err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("out.pdf"))));
}

// The debug viewer's settings are only read: a run of the program leaves no empty store of
// them behind.
TEST(ProgramRun, CreatesNoDebugViewerSettings)
{
    QTemporaryDir dir;
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path());
    program.setProcessEnvironment(environment);
    // No card file is given, so the stored card is exported, as in
    // WithoutACardTheStoredCardIsUsed.
    program.start(QStringLiteral(ZETTARO_PROGRAM),
                  {QStringLiteral("--vcard"), dir.filePath(QStringLiteral("out.vcf"))});
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitCode(), BatchOk) << program.readAllStandardError().constData();
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("out.vcf"))));
    // The configuration home is the temporary folder, so a settings store made by the run would
    // appear there; neither the file nor its folder may exist.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("Ferrox/DebugWin32.ini"))));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("Ferrox"))));
}

// The standard output named as the target is written through, also where a shell redirected
// it into a file: replacing that file would leave the shell's descriptor on a removed one.
TEST(ProgramRun, StandardOutputIsWrittenThrough)
{
    QTemporaryDir dir;
    const QString redirected = dir.filePath(QStringLiteral("umgeleitet.vcf"));
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path());
    program.setProcessEnvironment(environment);
    // The child's standard output goes to a file, as a shell's ">" would arrange it.
    program.setStandardOutputFile(redirected);
    program.start(QStringLiteral(ZETTARO_PROGRAM),
                  {QStringLiteral("--vcard"), QStringLiteral("/dev/stdout")});
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitCode(), BatchOk) << program.readAllStandardError().constData();
    QFile file(redirected);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("BEGIN:VCARD"));
    // Only the redirected file is in the folder: no temporary file and no second file were made
    // beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("umgeleitet.vcf")});
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ProgramCommandLine,
    ::testing::Values(ProgramRow{"MistypedExport", {"--pfd", "%D/out.pdf"}, false},
                      ProgramRow{"CardFile", {"%D/karte.ztr"}, true}),
    [](const auto &info) { return std::string(info.param.name); });
#endif

// --- Exports ----------------------------------------------------------------------------------

struct PagesRow
{
    // Page counts per row: one page per sheet one-sided, two per sheet two-sided (2 sheets give 4
    // pages).
    const char *name;
    bool twoSided;
    int sheets;
    int pages;
};

void PrintTo(const PagesRow &row, std::ostream *os)
{
    *os << row.name;
}

class BatchPagesTest : public BatchTest, public ::testing::WithParamInterface<PagesRow>
{
};

TEST_P(BatchPagesTest, FrontPassThenBackPassOnA4)
{
    const PagesRow &row = GetParam();
    const QString card = WriteCard(QStringLiteral("card.ztr"), row.twoSided);
    const QString out = Path(QStringLiteral("out.pdf"));
    // The sheet count is passed as its own argument, before the card.
    ASSERT_EQ(Run({QStringLiteral("--pdf"), out, QStringLiteral("--sheets"),
                   QString::number(row.sheets), card}),
              BatchOk)
        << Err.toStdString();
    auto pdf = LoadPdf(out);
    ASSERT_TRUE(pdf);
    ASSERT_EQ(pdf->numPages(), row.pages);
    // A4 is 210 x 297 mm, 210 / 25.4 * 72 = 595.3 and 297 / 25.4 * 72 = 841.9 points; the 1-point
    // tolerance allows for rounding in the PDF.
    const QSizeF size = pdf->page(0)->pageSizeF(); // points
    EXPECT_NEAR(size.width(), 595.3, 1.0);
    EXPECT_NEAR(size.height(), 841.9, 1.0);
    // One-sided rows end here; only two-sided runs have back pages whose text can be told apart.
    if (!row.twoSided)
        return;
    // The front pages show the name; the back pages show the back texts instead.
    const QString front = pdf->page(0)->text(QRectF());
    // With a front pass then a back pass, the first page is a front and the last a back; for two
    // sheets these are pages 0 and 3.
    const QString back = pdf->page(row.pages - 1)->text(QRectF());
    EXPECT_TRUE(front.contains(QStringLiteral("Mustermann")));
    EXPECT_FALSE(back.contains(QStringLiteral("Mustermann")));
    EXPECT_TRUE(back.contains(QStringLiteral("Rueckseite")));
}

INSTANTIATE_TEST_SUITE_P(Runs, BatchPagesTest,
                         ::testing::Values(PagesRow{"one_sided_three_sheets", false, 3, 3},
                                           PagesRow{"two_sided_two_sheets", true, 2, 4},
                                           PagesRow{"one_sheet", false, 1, 1}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(BatchTest, OffsetsShiftEverythingOnThePage)
{
    const QString card = WriteCard(QStringLiteral("card.ztr"), false);
    const QString plain = Path(QStringLiteral("plain.pdf"));
    const QString moved = Path(QStringLiteral("moved.pdf"));
    ASSERT_EQ(Run({QStringLiteral("--pdf"), plain, card}), BatchOk);
    // "4,-3.5" is x then y in millimetres; a negative y moves everything up the page.
    ASSERT_EQ(Run({QStringLiteral("--pdf"), moved, QStringLiteral("--offset"),
                   QStringLiteral("4,-3.5"), card}),
              BatchOk);
    auto a = LoadPdf(plain);
    auto b = LoadPdf(moved);
    ASSERT_TRUE(a && b);
    // At 100 dpi a millimetre is 3.94 pixels, so the 0.3 mm tolerance below is just over one
    // pixel.
    const double dpi = 100.0;
    const QRectF inkA = InkMM(RenderPage(*a, 0, dpi), dpi / 25.4);
    const QRectF inkB = InkMM(RenderPage(*b, 0, dpi), dpi / 25.4);
    ASSERT_FALSE(inkA.isNull());
    EXPECT_NEAR(inkB.left() - inkA.left(), 4.0, 0.3);
    EXPECT_NEAR(inkB.top() - inkA.top(), -3.5, 0.3);
    // Left and right edges must move by the same amount, so the offset shifts and does not
    // stretch.
    EXPECT_NEAR(inkB.right() - inkA.right(), 4.0, 0.3);
    // The sample card's first text starts in the first slot, 15 + 5 mm from the left edge.
    EXPECT_GT(inkA.left(), 15.0);
    // The ink must stay inside the slot grid, which ends 195 mm from the left edge.
    EXPECT_LT(inkA.right(), 195.0);
}

// The back pages follow their own offsets, in the coordinates of the turned sheet; without
// them they follow the front's, as they always did.
TEST_F(BatchTest, BackOffsetsMoveOnlyTheBackPages)
{
    const QString card = WriteCard(QStringLiteral("card.ztr"), true);
    const QString plain = Path(QStringLiteral("plain.pdf"));
    const QString front = Path(QStringLiteral("front.pdf"));
    const QString back = Path(QStringLiteral("back.pdf"));
    // The same two-sided card is exported three times: plain, with a front offset only, and with
    // both offsets.
    ASSERT_EQ(Run({QStringLiteral("--pdf"), plain, card}), BatchOk);
    ASSERT_EQ(Run({QStringLiteral("--pdf"), front, QStringLiteral("--offset"),
                   QStringLiteral("2,1"), card}),
              BatchOk);
    ASSERT_EQ(Run({QStringLiteral("--pdf"), back, QStringLiteral("--offset"), QStringLiteral("2,1"),
                   QStringLiteral("--back-offset"), QStringLiteral("-3,4.5"), card}),
              BatchOk)
        << Err.toStdString();
    auto a = LoadPdf(plain);
    auto b = LoadPdf(front);
    auto c = LoadPdf(back);
    ASSERT_TRUE(a && b && c);
    const double dpi = 100.0;
    // Renders one page of a PDF at the shared dpi and returns its ink box in millimetres.
    const auto ink = [&](Poppler::Document &pdf, int page) {
        return InkMM(RenderPage(pdf, page, dpi), dpi / 25.4);
    };
    // Each row compares a page with the same page of the plain export. Without "--back-offset",
    // page 1 (the back) moves with the front's 2,1; with it, page 1 moves by -3,4.5 while page 0
    // keeps 2,1.
    const struct
    {
        Poppler::Document *Pdf;
        int Page;
        QPointF Shift;
    } rows[] = {
        {b.get(), 0, {2, 1}}, {b.get(), 1, {2, 1}}, {c.get(), 0, {2, 1}}, {c.get(), 1, {-3, 4.5}}};
    for (const auto &row : rows) {
        const QRectF want = ink(*a, row.Page);
        const QRectF got = ink(*row.Pdf, row.Page);
        ASSERT_FALSE(want.isNull());
        EXPECT_NEAR(got.left() - want.left(), row.Shift.x(), 0.3) << "page " << row.Page;
        EXPECT_NEAR(got.top() - want.top(), row.Shift.y(), 0.3) << "page " << row.Page;
    }
}

TEST_F(BatchTest, CalibrationPages)
{
    const QString card = WriteCard(QStringLiteral("card.ztr"), false);
    const QString scales = Path(QStringLiteral("scales.pdf"));
    const QString registration = Path(QStringLiteral("registration.pdf"));
    ASSERT_EQ(Run({QStringLiteral("--calibration-page"), scales, card}), BatchOk)
        << Err.toStdString();
    // "--registration" makes a two-page calibration export, and the back offset is accepted with
    // it.
    ASSERT_EQ(
        Run({QStringLiteral("--calibration-page"), registration, QStringLiteral("--registration"),
             QStringLiteral("--back-offset"), QStringLiteral("1,0"), card}),
        BatchOk)
        << Err.toStdString();
    auto a = LoadPdf(scales);
    auto b = LoadPdf(registration);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->numPages(), 1);
    ASSERT_EQ(b->numPages(), 2);
    // The scales sit at the corners of the slot grid (15 .. 195 x 10 .. 285 mm), each
    // reaching at most 6 mm beyond it.
    const double dpi = 100.0;
    // The same bounds apply to the plain calibration page and to both registration pages.
    for (const QRectF &ink :
         {InkMM(RenderPage(*a, 0, dpi), dpi / 25.4), InkMM(RenderPage(*b, 0, dpi), dpi / 25.4),
          InkMM(RenderPage(*b, 1, dpi), dpi / 25.4)}) {
        ASSERT_FALSE(ink.isNull());
        // Each edge may lie up to 7 mm outside the grid edge and up to 10 mm inside it; the bottom
        // is bounded only from below the page's end.
        EXPECT_GT(ink.left(), 15.0 - 7.0);
        EXPECT_LT(ink.left(), 15.0 + 10.0);
        EXPECT_LT(ink.right(), 195.0 + 7.0);
        EXPECT_GT(ink.right(), 195.0 - 10.0);
        EXPECT_GT(ink.top(), 10.0 - 7.0);
        EXPECT_LT(ink.bottom(), 285.0 + 7.0);
    }
}

// A scale correction works about the sheet's centre (105 x 148.5 mm) in every mode that
// prints, as the print page's stored one does.
TEST_F(BatchTest, ScaleWorksAboutTheSheetCentreInEveryPrintingMode)
{
    const QString card = WriteCard(QStringLiteral("card.ztr"), false);
    const double dpi = 100.0;
    // The same two file names are reused for each mode, so every run overwrites the previous
    // mode's PDFs.
    for (const char *mode : {"--pdf", "--test-page", "--calibration-page"}) {
        const QString plain = Path(QStringLiteral("plain.pdf"));
        const QString scaled = Path(QStringLiteral("scaled.pdf"));
        ASSERT_EQ(Run({QString::fromLatin1(mode), plain, card}), BatchOk) << mode;
        ASSERT_EQ(Run({QString::fromLatin1(mode), scaled, QStringLiteral("--scale"),
                       QStringLiteral("1.015,0.985"), card}),
                  BatchOk)
            << mode << Err.toStdString();
        auto a = LoadPdf(plain);
        auto b = LoadPdf(scaled);
        ASSERT_TRUE(a && b);
        const QRectF want = InkMM(RenderPage(*a, 0, dpi), dpi / 25.4);
        const QRectF got = InkMM(RenderPage(*b, 0, dpi), dpi / 25.4);
        ASSERT_FALSE(want.isNull()) << mode;
        // The expected edge is the plain one scaled about the centre: a plain left edge at 20 mm
        // gives 105 + 1.015 * (20 - 105) = 18.725 mm, so the edge moves outwards by 1.275 mm.
        EXPECT_NEAR(got.left(), 105.0 + 1.015 * (want.left() - 105.0), 0.3) << mode;
        EXPECT_NEAR(got.right(), 105.0 + 1.015 * (want.right() - 105.0), 0.3) << mode;
        // Vertically the factor shrinks: a plain top at 10 mm gives 148.5 + 0.985 * (10 - 148.5) =
        // 12.08 mm, about 2.08 mm lower.
        EXPECT_NEAR(got.top(), 148.5 + 0.985 * (want.top() - 148.5), 0.3) << mode;
        EXPECT_NEAR(got.bottom(), 148.5 + 0.985 * (want.bottom() - 148.5), 0.3) << mode;
    }
}

TEST_F(BatchTest, TenEqualLogosMakeOneImageObject)
{
    const QString logo = WriteLogo(QStringLiteral("logo.jpg"), QSize(400, 200));
    const QString card = WriteCard(QStringLiteral("card.ztr"), false, logo);
    const QString out = Path(QStringLiteral("out.pdf"));
    // Three sheets of ten slots draw the logo thirty times, yet the raw file must contain a single
    // image object.
    ASSERT_EQ(
        Run({QStringLiteral("--pdf"), out, QStringLiteral("--sheets"), QStringLiteral("3"), card}),
        BatchOk)
        << Err.toStdString();
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The raw bytes are searched, so this counts image objects written into the file, not drawings
    // of the image.
    EXPECT_EQ(bytes.count("/Subtype /Image"), 1);
    // ...drawn in all ten slots of every sheet: the logo's blue is on the page ten times.
    auto pdf = LoadPdf(out);
    ASSERT_TRUE(pdf);
    // The third sheet at 30 dpi, about 1.18 pixels per mm, keeps the pixel scan small.
    const QImage page = RenderPage(*pdf, 2, 30);
    int slotsWithLogo = 0;
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 2; ++c) {
            // The slots form 2 columns at 15 + 95c mm and 5 rows at 10 + 55r mm, each 85 x 55 mm.
            // For c = 1 and r = 4 this gives a left of int(129.9) = 129, a top of int(271.65) =
            // 271 and a size of 100 x 64 pixels.
            const QRect slot(QPoint(int((15 + 95 * c) * 30 / 25.4), int((10 + 55 * r) * 30 / 25.4)),
                             QSize(int(85 * 30 / 25.4), int(55 * 30 / 25.4)));
            bool found = false;
            // The scan stops at the first matching pixel; with "<" against QRect's inclusive
            // right() and bottom(), the last column and row of a slot are not looked at.
            for (int y = slot.top(); y < slot.bottom() && !found; ++y)
                for (int x = slot.left(); x < slot.right() && !found; ++x) {
                    const QColor p = page.pixelColor(x, y);
                    // White paper and black text fail this test; only the logo's blue passes.
                    found = p.blue() > 120 && p.red() < 80;
                }
            slotsWithLogo += found ? 1 : 0;
        }
    }
    EXPECT_EQ(slotsWithLogo, 10);
}

TEST_F(BatchTest, MissingLogoIsReportedAndTheExportGoesOn)
{
    const QString logo = WriteLogo(QStringLiteral("gone.jpg"), QSize(40, 20));
    const QString card = WriteCard(QStringLiteral("card.ztr"), false, logo);
    // The card keeps the logo's path after the file is removed, so the export must meet a missing
    // logo.
    ASSERT_TRUE(QFile::remove(logo));
    const QString out = Path(QStringLiteral("out.pdf"));
    EXPECT_EQ(Run({QStringLiteral("--pdf"), out, card}), BatchOk);
    // One line naming the missing file, yet status BatchOk and a written PDF.
    EXPECT_EQ(Err.count(u'\n'), 1) << Err.toStdString();
    EXPECT_TRUE(Err.contains(QStringLiteral("gone.jpg"))) << Err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(out));
}

TEST_F(BatchTest, TestPageAndPreview)
{
    const QString card = WriteCard(QStringLiteral("card.ztr"), true);
    const QString test = Path(QStringLiteral("test.pdf"));
    ASSERT_EQ(Run({QStringLiteral("--test-page"), test, QStringLiteral("--offset"),
                   QStringLiteral("0,5"), card}),
              BatchOk);
    auto pdf = LoadPdf(test);
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->numPages(), 1);
    const double dpi = 100.0;
    const QRectF ink = InkMM(RenderPage(*pdf, 0, dpi), dpi / 25.4);
    // The outlines of the ten slots, moved down by 5 mm.
    EXPECT_NEAR(ink.left(), 15.0, 0.4);
    EXPECT_NEAR(ink.top(), 15.0, 0.4);
    EXPECT_NEAR(ink.right(), 195.0, 0.4);
    EXPECT_NEAR(ink.bottom(), 290.0, 0.4);

    const QString preview = Path(QStringLiteral("preview.png"));
    // Preview width is in pixels; the height follows from the card's proportions.
    ASSERT_EQ(Run({QStringLiteral("--preview"), preview, QStringLiteral("--width"),
                   QStringLiteral("500"), card}),
              BatchOk);
    const QImage image(preview);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), 500);
    // Two cards stacked: taller than wide.
    EXPECT_GT(image.height(), image.width());
    // PNG keeps colours exactly, so the corner pixel is compared exactly and any change to the
    // preview's background there fails this check.
    EXPECT_EQ(image.pixelColor(2, 2), QColor(187, 227, 194));
}

TEST_F(BatchTest, WithoutACardTheStoredCardIsUsed)
{
    const QString out = Path(QStringLiteral("out.pdf"));
    // With no card file, the run exports the card the program has stored.
    ASSERT_EQ(Run({QStringLiteral("--pdf"), out}), BatchOk) << Err.toStdString();
    auto pdf = LoadPdf(out);
    ASSERT_TRUE(pdf);
    // Without "--sheets" a one-sided card exports a single page.
    EXPECT_EQ(pdf->numPages(), 1);
    // The sample card of a first start.
    EXPECT_FALSE(pdf->page(0)->text(QRectF()).trimmed().isEmpty());
}
