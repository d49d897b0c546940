#pragma once

#include "wizard/pages/uWizardPage.h"

#include <QImage>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPainter;
class TDrawGrid;
class TFontComboBox;

// The layout page: a two-column grid of live thumbnails of the user's card in every layout that
// suits its kind and sides, and the font, lines and back-centring options.
class TLayoutPage : public TWizardPage
{
    Q_OBJECT

public:
    explicit TLayoutPage(TWizardContext &context);

    // The font picker needs the installed families; the window creates it once it runs.
    void CreateFontPicker();

    void Activated() override;
    // Selects the card's layout in the grid and shows its font and lines option.
    void UpdateControls() override;
    void TextsApplied() override;
    QList<QWidget *> TabOrder() const override;

    // Column width, row count and row height for the grid's size and the number of layouts.
    void SizeLayoutGrid();
    // Gives the card the layout of the grid's current cell.
    void ApplySelectedLayout();
    // Brings the layout list in line with the card's kind and sides, keeping the current cell
    // on a layout.
    void ReloadLayoutList();
    // The centring option of the back is offered for two-sided cards only.
    void ShowBackOptions(bool twoSided);
    // Draws the thumbnails again.
    void RefreshThumbnails();
    // The thumbnail of one cell as the grid draws it: size is in device pixels, ratio the
    // screen's device pixel ratio, which the image carries.
    QImage RenderLayoutCell(int col, int row, QSize size, bool current, bool focused,
                            qreal ratio = 1.0);

signals:
    // The card took the layout of a cell; its size may have changed.
    void LayoutApplied();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void PlaceLayoutPanel();
    bool dgLayoutsSelectCell(int col, int row);
    void dgLayoutsDrawCell(QPainter &painter, int col, int row, const QRect &rect);
    bool dgLayoutsKeyDown(int key);
    void cbSchriftartChange();
    // The card's font in the picker.
    void ShowDocumentFont();
    void chLinienClick();
    void cbTextZentrierenRueckseiteClick();

    QGroupBox *GroupBox4 = nullptr, *gbLayoutDetails = nullptr;
    TDrawGrid *dgLayouts = nullptr;
    QLabel *Label1 = nullptr;
    QWidget *shcbFont = nullptr;
    TFontComboBox *cbFont = nullptr;
    QCheckBox *chLinien = nullptr, *cbTextZentrierenRueckseite = nullptr;
};
