/*
 * Wraps the device frame in a main window and lets the frame lead: the Device menu holds the
 * frame's own actions, and the frame's zoom and turn signals drive the font, the environment and
 * the saved settings. The constructor hands down the starting view without saving it; only later
 * signals save, and only if rememberView is set. Closing goes by way of the frame, and a close
 * event passes once the frame's run has finished.
 */
#include "qt/HostWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>

#include "qt/DeviceFrame.h"
#include "qt/HostView.h"

namespace wordtools {

HostWindow::HostWindow(DeviceFrame* frame, HostRunInfo info)
    : frame_(frame), info_(std::move(info)) {
    setCentralWidget(frame);
    setWindowTitle(frame->windowTitle());
    QMenu* device = menuBar()->addMenu(tr("&Device"));
    // Only the commands the program has (Glossly and Lexidock have no Save and no Delete).
    const CommonCommands commands = frame->dialog().commonCommands();
    if (commands.save != 0)
        device->addAction(frame->saveAction());
    if (commands.deleteEntry != 0)
        device->addAction(frame->deleteAction());
    device->addAction(frame->closeAction());
    device->addSeparator();
    device->addAction(frame->turnAction());
    device->addSeparator();
    device->addAction(frame->zoomInAction());
    device->addAction(frame->zoomOutAction());
    QMenu* help = menuBar()->addMenu(tr("&Help"));
    aboutAction_ = help->addAction(tr("&About %1 on this desktop").arg(info_.programName));
    connect(aboutAction_, &QAction::triggered, this, [this] {
        QMessageBox box(QMessageBox::Information, tr("About %1").arg(info_.programName),
                        AboutText(info_), QMessageBox::Ok, this);
        // A folder's name may hold characters that look like markup; plain text shows them as they
        // are.
        box.setTextFormat(Qt::PlainText);
        box.setTextInteractionFlags(Qt::TextSelectableByMouse);
        box.exec();
    });
    // Boxes, file dialogs and menus follow the zoom; programs started from here take the
    // view; the user's changes are remembered.
    turned_ = info_.turned;
    HandDownView(frame->zoom(), turned_);
    ScaleApplicationFont(frame->zoom());
    // Reads the zoom and turned_ at the time of the call, so turned_ must be updated before it.
    const auto viewChanged = [this] {
        HandDownView(frame_->zoom(), turned_);
        if (info_.rememberView)
            RememberView(info_.programName, frame_->zoom(), turned_);
    };
    connect(frame, &DeviceFrame::zoomChanged, this, [viewChanged](double zoom) {
        ScaleApplicationFont(zoom);
        viewChanged();
    });
    connect(frame, &DeviceFrame::screenTurned, this, [this, viewChanged] {
        // The signal carries no state, so the window flips its own copy: starting from false, two
        // turns give true, then false.
        turned_ = !turned_;
        viewChanged();
    });
    // The window follows the device screen's size (turns and zoom).
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

QString HostWindow::AboutText(const HostRunInfo& info) {
    QString whence;
    switch (info.source) {
        case DeviceFolderSource::commandLine:
            whence = QStringLiteral("named by --device-root");
            break;
        case DeviceFolderSource::environment:
            whence = QStringLiteral("named by WORDTOOLS_DEVICE_ROOT");
            break;
        case DeviceFolderSource::userDevice:
            whence = QStringLiteral(
                "your own device folder; --device-root or WORDTOOLS_DEVICE_ROOT names another");
            break;
    }
    // The four-string arg() fills every place in one pass, so a %1 inside a folder's name is not
    // itself replaced.
    return QStringLiteral(
               "%1 %2, the device's program on a desktop.\n\n"
               "Device folder:\n%3\n(%4)")
        .arg(info.programName, info.version, info.deviceFolder, whence);
}

void HostWindow::BringForward() {
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

// Until the run has finished, the close is refused and passed to the frame as a request, so the
// window can't vanish while the dialog is still running.
void HostWindow::closeEvent(QCloseEvent* event) {
    if (frame_->runFinished()) {
        event->accept();
        return;
    }
    event->ignore();
    frame_->RequestClose();
}

}  // namespace wordtools
