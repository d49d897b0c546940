#pragma once

#include <QAbstractScrollArea>

#include <functional>

// A grid of equal cells that its owner draws, scrolled a whole row at a time: the shape of the
// layout chooser. The owner decides whether a cell may become current (OnSelectCell) and may
// take keys before the grid's own handling (OnKeyDown returns true when it consumed the key).
// The grid draws no background, lines or focus frame of its own. To accessibility it is a list
// whose items are the cells: a screen reader hears each cell's name and which one is current.
class TDrawGrid : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit TDrawGrid(QWidget *parent = nullptr);

    int ColCount() const { return FColCount; }
    int RowCount() const { return FRowCount; }
    int DefaultColWidth() const { return FColWidth; }
    int DefaultRowHeight() const { return FRowHeight; }
    int Col() const { return FCol; }
    int Row() const { return FRow; }
    int TopRow() const { return FTopRow; }
    // Rows that are fully visible.
    int VisibleRowCount() const;
    int ClientWidth() const;
    int ClientHeight() const;

    void SetColCount(int count);
    void SetRowCount(int count);
    void SetDefaultColWidth(int width);
    void SetDefaultRowHeight(int height);
    // Moves the current cell without asking OnSelectCell (the owner's own moves).
    void SetCol(int col);
    void SetRow(int row);
    void SetTopRow(int row);
    // Moves the current cell when OnSelectCell allows it; returns whether it moved.
    bool MoveCurrent(int col, int row);
    QRect CellRect(int col, int row) const;
    // The cell under a viewport point; false outside any cell.
    bool CellAt(QPoint pos, int &col, int &row) const;

    std::function<bool(int col, int row)> OnSelectCell;
    std::function<void(QPainter &painter, int col, int row, const QRect &rect)> OnDrawCell;
    std::function<bool(int key)> OnKeyDown;
    // The cells that hold something (the first ones in reading order) and what a screen reader
    // calls each; without them every cell counts, unnamed.
    std::function<int()> OnCellCount;
    std::function<QString(int col, int row)> OnCellName;

    int CellCount() const;
    QString CellName(int index) const;
    // The current cell in reading order.
    int CurrentIndex() const { return FCol + FRow * FColCount; }

signals:
    void Resized();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void updateScrollBar();
    // Tells accessibility which cell is current now.
    void announceCurrent();
    void ensureVisible();

    int FColCount = 2;
    int FRowCount = 1;
    int FColWidth = 64;
    int FRowHeight = 64;
    int FCol = 0;
    int FRow = 0;
    int FTopRow = 0;
};
