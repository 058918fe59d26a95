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

int ListView::InsertItem(Text key) {
    // After the rows that compare equal, so equal rows keep the order they were added in.
    const auto at = std::upper_bound(
        rows_.begin(), rows_.end(), key,
        [](const Text& k, const Cells& row) { return CompareIgnoreCase(k, row[0]) < 0; });
    const int index = static_cast<int>(at - rows_.begin());
    Cells cells;
    cells[0] = std::move(key);
    rows_.insert(at, std::move(cells));
    AdjustIndexesForInsert(index);
    Notify(ControlChange::Kind::rowsInserted, index, 1);
    return index;
}

void ListView::ReplaceAllItems(std::vector<Cells> rows) {
    const std::vector<std::uint32_t> order =
        SortOrderIgnoreCase(rows.size(), [&rows](std::size_t i) -> TextView { return rows[i][0]; });
    rows_.clear();
    rows_.reserve(rows.size());
    for (std::uint32_t i : order)
        rows_.push_back(std::move(rows[i]));
    selected_ = focused_ = mark_ = -1;
    Notify(ControlChange::Kind::rowsReset);
}

void ListView::SetItemText(int row, int column, Text text) {
    if (row < 0 || row >= ItemCount() || column < 0 || column >= kColumns)
        return;
    rows_[row][column] = std::move(text);
    Notify(ControlChange::Kind::rowChanged, row, 1);
}

void ListView::DeleteItem(int row) {
    if (row < 0 || row >= ItemCount())
        return;
    rows_.erase(rows_.begin() + row);
    AdjustIndexesForRemove(row);
    Notify(ControlChange::Kind::rowsRemoved, row, 1);
}

void ListView::DeleteAllItems() {
    rows_.clear();
    selected_ = focused_ = mark_ = -1;
    Notify(ControlChange::Kind::rowsReset);
}

int ListView::FindItem(TextView key) const {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (EqualsIgnoreCase(rows_[i][0], key))
            return static_cast<int>(i);
    }
    return -1;
}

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

void ListView::AdjustIndexesForInsert(int at) {
    for (int* index : {&selected_, &focused_, &mark_}) {
        if (*index >= at)
            ++*index;
    }
}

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
