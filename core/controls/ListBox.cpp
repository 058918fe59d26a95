#include "core/controls/ListBox.h"

#include <algorithm>

#include "core/controls/SortOrder.h"

namespace wordtools {

int ListBox::AddString(Text text) {
    const auto at = std::upper_bound(
        rows_.begin(), rows_.end(), text,
        [](const Text& t, const Text& row) { return CompareIgnoreCase(t, row) < 0; });
    const int index = static_cast<int>(at - rows_.begin());
    rows_.insert(at, std::move(text));
    if (selected_ >= index)
        ++selected_;
    Notify(ControlChange::Kind::rowsInserted, index, 1);
    return index;
}

void ListBox::ReplaceAll(std::vector<Text> rows) {
    const std::vector<std::uint32_t> order =
        SortOrderIgnoreCase(rows.size(), [&rows](std::size_t i) -> TextView { return rows[i]; });
    rows_.clear();
    rows_.reserve(rows.size());
    for (std::uint32_t i : order)
        rows_.push_back(std::move(rows[i]));
    selected_ = -1;
    Notify(ControlChange::Kind::rowsReset);
}

void ListBox::ResetContent() {
    rows_.clear();
    selected_ = -1;
    Notify(ControlChange::Kind::rowsReset);
}

int ListBox::DeleteString(int index) {
    if (index < 0 || index >= Count())
        return -1;
    rows_.erase(rows_.begin() + index);
    if (selected_ == index) {
        selected_ = -1;
    } else if (selected_ > index) {
        --selected_;
    }
    Notify(ControlChange::Kind::rowsRemoved, index, 1);
    return Count();
}

int ListBox::FindStringExact(TextView text) const {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (EqualsIgnoreCase(rows_[i], text))
            return static_cast<int>(i);
    }
    return -1;
}

int ListBox::SelectString(TextView prefix) {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (StartsWithIgnoreCase(rows_[i], prefix)) {
            selected_ = static_cast<int>(i);
            Notify(ControlChange::Kind::selection);
            return selected_;
        }
    }
    return -1;
}

void ListBox::SetCurrentSelection(int index) {
    selected_ = (index >= 0 && index < Count()) ? index : -1;
    Notify(ControlChange::Kind::selection);
}

}  // namespace wordtools
