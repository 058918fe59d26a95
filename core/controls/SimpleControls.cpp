/*
 * Setters that bring the new value into range, or ignore it, before storing it and calling Notify,
 * which also runs when the value stays the same.
 */
#include "core/controls/SimpleControls.h"

#include <algorithm>

namespace wordtools {

void Slider::SetRange(int minimum, int maximum) {
    minimum_ = minimum;
    // A maximum below the minimum is raised to it, since std::clamp needs ordered bounds: (5, 2)
    // becomes 5 to 5.
    maximum_ = std::max(minimum, maximum);
    position_ = std::clamp(position_, minimum_, maximum_);
    Notify(ControlChange::Kind::value);
}

void Slider::SetPosition(int position) {
    position_ = std::clamp(position, minimum_, maximum_);
    Notify(ControlChange::Kind::value);
}

void TabControl::InsertTab(int index, Text text) {
    index = std::clamp(index, 0, Count());
    tabs_.insert(tabs_.begin() + index, std::move(text));
    if (current_ < 0) {
        current_ = 0;
    } else if (index <= current_) {
        // Keeps the same tab selected: with 1 current, inserting at 1 makes it 2.
        ++current_;
    }
    Notify(ControlChange::Kind::value);
}

void TabControl::SetCurrentSelection(int index) {
    if (index < 0 || index >= Count())
        return;
    current_ = index;
    Notify(ControlChange::Kind::value);
}

void IconControl::SetIcon(int iconId) {
    iconId_ = iconId;
    Notify(ControlChange::Kind::value);
}

}  // namespace wordtools
