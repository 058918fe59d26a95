#pragma once
// The model of a sorted list box: strings kept in ascending order with letter case folded,
// a new string after those that compare equal; single selection. The rows never leave their
// order, so every find is a binary search. The strings live in a RowStore.

#include <vector>

#include "core/controls/Control.h"
#include "core/controls/RowStore.h"

namespace wordtools {

class ListBox : public Control {
public:
    explicit ListBox(int id) : Control(id, ControlKind::listBox, Text()) {}

    int Count() const { return rows_.Count(); }
    // A row's text; the view is valid until the rows next change. REQUIRES: a valid index.
    TextView GetView(int index) const { return rows_.View(index, 0); }
    Text GetText(int index) const { return Text(GetView(index)); }
    const RowStore& rows() const { return rows_; }
    // Adds at the sorted place; returns the index.
    int AddString(TextView text);
    // Replaces every row by these, sorted (one stable sort).
    void ReplaceAll(std::vector<Text> rows);
    // The same for rows built in a store (column 0 is the string): the rows take its texts.
    void ReplaceAll(RowStore rows);
    // The same for rows already in that order (SortOrderIgnoreCase's, a reader that sorted
    // them).
    void ReplaceAllSorted(RowStore rows);
    void ResetContent();
    // A negative or out-of-range index deletes nothing; returns the remaining count or -1.
    int DeleteString(int index);
    // The row at index replaced by text at text's sorted place, as DeleteString(index) and then
    // AddString(text) would leave the rows and the selection, told as one change of the rows
    // from the old place to the new one (none is added or removed, so a view redraws them
    // rather than moving every row after them twice). Returns the new index, or -1 for an
    // out-of-range index (nothing changes).
    int ReplaceString(int index, TextView text);
    // The first row equal to text with letter case ignored; -1 when none.
    int FindStringExact(TextView text) const;
    // The first row that begins with prefix, letter case ignored; -1 when none.
    int FindPrefix(TextView prefix) const;
    // Selects the first row that begins with prefix, case ignored; sends no notice. Returns
    // its index or -1 (the selection is then unchanged).
    int SelectString(TextView prefix);
    int CurrentSelection() const { return selected_; }
    void SetCurrentSelection(int index);

private:
    // The first row that does not sort before text.
    int LowerBound(TextView text) const;
    // Where AddString puts text: after every row that does not sort after it.
    int InsertionPlace(TextView text) const;

    RowStore rows_;
    int selected_ = -1;
};

}  // namespace wordtools
