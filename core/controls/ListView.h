#pragma once
// The model of a report-view list control with two columns, kept sorted by the control: a new
// row goes to its place in ascending order of its column-0 text with letter case folded,
// after the rows that compare equal; changing a row's text does not move it. Single
// selection, a selection mark and a focused row, all following their rows as rows come and go.
// Finding a row compares column-0 texts with letter case ignored and costs one pass that
// compares lengths first. A bulk fill is one stable sort.

#include <array>
#include <vector>

#include "core/controls/Control.h"

namespace wordtools {

class ListView : public Control {
public:
    static constexpr int kColumns = 2;
    using Cells = std::array<Text, kColumns>;

    struct Column {
        Text title;
        int width = 0;
    };

    explicit ListView(int id) : Control(id, ControlKind::listView, Text()) {}

    void InsertColumn(int index, Text title, int width);
    void SetColumnWidth(int index, int width);
    const std::vector<Column>& columns() const { return columns_; }

    int ItemCount() const { return static_cast<int>(rows_.size()); }
    // Inserts a row with the key as column-0 text at its sorted place; returns its index. The
    // new row is not selected.
    int InsertItem(Text key);
    // Replaces every row by these, each placed by its column-0 text (one stable sort).
    void ReplaceAllItems(std::vector<Cells> rows);
    const Text& ItemText(int row, int column) const { return rows_[row][column]; }
    const Cells& Item(int row) const { return rows_[row]; }
    void SetItemText(int row, int column, Text text);
    void DeleteItem(int row);
    void DeleteAllItems();

    // The first row whose column-0 text equals key with letter case ignored; -1 when none.
    int FindItem(TextView key) const;

    int SelectionMark() const { return mark_; }
    void SetSelectionMark(int row);
    bool IsSelected(int row) const { return row >= 0 && row == selected_; }
    int SelectedItem() const { return selected_; }
    int FocusedItem() const { return focused_; }
    // Selects and focuses row, deselecting any other (single selection).
    void SelectAndFocus(int row);
    void ClearSelection();
    // Asks the view to scroll the row fully into view.
    void EnsureVisible(int row);

    // A tap on a row as the control handles it: select, focus and mark it.
    void TapRow(int row);

private:
    void AdjustIndexesForInsert(int at);
    void AdjustIndexesForRemove(int at);

    std::vector<Column> columns_;
    std::vector<Cells> rows_;
    int selected_ = -1;
    int focused_ = -1;
    int mark_ = -1;
};

}  // namespace wordtools
