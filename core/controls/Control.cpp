/*
 * Holds the state setters of a control and passes changes on to its observer, if one is set.
 */
#include "core/controls/Control.h"

namespace wordtools {

void Control::SetText(Text text) {
    // Setting the same text again sends no notice, which spares the observer a needless update.
    if (text == text_)
        return;
    text_ = std::move(text);
    Notify(ControlChange::Kind::text);
}

void Control::SetRect(const Rect& rect) {
    if (rect == rect_)
        return;
    rect_ = rect;
    Notify(ControlChange::Kind::geometry);
}

void Control::SetEnabled(bool enabled) {
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    Notify(ControlChange::Kind::geometry);
}

void Control::SetVisible(bool visible) {
    if (visible == visible_)
        return;
    visible_ = visible;
    Notify(ControlChange::Kind::geometry);
}

// The observer is called directly, after the setter has stored the new value, so it can read the
// new state back from the control.
void Control::Notify(ControlChange::Kind kind, int first, int count) {
    if (observer_ != nullptr)
        observer_->OnControlChanged(*this, ControlChange{kind, first, count});
}

}  // namespace wordtools
