// The layout chooser: a two-column grid of live thumbnails of the user's card in every
// layout, and the font, lines and back-centring options.

#include "FMaster.h"

#include "FMasterPrivate.h"

#include "drawing/uDefaultView.h"
#include "drawing/uScaler.h"
#include "images/uRGBHSL.h"
#include "model/uDocument.h"
#include "uDrawGrid.h"
#include "windows/uFontCombo.h"
#include "windows/uMMWindow.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>

// Builds and runs the wizard's layout page: a two-column draw grid in which each cell shows the
// document's card drawn in one of its layouts, and below it the font, lines and back-centring
// options. CreateLayoutPage routes the grid's select, draw and key callbacks to the methods here,
// and PlaceLayoutPanel and SizeLayoutGrid fit the widgets and rows to the page's current size. A
// cell's layout index is col + row * ColCount, checked against Kartenlayouts().Count(), so the
// empty cell of an odd last row selects and draws nothing. Choosing a cell makes that layout the
// document's own and resizes the preview.
void TMaster::CreateLayoutPage()
{
    tsLayout = AddPage("tsLayout", QStringLiteral("Layout"), &panLayout, "panLayout");
    panLayout->installEventFilter(this);

    GroupBox4 = new QGroupBox(QStringLiteral("Verfügbare Layouts"), panLayout);
    GroupBox4->setObjectName(QStringLiteral("GroupBox4"));
    GroupBox4->setGeometry(6, 12, 355, 465);
    dgLayouts = new TDrawGrid(GroupBox4);
    dgLayouts->setObjectName(QStringLiteral("dgLayouts"));
    dgLayouts->setGeometry(12, 22, 329, 429);
    dgLayouts->SetColCount(2);
    dgLayouts->SetDefaultColWidth(145);
    dgLayouts->SetDefaultRowHeight(145);
    dgLayouts->OnSelectCell = [this](int col, int row) { return dgLayoutsSelectCell(col, row); };
    dgLayouts->OnDrawCell = [this](QPainter &painter, int col, int row, const QRect &rect) {
        dgLayoutsDrawCell(painter, col, row, rect);
    };
    dgLayouts->OnKeyDown = [this](int key) { return dgLayoutsKeyDown(key); };

    gbLayoutDetails = new QGroupBox(QStringLiteral("Layout Details"), panLayout);
    gbLayoutDetails->setObjectName(QStringLiteral("gbLayoutDetails"));
    gbLayoutDetails->setGeometry(6, 488, 355, 97);
    auto *label = new QLabel(QStringLiteral("Schriftart:"), gbLayoutDetails);
    label->setObjectName(QStringLiteral("Label1"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setGeometry(8, 23, 78, 21);
    shcbFont = new QWidget(gbLayoutDetails);
    shcbFont->setObjectName(QStringLiteral("shcbFont"));
    shcbFont->setGeometry(90, 23, 247, 21);
    shcbFont->hide();
    chLinien = new QCheckBox(QStringLiteral("Linien drucken"), gbLayoutDetails);
    chLinien->setObjectName(QStringLiteral("chLinien"));
    chLinien->setGeometry(90, 50, 250, 19);
    chLinien->setChecked(true);
    cbTextZentrierenRueckseite =
        new QCheckBox(QStringLiteral("Text auf Rückseite zentrieren"), gbLayoutDetails);
    cbTextZentrierenRueckseite->setObjectName(QStringLiteral("cbTextZentrierenRueckseite"));
    cbTextZentrierenRueckseite->setGeometry(90, 71, 250, 19);
    connect(chLinien, &QCheckBox::toggled, this, &TMaster::chLinienClick);
    connect(cbTextZentrierenRueckseite, &QCheckBox::toggled, this,
            &TMaster::cbTextZentrierenRueckseiteClick);
}

void TMaster::PlaceLayoutPanel()
{
    // The thumbnails take every pixel of height the page gives; the options keep to the bottom.
    const int height = panLayout->height();
    // The group keeps the design's gap of DesignPageHeight - 477 below it and takes the rest: at
    // the design height the result is 465, the size set at creation, and each extra pixel of page
    // height goes to the thumbnails.
    const int groupHeight = std::max(60, height - 12 - (DesignPageHeight - 477));
    GroupBox4->setGeometry(6, 12, 355, groupHeight);
    // The grid stays 36 pixels shorter than its group (22 above, 14 below), as in the design's 465
    // and 429.
    dgLayouts->setGeometry(12, 22, 329, std::max(20, groupHeight - 36));
    // The options keep their design distance from the page's bottom, but never move up past 11
    // pixels below the group: at the design height both give 488.
    gbLayoutDetails->move(6, std::max(12 + groupHeight + 11, height - (DesignPageHeight - 488)));
}

void TMaster::SizeLayoutGrid()
{
    if (!FDoc)
        return;
    dgLayouts->SetRowCount(100);
    const int colWidth = std::max(1, dgLayouts->ClientWidth() / 2);
    dgLayouts->SetDefaultColWidth(colWidth);
    // Layouts rounded up to whole rows of two: 5 layouts give 3 rows, 4 give 2.
    const int rowCount = (FDoc->Kartenlayouts().Count() - 1) / 2 + 1;
    dgLayouts->SetRowCount(rowCount);
    const int clientHeight = dgLayouts->ClientHeight();
    // Counts the square cells that fit. If only one fits, cells 25 pixels shorter are tried:
    // clientHeight 300 and colWidth 160 give 299 / 160 = 1, then 299 / 135 = 2 rows of 150.
    int visible = std::max(1, (clientHeight - 1) / colWidth);
    if (visible == 1)
        visible = std::max(1, (clientHeight - 1) / std::max(1, colWidth - 25));
    // Capped at the row count, so the visible rows always fill the grid's height exactly.
    visible = std::min(visible, rowCount);
    dgLayouts->SetDefaultRowHeight(std::max(1, clientHeight / visible));
}

void TMaster::ApplySelectedLayout()
{
    dgLayoutsSelectCell(dgLayouts->Col(), dgLayouts->Row());
}

bool TMaster::dgLayoutsSelectCell(int col, int row)
{
    // Column 1 of row 2 is layout 5. Without a document, or on the empty cell of the last row, it
    // returns false and selects nothing.
    const int index = col + row * dgLayouts->ColCount();
    if (!FDoc || index > FDoc->Kartenlayouts().Count() - 1)
        return false;
    FDoc->SelectLayout(*FDoc->Kartenlayouts().Items(index));
    SizePreview();
    return true;
}

QImage TMaster::RenderLayoutCell(int col, int row, QSize size, bool current, bool focused,
                                  qreal ratio)
{
    // Drawn at the screen's device pixels: size counts them, and the image carries the ratio
    // only once it is finished, so that the canvas and the frame draw in device pixels.
    QImage bitmap(size, QImage::Format_RGB32);
    // Turns logical pixels into device pixels: at ratio 1.5 the 11-pixel margin becomes 17.
    const auto devicePx = [ratio](int n) { return int(std::lround(n * ratio)); };
    const auto finish = [&bitmap, ratio] {
        bitmap.setDevicePixelRatio(ratio);
        return bitmap;
    };
    const int index = col + row * dgLayouts->ColCount();
    const QColor window = palette().color(QPalette::Base);
    // The empty cell of an odd last row is just the base colour.
    if (index > FDoc->Kartenlayouts().Count() - 1) {
        bitmap.fill(window);
        return finish();
    }
    const int s = std::min(size.width(), size.height());
    QColor background = window;
    if (current) {
        const QColor highlight = palette().color(QPalette::Highlight);
        // The current cell is full highlight only while the grid has focus, and otherwise a mix of
        // highlight and base.
        background = focused ? highlight : AverageColor(highlight, window);
    }
    bitmap.fill(background);

    // Thumbnails always show a standard card, also for a folded one.
    const quint8 kind = FDoc->Kartentyp();
    FDoc->SetKartentyp(0);
    // The scope guard puts the document's real card type back when the function leaves, also when
    // drawing throws.
    const auto restoreKind = qScopeGuard([this, kind] { FDoc->SetKartentyp(kind); });
    const TKartenlayout &layout = *FDoc->Kartenlayouts().Items(index);
    {
        TScaleCanvas canvas(&bitmap);
        canvas.Reset(stScreen);
        const TBogenlayout &sheet = FDoc->Bogenlayout();
        const int m = canvas.MMToDeviceSize(sheet.CardWidth);
        // The zoom makes the card's width fill the cell's shorter side minus the margin: s = 218,
        // margin 17 and an unzoomed width of 300 give 0.67.
        canvas.SetZoomFactor(float(s - devicePx(11)) / float(std::max(1, m)));
        int w = canvas.MMToDeviceSize(sheet.CardWidth);
        int h = canvas.MMToDeviceSize(sheet.CardHeight);
        // A rotated layout lies the other way, so width and height trade places before centring.
        if (TDocument::IsRotated(layout, sheet))
            std::swap(w, h);
        // A negative scroll centres the card: a 218-pixel cell and a 201-pixel card give -8.
        canvas.SetScrollX(-((size.width() - w) / 2));
        canvas.SetScrollY(-((size.height() - h) / 2));
        FView->DrawWithLayout(canvas, *FDoc, 0, layout);
    }
    if (current && focused) {
        QPainter painter(&bitmap);
        painter.setBrush(Qt::white);
        QPen pen(Qt::black);
        pen.setStyle(Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // One logical pixel wide along the cell's edge: as many device-pixel frames inside
        // each other.
        const int width = std::max(1, devicePx(1));
        // At ratio 2, two nested one-pixel rectangles make one logical pixel of frame.
        for (int i = 0; i < width; ++i)
            painter.drawRect(QRect(QPoint(0, 0), size).adjusted(i, i, -1 - i, -1 - i));
    }
    return finish();
}

void TMaster::dgLayoutsDrawCell(QPainter &painter, int col, int row, const QRect &rect)
{
    if (!FDoc || !FView)
        return;
    const bool current = col == dgLayouts->Col() && row == dgLayouts->Row();
    // The cell's device pixels, drawn one to one into the logical cell.
    const qreal ratio = dgLayouts->devicePixelRatioF();
    const QRect device = TMMWindow::DeviceRect(rect, ratio);
    const QImage cell =
        RenderLayoutCell(col, row, device.size(), current, dgLayouts->hasFocus(), ratio);
    // The device rectangle divided back by the ratio puts each image pixel on exactly one screen
    // pixel.
    painter.drawImage(QRectF(device.x() / ratio, device.y() / ratio, device.width() / ratio,
                             device.height() / ratio),
                      cell);
}

bool TMaster::dgLayoutsKeyDown(int key)
{
    const int cols = dgLayouts->ColCount();
    const int rows = dgLayouts->RowCount();
    const int col = dgLayouts->Col();
    const int row = dgLayouts->Row();
    const int count = FDoc ? FDoc->Kartenlayouts().Count() : 0;
    const auto moveTo = [this](int newCol, int newRow, bool rowFirst) {
        // Repaints are held off until both the column and the row are set, so the passing cell is
        // never drawn. ApplySelectedLayout then applies the final cell.
        dgLayouts->viewport()->setUpdatesEnabled(false);
        if (rowFirst) {
            dgLayouts->SetRow(newRow);
            dgLayouts->SetCol(newCol);
        } else {
            dgLayouts->SetCol(newCol);
            dgLayouts->SetRow(newRow);
        }
        ApplySelectedLayout();
        dgLayouts->viewport()->setUpdatesEnabled(true);
        dgLayouts->viewport()->update();
    };
    switch (key) {
    case Qt::Key_Left:
        // Left from the first column wraps to the last column of the row above.
        if (col == 0 && row > 0) {
            moveTo(cols - 1, row - 1, true);
            return true;
        }
        break;
    case Qt::Key_Right:
        // Right from the last column wraps to the first column of the next row.
        if (col == cols - 1 && row < rows - 1) {
            moveTo(0, row + 1, false);
            return true;
        }
        break;
    case Qt::Key_Down: {
        // Down into a column that the last row lacks lands on its last filled cell instead. With 5
        // layouts, lastFilled is 4 % 2 = 0, so Down from row 1, column 1 goes to row 2, column 0.
        const int lastFilled = (count - 1) % cols;
        if (count > 0 && row == rows - 2 && col > lastFilled) {
            moveTo(lastFilled, rows - 1, false);
            return true;
        }
        break;
    }
    default:
        break;
    }
    // Keys not handled here return false and are left to the grid's own handling.
    return false;
}

void TMaster::cbSchriftartChange()
{
    // A picker that moved because the chosen font went away leaves the card's font alone.
    if (FUpdating || !FDoc || cbFont->Refilling())
        return;
    FDoc->Fontname = cbFont->SelectedFontName();
    RefreshViews();
}

void TMaster::chLinienClick()
{
    // While FUpdating is set, the checkbox's change is not written to the document.
    if (FUpdating || !FDoc)
        return;
    FDoc->LinienAnzeigen = chLinien->isChecked();
    RefreshViews();
}

void TMaster::cbTextZentrierenRueckseiteClick()
{
    if (FUpdating || !FDoc)
        return;
    FDoc->TextZentrierenRueckseite = cbTextZentrierenRueckseite->isChecked();
    RefreshViews();
}
