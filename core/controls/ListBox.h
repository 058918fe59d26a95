#pragma once
// The model of a sorted list box: strings kept in ascending order with letter case folded,
// a new string after those that compare equal; single selection.

#include <vector>

#include "core/controls/Control.h"

namespace wordtools {

class ListBox : public Control {
public:
    explicit ListBox(int id) : Control(id, ControlKind::listBox, Text()) {}

    int Count() const { return static_cast<int>(rows_.size()); }
    const Text& GetText(int index) const { return rows_[index]; }
    // Adds at the sorted place; returns the index.
    int AddString(Text text);
    // Replaces every row by these, sorted (one stable sort).
    void ReplaceAll(std::vector<Text> rows);
    void ResetContent();
    // A negative or out-of-range index deletes nothing; returns the remaining count or -1.
    int DeleteString(int index);
    // The first row equal to text with letter case ignored; -1 when none.
    int FindStringExact(TextView text) const;
    // Selects the first row that begins with prefix, case ignored; sends no notice. Returns
    // its index or -1 (the selection is then unchanged).
    int SelectString(TextView prefix);
    int CurrentSelection() const { return selected_; }
    void SetCurrentSelection(int index);

private:
    std::vector<Text> rows_;
    int selected_ = -1;
};

}  // namespace wordtools
