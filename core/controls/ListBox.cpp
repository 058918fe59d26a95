/*
 * Keeps the rows of a list box sorted without regard to case, so that lookups can use binary
 * search. Single edits find their place first and then shift the selection with the rows; bulk
 * replacement sorts once and clears the selection. The observer is notified after the rows and the
 * selection agree again.
 */
#include "core/controls/ListBox.h"

#include <algorithm>

#include "core/controls/SortOrder.h"

namespace wordtools {

// Narrows [low, high) until it is empty. For rows a, b, b, d, the text "b" gives 1, and "e" gives
// 4, which equals Count(), so callers must check the range before reading the row.
int ListBox::LowerBound(TextView text) const {
    int low = 0;
    int high = Count();
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (CompareIgnoreCase(GetView(mid), text) < 0) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    return low;
}

// Differs from LowerBound only on equal rows, which it passes: for a, b, b, d, the text "b" gives
// 3.
int ListBox::InsertionPlace(TextView text) const {
    int low = 0;
    int high = Count();
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (CompareIgnoreCase(text, GetView(mid)) < 0) {
            high = mid;
        } else {
            low = mid + 1;
        }
    }
    return low;
}

int ListBox::AddString(TextView text) {
    const int low = InsertionPlace(text);
    rows_.InsertRow(low, text);
    // The selection follows its row when the new one lands at or before it. With nothing selected,
    // -1 is below any place and stays.
    if (selected_ >= low)
        ++selected_;
    Notify(ControlChange::Kind::rowsInserted, low, 1);
    return low;
}

void ListBox::ReplaceAll(std::vector<Text> rows) {
    RowStore store;
    std::size_t units = 0;
    for (const Text& row : rows)
        units += row.size();
    store.Reserve(rows.size(), units);
    for (const Text& row : rows)
        store.AppendRow(row);
    rows.clear();
    ReplaceAll(std::move(store));
}

void ListBox::ReplaceAll(RowStore rows) {
    rows.Permute(SortOrderOfRows(rows));
    ReplaceAllSorted(std::move(rows));
}

// The order is taken on trust here; rows out of order would make the binary searches miss.
void ListBox::ReplaceAllSorted(RowStore rows) {
    rows_ = std::move(rows);
    selected_ = -1;
    Notify(ControlChange::Kind::rowsReset);
}

void ListBox::ResetContent() {
    rows_.Clear();
    selected_ = -1;
    Notify(ControlChange::Kind::rowsReset);
}

int ListBox::DeleteString(int index) {
    if (index < 0 || index >= Count())
        return -1;
    rows_.RemoveRow(index);
    if (selected_ == index) {
        selected_ = -1;
    } else if (selected_ > index) {
        --selected_;
    }
    Notify(ControlChange::Kind::rowsRemoved, index, 1);
    return Count();
}

int ListBox::ReplaceString(int index, TextView text) {
    if (index < 0 || index >= Count())
        return -1;
    // Where AddString would put text once the row is gone: a search over the other rows.
    const auto other = [&](int i) { return GetView(i < index ? i : i + 1); };
    // For b, d, f with row 0 replaced by "e", the search runs over d, f and gives place 1. The
    // rows become d, e, f, and the notice covers 2 rows from 0.
    int place = 0;
    int high = Count() - 1;
    while (place < high) {
        const int mid = place + (high - place) / 2;
        if (CompareIgnoreCase(text, other(mid)) < 0) {
            high = mid;
        } else {
            place = mid + 1;
        }
    }
    // The row keeps its record and moves past the rows between (a removal and an insertion
    // would each move every row after them).
    rows_.SetText(index, 0, text);
    rows_.MoveRow(index, place);
    // These two steps treat the move as a removal and then an insertion. In that example a
    // selection on d goes from 1 to 0 and stays there, as 0 is before place 1.
    if (selected_ == index) {
        selected_ = -1;
    } else if (selected_ > index) {
        --selected_;
    }
    if (selected_ >= place)
        ++selected_;
    const int first = std::min(index, place);
    Notify(ControlChange::Kind::rowChanged, first, std::max(index, place) - first + 1);
    return place;
}

int ListBox::FindStringExact(TextView text) const {
    const int row = LowerBound(text);
    return row < Count() && EqualsIgnoreCase(GetView(row), text) ? row : -1;
}

// A prefix sorts before the longer strings that begin with it, so LowerBound lands on the first of
// them.
int ListBox::FindPrefix(TextView prefix) const {
    // The rows that begin with prefix stand together, from the first that does not sort
    // before it.
    const int row = LowerBound(prefix);
    return row < Count() && StartsWithIgnoreCase(GetView(row), prefix) ? row : -1;
}

int ListBox::SelectString(TextView prefix) {
    const int row = FindPrefix(prefix);
    if (row < 0)
        return -1;
    selected_ = row;
    Notify(ControlChange::Kind::selection);
    return selected_;
}

void ListBox::SetCurrentSelection(int index) {
    selected_ = (index >= 0 && index < Count()) ? index : -1;
    Notify(ControlChange::Kind::selection);
}

}  // namespace wordtools
