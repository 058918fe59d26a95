/*
 * Plays the user's part without showing anything: requests are recorded, and replies come from the
 * front of queues. With an empty queue the reply is a fixed one: no or ok for a message, no file,
 * menu choice 0.
 */
#include "host/ScriptedPrompter.h"

namespace wordtools {

Answer ScriptedPrompter::ShowMessage(const MessageRequest& request) {
    messages_.push_back(request);
    if (answers_.empty()) {
        return request.style == MessageStyle::yesNoQuestion ? Answer::no : Answer::ok;
    }
    // Taken off the queue before whileShown runs, so a message shown from inside that callback
    // gets the next answer, not this one.
    Queued queued = std::move(answers_.front());
    answers_.pop_front();
    if (queued.whileShown)
        queued.whileShown(request);
    return queued.answer;
}

std::optional<Text> ScriptedPrompter::ShowFileDialog(const FileDialogRequest& request) {
    fileDialogs_.push_back(request);
    if (fileChoices_.empty())
        return std::nullopt;
    std::optional<Text> choice = std::move(fileChoices_.front());
    fileChoices_.pop_front();
    return choice;
}

int ScriptedPrompter::TrackPopupMenu(const std::vector<PopupMenuItem>& items, ScreenPoint at) {
    menus_.push_back(items);
    menuPoints_.push_back(at);
    if (menuChoices_.empty())
        return 0;
    const int choice = menuChoices_.front();
    menuChoices_.pop_front();
    return choice;
}

void ScriptedPrompter::BeginWaitCursor() {
    ++waitDepth_;
    ++waitShows_;
}

// An unbalanced End leaves the depth below zero, so that a test sees the fault.
void ScriptedPrompter::EndWaitCursor() {
    --waitDepth_;
}

std::vector<Text> ScriptedPrompter::MessageTexts() const {
    std::vector<Text> texts;
    texts.reserve(messages_.size());
    for (const MessageRequest& message : messages_)
        texts.push_back(message.text);
    return texts;
}

// Clears what was recorded but keeps the queued replies and waitDepth_, so a wait cursor still
// open can be ended in balance.
void ScriptedPrompter::ClearRecord() {
    messages_.clear();
    fileDialogs_.clear();
    menus_.clear();
    menuPoints_.clear();
    waitShows_ = 0;
}

}  // namespace wordtools
