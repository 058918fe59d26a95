#include "core/editor/EditorDialog.h"

#include "core/shell/ShellOperations.h"

namespace wordtools {

Text WithReason(TextView sentence, const Status& status) {
    return Text(sentence) + u"\r\n" + FromUtf8(status.message());
}

MenuBar EditorMenuBar(int resourceId, MenuPopup tools, int menuButtonCommand, int menuLabelString,
                      int aboutCommand) {
    MenuBar bar;
    bar.resourceId = resourceId;
    MenuPopup menu{
        u"Menu",
        menuButtonCommand,
        menuLabelString,
        {MenuCommand(u"About", aboutCommand), MenuSeparator(), MenuCommand(u"Exit", kIdCancel)}};
    bar.popups = {std::move(tools), std::move(menu)};
    return bar;
}

EditorDialog::EditorDialog(Platform& platform, DialogTemplate dialogTemplate, MenuBar menuBar,
                           EditorCommands commands, EditorTexts texts, AfterSaveStep afterSave)
    : Dialog(platform, std::move(dialogTemplate), std::move(menuBar)),
      commands_(commands),
      texts_(std::move(texts)),
      afterSave_(afterSave) {}

SaveVerdict EditorDialog::SaveCommand() {
    if (MessageBox(texts_.saveQuestion, MessageStyle::yesNoQuestion) != Answer::yes)
        return SaveVerdict::declined;
    if (unreadable_) {
        // The list shown is not the file's: writing it would replace words never read.
        ReportFailure(
            texts_.deviceFileName + u" could not be read at start, so it is not replaced.",
            *unreadable_);
        return SaveVerdict::failed;
    }
    CollectForSave();
    SaveResult result;
    {
        WaitCursor wait(platform_.prompter);
        result = SaveDeviceFile();
    }
    if (result.outcome == SaveOutcome::failed) {
        // The rows are still unsaved: the flag stays set and no after-save step runs.
        ReportFailure(texts_.deviceFileName + u" could not be saved.", result.status);
        return SaveVerdict::failed;
    }
    SetModified(false);
    AfterSave();
    return SaveVerdict::saved;
}

void EditorDialog::AfterSave() {
    if (afterSave_ == AfterSaveStep::offerSoftReset)
        OfferSoftReset();
}

void EditorDialog::ShowAbout() {
    ShowAboutBox(platform_, caption(), texts_.version);
}

void EditorDialog::ReportDeviceFileLoad(const LoadResult& load) {
    if (load.outcome != LoadOutcome::unreadable)
        return;
    unreadable_ = load.status;
    ReportFailure(texts_.deviceFileName +
                      u" could not be read, so the list starts empty. Save will not replace the "
                      u"file while this program runs.",
                  load.status);
}

void EditorDialog::OfferSoftReset() {
    if (MessageBox(kSoftResetQuestion, MessageStyle::yesNoQuestion) != Answer::yes)
        return;
    ReleaseData();
    EndDialog(kIdOk);
    SoftReset(platform_.system);
}

bool EditorDialog::RequireSelectedRow(int row) {
    if (row >= 0)
        return true;
    MessageBox(kNoWordSelected, MessageStyle::ok);
    return false;
}

bool EditorDialog::ConfirmClear() {
    return MessageBox(kClearQuestion, MessageStyle::yesNoQuestion) == Answer::yes;
}

bool EditorDialog::ConfirmDelete(TextView word) {
    const Text question = Text(kDeleteQuestion) + u" '" + Text(word) + u"'?";
    return MessageBox(question, MessageStyle::yesNoQuestion) == Answer::yes;
}

void EditorDialog::ReportFailure(TextView sentence, const Status& status) {
    MessageBox(WithReason(sentence, status), MessageStyle::ok);
}

void EditorDialog::AlignButtonRow(int deleteId, int editId, int addId, const Rect& deleteDesign,
                                  const Rect& editDesign, int margin) {
    const int width = deleteDesign.width();
    const int gap = deleteDesign.left - editDesign.right;
    const int y = ClientY(deleteDesign.top);
    const int deleteX = recordedScreen().width - margin - width;
    const int editX = deleteX - width - gap;
    MoveControl(deleteId, deleteX, y);
    MoveControl(editId, editX, y);
    MoveControl(addId, editX - width - gap, y);
}

bool EditorDialog::OnCommand(int commandId) {
    if (commandId == kIdOk || commandId == kIdCancel) {
        Close(commandId);
    } else if (commandId == 0) {
        return false;
    } else if (commandId == commands_.save) {
        SaveCommand();
    } else if (commandId == commands_.importList) {
        Import();
    } else if (commandId == commands_.exportList) {
        Export();
    } else if (commandId == commands_.about) {
        ShowAbout();
    } else {
        return false;
    }
    return true;
}

void EditorDialog::Close(int result) {
    if (ended())
        return;
    if (modified_) {
        if (SaveCommand() == SaveVerdict::failed)
            return;
        closeSaveDone_ = true;
    }
    // A soft reset accepted after the save has ended the dialog already.
    EndDialog(result);
}

void EditorDialog::OnDestroy() {
    // Ended some other way (a tool's own end) with changes: the device runs Save here.
    if (modified_ && !closeSaveDone_)
        SaveCommand();
    ReleaseData();
}

}  // namespace wordtools
