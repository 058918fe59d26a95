#pragma once
// One control model bound to the widget that shows it. The binding makes the widget, shows
// every change the control reports, and turns the widget's input into the calls the device
// would make (through the frame, which reads the dialog back afterwards). Widget state that
// the model holds (text, value, rows, selection) is always taken from the model; the widget
// keeps no second copy of it.

#include <QObject>
#include <QWidget>
#include <memory>

#include "core/controls/Control.h"

namespace wordtools {

class DeviceFrame;

class ControlBinding : public QObject, public ControlObserver {
public:
    // Makes the widget for control inside parent and starts observing the control. The binding
    // owns the widget: it stops observing and deletes the widget when it goes.
    static std::unique_ptr<ControlBinding> Create(DeviceFrame& frame, Control& control,
                                                  QWidget* parent);
    ~ControlBinding() override;

    Control& control() const { return control_; }
    QWidget* widget() const { return widget_; }

    // Places the widget at the control's rectangle (through the frame's zoom) and applies its
    // visibility and enabled state; re-applies what depends on the zoom.
    virtual void Place();
    // Sets the widget's accessible name (and description) from the control.
    virtual void ShowAccessibleName();

    void OnControlChanged(Control& control, const ControlChange& change) override;

protected:
    ControlBinding(DeviceFrame& frame, Control& control, QWidget* widget);

    // Shows a change other than geometry.
    virtual void Show(const ControlChange& change) = 0;
    // Watches focusWidget for focus the user gives it.
    void WatchFocus(QWidget* focusWidget);
    bool eventFilter(QObject* watched, QEvent* event) override;

    DeviceFrame& frame_;
    Control& control_;
    QWidget* widget_;
    // True while the binding itself changes the widget, so the widget's signals are not taken
    // for input.
    bool showing_ = false;
};

}  // namespace wordtools
