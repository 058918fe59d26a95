#include "qt/DeviceListBox.h"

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

}  // namespace wordtools
