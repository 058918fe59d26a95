/*
 * Keeps list rows in case-insensitive order of column 0 while letting an edited row stay where it
 * is. Rows whose new key breaks the order are listed by index, ascending, in displaced_; the rest
 * are in line and can be searched by rank, their position among in-line rows alone. Finds combine
 * a binary search over the ranks with a pass over displaced_. When too many rows are displaced,
 * ordered_ turns false and finds scan row by row until the list is replaced or emptied. Inserts
 * and removals must shift displaced_ as well as the selection, focus and mark.
 */
#include "core/controls/ListView.h"

#include <algorithm>
#include <cstdint>

#include "core/controls/SortOrder.h"

namespace wordtools {

void ListView::InsertColumn(int index, Text title, int width) {
    index = std::clamp(index, 0, static_cast<int>(columns_.size()));
    columns_.insert(columns_.begin() + index, Column{std::move(title), width});
    Notify(ControlChange::Kind::columns);
}

void ListView::SetColumnWidth(int index, int width) {
    if (index < 0 || index >= static_cast<int>(columns_.size()))
        return;
    columns_[index].width = width;
    Notify(ControlChange::Kind::columns);
}

// Turns a rank into a row index by stepping over each displaced row at or before it. With
// displaced_ holding 1 and 2, rank 0 is row 0 and rank 1 is row 3. This relies on displaced_ being
// ascending.
int ListView::InLineRow(int rank) const {
    int row = rank;
    for (const int displaced : displaced_) {
        if (displaced > row)
            break;
        ++row;
    }
    return row;
}

bool ListView::IsDisplaced(int row) const {
    return std::binary_search(displaced_.begin(), displaced_.end(), row);
}

// Gives the first rank whose key does not sort before text, or InLineCount() when there is none,
// so the result must be checked before it goes to InLineRow.
int ListView::LowerRank(TextView text) const {
    int low = 0;
    int high = InLineCount();
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (CompareIgnoreCase(rows_.View(InLineRow(mid), 0), text) < 0) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    return low;
}

int ListView::UpperRank(TextView text) const {
    int low = 0;
    int high = InLineCount();
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (CompareIgnoreCase(text, rows_.View(InLineRow(mid), 0)) < 0) {
            high = mid;
        } else {
            low = mid + 1;
        }
    }
    return low;
}

// Lists or unlists a row while keeping displaced_ sorted and free of duplicates, which the binary
// searches and InLineRow depend on.
void ListView::MarkInLine(int row, bool inLine) {
    const auto at = std::lower_bound(displaced_.begin(), displaced_.end(), row);
    const bool listed = at != displaced_.end() && *at == row;
    if (inLine && listed) {
        displaced_.erase(at);
    } else if (!inLine && !listed) {
        displaced_.insert(at, row);
        // Past the limit the list is given up: displaced_ is cleared, as it has no meaning once
        // ordered_ is false.
        if (displaced_.size() > kMaxDisplaced) {
            ordered_ = false;
            displaced_.clear();
        }
    }
}

int ListView::InsertItem(TextView key) {
    // After the rows that compare equal, so equal rows keep the order they were added in.
    int row = 0;
    if (ordered_) {
        const int rank = UpperRank(key);
        row = rank < InLineCount() ? InLineRow(rank) : ItemCount();
        // The shift comes before the row is inserted, while the indexes still describe the old
        // rows. The new row itself is in line, so it gets no entry.
        for (int& displaced : displaced_) {
            if (displaced >= row)
                ++displaced;
        }
    } else {
        int high = ItemCount();
        while (row < high) {
            const int mid = row + (high - row) / 2;
            if (CompareIgnoreCase(key, rows_.View(mid, 0)) < 0) {
                high = mid;
            } else {
                row = mid + 1;
            }
        }
    }
    rows_.InsertRow(row, key);
    AdjustIndexesForInsert(row);
    Notify(ControlChange::Kind::rowsInserted, row, 1);
    return row;
}

void ListView::ReplaceAllItems(std::vector<Cells> rows) {
    RowStore store;
    std::size_t units = 0;
    for (const Cells& cells : rows)
        units += cells[0].size() + cells[1].size();
    store.Reserve(rows.size(), units);
    for (const Cells& cells : rows)
        store.AppendRow(cells[0], cells[1]);
    // Frees the source texts before the sort, since the store now has its own copy.
    rows.clear();
    ReplaceAllItems(std::move(store));
}

void ListView::ReplaceAllItems(RowStore rows) {
    rows.Permute(SortOrderOfRows(rows));
    ReplaceAllSortedItems(std::move(rows));
}

// The one place where a filled list becomes ordered again: the new rows are taken as sorted, so no
// row starts out displaced.
void ListView::ReplaceAllSortedItems(RowStore rows) {
    rows_ = std::move(rows);
    ordered_ = true;
    displaced_.clear();
    selected_ = focused_ = mark_ = -1;
    Notify(ControlChange::Kind::rowsReset);
}

void ListView::SetItemText(int row, int column, TextView text) {
    if (row < 0 || row >= ItemCount() || column < 0 || column >= kColumns)
        return;
    // A change to column 1 cannot affect the order. For keys a, c, e, changing c to "d" keeps the
    // row in line, while "z" displaces it. A displaced row whose new key fits between its
    // neighbours comes back in line.
    if (column == 0 && ordered_) {
        // In line when it still sorts between its nearest neighbours in line.
        int previous = row - 1;
        // Displaced neighbours are skipped because their keys say nothing about the order around
        // them.
        while (previous >= 0 && IsDisplaced(previous))
            --previous;
        int next = row + 1;
        while (next < ItemCount() && IsDisplaced(next))
            ++next;
        const bool afterPrevious =
            previous < 0 || CompareIgnoreCase(rows_.View(previous, 0), text) <= 0;
        const bool beforeNext =
            next == ItemCount() || CompareIgnoreCase(text, rows_.View(next, 0)) <= 0;
        MarkInLine(row, afterPrevious && beforeNext);
    }
    rows_.SetText(row, column, text);
    Notify(ControlChange::Kind::rowChanged, row, 1);
}

void ListView::DeleteItem(int row) {
    if (row < 0 || row >= ItemCount())
        return;
    rows_.RemoveRow(row);
    // The removed row's own entry must go before the shift below; left in, it would mark the row
    // that moved up into its place.
    MarkInLine(row, true);
    for (int& displaced : displaced_) {
        if (displaced > row)
            --displaced;
    }
    AdjustIndexesForRemove(row);
    Notify(ControlChange::Kind::rowsRemoved, row, 1);
}

void ListView::DeleteAllItems() {
    rows_.Clear();
    ordered_ = true;
    displaced_.clear();
    selected_ = focused_ = mark_ = -1;
    Notify(ControlChange::Kind::rowsReset);
}

int ListView::FindItem(TextView key) const {
    return FindItemExcept(key, -1);
}

// Returns the lowest matching row index other than except; passing -1 excludes nothing, as no row
// has that index.
int ListView::FindItemExcept(TextView key, int except) const {
    if (!ordered_) {
        for (int row = 0; row < ItemCount(); ++row) {
            if (row != except && EqualsIgnoreCase(rows_.View(row, 0), key))
                return row;
        }
        return -1;
    }
    int found = -1;
    // Equal keys in line are adjacent, so the walk ends at the first different key; it goes past
    // one match only when that match is except.
    for (int rank = LowerRank(key); rank < InLineCount(); ++rank) {
        const int row = InLineRow(rank);
        if (!EqualsIgnoreCase(rows_.View(row, 0), key))
            break;
        if (row != except) {
            found = row;
            break;
        }
    }
    // A displaced match counts only if it stands above the in-line one. As displaced_ ascends, the
    // loop can stop at the first entry beyond found.
    for (const int row : displaced_) {
        if (found >= 0 && row > found)
            break;
        if (row != except && EqualsIgnoreCase(rows_.View(row, 0), key))
            return row;
    }
    return found;
}

int ListView::FindPrefix(TextView prefix) const {
    if (!ordered_) {
        for (int row = 0; row < ItemCount(); ++row) {
            if (StartsWithIgnoreCase(rows_.View(row, 0), prefix))
                return row;
        }
        return -1;
    }
    // The rows in line that begin with prefix stand together, from the first that does not
    // sort before it.
    const int rank = LowerRank(prefix);
    int found = -1;
    if (rank < InLineCount() && StartsWithIgnoreCase(rows_.View(InLineRow(rank), 0), prefix))
        found = InLineRow(rank);
    // The same merge as in FindItemExcept: a displaced row above the in-line match wins.
    for (const int row : displaced_) {
        if (found >= 0 && row > found)
            break;
        if (StartsWithIgnoreCase(rows_.View(row, 0), prefix))
            return row;
    }
    return found;
}

// An out-of-range row clears the mark, whereas SelectAndFocus ignores such a row and keeps the old
// state.
void ListView::SetSelectionMark(int row) {
    mark_ = (row >= 0 && row < ItemCount()) ? row : -1;
    Notify(ControlChange::Kind::selection);
}

void ListView::SelectAndFocus(int row) {
    if (row < 0 || row >= ItemCount())
        return;
    selected_ = row;
    focused_ = row;
    Notify(ControlChange::Kind::selection);
}

// Focus and mark stay where they are.
void ListView::ClearSelection() {
    selected_ = -1;
    Notify(ControlChange::Kind::selection);
}

void ListView::EnsureVisible(int row) {
    if (row < 0 || row >= ItemCount())
        return;
    Notify(ControlChange::Kind::ensureVisible, row, 1);
}

void ListView::TapRow(int row) {
    if (row < 0 || row >= ItemCount())
        return;
    selected_ = focused_ = mark_ = row;
    Notify(ControlChange::Kind::selection);
}

// An index of -1 is below any insert position, so an unset one stays unset.
void ListView::AdjustIndexesForInsert(int at) {
    for (int* index : {&selected_, &focused_, &mark_}) {
        if (*index >= at)
            ++*index;
    }
}

// After row 3 is removed, an index of 3 becomes -1, 5 becomes 4, and 2 is unchanged.
void ListView::AdjustIndexesForRemove(int at) {
    for (int* index : {&selected_, &focused_, &mark_}) {
        if (*index == at) {
            *index = -1;
        } else if (*index > at) {
            --*index;
        }
    }
}

}  // namespace wordtools
