#include "qt/DeviceListBox.h"

#include <QMouseEvent>

namespace wordtools {

void DeviceListBox::keyPressEvent(QKeyEvent* event) {
    const std::optional<int> row = typeAhead_.Key(*event);
    if (!row) {
        QListView::keyPressEvent(event);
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
    QListView::mousePressEvent(event);
    if (wasSelected && event->button() == Qt::LeftButton && selectionModel()->isSelected(pressed))
        emit selectedRowTapped(pressed.row());
}

}  // namespace wordtools
