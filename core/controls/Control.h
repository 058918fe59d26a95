#pragma once
// The model of one dialog control: what the platform control holds (its id, text, state and
// window rectangle in client pixels). It does not draw; an observer (the front end) is told
// of every change and reads the new state back.

#include "core/text/Text.h"

namespace wordtools {

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const Rect&) const = default;
};

enum class ControlKind {
    editField,
    slider,
    pushButton,
    listView,
    listBox,
    label,
    icon,
    tabControl
};

enum class TextAlignment { left, center, right };

struct ControlChange {
    enum class Kind {
        text,           // the control's own text
        geometry,       // rectangle, visibility or enabled state
        rowsReset,      // every row may have changed
        rowsInserted,   // count rows inserted at first
        rowsRemoved,    // count rows removed at first
        rowChanged,     // the texts of count rows from first changed (at least row first)
        selection,      // selection, focus or mark moved
        ensureVisible,  // row first is to be scrolled fully into view
        value,          // slider range or position, tab selection, icon
        columns,        // list columns or their widths
    };
    Kind kind = Kind::text;
    int first = 0;
    int count = 0;
};

class Control;

class ControlObserver {
public:
    virtual ~ControlObserver() = default;
    virtual void OnControlChanged(Control& control, const ControlChange& change) = 0;
};

class Control {
public:
    Control(int id, ControlKind kind, Text text) : id_(id), kind_(kind), text_(std::move(text)) {}
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    int id() const { return id_; }
    ControlKind kind() const { return kind_; }

    const Text& text() const { return text_; }
    void SetText(Text text);

    // The window rectangle in the dialog's client coordinates, in pixels.
    const Rect& rect() const { return rect_; }
    void SetRect(const Rect& rect);

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool visible() const { return visible_; }
    void SetVisible(bool visible);

    TextAlignment alignment() const { return alignment_; }
    void SetAlignment(TextAlignment alignment) { alignment_ = alignment; }
    // Labels: the text centred between the top and the bottom (SS_CENTERIMAGE); else at the top.
    bool verticallyCentered() const { return verticallyCentered_; }
    void SetVerticallyCentered(bool centered) { verticallyCentered_ = centered; }

    // The name the accessibility interface reports: the template text, or a name of its own.
    const Text& accessibleName() const { return accessibleName_.empty() ? text_ : accessibleName_; }
    void SetAccessibleName(Text name) { accessibleName_ = std::move(name); }

    void SetObserver(ControlObserver* observer) { observer_ = observer; }

protected:
    void Notify(ControlChange::Kind kind, int first = 0, int count = 0);

private:
    int id_;
    ControlKind kind_;
    Text text_;
    Rect rect_;
    bool enabled_ = true;
    bool visible_ = true;
    TextAlignment alignment_ = TextAlignment::left;
    bool verticallyCentered_ = false;
    Text accessibleName_;
    ControlObserver* observer_ = nullptr;
};

}  // namespace wordtools
