#pragma once
// The report-view list control as the device's user works it: a tap selects a row and is
// reported when the pen lifts, a press held for half a second (or a right click, or the menu
// key) is the context-menu gesture, cursor keys move the selection without a tap, typed letters
// move it to the first row that begins with them (find by typing, on the core's rows), Enter
// is reported. The view reports these as signals and changes no selection itself: the owner
// passes them to the core's list model, whose selection the view then shows.
//
// It is a table view with its row header hidden: every row is one line of the same height, so
// the view keeps no layout per row, and a list of a million rows opens at once.

#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTimer>

#include "qt/TypeAheadKeys.h"

namespace wordtools {

// Gives every row of view the height of one line of text drawn with option (the view's own
// item option), as a line of the device's lists is, and keeps the rows from being resized.
void ShowOneLineRows(QTableView& view, QStyleOptionViewItem option);

class DeviceListView : public QTableView {
    Q_OBJECT

public:
    static constexpr int kHoldMilliseconds = 500;

    explicit DeviceListView(QWidget* parent = nullptr);

    // Qt's own keyboard search reads every row; find by typing asks the finder instead.
    void keyboardSearch(const QString&) override {}
    // The finder of find by typing; a found row is reported as a cursor move.
    void SetRowFinder(TypeAheadKeys::Finder finder) { typeAhead_.SetFinder(std::move(finder)); }

signals:
    // The pen went down on row (-1: below the last row).
    void rowPressed(int row);
    // The pen lifted after a press that was not a hold.
    void rowClicked(int row);
    // The context-menu gesture on row, at a global point.
    void rowHeld(int row, QPoint globalPoint);
    void rowDoubleClicked(int row);
    // A cursor key (or find by typing) moved to row.
    void cursorMoved(int row);
    void returnPressed();
    // The view took the focus (after Qt's own handling, which may pick a current row).
    void focusEntered();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    int RowAt(QPoint viewportPoint) const;
    QStyleOptionViewItem ItemOption() const;
    // Draws row again whole (its focus frame spans the row; Qt redraws one cell).
    void UpdateRow(int row);
    void OnHoldTimeout();

    TypeAheadKeys typeAhead_;
    QTimer holdTimer_;
    QPoint pressPoint_;
    int pressRow_ = -1;
    // What the next release of the pen reports.
    enum class Release { nothing, click } release_ = Release::nothing;
};

}  // namespace wordtools
