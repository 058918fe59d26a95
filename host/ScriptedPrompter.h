#pragma once
// A prompter for tests: answers message boxes, file dialogs and pop-up menus from queues and
// records everything shown. An unexpected box (nothing queued) is recorded and answered with
// the style's default (OK, or No for a question; cancel for a file dialog; dismiss for a
// menu), so a test sees it in the record instead of hanging. An answer may carry a check that
// runs while its box is up, so a test can see what the program had done before it asked.

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "core/shell/Prompter.h"

namespace wordtools {

class ScriptedPrompter : public Prompter {
public:
    Answer ShowMessage(const MessageRequest& request) override;
    std::optional<Text> ShowFileDialog(const FileDialogRequest& request) override;
    int TrackPopupMenu(const std::vector<PopupMenuItem>& items, ScreenPoint at) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;

    // Runs while a box is shown, before it is answered; it may look at anything, change nothing.
    using WhileShown = std::function<void(const MessageRequest&)>;

    void QueueAnswer(Answer answer, WhileShown whileShown = {}) {
        answers_.push_back({answer, std::move(whileShown)});
    }
    // A path to choose, or nothing to cancel.
    void QueueFileChoice(std::optional<Text> path) { fileChoices_.push_back(std::move(path)); }
    void QueueMenuChoice(int commandId) { menuChoices_.push_back(commandId); }

    const std::vector<MessageRequest>& messages() const { return messages_; }
    const std::vector<FileDialogRequest>& fileDialogs() const { return fileDialogs_; }
    const std::vector<std::vector<PopupMenuItem>>& menus() const { return menus_; }
    // The screen point of each menu in menus(), in the same order.
    const std::vector<ScreenPoint>& menuPoints() const { return menuPoints_; }
    // Message texts only, for compact assertions.
    std::vector<Text> MessageTexts() const;
    int waitCursorDepth() const { return waitDepth_; }
    int waitCursorShows() const { return waitShows_; }
    bool AllAnswersUsed() const {
        return answers_.empty() && fileChoices_.empty() && menuChoices_.empty();
    }
    void ClearRecord();

private:
    struct Queued {
        Answer answer;
        WhileShown whileShown;
    };
    std::deque<Queued> answers_;
    std::deque<std::optional<Text>> fileChoices_;
    std::deque<int> menuChoices_;
    std::vector<MessageRequest> messages_;
    std::vector<FileDialogRequest> fileDialogs_;
    std::vector<std::vector<PopupMenuItem>> menus_;
    std::vector<ScreenPoint> menuPoints_;
    int waitDepth_ = 0;
    int waitShows_ = 0;
};

}  // namespace wordtools
