#include "wizard/pages/FLayoutPage.h"

#include "drawing/uDefaultView.h"
#include "drawing/uScaler.h"
#include "images/uRGBHSL.h"
#include "model/uDocument.h"
#include "windows/uFontCombo.h"
#include "windows/uMMWindow.h"
#include "wizard/uCaptionFit.h"
#include "wizard/uDrawGrid.h"
#include "wizard/uWizardControls.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontInfo>
#include <QGroupBox>
#include <QScopedValueRollback>
#include <QLabel>
#include <QPainter>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>

using WizardDesign::DesignPageHeight;

TLayoutPage::TLayoutPage(TWizardContext &context) : TWizardPage(context, "tsLayout", "panLayout")
{
    Panel()->installEventFilter(this);

    GroupBox4 = NewGroup(Panel(), "GroupBox4", QStringLiteral("Verfügbare Layouts"),
                         QRect(6, 12, 355, 465));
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
    // A screen reader hears the cells as the layouts they show, and which one is chosen.
    dgLayouts->OnCellCount = [this] { return HasDoc() ? Doc().Kartenlayouts().Count() : 0; };
    dgLayouts->OnCellName = [this](int col, int row) {
        const int index = col + row * dgLayouts->ColCount();
        return FormatText(QStringLiteral("ID_LAYOUTZELLE"),
                          {qlonglong(index + 1), qlonglong(Doc().Kartenlayouts().Count())});
    };
    connect(dgLayouts, &TDrawGrid::Resized, this, &TLayoutPage::SizeLayoutGrid);

    gbLayoutDetails = NewGroup(Panel(), "gbLayoutDetails", QStringLiteral("Layout Details"),
                               QRect(6, 488, 355, 97));
    Label1 =
        NewLabel(gbLayoutDetails, "Label1", QStringLiteral("S&chriftart:"), QRect(8, 23, 78, 21));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Holds the place of the font picker until it is created.
    shcbFont = new QWidget(gbLayoutDetails);
    shcbFont->setObjectName(QStringLiteral("shcbFont"));
    shcbFont->setGeometry(90, 23, 247, 21);
    shcbFont->hide();
    chLinien = new QCheckBox(QStringLiteral("L&inien drucken"), gbLayoutDetails);
    chLinien->setObjectName(QStringLiteral("chLinien"));
    chLinien->setGeometry(90, 50, 250, 19);
    chLinien->setChecked(true);
    cbTextZentrierenRueckseite =
        new QCheckBox(QStringLiteral("&Text auf Rückseite zentrieren"), gbLayoutDetails);
    cbTextZentrierenRueckseite->setObjectName(QStringLiteral("cbTextZentrierenRueckseite"));
    cbTextZentrierenRueckseite->setGeometry(90, 71, 250, 19);
    connect(chLinien, &QCheckBox::toggled, this, &TLayoutPage::chLinienClick);
    connect(cbTextZentrierenRueckseite, &QCheckBox::toggled, this,
            &TLayoutPage::cbTextZentrierenRueckseiteClick);
}

void TLayoutPage::CreateFontPicker()
{
    cbFont = new TFontComboBox(gbLayoutDetails);
    cbFont->setObjectName(QStringLiteral("cbFont"));
    cbFont->setGeometry(shcbFont->geometry());
    connect(cbFont, &QComboBox::currentIndexChanged, this, &TLayoutPage::cbSchriftartChange);
    // A font that went away is no choice of the user's: the card keeps its font name (and is
    // drawn in a substitute), and the picker shows what the card is drawn in.
    connect(cbFont, &TFontComboBox::FontsRefilled, this, [this] {
        if (!HasDoc())
            return;
        const QScopedValueRollback updating(FContext.Updating, true);
        ShowDocumentFont();
    });
    cbFont->show();
    Label1->setBuddy(cbFont);
}

void TLayoutPage::Activated()
{
    dgLayouts->setFocus();
}

void TLayoutPage::TextsApplied()
{
    // A larger system font widens the caption of the font picker, which moves right.
    CaptionFit::FitCaptionColumn({Label1}, 90);
    // The grid has no caption of its own: screen readers call it by its group's.
    dgLayouts->setAccessibleName(QString(GroupBox4->title()).remove(QLatin1Char('&')));
}

QList<QWidget *> TLayoutPage::TabOrder() const
{
    return {dgLayouts, cbFont, chLinien, cbTextZentrierenRueckseite};
}

bool TLayoutPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Panel() && event->type() == QEvent::Resize)
        PlaceLayoutPanel();
    return TWizardPage::eventFilter(watched, event);
}

void TLayoutPage::PlaceLayoutPanel()
{
    // The thumbnails take every pixel of height the page gives; the options keep to the bottom.
    const int height = Panel()->height();
    const int groupHeight = std::max(60, height - 12 - (DesignPageHeight - 477));
    GroupBox4->setGeometry(6, 12, 355, groupHeight);
    dgLayouts->setGeometry(12, 22, 329, std::max(20, groupHeight - 36));
    gbLayoutDetails->move(6, std::max(12 + groupHeight + 11, height - (DesignPageHeight - 488)));
}

void TLayoutPage::SizeLayoutGrid()
{
    if (!HasDoc())
        return;
    dgLayouts->SetRowCount(100);
    const int colWidth = std::max(1, dgLayouts->ClientWidth() / 2);
    dgLayouts->SetDefaultColWidth(colWidth);
    const int rowCount = (Doc().Kartenlayouts().Count() - 1) / 2 + 1;
    dgLayouts->SetRowCount(rowCount);
    const int clientHeight = dgLayouts->ClientHeight();
    int visible = std::max(1, (clientHeight - 1) / colWidth);
    if (visible == 1)
        visible = std::max(1, (clientHeight - 1) / std::max(1, colWidth - 25));
    visible = std::min(visible, rowCount);
    dgLayouts->SetDefaultRowHeight(std::max(1, clientHeight / visible));
}

void TLayoutPage::ApplySelectedLayout()
{
    dgLayoutsSelectCell(dgLayouts->Col(), dgLayouts->Row());
}

void TLayoutPage::ReloadLayoutList()
{
    TDocument &doc = Doc();
    const int before = doc.Kartenlayouts().Count();
    const int index = dgLayouts->Col() + dgLayouts->Row() * dgLayouts->ColCount();
    doc.LoadTemplates(doc.Kartentyp() == 1 && doc.MitRueckseite());
    const int count = doc.Kartenlayouts().Count();
    if (count != before)
        SizeLayoutGrid();
    // The grid's current cell must stay on a template when the list shrinks; the last one is
    // the nearest to where it was.
    if (count > 0 && index > count - 1) {
        dgLayouts->SetRow((count - 1) / dgLayouts->ColCount());
        dgLayouts->SetCol((count - 1) % dgLayouts->ColCount());
    }
}

void TLayoutPage::ShowBackOptions(bool twoSided)
{
    cbTextZentrierenRueckseite->setVisible(twoSided);
}

void TLayoutPage::RefreshThumbnails()
{
    dgLayouts->viewport()->update();
}

void TLayoutPage::UpdateControls()
{
    TDocument &doc = Doc();
    const int index = doc.Kartenlayouts().IndexOfName(doc.Kartenlayout().Name);
    if (index >= 0) {
        dgLayouts->SetRow(index / dgLayouts->ColCount());
        dgLayouts->SetCol(index % dgLayouts->ColCount());
        ApplySelectedLayout();
    }
    ShowDocumentFont();
    chLinien->setChecked(doc.LinienAnzeigen());
    cbTextZentrierenRueckseite->setChecked(doc.TextZentrierenRueckseite());
}

void TLayoutPage::ShowDocumentFont()
{
    // An empty name stands for Arial. Where the family is not installed under its own name
    // (Arial on most Linux desktops, or a font that was removed), the picker shows the family
    // the system draws in its place.
    const QString name = Doc().Fontname().isEmpty() ? QStringLiteral("Arial") : Doc().Fontname();
    cbFont->SelectFontName(name);
    if (cbFont->SelectedFontName().isEmpty())
        cbFont->SelectFontName(QFontInfo(QFont(name)).family());
}

bool TLayoutPage::dgLayoutsSelectCell(int col, int row)
{
    const int index = col + row * dgLayouts->ColCount();
    if (!HasDoc() || index > Doc().Kartenlayouts().Count() - 1)
        return false;
    Doc().SelectLayout(*Doc().Kartenlayouts().Items(index));
    emit LayoutApplied();
    return true;
}

QImage TLayoutPage::RenderLayoutCell(int col, int row, QSize size, bool current, bool focused,
                                     qreal ratio)
{
    // Drawn at the screen's device pixels: size counts them, and the image carries the ratio
    // only once it is finished, so that the canvas and the frame draw in device pixels.
    TDocument &doc = Doc();
    QImage bitmap(size, QImage::Format_RGB32);
    const auto devicePx = [ratio](int n) { return int(std::lround(n * ratio)); };
    const auto finish = [&bitmap, ratio] {
        bitmap.setDevicePixelRatio(ratio);
        return bitmap;
    };
    const int index = col + row * dgLayouts->ColCount();
    const QColor window = palette().color(QPalette::Base);
    if (index > doc.Kartenlayouts().Count() - 1) {
        bitmap.fill(window);
        return finish();
    }
    const int s = std::min(size.width(), size.height());
    QColor background = window;
    if (current) {
        const QColor highlight = palette().color(QPalette::Highlight);
        background = focused ? highlight : AverageColor(highlight, window);
    }
    bitmap.fill(background);

    // Thumbnails always show a standard card, also for a folded one. The card is only borrowed
    // for the drawing: a notice from here would have the grid paint itself again and again.
    const QSignalBlocker quiet(doc);
    const quint8 kind = doc.Kartentyp();
    const TBogenlayout stock = doc.Bogenlayout();
    doc.SetKartentyp(0);
    const auto restoreKind = qScopeGuard([&doc, kind, stock] {
        doc.SetKartentyp(kind);
        doc.SetBogenlayout(stock);
    });
    const TKartenlayout &layout = *doc.Kartenlayouts().Items(index);
    {
        TScaleCanvas canvas(&bitmap);
        canvas.Reset(stScreen);
        const TBogenlayout &sheet = doc.Bogenlayout();
        const int m = canvas.MMToDeviceSize(sheet.CardWidth);
        canvas.SetZoomFactor(float(s - devicePx(11)) / float(std::max(1, m)));
        int w = canvas.MMToDeviceSize(sheet.CardWidth);
        int h = canvas.MMToDeviceSize(sheet.CardHeight);
        if (TDocument::IsRotated(layout, sheet))
            std::swap(w, h);
        canvas.SetScrollX(-((size.width() - w) / 2));
        canvas.SetScrollY(-((size.height() - h) / 2));
        FContext.View->DrawWithLayout(canvas, doc, 0, layout);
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
        for (int i = 0; i < width; ++i)
            painter.drawRect(QRect(QPoint(0, 0), size).adjusted(i, i, -1 - i, -1 - i));
    }
    return finish();
}

void TLayoutPage::dgLayoutsDrawCell(QPainter &painter, int col, int row, const QRect &rect)
{
    if (!HasDoc() || !FContext.View)
        return;
    const bool current = col == dgLayouts->Col() && row == dgLayouts->Row();
    // The cell's device pixels, drawn one to one into the logical cell.
    const qreal ratio = dgLayouts->devicePixelRatioF();
    const QRect device = TMMWindow::DeviceRect(rect, ratio);
    const QImage cell =
        RenderLayoutCell(col, row, device.size(), current, dgLayouts->hasFocus(), ratio);
    painter.drawImage(QRectF(device.x() / ratio, device.y() / ratio, device.width() / ratio,
                             device.height() / ratio),
                      cell);
}

bool TLayoutPage::dgLayoutsKeyDown(int key)
{
    const int cols = dgLayouts->ColCount();
    const int rows = dgLayouts->RowCount();
    const int col = dgLayouts->Col();
    const int row = dgLayouts->Row();
    const int count = HasDoc() ? Doc().Kartenlayouts().Count() : 0;
    const auto moveTo = [this](int newCol, int newRow, bool rowFirst) {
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
        if (col == 0 && row > 0) {
            moveTo(cols - 1, row - 1, true);
            return true;
        }
        break;
    case Qt::Key_Right:
        if (col == cols - 1 && row < rows - 1) {
            moveTo(0, row + 1, false);
            return true;
        }
        break;
    case Qt::Key_Down: {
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
    return false;
}

void TLayoutPage::cbSchriftartChange()
{
    // A picker that moved because the chosen font went away leaves the card's font alone.
    if (Updating() || !HasDoc() || cbFont->Refilling())
        return;
    Doc().SetFontname(cbFont->SelectedFontName());
}

void TLayoutPage::chLinienClick()
{
    if (Updating() || !HasDoc())
        return;
    Doc().SetLinienAnzeigen(chLinien->isChecked());
}

void TLayoutPage::cbTextZentrierenRueckseiteClick()
{
    if (Updating() || !HasDoc())
        return;
    Doc().SetTextZentrierenRueckseite(cbTextZentrierenRueckseite->isChecked());
}
