#pragma once

#include <QImage>
#include <QRectF>
#include <QString>

#include <vector>

// Reads printed PDFs back with poppler's command-line tools. Lengths are millimetres from the
// page's top-left corner.
namespace PdfProbe {
struct TWord
{
    QString Text;
    QRectF Box; // mm
};

// Whether pdfinfo, pdftotext and pdftoppm are there.
bool ToolsAvailable();
// -1 when the file cannot be read.
int PageCount(const QString &pdf);
// The page size of page 1 in mm.
QSizeF PageSize(const QString &pdf);
// Every word of a page (1-based) with its box.
std::vector<TWord> Words(const QString &pdf, int page);
// Page (1-based) rendered at dpi in colour. Also written as PNG to png when given.
QImage Render(const QString &pdf, int page, int dpi, const QString &png = {});
// The part of a page from (left, top) pixels at dpi, width x height pixels.
QImage RenderRegion(const QString &pdf, int page, int dpi, QRect pixels);
// How many pictures the PDF holds.
int ImageCount(const QString &pdf);
} // namespace PdfProbe
