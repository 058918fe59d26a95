/*
 * Builds a dialog's controls from its template, places them in pixels and routes device events to
 * virtual hooks. The constructor fixes the metrics from the screen; Initialize then makes the
 * controls, lays out the window and calls the tool's start hook, so no control can be found before
 * it. Command, Notify and Size do nothing once Destroy has run, whereas EndDialog only records a
 * result. Control rectangles are in client coordinates, and the window rectangle, in screen
 * coordinates, links the two.
 */
#include "core/shell/Dialog.h"

#include "core/controls/ListBox.h"
#include "core/controls/ListView.h"
#include "core/controls/SimpleControls.h"

namespace wordtools {

namespace {

// MulDiv as the platform rounds it: to the nearest whole pixel, halves away from zero.
int MulDivRound(int value, int numerator, int denominator) {
    // The product is widened so that it cannot overflow int, and negatives are rounded by
    // magnitude because integer division truncates toward zero. For 10 units at 7/4, (70 + 2) / 4
    // gives 18 for 17.5; -10 gives -18.
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator
                                         : -((-product + half) / denominator));
}

std::unique_ptr<Control> MakeControl(const ControlTemplate& t) {
    std::unique_ptr<Control> control;
    // The concrete class must match the kind, because ControlAs casts without a check. Kinds that
    // have no case here become plain controls.
    switch (t.kind) {
        case ControlKind::listView:
            control = std::make_unique<ListView>(t.id);
            break;
        case ControlKind::listBox:
            control = std::make_unique<ListBox>(t.id);
            break;
        case ControlKind::slider:
            control = std::make_unique<Slider>(t.id, t.text);
            break;
        case ControlKind::tabControl:
            control = std::make_unique<TabControl>(t.id);
            break;
        case ControlKind::icon:
            control = std::make_unique<IconControl>(t.id, t.iconId);
            break;
        default:
            control = std::make_unique<Control>(t.id, t.kind, t.text);
            break;
    }
    control->SetAlignment(t.alignment);
    control->SetVerticallyCentered(t.verticallyCentered);
    if (!t.accessibleName.empty())
        control->SetAccessibleName(t.accessibleName);
    return control;
}

}  // namespace

DialogMetrics DialogMetrics::ForScreen(ScreenSize screen) {
    DialogMetrics metrics;
    // Both sides must reach 480: 480 x 640 doubles the metrics, while 320 x 480 keeps the
    // defaults.
    if (screen.width >= 480 && screen.height >= 480) {
        metrics.highResolution = true;
        metrics.barHeight = 52;
        metrics.baseUnitX = 14;
        metrics.baseUnitY = 26;
    }
    return metrics;
}

Rect DialogMetrics::ToPixels(const DluRect& r) const {
    // Position and size are converted each on its own, as the dialog manager makes controls.
    const int left = MulDivRound(r.x, baseUnitX, 4);
    const int top = MulDivRound(r.y, baseUnitY, 8);
    // With width rounded apart from x, the right edge can differ from its own conversion: x 2 and
    // width 2 at 7/4 give 4 + 4 = 8, though 4 units converted at once give 7.
    return Rect{left, top, left + MulDivRound(r.width, baseUnitX, 4),
                top + MulDivRound(r.height, baseUnitY, 8)};
}

Dialog::Dialog(Platform& platform, DialogTemplate dialogTemplate, std::optional<MenuBar> menuBar)
    : platform_(platform), template_(std::move(dialogTemplate)), menuBar_(std::move(menuBar)) {
    // The dialog object records the screen when it is made.
    RecordScreenSize();
    metrics_ = DialogMetrics::ForScreen(recordedScreen_);
}

Dialog::~Dialog() = default;

void Dialog::Initialize() {
    controls_.clear();
    drawingOrder_.clear();
    for (const ControlTemplate& t : template_.controls) {
        std::unique_ptr<Control> control = MakeControl(t);
        control->SetRect(metrics_.ToPixels(t.rect));
        // drawingOrder_ holds plain pointers to controls that controls_ owns, so both lists are
        // cleared and filled together.
        drawingOrder_.push_back(control.get());
        controls_.push_back(std::move(control));
    }
    LayOutWindow();
    OnInitDialog();
}

void Dialog::Command(int commandId) {
    if (destroyed_)
        return;
    // A true result ends the matter even for OK and Cancel; a tool that handles those itself must
    // call EndDialog to close.
    if (OnCommand(commandId))
        return;
    if (commandId == kIdOk || commandId == kIdCancel)
        EndDialog(commandId);
}

bool Dialog::OnCommand(int) {
    return false;
}

void Dialog::Notify(int controlId, Notice notice, ScreenPoint point) {
    if (destroyed_)
        return;
    OnNotify(controlId, notice, point);
}

void Dialog::OnNotify(int, Notice, ScreenPoint) {}

void Dialog::Size() {
    if (destroyed_)
        return;
    LayOutWindow();
    // Only a change of both screen dimensions, as when the screen turns, relays out.
    const ScreenSize screen = CurrentScreen();
    // Turning 240 x 320 into 320 x 240 passes both tests; changing only the height to 200 stops at
    // the second. The comparison is with the last recorded size, which this method does not
    // update.
    if (screen.height == recordedScreen_.height)
        return;
    if (screen.width == recordedScreen_.width)
        return;
    Relayout();
}

void Dialog::Destroy() {
    if (destroyed_)
        return;
    // Set before the hook runs, so a nested Destroy or a command sent from the hook does nothing.
    destroyed_ = true;
    OnDestroy();
}

Control* Dialog::FindControl(int id) const {
    for (const auto& control : controls_) {
        if (control->id() == id)
            return control.get();
    }
    return nullptr;
}

Rect Dialog::WindowRect() const {
    return windowRect_;
}

void Dialog::EndDialog(int result) {
    // The first result wins; later calls leave it unchanged.
    if (!endResult_)
        endResult_ = result;
}

Answer Dialog::MessageBox(const Text& text, MessageStyle style) {
    return platform_.prompter.ShowMessage({template_.caption, text, style});
}

Answer Dialog::MessageBox(const Text& text, MessageStyle style, const Text& caption) {
    return platform_.prompter.ShowMessage({caption, text, style});
}

ScreenSize Dialog::CurrentScreen() const {
    return platform_.system.GetScreenSize();
}

void Dialog::RecordScreenSize() {
    recordedScreen_ = CurrentScreen();
}

Rect Dialog::ScreenRectOf(int controlId) const {
    const Control* control = FindControl(controlId);
    if (control == nullptr)
        return {};
    Rect r = control->rect();
    r.left += windowRect_.left;
    r.right += windowRect_.left;
    r.top += windowRect_.top;
    r.bottom += windowRect_.top;
    return r;
}

int Dialog::ClientY(int screenY) const {
    return screenY - windowRect_.top;
}

Rect Dialog::ClientRect() const {
    return Rect{0, 0, windowRect_.width(), windowRect_.height()};
}

void Dialog::MoveControl(int controlId, int x, int y) {
    Control* control = FindControl(controlId);
    if (control == nullptr)
        return;
    const Rect r = control->rect();
    control->SetRect(Rect{x, y, x + r.width(), y + r.height()});
}

void Dialog::ResizeControl(int controlId, int width, int height) {
    Control* control = FindControl(controlId);
    if (control == nullptr)
        return;
    const Rect r = control->rect();
    control->SetRect(Rect{r.left, r.top, r.left + width, r.top + height});
}

void Dialog::RaiseControl(int controlId) {
    Control* control = FindControl(controlId);
    if (control == nullptr)
        return;
    // Removed first so that the control appears only once. controls_ keeps its order, so
    // FindControl is unaffected.
    std::erase(drawingOrder_, control);
    drawingOrder_.push_back(control);
}

void Dialog::LayOutWindow() {
    // The dialog fills the screen between the caption bar and the menu bar.
    const ScreenSize screen = CurrentScreen();
    const int bottomBar = menuBar_ ? metrics_.barHeight : 0;
    // With a menu bar on a 240 x 320 screen, the window runs from y 26 to 294.
    windowRect_ = Rect{0, metrics_.barHeight, screen.width, screen.height - bottomBar};
}

}  // namespace wordtools
