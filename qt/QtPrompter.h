#pragma once
// The device's modal boxes drawn by Qt: message boxes (QMessageBox, captioned and styled as
// the program asks), the open-file and save-file dialogs (Qt's own QFileDialog, which also
// works on the offscreen platform), the row pop-up menu at a point of the device screen, and
// the wait cursor. Every call blocks until the user answers, as on the device.
//
// Without a frame, boxes have no parent and pop-up points are taken as global points. In
// unattended mode (screenshots) nothing is shown: every box is answered with its default (OK,
// or No for a question), file dialogs are cancelled and menus dismissed; the texts go to the
// standard error stream so a run leaves a trace.

#include <QPointer>
#include <QString>

#include "core/shell/Prompter.h"
#include "qt/DeviceFrame.h"

namespace wordtools {

class QtPrompter : public Prompter {
public:
    QtPrompter() = default;

    // The frame whose window owns the boxes and whose screen the pop-up points are on.
    void SetFrame(DeviceFrame* frame) { frame_ = frame; }
    void SetUnattended(bool unattended) { unattended_ = unattended; }
    // The folder the first file dialog opens in; afterwards the folder last chosen.
    void SetStartFolder(const QString& folder) { folder_ = folder; }

    Answer ShowMessage(const MessageRequest& request) override;
    std::optional<Text> ShowFileDialog(const FileDialogRequest& request) override;
    int TrackPopupMenu(const std::vector<PopupMenuItem>& items, ScreenPoint at) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;

private:
    QWidget* Owner() const;
    void ReturnToOwner() const;

    QPointer<DeviceFrame> frame_;
    bool unattended_ = false;
    QString folder_;
    int waitDepth_ = 0;
};

}  // namespace wordtools
