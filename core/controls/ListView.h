#pragma once
// The model of a report-view list control with two columns, kept sorted by the control: a new
// row goes to its place in ascending order of its column-0 text with letter case folded,
// after the rows that compare equal; changing a row's text does not move it. Single
// selection, a selection mark and a focused row, all following their rows as rows come and go.
// Finding a row compares column-0 texts with letter case ignored: a binary search over the
// rows in order, plus a look at the few rows an edit put out of place; once there are many of
// those, one pass that compares lengths first, until the next bulk fill. A bulk fill is one
// stable sort. The rows live in a RowStore.

#include <array>
#include <vector>

#include "core/controls/Control.h"
#include "core/controls/RowStore.h"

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

    int ItemCount() const { return rows_.Count(); }
    // Inserts a row with the key as column-0 text at its sorted place; returns its index. The
    // new row is not selected.
    int InsertItem(TextView key);
    // Replaces every row by these, each placed by its column-0 text (one stable sort).
    void ReplaceAllItems(std::vector<Cells> rows);
    // The same for rows built in a store (a reader's bulk fill): the rows take its texts.
    void ReplaceAllItems(RowStore rows);
    // The same for rows already in that order (SortOrderIgnoreCase's, a reader that sorted
    // them itself): taken as they are. REQUIRES: rows sorted so.
    void ReplaceAllSortedItems(RowStore rows);
    // A cell's text; the view is valid until the rows next change. REQUIRES: a valid cell.
    TextView ItemView(int row, int column) const { return rows_.View(row, column); }
    Text ItemText(int row, int column) const { return Text(ItemView(row, column)); }
    Cells Item(int row) const { return {ItemText(row, 0), ItemText(row, 1)}; }
    const RowStore& rows() const { return rows_; }
    void SetItemText(int row, int column, TextView text);
    void DeleteItem(int row);
    void DeleteAllItems();

    // The first row whose column-0 text equals key with letter case ignored; -1 when none.
    int FindItem(TextView key) const;
    // The same, passing over the row except.
    int FindItemExcept(TextView key, int except) const;
    // The first row whose column-0 text begins with prefix, letter case ignored; -1 when none.
    int FindPrefix(TextView prefix) const;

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
    // The rows in order ("in line") are those not in displaced_. Rank r is the r-th of them.
    int InLineCount() const { return ItemCount() - static_cast<int>(displaced_.size()); }
    int InLineRow(int rank) const;
    bool IsDisplaced(int row) const;
    // The first rank whose text does not sort before text (lower) or sorts after it (upper).
    int LowerRank(TextView text) const;
    int UpperRank(TextView text) const;
    // Records that an edit left row in line or put it out of place.
    void MarkInLine(int row, bool inLine);

    // Past this many rows out of place a find reads every row instead.
    static constexpr std::size_t kMaxDisplaced = 64;

    std::vector<Column> columns_;
    RowStore rows_;
    // Rows whose column-0 text an edit put out of place, ascending.
    std::vector<int> displaced_;
    // False once too many rows were out of place: finds read every row until the next bulk
    // fill or until the list is emptied.
    bool ordered_ = true;
    int selected_ = -1;
    int focused_ = -1;
    int mark_ = -1;
};

}  // namespace wordtools
