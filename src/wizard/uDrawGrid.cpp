/*
 * A scrolling grid of equal cells that its owner draws and names through callbacks (OnDrawCell,
 * OnCellName, OnCellCount, OnSelectCell, OnKeyDown), with one current cell moved by keys, the
 * mouse and accessibility actions. The vertical scroll bar's value is the top row: updateScrollBar
 * and scrollContentsBy copy it into FTopRow, and CellRect and CellAt convert between cells and
 * viewport pixels from it. The first grid installs an accessibility factory that shows each grid
 * as a list whose cell items are made on demand, registered and cached by index. Each change of
 * the current cell, and focus coming in, is announced as a selection event and, while the grid has
 * focus, as a focus event.
 */
#include "uDrawGrid.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <QPointer>

#include <algorithm>

namespace {

// One cell of the grid, as accessibility sees it: an item of the grid's list that can be
// chosen.
class TDrawGridCellAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    // The grid is held by a QPointer, so a cell interface that outlives the grid finds it null and
    // answers empty instead of reaching a deleted widget.
    TDrawGridCellAccessible(TDrawGrid *grid, int index) : FGrid(grid), FIndex(index) {}

    // A cell beyond the owner's CellCount is invalid: with 3 columns and OnCellCount returning 7,
    // index 7 is no longer a cell.
    bool isValid() const override { return FGrid && FIndex < FGrid->CellCount(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override
    {
        return FGrid ? FGrid->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface *parent() const override
    {
        return FGrid ? QAccessible::queryAccessibleInterface(FGrid.data()) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        return FGrid && t == QAccessible::Name ? FGrid->CellName(FIndex) : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!FGrid)
            return {};
        // Indices run row by row: with 4 columns, index 9 is column 1, row 2. CellRect is in
        // viewport coordinates, so its corner is mapped to the screen.
        const QRect cell = FGrid->CellRect(FIndex % FGrid->ColCount(), FIndex / FGrid->ColCount());
        return QRect(FGrid->viewport()->mapToGlobal(cell.topLeft()), cell.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!FGrid)
            return state;
        state.selectable = true;
        state.focusable = true;
        // Only the current cell is selected, and it is focused only while the grid itself has
        // focus.
        const bool current = FIndex == FGrid->CurrentIndex();
        state.selected = current;
        state.focused = current && FGrid->hasFocus();
        const int row = FIndex / FGrid->ColCount();
        // A row outside the visible window is offscreen: with top row 2 and 3 visible rows, rows 2
        // to 4 are on screen.
        if (row < FGrid->TopRow() || row >= FGrid->TopRow() + FGrid->VisibleRowCount())
            state.offscreen = true;
        if (!FGrid->isVisible())
            state.invisible = true;
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // Only the action interface is offered; every other interface type gets null.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override
    {
        return {pressAction(), setFocusAction()};
    }
    void doAction(const QString &name) override
    {
        if (!FGrid || (name != pressAction() && name != setFocusAction()))
            return;
        // Both actions make the cell current through MoveCurrent, so OnSelectCell may refuse it;
        // setFocus then also gives the grid focus.
        FGrid->MoveCurrent(FIndex % FGrid->ColCount(), FIndex / FGrid->ColCount());
        if (name == setFocusAction())
            FGrid->setFocus(Qt::OtherFocusReason);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<TDrawGrid> FGrid;
    int FIndex;
};

// The grid: a list of its cells (its scroll bar is left out; the cells scroll into view as
// they become current).
class TDrawGridAccessible : public QAccessibleWidget
{
public:
    explicit TDrawGridAccessible(TDrawGrid *grid) : QAccessibleWidget(grid, QAccessible::List) {}
    ~TDrawGridAccessible() override
    {
        // The cell interfaces were registered with QAccessible, so they are deleted through it by
        // their ids.
        for (const QAccessible::Id id : std::as_const(FCells))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return grid()->CellCount(); }
    QAccessibleInterface *child(int index) const override
    {
        // Each cell's interface is made once and cached by index, so repeated requests give the
        // same interface and id, which indexOfChild relies on.
        if (index < 0 || index >= childCount())
            return nullptr;
        if (const auto it = FCells.constFind(index); it != FCells.constEnd())
            return QAccessible::accessibleInterface(*it);
        auto *cell = new TDrawGridCellAccessible(grid(), index);
        FCells.insert(index, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        const QAccessible::Id id = QAccessible::uniqueId(const_cast<QAccessibleInterface *>(child));
        // An interface that is not one of this grid's cached cells gives -1.
        return FCells.key(id, -1);
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        int col = 0, row = 0;
        const QPoint local = grid()->viewport()->mapFromGlobal(QPoint(x, y));
        // CellAt does not look at CellCount; a point on an unfilled cell yields an index that
        // child rejects with null.
        if (!grid()->CellAt(local, col, row))
            return nullptr;
        return child(col + row * grid()->ColCount());
    }
    QAccessibleInterface *focusChild() const override
    {
        // With focus, the current cell is the focus child; if it lies beyond CellCount, child
        // returns null.
        return grid()->hasFocus() ? child(grid()->CurrentIndex()) : nullptr;
    }
    // The current cell is the grid's value: what the user has chosen.
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return grid()->CellName(grid()->CurrentIndex());
        return QAccessibleWidget::text(t);
    }

private:
    TDrawGrid *grid() const { return static_cast<TDrawGrid *>(widget()); }

    mutable QHash<int, QAccessible::Id> FCells;
};

QAccessibleInterface *drawGridAccessible(const QString &className, QObject *object)
{
    // The factory answers only for widgets whose class name is TDrawGrid and leaves all other
    // classes to Qt.
    if (className == QLatin1String("TDrawGrid") && object && object->isWidgetType())
        return new TDrawGridAccessible(static_cast<TDrawGrid *>(object));
    return nullptr;
}

} // namespace

TDrawGrid::TDrawGrid(QWidget *parent) : QAbstractScrollArea(parent)
{
    // The static's initialiser runs once per program, so the factory is installed once however
    // many grids are made.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(drawGridAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Always shown, so the client width, and with it the cell size, does not depend on
    // whether all rows happen to fit.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // paintEvent covers every pixel itself (cells and the strips beyond them), so Qt need not
    // clear the viewport first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // One step of the scroll bar is one row; its value counts rows, not pixels.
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
    // At least 1 even when the viewport is lower than a row; a partial row is not counted: height
    // 100 with rows of 30 gives 3.
    return std::max(1, ClientHeight() / std::max(1, FRowHeight));
}

int TDrawGrid::CellCount() const
{
    const int all = FColCount * FRowCount;
    // The owner may report fewer cells than the grid has, as with a last row only partly filled;
    // its answer is held to 0 to columns times rows: in a 4 by 3 grid, 14 stays 14 and 20 becomes
    // 12.
    return OnCellCount ? std::clamp(OnCellCount(), 0, all) : all;
}

QString TDrawGrid::CellName(int index) const
{
    if (index < 0 || index >= CellCount() || !OnCellName)
        return QString();
    return OnCellName(index % FColCount, index / FColCount);
}

void TDrawGrid::announceCurrent()
{
    if (!QAccessible::isActive())
        return;
    const int index = CurrentIndex();
    // The current cell may lie beyond CellCount, on an unfilled place; nothing is announced for it
    // then.
    if (index >= CellCount())
        return;
    QAccessibleEvent selection(this, QAccessible::Selection);
    selection.setChild(index);
    QAccessible::updateAccessibility(&selection);
    if (hasFocus()) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(index);
        QAccessible::updateAccessibility(&focus);
    }
}

void TDrawGrid::SetColCount(int count)
{
    // At least one column, and the current column is pulled back inside the new count.
    FColCount = std::max(1, count);
    FCol = std::min(FCol, FColCount - 1);
    updateScrollBar();
    viewport()->update();
}

void TDrawGrid::SetRowCount(int count)
{
    FRowCount = std::max(1, count);
    // The current row is pulled back inside the new count; the scroll range follows the new row
    // count.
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
    // Row height changes how many rows fit, so the scroll range is recomputed; a column width
    // leaves it alone.
    FRowHeight = std::max(1, height);
    updateScrollBar();
    viewport()->update();
}

void TDrawGrid::SetCol(int col)
{
    // Unlike MoveCurrent, SetCol and SetRow do not ask OnSelectCell.
    FCol = std::clamp(col, 0, FColCount - 1);
    viewport()->update();
    announceCurrent();
}

void TDrawGrid::SetRow(int row)
{
    FRow = std::clamp(row, 0, FRowCount - 1);
    ensureVisible();
    viewport()->update();
    announceCurrent();
}

void TDrawGrid::SetTopRow(int row)
{
    // The scroll bar clamps the row to its range and, on a change, reaches scrollContentsBy, which
    // updates FTopRow and repaints.
    verticalScrollBar()->setValue(row);
}

bool TDrawGrid::MoveCurrent(int col, int row)
{
    col = std::clamp(col, 0, FColCount - 1);
    row = std::clamp(row, 0, FRowCount - 1);
    // False both for the cell that is already current and for a cell OnSelectCell refuses; the
    // owner sees the clamped column and row.
    if (col == FCol && row == FRow)
        return false;
    if (OnSelectCell && !OnSelectCell(col, row))
        return false;
    FCol = col;
    FRow = row;
    ensureVisible();
    viewport()->update();
    announceCurrent();
    return true;
}

QRect TDrawGrid::CellRect(int col, int row) const
{
    // Rows above the top row get negative tops: with top row 2 and rows of 20, row 1 starts at
    // -20.
    return QRect(col * FColWidth, (row - FTopRow) * FRowHeight, FColWidth, FRowHeight);
}

bool TDrawGrid::CellAt(QPoint pos, int &col, int &row) const
{
    if (pos.x() < 0 || pos.y() < 0)
        return false;
    // A point right of the last column or below the last row gives false.
    col = pos.x() / FColWidth;
    row = FTopRow + pos.y() / FRowHeight;
    return col < FColCount && row < FRowCount;
}

void TDrawGrid::updateScrollBar()
{
    // The last top row still fills the view: 10 rows with 3 visible give a range of 0 to 7.
    // FTopRow is read back because setRange may have clamped the value.
    const int maxTop = std::max(0, FRowCount - VisibleRowCount());
    verticalScrollBar()->setRange(0, maxTop);
    verticalScrollBar()->setPageStep(VisibleRowCount());
    FTopRow = verticalScrollBar()->value();
}

void TDrawGrid::ensureVisible()
{
    // Scrolls as little as needed: with top row 0 and 3 visible rows, making row 5 current sets
    // the top row to 3.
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
    // Rows are drawn from the top row until one starts below the dirty area; cells outside it are
    // skipped, and without OnDrawCell a cell is just background.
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
    // When the rows reach past the viewport this is larger than its height and no strip is filled.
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
    // A new height changes the visible rows and so the scroll range; Resized lets the owner react
    // to the new client size.
    updateScrollBar();
    emit Resized();
}

void TDrawGrid::keyPressEvent(QKeyEvent *event)
{
    // OnKeyDown sees only keys without modifiers; when it takes the key, the grid's own navigation
    // is skipped.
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
        // Other keys go to the scroll area and are not accepted here.
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TDrawGrid::mousePressEvent(QMouseEvent *event)
{
    int col = 0, row = 0;
    // Only a left press on a cell moves the current cell, but any press gives the grid focus.
    if (event->button() == Qt::LeftButton && CellAt(event->position().toPoint(), col, row))
        MoveCurrent(col, row);
    setFocus(Qt::MouseFocusReason);
}

void TDrawGrid::wheelEvent(QWheelEvent *event)
{
    // One row per 120 units of wheel turn, and turning away from the user scrolls up: a delta of
    // 240 moves the top row up by 2.
    const int steps = event->angleDelta().y() / 120;
    if (steps)
        SetTopRow(FTopRow - steps);
    event->accept();
}

void TDrawGrid::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    // The cells are drawn again so the owner's drawing can follow the new focus state.
    viewport()->update();
    announceCurrent();
}

void TDrawGrid::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}
