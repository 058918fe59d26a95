#pragma once
// The controls that hold a value besides their text: slider, tab control and icon. Edit
// fields, buttons and labels are plain Controls of their kind.

#include <vector>

#include "core/controls/Control.h"

namespace wordtools {

class Slider : public Control {
public:
    Slider(int id, Text text) : Control(id, ControlKind::slider, std::move(text)) {}
    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    void SetRange(int minimum, int maximum);
    int position() const { return position_; }
    // Clamps to the range, as the trackbar does.
    void SetPosition(int position);

    // The number the dialog shows the user for a position is position + readoutOffset (a
    // Complora weight is position + 3). The trackbar itself ignores it; the accessibility
    // interface reports the shown number as the slider's value.
    int readoutOffset() const { return readoutOffset_; }
    void SetReadoutOffset(int offset) { readoutOffset_ = offset; }

private:
    int minimum_ = 0;
    int maximum_ = 100;
    int position_ = 0;
    int readoutOffset_ = 0;
};

class TabControl : public Control {
public:
    explicit TabControl(int id) : Control(id, ControlKind::tabControl, Text()) {}
    int Count() const { return static_cast<int>(tabs_.size()); }
    const Text& TabText(int index) const { return tabs_.at(index); }
    // Inserts a tab; the first tab inserted becomes the selected one.
    void InsertTab(int index, Text text);
    int CurrentSelection() const { return current_; }
    void SetCurrentSelection(int index);

private:
    std::vector<Text> tabs_;
    int current_ = -1;
};

class IconControl : public Control {
public:
    IconControl(int id, int iconId) : Control(id, ControlKind::icon, Text()), iconId_(iconId) {}
    int iconId() const { return iconId_; }
    void SetIcon(int iconId);

private:
    int iconId_;
};

}  // namespace wordtools
