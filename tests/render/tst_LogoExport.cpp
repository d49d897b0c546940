// Logos on paper as companies have them: an SVG logo reaches the PDF as vectors, a transparent
// PNG as an image with a soft mask (its faded copy too), and a card whose two logos are huge
// pictures exports within a bound of memory and processor time.

#include "CommandLineTestSupport.h"
#include "LargeLogos.h"
#include "RenderTestSupport.h"

#include "app/uBatch.h"
#include "images/uDIB.h"
#include "model/uDocument.h"

#include <QFile>
#include <QImage>
#include <QProcessEnvironment>

#include <poppler-qt6.h>

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <vector>

extern char **environ;

using namespace RenderTest;

namespace {

class LogoExportTest : public CommandLineTest
{
protected:
    QString WriteCard(const QString &name, const QString &front, const QString &back = QString(),
                      const QString &layout = QStringLiteral("101"))
    {
        auto document = MakeDocument();
        document->SetMitRueckseite(!back.isEmpty());
        const int index = document->Kartenlayouts().IndexOfName(layout);
        EXPECT_GE(index, 0);
        document->SelectLayout(*document->Kartenlayouts().Items(index));
        document->Logo().LoadFromFile(front);
        if (!back.isEmpty())
            document->LogoRueckseite().LoadFromFile(back);
        const QString path = Path(name);
        EXPECT_TRUE(document->WriteToFile(path));
        return path;
    }

    QString WriteFile(const QString &name, const QByteArray &bytes)
    {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    QByteArray Export(const QString &card)
    {
        const QString out = Path(QStringLiteral("out.pdf"));
        QString err;
        EXPECT_EQ(RunCommandLine({QStringLiteral("--pdf"), out, card}, nullptr, &err), BatchOk)
            << err.toStdString();
        QFile file(out);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    // The first slot of the first page at dpi: a red pixel anywhere in it.
    bool RedInFirstSlot(double dpi)
    {
        auto pdf = Poppler::Document::load(Path(QStringLiteral("out.pdf")));
        if (!pdf)
            return false;
        const QImage page = pdf->page(0)->renderToImage(dpi, dpi).convertToFormat(QImage::Format_RGB32);
        const QRect slot(int(15 * dpi / 25.4), int(10 * dpi / 25.4), int(85 * dpi / 25.4),
                         int(55 * dpi / 25.4));
        for (int y = slot.top(); y < slot.bottom(); ++y)
            for (int x = slot.left(); x < slot.right(); ++x) {
                const QColor p = page.pixelColor(x, y);
                if (p.red() > 150 && p.green() < 60 && p.blue() < 60)
                    return true;
            }
        return false;
    }
};

} // namespace

TEST_F(LogoExportTest, LogosAreBoundedByTheLargestLogoBoxOfTheLayoutsAt1200Dpi)
{
    // 45 x 20 mm (the folded cards' logo band) is the largest logo box; the full-card
    // watermark boxes do not count.
    auto document = MakeDocument();
    const DIBLib::TLogoBounds bounds = TDocument::LogoBounds(document->Kartenlayouts());
    EXPECT_EQ(bounds.Fit(QSize(100000, 10000)), QSize(2126, 213));
    EXPECT_EQ(bounds.Fit(QSize(10000, 10000)), QSize(945, 945));
    EXPECT_EQ(bounds.Fit(QSize(1000, 800)), QSize(1000, 800));
}

TEST_F(LogoExportTest, AnSvgLogoIsExportedAsVectorsWithoutAnImage)
{
    const QString logo = WriteFile(
        QStringLiteral("logo.svg"),
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 40 20\">"
        "<rect width=\"40\" height=\"20\" fill=\"#d00\"/><circle cx=\"20\" cy=\"10\" r=\"6\" "
        "fill=\"#fff\"/></svg>");
    const QByteArray pdf = Export(WriteCard(QStringLiteral("card.ztr"), logo));
    EXPECT_EQ(pdf.count("/Subtype /Image"), 0);
    // ...and still drawn: the red of the drawing is on the card.
    EXPECT_TRUE(RedInFirstSlot(100));
}

TEST_F(LogoExportTest, AnSvgLogoFadesAsADrawingUnlessItHasGradients)
{
    // Qt's PDF output draws gradients at full strength whatever the opacity: such a drawing's
    // faded copy is its faded raster copy, transparency kept.
    struct Row
    {
        const char *name;
        QByteArray fill;
        QByteArray defs;
        bool fadedAsVectors;
    };
    const Row rows[] = {
        {"Plain", "#d00", "", true},
        {"Gradient", "url(#g)",
         "<defs><linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"#d00\"/>"
         "<stop offset=\"1\" stop-color=\"#00d\"/></linearGradient></defs>",
         false},
    };
    for (const Row &row : rows) {
        const QString logo = WriteFile(
            QStringLiteral("logo.svg"),
            "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 40 20\">" + row.defs +
                "<circle cx=\"10\" cy=\"10\" r=\"8\" fill=\"" + row.fill + "\"/></svg>");
        auto document = MakeDocument();
        document->Logo().LoadFromFile(logo);
        ASSERT_TRUE(document->Logo().IsVector()) << row.name;
        const TDIB &faded = document->LogoWatermark();
        EXPECT_EQ(faded.IsVector(), row.fadedAsVectors) << row.name;
        if (row.fadedAsVectors) {
            EXPECT_FLOAT_EQ(faded.VectorOpacity(), 0.15f) << row.name;
        } else {
            ASSERT_TRUE(faded.HasAlpha()) << row.name;
            // The middle of the circle, faded; its corner transparent.
            const QImage image = faded.ImageWithAlpha();
            EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << row.name;
            const QRgb middle = image.pixel(image.width() / 4, image.height() / 2);
            EXPECT_EQ(qAlpha(middle), 255) << row.name;
            EXPECT_GE(qMin(qRed(middle), qBlue(middle)), 217) << row.name;
        }
    }
}

TEST_F(LogoExportTest, ATransparentPngKeepsItsSoftMaskAsLogoAndAsFadedCopy)
{
    const QString logo = Path(QStringLiteral("logo.png"));
    ASSERT_TRUE(LargeLogos::Png(logo, 400, 200));
    // The faded copy keeps the logo's transparency.
    auto document = MakeDocument();
    document->Logo().LoadFromFile(logo);
    ASSERT_TRUE(document->Logo().HasAlpha());
    EXPECT_EQ(document->LogoWatermark().Alpha(), document->Logo().Alpha());
    EXPECT_TRUE(document->LogoWatermark().ImageWithAlpha().hasAlphaChannel());

    // Layout 101 draws the logo, 121 only the faded copy: both reach the PDF with a mask.
    for (const QString &layout : {QStringLiteral("101"), QStringLiteral("121")}) {
        const QByteArray pdf = Export(WriteCard(QStringLiteral("card.ztr"), logo, QString(), layout));
        EXPECT_EQ(pdf.count("/Subtype /Image"), 2) << layout.toStdString() << ": picture and mask";
        EXPECT_EQ(pdf.count("/SMask"), 1) << layout.toStdString();
    }
}

// The program itself, as a print run's export: its peak memory is its own (wait4), its time
// the processor's, so neither depends on what else the machine runs.
#ifdef ZETTARO_PROGRAM
TEST_F(LogoExportTest, TwoHugeLogosExportWithinAHundredMegabytes)
{
    const QString front = Path(QStringLiteral("bomb.tif"));
    const QString back = Path(QStringLiteral("huge.jpg"));
    ASSERT_TRUE(LargeLogos::BombTiff(front, 7300, 5475));
    ASSERT_TRUE(LargeLogos::Jpeg(back, 7300, 5475));
    const QString card = WriteCard(QStringLiteral("card.ztr"), front, back);
    const QString out = Path(QStringLiteral("out.pdf"));

    std::vector<QByteArray> args = {QByteArray(ZETTARO_PROGRAM), "--pdf", QFile::encodeName(out),
                                    QFile::encodeName(card)};
    std::vector<char *> argv;
    for (QByteArray &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), Path(QStringLiteral("config")));
    std::vector<QByteArray> envBytes;
    for (const QString &e : env.toStringList())
        envBytes.push_back(e.toLocal8Bit());
    std::vector<char *> envp;
    for (QByteArray &e : envBytes)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()), 0);
    int status = 0;
    rusage usage{};
    ASSERT_EQ(wait4(pid, &status, 0, &usage), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), BatchOk);
    const double peakMB = double(usage.ru_maxrss) / 1024.0;
    const double cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    RecordProperty("peak_megabytes", int(peakMB));
    RecordProperty("cpu_milliseconds", int(cpu * 1000));
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers' shadow memory is no measure of the program's";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the sanitizers' shadow memory is no measure of the program's";
#endif
#endif
    EXPECT_LT(peakMB, 100.0);
}
#endif
