#pragma once
// The device screen drawn in a widget: the caption bar (the dialog's caption and its "ok"
// button), the dialog with one widget per control at the rectangle the core computed, and the
// soft-key menu bar whose two buttons open the dialog's two pop-ups (a soft key without items is
// a plain button that sends its own command). The keyboard reaches what the pen does: F1 is the
// left soft key and F2 the right one, as on the devices, and Ctrl+Return presses the caption's
// ok; each button's tooltip names its key. The common keys of a desktop reach the program's own
// commands: Ctrl+S its Save, Ctrl+Q and Ctrl+W its ok, the Delete key in a list its Delete. Input
// becomes the calls the device would make on the dialog model; after each input the frame reads the
// model back (focus, menu bar, end of the dialog). It holds no state of the dialog's own.
//
// Geometry is that of the device in device pixels; a zoom factor enlarges the whole frame for
// a desktop monitor (every rectangle and the font are multiplied by it) without changing the
// device's numbers. Turning the screen swaps the host system's screen width and height and
// delivers a size change to the dialog, so the dialog's relayout rule runs.
//
// The frame does not own the dialog or the system; both must outlive it.

#include <QAction>
#include <QIcon>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/shell/Dialog.h"
#include "host/HostSystem.h"

class QLabel;
class QMenu;
class QPushButton;

namespace wordtools {

class ControlBinding;

class DeviceFrame : public QWidget {
    Q_OBJECT

public:
    static constexpr double kMinimumZoom = 1.0;
    static constexpr double kMaximumZoom = 6.0;

    DeviceFrame(Dialog& dialog, HostSystem& system, double zoom = 1.0, QWidget* parent = nullptr);
    ~DeviceFrame() override;

    // Runs the dialog's initialisation (WM_INITDIALOG) and builds the widgets of its controls.
    // If the dialog ended during it, the run is finished as after any input (see finished()).
    // REQUIRES: called once.
    void Initialize();

    // Runs one input on the dialog model, then reads the model back: focus, menu bar, and the
    // end of the dialog, whose close steps (Destroy) then run and finished() is emitted. Inputs
    // that arrive while another is running (from inside a modal box) are read back once, when
    // the outermost one returns.
    void Deliver(const std::function<void()>& input);
    void DeliverCommand(int commandId);
    // The host window's close box: the cancel command.
    void RequestClose() { DeliverCommand(kIdCancel); }

    // Swaps the screen's width and height and delivers the size change.
    void TurnScreen();
    void SetZoom(double zoom);
    double zoom() const { return zoom_; }

    // After the dialog moved the focus (Dialog::focusMoves), gives the keyboard focus to the
    // control the model has focused; otherwise the model takes up the control that has the
    // keyboard focus, so a stale focus of the model never takes it from the user. Runs after
    // every input, and before a box is shown, so a focus the dialog moves before its message
    // is there already.
    void SyncFocus();

    // Ends the run without the dialog's close steps: the program is gone (a soft reset).
    void Abandon();
    bool runFinished() const { return runFinished_; }

    // Device screen coordinates (device pixels) and the frame's, through the zoom.
    QPoint GlobalPointOf(ScreenPoint devicePoint) const;
    ScreenPoint DevicePointOf(QPoint globalPoint) const;
    QRect WidgetRectOf(const Rect& deviceRect) const;
    // The device font (8-point system font) at the current zoom.
    QFont DeviceFont() const;

    Dialog& dialog() const { return dialog_; }

    // The program's icon resources by number, as its icon controls name them. Set them before
    // Initialize; an icon control whose number has no image shows the number.
    void SetIconResource(int iconId, const QIcon& icon) { iconResources_[iconId] = icon; }
    QIcon IconResource(int iconId) const;

    // The keys of the soft keys (F1, F2) and of the caption's ok (Ctrl+Return).
    static QKeySequence SoftKeySequence(int index);
    static QKeySequence OkSequence();

    // The keys of the program's Save (Ctrl+S) and of ok from a desktop (Ctrl+Q, Ctrl+W).
    static QKeySequence SaveSequence();
    static QList<QKeySequence> CloseSequences();

    // The host's actions: turn (Ctrl+R), zoom in (Ctrl++), zoom out (Ctrl+-), the program's
    // Save (Ctrl+S; hidden where it has none), ok (Ctrl+Q, Ctrl+W), and its Delete (the
    // Delete key in a list; hidden where it has none).
    QAction* saveAction() const { return saveAction_; }
    QAction* closeAction() const { return closeAction_; }
    QAction* deleteAction() const { return deleteAction_; }
    QAction* turnAction() const { return turnAction_; }
    QAction* zoomInAction() const { return zoomInAction_; }
    QAction* zoomOutAction() const { return zoomOutAction_; }

    // The parts of the screen, for hosts and tests.
    QWidget* captionBar() const { return captionBar_; }
    QPushButton* captionOkButton() const { return okButton_; }
    QWidget* dialogArea() const { return dialogArea_; }
    QWidget* softKeyBar() const { return softKeyBar_; }
    QPushButton* softKeyButton(int index) const;
    QMenu* popupMenu(int index) const;
    // The widget showing the control (the first one with the id), or nullptr.
    QWidget* WidgetFor(int controlId) const;
    QWidget* WidgetFor(const Control& control) const;

signals:
    // The dialog ended and its close steps ran (or the run was abandoned).
    void finished(int result);
    // The user zoomed (zoom is the new factor), or turned the screen.
    void zoomChanged(double zoom);
    void screenTurned();

private:
    struct SoftKey {
        QPushButton* button = nullptr;
        QPointer<QMenu> menu;
        std::vector<QAction*> actions;  // one per menu item
    };

    void BuildScreen();
    void BuildControls();
    void ApplyGeometry();
    void ApplyFonts();
    void RefreshMenuBar();
    void RebuildPopup(SoftKey& key, const MenuPopup& popup);
    // The soft key's press: its pop-up, or its command when it is a plain one. A pop-up opened
    // from the keyboard starts on its first item, as a keyboard user expects.
    enum class Press { pen, key };
    void PressSoftKey(int index, Press press);
    void ShowPopup(int index, Press press);
    void PressOk();
    // The Delete key in a list, and the host menu's Delete: the program's Delete command.
    void AddCommonKeys();
    void DeleteEntry();
    // Makes each label that stands just before a field, on the field's line, its label.
    void TieLabelsToFields();
    void AfterInput();
    void AdoptKeyboardFocus();
    void FinishRun();
    // Stacks the controls' widgets as the dialog's drawing order says.
    void ApplyDrawingOrder();

    Dialog& dialog_;
    HostSystem& system_;
    double zoom_;
    int inputDepth_ = 0;
    int appliedFocusMoves_ = 0;
    bool abandoned_ = false;
    bool runFinished_ = false;

    QWidget* captionBar_ = nullptr;
    QLabel* captionLabel_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QWidget* dialogArea_ = nullptr;
    QWidget* softKeyBar_ = nullptr;
    std::vector<SoftKey> softKeys_;
    std::vector<std::unique_ptr<ControlBinding>> bindings_;
    std::vector<Control*> stackedOrder_;
    std::map<int, QIcon> iconResources_;

    QAction* turnAction_ = nullptr;
    QAction* zoomInAction_ = nullptr;
    QAction* zoomOutAction_ = nullptr;
    QAction* saveAction_ = nullptr;
    QAction* closeAction_ = nullptr;
    QAction* deleteAction_ = nullptr;
};

}  // namespace wordtools
