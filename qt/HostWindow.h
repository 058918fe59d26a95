#pragma once
// The host's window around the device screen: the device frame, and the host's own menu
// (the program's common commands, turning, zoom, and an About that says which device folder
// the program is on). It keeps the host's view (host/HostView.h) in step with the frame: the
// application's font follows the zoom, and the view is handed down and remembered. Its close box is
// the device's cancel command; the window closes once the dialog has ended. It adds nothing to the
// device's own dialogs.

#include <QMainWindow>
#include <QString>

class QAction;

namespace wordtools {

class DeviceFrame;

// Where the device folder of a run came from.
enum class DeviceFolderSource { commandLine, environment, userDevice };

struct HostRunInfo {
    QString programName;  // "Complora"
    QString version;      // "1.0.0"
    QString deviceFolder;
    DeviceFolderSource source = DeviceFolderSource::commandLine;
    // Whether the screen starts turned from the profile's, and whether the user's changes of
    // zoom and turn are remembered for the next run (not in a screenshot run).
    bool turned = false;
    bool rememberView = false;
};

class HostWindow : public QMainWindow {
    Q_OBJECT

public:
    HostWindow(DeviceFrame* frame, HostRunInfo info);

    // The host menu's About: the program, its version and the device folder it is on.
    QAction* aboutAction() const { return aboutAction_; }
    static QString AboutText(const HostRunInfo& info);

    // Brings the window in front of the others, out of its minimised state: a second start of
    // the program asks for this.
    void BringForward();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    DeviceFrame* frame_;
    HostRunInfo info_;
    bool turned_ = false;
    QAction* aboutAction_ = nullptr;
};

}  // namespace wordtools
