#pragma once
// The headless model of a program's main dialog: its controls at pixel rectangles, its menu
// bar, focus and end state, and the events the device sends it (initialisation, commands,
// control notices, size changes, destruction). It does not draw; a front end shows it and
// turns input into these calls. The tool's dialog derives from it.
//
// Geometry: dialog units become pixels through the base units of the 8-point system font
// (7/4 pixel per horizontal unit and 13/8 per vertical unit at 96 dpi; twice that on screens
// of 480 pixels or more in both directions). The dialog's window fills the screen between a
// caption bar and a menu bar of 26 pixels each (52 on such screens), so its client origin is
// the screen point (0, caption bar height).

#include <memory>
#include <optional>
#include <vector>

#include "core/controls/Control.h"
#include "core/shell/DialogTemplate.h"
#include "core/shell/Platform.h"

namespace wordtools {

enum class Notice {
    click,            // NM_CLICK: a tap on a list row
    returnKey,        // NM_RETURN
    contextMenu,      // tap-and-hold (GN_CONTEXTMENU), with its screen point
    doubleClick,      // NM_DBLCLK
    selectionChange,  // LBN_SELCHANGE, TCN_SELCHANGE
    scroll,           // WM_HSCROLL from a slider
};

struct DialogMetrics {
    bool highResolution = false;
    int barHeight = 26;  // caption bar and menu bar
    int baseUnitX = 7;   // pixels per 4 horizontal dialog units
    int baseUnitY = 13;  // pixels per 8 vertical dialog units

    static DialogMetrics ForScreen(ScreenSize screen);
    Rect ToPixels(const DluRect& rect) const;
};

// The commands of a dialog that a keyboard's common keys reach on a desktop (Ctrl+S, the
// Delete key in a list); 0 where the dialog has no such command.
struct CommonCommands {
    int save = 0;
    int deleteEntry = 0;
};

class Dialog {
public:
    Dialog(Platform& platform, DialogTemplate dialogTemplate, std::optional<MenuBar> menuBar);
    virtual ~Dialog();
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    // --- events, as the device delivers them ---
    // WM_INITDIALOG: makes the controls, runs the shell's steps and the tool's start.
    void Initialize();
    // WM_COMMAND from a button, a menu item or the caption's OK (1).
    void Command(int commandId);
    // A notice from a control (WM_NOTIFY, LBN_*, WM_HSCROLL). point: screen coordinates.
    void Notify(int controlId, Notice notice, ScreenPoint point = {});
    // WM_SIZE: runs the relayout test.
    void Size();
    // WM_DESTROY: runs the tool's close steps once.
    void Destroy();

    // --- state, for the front end ---
    bool ended() const { return endResult_.has_value(); }
    int endResult() const { return endResult_.value_or(0); }
    bool destroyed() const { return destroyed_; }
    const Text& caption() const { return template_.caption; }
    const DialogTemplate& dialogTemplate() const { return template_; }
    const std::optional<MenuBar>& menuBar() const { return menuBar_; }
    MenuBar* mutableMenuBar() { return menuBar_ ? &*menuBar_ : nullptr; }
    const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }
    Control* FindControl(int id) const;
    // The controls from the bottom of the drawing order to its top; template order at first.
    const std::vector<Control*>& drawingOrder() const { return drawingOrder_; }
    template <class T>
    T& ControlAs(int id) const {
        return static_cast<T&>(*FindControl(id));
    }
    int focusedControlId() const { return focusedControlId_; }
    virtual CommonCommands commonCommands() const { return {}; }
    // How many times the dialog has moved the focus itself (SetFocus); a front end gives the
    // keyboard focus to the focused control after such a move, and only then.
    int focusMoves() const { return focusMoves_; }
    // The user moved the focus (a tap into a field); the model keeps track.
    void FocusFromUser(int controlId) { focusedControlId_ = controlId; }
    const DialogMetrics& metrics() const { return metrics_; }
    // The dialog window in screen coordinates.
    Rect WindowRect() const;
    Platform& platform() const { return platform_; }

protected:
    // The tool's part of WM_INITDIALOG, after the shell's steps.
    virtual void OnInitDialog() {}
    // Returns true when the tool handled the command; otherwise OK and Cancel end the dialog.
    virtual bool OnCommand(int commandId);
    virtual void OnNotify(int controlId, Notice notice, ScreenPoint point);
    // The tool's placement rule, run by the relayout test.
    virtual void Relayout() {}
    virtual void OnDestroy() {}

    void EndDialog(int result);
    Answer MessageBox(const Text& text, MessageStyle style);
    // A box with a caption of its own instead of the program's name.
    Answer MessageBox(const Text& text, MessageStyle style, const Text& caption);
    void SetFocus(int controlId) {
        focusedControlId_ = controlId;
        ++focusMoves_;
    }

    // Geometry helpers, in pixels.
    ScreenSize CurrentScreen() const;
    void RecordScreenSize();
    ScreenSize recordedScreen() const { return recordedScreen_; }
    // The control's window rectangle in screen coordinates.
    Rect ScreenRectOf(int controlId) const;
    // Converts a screen y to the dialog's client y.
    int ClientY(int screenY) const;
    Rect ClientRect() const;
    // SetWindowPos with SWP_NOSIZE, and with SWP_NOMOVE (client coordinates).
    void MoveControl(int controlId, int x, int y);
    void ResizeControl(int controlId, int width, int height);
    // SetWindowPos with HWND_TOP: the control is drawn above all others.
    void RaiseControl(int controlId);

    Platform& platform_;

private:
    void LayOutWindow();

    DialogTemplate template_;
    std::optional<MenuBar> menuBar_;
    std::vector<std::unique_ptr<Control>> controls_;
    std::vector<Control*> drawingOrder_;
    DialogMetrics metrics_;
    ScreenSize recordedScreen_;
    Rect windowRect_;
    int focusedControlId_ = 0;
    int focusMoves_ = 0;
    std::optional<int> endResult_;
    bool destroyed_ = false;
};

}  // namespace wordtools
