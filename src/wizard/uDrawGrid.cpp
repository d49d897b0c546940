#include "uDrawGrid.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

TDrawGrid::TDrawGrid(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Always shown, so the client width, and with it the cell size, does not depend on
    // whether all rows happen to fit.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    verticalScrollBar()->setSingleStep(1);
}

int TDrawGrid::ClientWidth() const
{
    return viewport()->width();
}

int TDrawGrid::ClientHeight() const
{
    return viewport()->height();
}

int TDrawGrid::VisibleRowCount() const
{
    return std::max(1, ClientHeight() / std::max(1, FRowHeight));
}

void TDrawGrid::SetColCount(int count)
{
    FColCount = std::max(1, count);
    FCol = std::min(FCol, FColCount - 1);
    updateScrollBar();
    viewport()->update();
}

void TDrawGrid::SetRowCount(int count)
{
    FRowCount = std::max(1, count);
    FRow = std::min(FRow, FRowCount - 1);
    updateScrollBar();
    viewport()->update();
}

void TDrawGrid::SetDefaultColWidth(int width)
{
    FColWidth = std::max(1, width);
    viewport()->update();
}

void TDrawGrid::SetDefaultRowHeight(int height)
{
    FRowHeight = std::max(1, height);
    updateScrollBar();
    viewport()->update();
}

void TDrawGrid::SetCol(int col)
{
    FCol = std::clamp(col, 0, FColCount - 1);
    viewport()->update();
}

void TDrawGrid::SetRow(int row)
{
    FRow = std::clamp(row, 0, FRowCount - 1);
    ensureVisible();
    viewport()->update();
}

void TDrawGrid::SetTopRow(int row)
{
    verticalScrollBar()->setValue(row);
}

bool TDrawGrid::MoveCurrent(int col, int row)
{
    col = std::clamp(col, 0, FColCount - 1);
    row = std::clamp(row, 0, FRowCount - 1);
    if (col == FCol && row == FRow)
        return false;
    if (OnSelectCell && !OnSelectCell(col, row))
        return false;
    FCol = col;
    FRow = row;
    ensureVisible();
    viewport()->update();
    return true;
}

QRect TDrawGrid::CellRect(int col, int row) const
{
    return QRect(col * FColWidth, (row - FTopRow) * FRowHeight, FColWidth, FRowHeight);
}

bool TDrawGrid::CellAt(QPoint pos, int &col, int &row) const
{
    if (pos.x() < 0 || pos.y() < 0)
        return false;
    col = pos.x() / FColWidth;
    row = FTopRow + pos.y() / FRowHeight;
    return col < FColCount && row < FRowCount;
}

void TDrawGrid::updateScrollBar()
{
    const int maxTop = std::max(0, FRowCount - VisibleRowCount());
    verticalScrollBar()->setRange(0, maxTop);
    verticalScrollBar()->setPageStep(VisibleRowCount());
    FTopRow = verticalScrollBar()->value();
}

void TDrawGrid::ensureVisible()
{
    if (FRow < FTopRow)
        SetTopRow(FRow);
    else if (FRow >= FTopRow + VisibleRowCount())
        SetTopRow(FRow - VisibleRowCount() + 1);
}

void TDrawGrid::scrollContentsBy(int, int)
{
    FTopRow = verticalScrollBar()->value();
    viewport()->update();
}

void TDrawGrid::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const QRect dirty = event->rect();
    const QColor background = palette().color(QPalette::Base);
    for (int row = FTopRow; row < FRowCount; ++row) {
        const int top = (row - FTopRow) * FRowHeight;
        if (top > dirty.bottom())
            break;
        for (int col = 0; col < FColCount; ++col) {
            const QRect rect = CellRect(col, row);
            if (!rect.intersects(dirty))
                continue;
            if (OnDrawCell)
                OnDrawCell(painter, col, row, rect);
            else
                painter.fillRect(rect, background);
        }
    }
    // The strips right of the last column and below the last row.
    const int usedWidth = FColCount * FColWidth;
    const int usedHeight = (FRowCount - FTopRow) * FRowHeight;
    if (usedWidth < viewport()->width())
        painter.fillRect(usedWidth, 0, viewport()->width() - usedWidth, viewport()->height(),
                         background);
    if (usedHeight < viewport()->height())
        painter.fillRect(0, usedHeight, viewport()->width(), viewport()->height() - usedHeight,
                         background);
}

void TDrawGrid::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBar();
    emit Resized();
}

void TDrawGrid::keyPressEvent(QKeyEvent *event)
{
    if (OnKeyDown && event->modifiers() == Qt::NoModifier && OnKeyDown(event->key())) {
        event->accept();
        return;
    }
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Left:
        MoveCurrent(FCol - 1, FRow);
        break;
    case Qt::Key_Right:
        MoveCurrent(FCol + 1, FRow);
        break;
    case Qt::Key_Up:
        MoveCurrent(FCol, FRow - 1);
        break;
    case Qt::Key_Down:
        MoveCurrent(FCol, FRow + 1);
        break;
    case Qt::Key_PageUp:
        MoveCurrent(FCol, FRow - VisibleRowCount());
        break;
    case Qt::Key_PageDown:
        MoveCurrent(FCol, FRow + VisibleRowCount());
        break;
    // Home and End go to the row's first and last cell, with Ctrl to the grid's first and
    // last cell (which the owner may refuse when it is empty).
    case Qt::Key_Home:
        if (ctrl)
            MoveCurrent(0, 0);
        else
            MoveCurrent(0, FRow);
        break;
    case Qt::Key_End:
        if (ctrl)
            MoveCurrent(FColCount - 1, FRowCount - 1);
        else
            MoveCurrent(FColCount - 1, FRow);
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TDrawGrid::mousePressEvent(QMouseEvent *event)
{
    int col = 0, row = 0;
    if (event->button() == Qt::LeftButton && CellAt(event->position().toPoint(), col, row))
        MoveCurrent(col, row);
    setFocus(Qt::MouseFocusReason);
}

void TDrawGrid::wheelEvent(QWheelEvent *event)
{
    const int steps = event->angleDelta().y() / 120;
    if (steps)
        SetTopRow(FTopRow - steps);
    event->accept();
}

void TDrawGrid::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void TDrawGrid::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}
