#include "qt/DeviceListBox.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include "qt/DeviceListView.h"

namespace wordtools {

DeviceListBox::DeviceListBox(QWidget* parent) : QTableView(parent) {
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // Tab leaves the list, as it leaves any control of the dialog.
    setTabKeyNavigation(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    horizontalHeader()->hide();
    // The one column is as wide as the box.
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    ShowOneLineRows(*this, ItemOption());
}

QStyleOptionViewItem DeviceListBox::ItemOption() const {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    return option;
}

void DeviceListBox::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        ShowOneLineRows(*this, ItemOption());
}

QModelIndex DeviceListBox::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    // Home and End go to the first and last row, as in any list box (a table's own go along
    // the row unless Ctrl is held).
    if (action == MoveHome || action == MoveEnd)
        modifiers |= Qt::ControlModifier;
    return QTableView::moveCursor(action, modifiers);
}

void DeviceListBox::keyPressEvent(QKeyEvent* event) {
    const std::optional<int> row = typeAhead_.Key(*event);
    if (!row) {
        QTableView::keyPressEvent(event);
        return;
    }
    if (*row >= 0 && model() != nullptr) {
        const QModelIndex target = model()->index(*row, 0);
        setCurrentIndex(target);
        scrollTo(target);
    }
    event->accept();
}

void DeviceListBox::mousePressEvent(QMouseEvent* event) {
    const QModelIndex pressed = indexAt(event->position().toPoint());
    const bool wasSelected =
        pressed.isValid() && selectionModel() != nullptr && selectionModel()->isSelected(pressed);
    QTableView::mousePressEvent(event);
    if (wasSelected && event->button() == Qt::LeftButton && selectionModel()->isSelected(pressed))
        emit selectedRowTapped(pressed.row());
}

}  // namespace wordtools
