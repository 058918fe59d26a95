/*
 * Turns mouse, pen and key events into signals, mostly in place of Qt's own handling, so that the
 * row moves when the owner answers a signal. A press stores its row and point and starts the hold
 * timer; release, double click and timeout then settle through release_ whether a click or a hold
 * is reported. Keys go to typeAhead_ first and to the cursor keys after that. Cells are painted by
 * Qt, and one focus frame is laid over the current row, which is why changes of focus or current
 * row ask for whole rows to be redrawn.
 */
#include "qt/DeviceListView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionFocusRect>
#include <QStyleOptionViewItem>

namespace wordtools {

DeviceListView::DeviceListView(QWidget* parent) : QTableView(parent) {
    // One line per row with the column titles above, as the device's report view draws it.
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // Tab leaves the list, as it leaves any control of the dialog.
    setTabKeyNavigation(false);
    // Wide columns scroll by the pixel, as the device's report view does.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
    ShowOneLineRows(*this, ItemOption());
    // Single shot, so one press gives at most one hold however long the pen stays down.
    holdTimer_.setSingleShot(true);
    holdTimer_.setInterval(kHoldMilliseconds);
    connect(&holdTimer_, &QTimer::timeout, this, &DeviceListView::OnHoldTimeout);
}

void ShowOneLineRows(QTableView& view, QStyleOptionViewItem option) {
    // The style counts the text in the size only when this flag is set. The sample has a capital
    // and a descender, so the height covers both.
    option.features |= QStyleOptionViewItem::HasDisplay;
    option.text = QStringLiteral("Xg");
    const QSize line =
        view.style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), &view);
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The minimum goes down before the height is set; otherwise the header's own minimum could
    // make the rows taller than a line.
    view.verticalHeader()->setMinimumSectionSize(1);
    view.verticalHeader()->setDefaultSectionSize(line.height());
}

// initViewItemOption is protected, so each view builds the option itself and passes it to the free
// function ShowOneLineRows.
QStyleOptionViewItem DeviceListView::ItemOption() const {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    return option;
}

void DeviceListView::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    // The row height was measured with the old font or style, so it is measured again once Qt has
    // taken the change in.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        ShowOneLineRows(*this, ItemOption());
}

void DeviceListView::UpdateRow(int row) {
    // An invalid index has row -1, so callers may pass the row of a current index that does not
    // exist.
    if (row >= 0)
        viewport()->update(0, rowViewportPosition(row), viewport()->width(), rowHeight(row));
}

void DeviceListView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // The old row is redrawn to lose its frame, the new one to gain it.
    UpdateRow(previous.row());
    UpdateRow(current.row());
}

void DeviceListView::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    // paintEvent draws the frame only while the view has the focus, so this redraw removes it.
    UpdateRow(currentIndex().row());
}

void DeviceListView::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !(hasFocus() || viewport()->hasFocus()))
        return;
    // One focus frame around the whole focused row, as the device's report view draws it (the
    // cells draw none, RowFocusDelegate).
    QStyleOptionViewItem view;
    initViewItemOption(&view);
    QStyleOptionFocusRect frame;
    // Assigning through the base class copies state and palette but leaves the option's type
    // alone, so the style still sees a focus rectangle option.
    frame.QStyleOption::operator=(view);
    // Some styles draw the frame only when the focus is marked as coming from the keyboard.
    frame.state |= QStyle::State_KeyboardFocusChange;
    const QPalette::ColorGroup group =
        (view.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    frame.backgroundColor = view.palette.color(
        group, selectionModel()->isSelected(current) ? QPalette::Highlight : QPalette::Window);
    const QRect cell = visualRect(current);
    // The frame covers all columns and scrolls with them: with 400 pixels of columns scrolled by
    // 60 it runs from x = -60 to 340.
    frame.rect =
        QRect(-horizontalHeader()->offset(), cell.y(), horizontalHeader()->length(), cell.height());
    QPainter painter(viewport());
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
}

int DeviceListView::RowAt(QPoint viewportPoint) const {
    const QModelIndex index = indexAt(viewportPoint);
    return index.isValid() ? index.row() : -1;
}

void DeviceListView::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    // Qt's press handler is not called, since it would select the row, so the focus is taken here.
    setFocus(Qt::MouseFocusReason);
    holdTimer_.stop();
    pressPoint_ = point;
    pressRow_ = RowAt(point);
    // Only a left press sets this to click below. A right press thus reports its hold at once and
    // nothing on release.
    release_ = Release::nothing;
    if (event->button() == Qt::LeftButton) {
        release_ = Release::click;
        emit rowPressed(pressRow_);
        if (pressRow_ >= 0)
            holdTimer_.start();
    } else if (event->button() == Qt::RightButton) {
        emit rowPressed(pressRow_);
        if (pressRow_ >= 0)
            emit rowHeld(pressRow_, viewport()->mapToGlobal(point));
    }
    event->accept();
}

void DeviceListView::mouseMoveEvent(QMouseEvent* event) {
    // A pen that wanders off is no longer a hold.
    if (holdTimer_.isActive() && (event->position().toPoint() - pressPoint_).manhattanLength() >=
                                     QApplication::startDragDistance()) {
        // Only the hold is dropped: release_ stays click, so the release still reports the row
        // that was pressed, not the one under the pen. With a drag distance of 10, a move of 6
        // across and 4 down is enough.
        holdTimer_.stop();
    }
    event->accept();
}

void DeviceListView::mouseReleaseEvent(QMouseEvent* event) {
    holdTimer_.stop();
    if (event->button() == Qt::LeftButton && release_ == Release::click) {
        // Cleared before the signal, so the state is settled whatever the slots do.
        release_ = Release::nothing;
        emit rowClicked(pressRow_);
    }
    event->accept();
}

void DeviceListView::mouseDoubleClickEvent(QMouseEvent* event) {
    holdTimer_.stop();
    // The release that follows a double click finds nothing here and reports no further click.
    release_ = Release::nothing;
    if (event->button() == Qt::LeftButton) {
        emit rowDoubleClicked(RowAt(event->position().toPoint()));
    }
    event->accept();
}

void DeviceListView::OnHoldTimeout() {
    // Set before the signal, because a slot may run a menu's own event loop and the pen may lift
    // inside it; that release must not count as a click.
    release_ = Release::nothing;
    emit rowHeld(pressRow_, viewport()->mapToGlobal(pressPoint_));
}

void DeviceListView::keyPressEvent(QKeyEvent* event) {
    // No value means the key is not part of find by typing and goes on to the switch; a negative
    // row uses the key up without moving.
    if (const std::optional<int> row = typeAhead_.Key(*event)) {
        if (*row >= 0 && model() != nullptr) {
            emit cursorMoved(*row);
            scrollTo(model()->index(*row, 0));
        }
        event->accept();
        return;
    }
    CursorAction action;
    switch (event->key()) {
        case Qt::Key_Up:
            action = MoveUp;
            break;
        case Qt::Key_Down:
            action = MoveDown;
            break;
        case Qt::Key_PageUp:
            action = MovePageUp;
            break;
        case Qt::Key_PageDown:
            action = MovePageDown;
            break;
        case Qt::Key_Home:
        case Qt::Key_End: {
            // The first or last row (a table's own Home and End go along the row).
            const int rows = model() != nullptr ? model()->rowCount() : 0;
            if (rows > 0) {
                const QModelIndex target =
                    model()->index(event->key() == Qt::Key_Home ? 0 : rows - 1, 0);
                emit cursorMoved(target.row());
                scrollTo(target);
            }
            event->accept();
            return;
        }
        case Qt::Key_Left:
        case Qt::Key_Right: {
            // In report view the side keys scroll the columns, as the device's list does.
            QScrollBar* bar = horizontalScrollBar();
            // The bar keeps the value within its range, so a key at either end does nothing.
            bar->setValue(bar->value() +
                          (event->key() == Qt::Key_Left ? -1 : 1) * bar->singleStep());
            event->accept();
            return;
        }
        case Qt::Key_Space:
            // Selection toggling is Qt's, not the device's.
            event->accept();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            emit returnPressed();
            event->accept();
            return;
        default:
            QTableView::keyPressEvent(event);
            return;
    }
    // moveCursor only works out the target row; the move itself is left to whoever receives
    // cursorMoved.
    const QModelIndex target = moveCursor(action, event->modifiers());
    if (target.isValid()) {
        emit cursorMoved(target.row());
        scrollTo(target);
    }
    event->accept();
}

void DeviceListView::contextMenuEvent(QContextMenuEvent* event) {
    // Mouse gestures are handled on press; this is the menu key.
    if (event->reason() == QContextMenuEvent::Keyboard && currentIndex().isValid()) {
        const QRect row = visualRect(currentIndex());
        emit rowHeld(currentIndex().row(), viewport()->mapToGlobal(row.center()));
    }
    event->accept();
}

void DeviceListView::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    // Runs after Qt's handling, so that a current row picked there gets its frame too.
    UpdateRow(currentIndex().row());
    emit focusEntered();
}

}  // namespace wordtools
