// Two-sided printing through a CUPS queue that reports a duplex unit: the queue says so, the
// job carries "sides=two-sided-long-edge", its pages alternate front and back, and with the
// sheet turned over on its long edge every back lies behind its front.

#include "SimulatedPrinter.h"

#include "CupsTestQueue.h"
#include "TeamRunSupport.h"

#include "drawing/uCalibrationView.h"
#include "model/uBogenlayout.h"
#include "model/uDocument.h"
#include "model/uVCard.h"
#include "printing/uDuplexPrint.h"
#include "printing/uPrintJob.h"
#include "printing/uPrinterSupport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPrinter>
#include <QTemporaryDir>

#include <poppler-qt6.h>

#include <gtest/gtest.h>

using namespace SimulatedPrinter;

namespace {

class DuplexQueue : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        SkipReason = CupsTestQueue::Ensure();
        if (SkipReason.isEmpty())
            SkipReason = CupsTestQueue::EnsureDuplex();
    }

    void SetUp() override
    {
        // The spooler's PDFs carry the labels as bitmap glyphs that poppler complains about.
        Poppler::setDebugErrorFunction([](const QString &, const QVariant &) {}, QVariant());
        if (!SkipReason.isEmpty())
            GTEST_SKIP() << "CUPS test queues unavailable: " << SkipReason.toStdString();
        ASSERT_TRUE(Dir.isValid());
        ASSERT_TRUE(PrinterSupport().SelectPrinter(CupsTestQueue::DuplexName));
        PrinterSupport().ResetDeviceMode();
    }

    static inline QString SkipReason;
    QTemporaryDir Dir;
};

TEST_F(DuplexQueue, OnlyTheQueueWithADuplexUnitOffersLongEdgeTwoSided)
{
    TPrinterSupport &support = PrinterSupport();
    EXPECT_TRUE(support.SupportsLongEdgeDuplex());
    ASSERT_TRUE(support.SelectPrinter(CupsTestQueue::Name));
    EXPECT_FALSE(support.SupportsLongEdgeDuplex());
    support.SelectPdfPrinter();
    EXPECT_FALSE(support.SupportsLongEdgeDuplex());
}

// The registration print of the calibration as a duplex job of two sheets: main scales on the
// fronts, vernier scales on the backs. Through the spooler the text becomes bitmap glyphs, but
// the scales' lines stay lines, and they are what a person checks a duplex unit with.
TEST_F(DuplexQueue, OneInterleavedJobPutsEveryBackBehindItsFront)
{
    TPrinterSupport &support = PrinterSupport();
    const TBogenlayout sheet;
    const auto draw = [&](TScaleCanvas &canvas, std::uint8_t side) {
        if (side == 0)
            DrawRegistrationMain(canvas, sheet);
        else
            DrawRegistrationVernier(canvas, sheet);
    };
    // The duplex unit of this simulated printer puts the front 0.5 mm left and 1 mm high, and
    // the back (on its own page) 1.2 mm right and 0.7 mm high; the offsets stored for it undo
    // that, each pass with its own.
    const TPassGeometry front{0.5f, 1.0f};
    const TPassGeometry back{-1.2f, 0.7f};
    const TPassError frontError{-0.5f, -1.0f};
    const TPassError backError{1.2f, -0.7f};

    const QString title = QStringLiteral("ZettaroDuplex%1x%2")
                              .arg(QCoreApplication::applicationPid())
                              .arg(QDateTime::currentMSecsSinceEpoch());
    const int job = PrintLongEdgeDuplex(support, title, 2, sheet, front, back, draw);
    ASSERT_GT(job, 0);
    // The duplex setting was the job's only.
    EXPECT_NE(support.Printer().duplex(), QPrinter::DuplexLongSide);
    ASSERT_TRUE(CupsTestQueue::WaitForJobs(title, 1, 60000, CupsTestQueue::DuplexName));
    const std::vector<CupsTestQueue::TJob> jobs =
        CupsTestQueue::JobsTitled(title, CupsTestQueue::DuplexName);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].Sides, QStringLiteral("two-sided-long-edge"));
    const QString output = CupsTestQueue::WaitForOutputNamed(title);
    ASSERT_FALSE(output.isEmpty()) << "cups-pdf wrote nothing for job " << job;

    auto printed = LoadPdf(output);
    ASSERT_TRUE(printed);
    ASSERT_EQ(printed->numPages(), 4);
    for (int page = 0; page < 4; page += 2) {
        for (const TCalibrationScale &scale : Calibration::RegistrationScales(sheet)) {
            const bool alongX = scale.Axis == TReadAxis::X;
            const TFloatPoint mz = PagePosition(front, sheet, scale.Zero);
            const TFloatPoint vz = PagePosition(back, sheet, TurnOverLongEdge(sheet, scale.Zero));
            const std::vector<TLine> main = LinesOfScale(*printed, page, 2400, {mz.X, mz.Y},
                                                         scale.Axis, -scale.Inward, 4.3f, 13.4f);
            const std::vector<TLine> vernier =
                LinesOfScale(*printed, page + 1, 2400, {vz.X, vz.Y}, scale.Axis,
                             alongX ? scale.Inward : -scale.Inward, 5.3f, 4.8f);
            // Fronts and backs alternate: a front carries main scales, its back verniers.
            ASSERT_EQ(main.size(), 27u) << "page " << page + 1;
            ASSERT_EQ(vernier.size(), 11u) << "page " << page + 2;
            const TLine &m = main[LongestLine(main)];
            const TLine &v = vernier[LongestLine(vernier)];
            const QPointF mainOnPaper =
                OnPaper(frontError, alongX ? QPointF(m.Along, mz.Y) : QPointF(mz.X, m.Along));
            QPointF backOnPaper =
                OnPaper(backError, alongX ? QPointF(v.Along, vz.Y) : QPointF(vz.X, v.Along));
            // The sheet turned over on its long edge, seen from the front.
            backOnPaper.setX(sheet.SheetWidth - backOnPaper.x());
            const double d =
                alongX ? backOnPaper.x() - mainOnPaper.x() : backOnPaper.y() - mainOnPaper.y();
            EXPECT_NEAR(d, 0.0, 0.05) << "sheet " << page / 2 + 1 << " corner " << int(scale.Corner)
                                      << " axis " << int(scale.Axis);
        }
    }
}

// A team through the duplex unit in one job, the way the print page sends it: seven people,
// three cards each; every front slot and the back behind it (the sheet turned on its long
// edge) carry the same person's code, and the slots left over stay empty.
TEST_F(DuplexQueue, TeamRunPutsEveryPersonsBackBehindTheirFront)
{
    TDocument document;
    document.Clear();
    document.SetMitRueckseite(true);
    const int layout = document.Kartenlayouts().IndexOfName(QStringLiteral("100"));
    ASSERT_GE(layout, 0);
    document.SelectLayout(*document.Kartenlayouts().Items(layout));
    document.SetQRCodeVorderseite(true);
    document.SetQRCodeRueckseite(true);
    document.SetQRCodeGross(true);
    TPeople team;
    for (const char *name : {"Anna Klein", "Ben Groß", "Carla Hof", "Dieter Ast", "Eva Bach",
                             "Frank Berg", "Gina Dorn"})
        team.append({QString(), QString::fromUtf8(name), QString(), {}, {},
                     {QStringLiteral("E-Mail: ") + QString::fromUtf8(name).section(u' ', 0, 0) +
                      QStringLiteral("@team.example")}});
    document.SetPeople(team);
    QList<QByteArray> vcards;
    for (const TPerson &person : document.People()) {
        const TDocument::TShowPerson shown(document, person);
        vcards << DocumentVCard(document);
    }

    TPrintOptions options;
    options.CardsPerPerson = 3;
    TPrintJob job(document, options);
    ASSERT_EQ(job.Sheets(), 3);
    const QString title = QStringLiteral("ZettaroTeam%1x%2")
                              .arg(QCoreApplication::applicationPid())
                              .arg(QDateTime::currentMSecsSinceEpoch());
    const int id = PrintLongEdgeDuplex(PrinterSupport(), title, job.Sheets(),
                                       document.Bogenlayout(), job.Geometry(0), job.Geometry(1),
                                       [&job](TScaleCanvas &canvas, std::uint8_t side) {
                                           job.DrawSheet(canvas, side);
                                       });
    ASSERT_GT(id, 0);
    ASSERT_TRUE(CupsTestQueue::WaitForJobs(title, 1, 60000, CupsTestQueue::DuplexName));
    const QString output = CupsTestQueue::WaitForOutputNamed(title);
    ASSERT_FALSE(output.isEmpty()) << "cups-pdf wrote nothing for job " << id;
    auto printed = LoadPdf(output);
    ASSERT_TRUE(printed);
    // Front and back of each sheet in turn.
    ASSERT_EQ(printed->numPages(), 6);
    const TBogenlayout &sheet = document.Bogenlayout();
    for (int s = 0; s < 3; ++s) {
        std::unique_ptr<Poppler::Page> front = printed->page(2 * s), back = printed->page(2 * s + 1);
        ASSERT_TRUE(front && back);
        const std::vector<TeamRun::TSlotCodes> codes =
            TeamRun::ReadSheet(*front, back.get(), sheet, 300);
        for (int k = 0; k < int(codes.size()); ++k) {
            const int person = (s * sheet.SlotCount() + k) / 3;
            const std::string where = "sheet " + std::to_string(s + 1) + ", slot " +
                                      std::to_string(k);
            if (person >= 7) {
                EXPECT_TRUE(codes[k].Front.empty() && codes[k].Back.empty()) << where;
                continue;
            }
            ASSERT_EQ(codes[k].Front.size(), 1u) << where;
            EXPECT_EQ(codes[k].Front[0].toStdString(), vcards[person].toStdString()) << where;
            ASSERT_EQ(codes[k].Back.size(), 1u) << where;
            EXPECT_EQ(codes[k].Back[0].toStdString(), vcards[person].toStdString()) << where;
        }
    }
}

} // namespace
