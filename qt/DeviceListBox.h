#pragma once
// The list box as the device's user works it: Qt's list view, with find by typing on the core's
// sorted rows in place of Qt's own keyboard search (which reads every row). A typed prefix
// moves the current row as a cursor key does, so the owner hears of it the same way. A tap on
// the row that is already selected changes no selection in Qt's view, but the device's list box
// reports the selection on every tap: the view says so with selectedRowTapped.

#include <QListView>

#include "qt/TypeAheadKeys.h"

namespace wordtools {

class DeviceListBox : public QListView {
    Q_OBJECT

public:
    explicit DeviceListBox(QWidget* parent = nullptr) : QListView(parent) {}

    void SetRowFinder(TypeAheadKeys::Finder finder) { typeAhead_.SetFinder(std::move(finder)); }
    void keyboardSearch(const QString&) override {}

signals:
    // A press on the row that was selected before it and still is.
    void selectedRowTapped(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    TypeAheadKeys typeAhead_;
};

}  // namespace wordtools
