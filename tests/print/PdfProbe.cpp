/*
 * Reads PDFs back by running the poppler tools pdfinfo, pdftotext, pdftoppm and pdfimages as child
 * processes through runTool. Their text output is parsed into page counts, page sizes, word boxes
 * and picture counts, and pdftoppm's PNG output is loaded as images. Point values are turned into
 * millimetres with MmPerPoint. Each call starts a new process, and no state is shared apart from
 * the static word pattern.
 */
#include "PdfProbe.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace PdfProbe {
namespace {

// 1 pt is 1/72 in, which is about 0.3528 mm.
constexpr double MmPerPoint = 25.4 / 72.0;

QString runTool(const QString &tool, const QStringList &arguments, bool *ok = nullptr)
{
    QProcess process;
    process.start(QStandardPaths::findExecutable(tool), arguments);
    // Waits up to 60 s. ok is true only for a normal exit with code 0. The output is returned
    // either way, so callers without ok parse whatever was printed.
    const bool finished = process.waitForFinished(60000) &&
                          process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (ok)
        *ok = finished;
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

bool ToolsAvailable()
{
    for (const char *tool : {"pdfinfo", "pdftotext", "pdftoppm", "pdfimages"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return false;
    return true;
}

int PageCount(const QString &pdf)
{
    bool ok = false;
    const QString info = runTool("pdfinfo", {pdf}, &ok);
    // MultilineOption lets ^ match at the start of each line of pdfinfo's report.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(info);
    // Gives -1 when the tool failed or printed no Pages line.
    return ok && m.hasMatch() ? m.captured(1).toInt() : -1;
}

QSizeF PageSize(const QString &pdf)
{
    const QString info = runTool("pdfinfo", {pdf});
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
    if (!m.hasMatch())
        return {};
    // For example, 612 x 792 pts becomes 215.9 x 279.4 mm. Without a match the size is empty.
    return {m.captured(1).toDouble() * MmPerPoint, m.captured(2).toDouble() * MmPerPoint};
}

std::vector<TWord> Words(const QString &pdf, int page)
{
    // -bbox prints each word with its box in points. -f and -l limit the output to one page, and
    // "-" sends it to standard output.
    const QString html = runTool(
        "pdftotext", {"-bbox", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([-\\d.]+)\" yMin=\"([-\\d.]+)\" xMax=\"([-\\d.]+)\" yMax=\"([-\\d.]+)\">"
        "([^<]*)</word>"));
    std::vector<TWord> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const double x1 = m.captured(1).toDouble() * MmPerPoint;
        const double y1 = m.captured(2).toDouble() * MmPerPoint;
        const double x2 = m.captured(3).toDouble() * MmPerPoint;
        const double y2 = m.captured(4).toDouble() * MmPerPoint;
        words.push_back({m.captured(5), QRectF(QPointF(x1, y1), QPointF(x2, y2))});
    }
    return words;
}

namespace {
QImage renderPage(const QString &pdf, int page, int dpi, const QStringList &crop)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("page"));
    // -singlefile writes base.png with no page suffix. crop appends -x, -y, -W and -H for a
    // region.
    runTool("pdftoppm", QStringList{"-f", QString::number(page), "-l", QString::number(page), "-r",
                                    QString::number(dpi), "-png", "-singlefile"} +
                            crop + QStringList{pdf, base});
    // The image is loaded before dir is removed at return. A failed render gives a null image.
    return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}
} // namespace

QImage Render(const QString &pdf, int page, int dpi, const QString &png)
{
    const QImage image = renderPage(pdf, page, dpi, {});
    // Saves only when a path is given and the render produced an image.
    if (!png.isEmpty() && !image.isNull())
        image.save(png);
    return image;
}

QImage RenderRegion(const QString &pdf, int page, int dpi, QRect pixels)
{
    return renderPage(pdf, page, dpi,
                      {"-x", QString::number(pixels.x()), "-y", QString::number(pixels.y()), "-W",
                       QString::number(pixels.width()), "-H", QString::number(pixels.height())});
}

int ImageCount(const QString &pdf)
{
    const QStringList lines = runTool("pdfimages", {"-list", pdf}).split(u'\n', Qt::SkipEmptyParts);
    // Two header lines, then one line per picture.
    return std::max<int>(0, int(lines.size()) - 2);
}
} // namespace PdfProbe
