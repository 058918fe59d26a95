#pragma once
// The list box as the device's user works it: one column of one-line rows, a tap selects a row,
// cursor keys move the selection, Home and End go to the first and last row, and find by typing
// works on the core's sorted rows in place of Qt's own keyboard search (which reads every row).
// A typed prefix moves the current row as a cursor key does, so the owner hears of it the same
// way. A tap on the row that is already selected changes no selection in Qt's view, but the
// device's list box reports the selection on every tap: the view says so with
// selectedRowTapped.
//
// It is a table view of one column with both headers hidden: every row is one line of the same
// height, so the view keeps no layout per row and a change of one row (Add, Edit, Delete) on a
// list of a million rows costs no pass over the others. (Qt's list view lays every row out
// again on each insertion or removal.)

#include <QTableView>

#include "qt/TypeAheadKeys.h"

namespace wordtools {

class DeviceListBox : public QTableView {
    Q_OBJECT

public:
    explicit DeviceListBox(QWidget* parent = nullptr);

    void SetRowFinder(TypeAheadKeys::Finder finder) { typeAhead_.SetFinder(std::move(finder)); }
    void keyboardSearch(const QString&) override {}

signals:
    // A press on the row that was selected before it and still is.
    void selectedRowTapped(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    QStyleOptionViewItem ItemOption() const;

    TypeAheadKeys typeAhead_;
};

}  // namespace wordtools
