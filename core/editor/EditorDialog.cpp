/*
 * Runs the save, reload and close flow of a list editor around hooks that the derived tool
 * supplies. ReportDeviceFileLoad records the device file's path, its stamp and a read error if
 * there was one, and SaveCommand consults these before it lets CollectForSave and SaveDeviceFile
 * run. Close and OnDestroy start a save only while the modified flag is set, and a successful save
 * clears it before the after-save step may end the dialog. The remaining methods ask questions,
 * show messages or place controls.
 */
#include "core/editor/EditorDialog.h"

#include "core/shell/ShellOperations.h"

namespace wordtools {

Text WithReason(TextView sentence, const Status& status) {
    return Text(sentence) + u"\r\n" + FromUtf8(status.message());
}

MenuBar EditorMenuBar(MenuPopup tools, int menuButtonCommand, int aboutCommand) {
    MenuBar bar;
    // Exit sends kIdCancel, which OnCommand hands to Close, so leaving by the menu asks about
    // unsaved changes too.
    MenuPopup menu{
        u"Menu",
        menuButtonCommand,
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
    if (!DeviceFileUnchanged()) {
        // Someone else's words are in the file now: replacing it unasked would lose them.
        if (MessageBox(texts_.deviceFileName + kChangedQuestion, MessageStyle::yesNoQuestion) !=
            Answer::yes) {
            if (MessageBox(kReloadQuestion, MessageStyle::yesNoQuestion) != Answer::yes)
                return SaveVerdict::failed;
            std::optional<LoadResult> load;
            {
                WaitCursor wait(platform_.prompter);
                load = ReloadDeviceFile();
            }
            if (!load)
                return SaveVerdict::failed;
            // The old read error goes first, so a reload that succeeds lifts the block on saving;
            // one that fails sets it again with the new reason.
            unreadable_.reset();
            if (load->outcome == LoadOutcome::unreadable) {
                unreadable_ = load->status;
                ReportFailure(texts_.deviceFileName + u" could not be read.", load->status);
            }
            // Later saves compare against this load, so the change just taken up is not asked
            // about again.
            deviceStamp_ = load->stamp;
            SetModified(false);
            return SaveVerdict::reloaded;
        }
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
    // The write changes the file's stamp; unless it is noted, the next save would take this
    // program's own write for someone else's.
    NoteDeviceFile();
    SetModified(false);
    // Must come after the flag is cleared: an accepted soft reset ends the dialog, and OnDestroy
    // would start another save if the flag were still set.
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

bool EditorDialog::DeviceFileUnchanged() {
    if (devicePath_.empty())
        return true;
    // Only a file with other words can be lost: one that is gone, or became something else
    // than a file (which the save then reports), is not asked about.
    const std::optional<FileStamp> now = platform_.files.Stamp(devicePath_);
    // A file that was absent at the load has an empty deviceStamp_; if one exists now, the two
    // differ and the save asks before replacing it.
    return !now || now == deviceStamp_;
}

void EditorDialog::NoteDeviceFile() {
    if (!devicePath_.empty())
        deviceStamp_ = platform_.files.Stamp(devicePath_);
}

bool EditorDialog::ReportDeviceFileLoad(const LoadResult& load) {
    if (!load.path.empty()) {
        std::string holder;
        if (platform_.files.HoldFile(load.path, &holder) == HoldOutcome::heldElsewhere) {
            // Two programs saving one file would erase each other's saves.
            MessageBox(load.path + u" is open in " + FromUtf8(holder) +
                           u" on this device; close it first.",
                       MessageStyle::ok);
            // With the flag clear, OnDestroy runs no save over the file the other program holds.
            SetModified(false);
            EndDialog(kIdCancel);
            return false;
        }
        devicePath_ = load.path;
        deviceStamp_ = load.stamp;
    }
    if (load.outcome != LoadOutcome::unreadable)
        return true;
    unreadable_ = load.status;
    ReportFailure(texts_.deviceFileName +
                      u" could not be read, so the list starts empty. Save will not replace the "
                      u"file while this program runs.",
                  load.status);
    // An unreadable file does not stop the start; only one held elsewhere returns false.
    return true;
}

void EditorDialog::OfferSoftReset() {
    if (MessageBox(kSoftResetQuestion, MessageStyle::yesNoQuestion) != Answer::yes)
        return;
    // The data is released and the dialog ended before the restart is requested. OnDestroy calls
    // ReleaseData as well, so an override must bear being called twice.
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

EditorDialog::Verdict EditorDialog::RefuseEntry(TextView message, int fieldId) {
    MessageBox(Text(message), MessageStyle::ok);
    if (fieldId != 0)
        SetFocus(fieldId);
    return Verdict::refused;
}

int EditorDialog::RelayoutListAndButtons(const ListLayout& layout, int bottomMargin) {
    // Comes first, because the widths here, in AlignButtonRow and in StretchToMargin are computed
    // from the recorded screen. With a width of 240 and a left margin of 8, the list becomes 224
    // wide.
    RecordScreenSize();
    const int margin = layout.listDesign.left;
    ResizeControl(layout.list, recordedScreen().width - 2 * margin,
                  ClientRect().bottom - ClientY(layout.listDesign.top) - bottomMargin);
    AlignButtonRow(layout.del, layout.edit, layout.add, layout.deleteDesign, layout.editDesign,
                   margin);
    return margin;
}

void EditorDialog::StretchToMargin(int controlId, const Rect& design, int margin) {
    ResizeControl(controlId, recordedScreen().width - design.left - margin, design.height());
}

// Works from right to left, each x following from the one before. With a screen 240 wide, margin
// 8, button width 60 and gap 4, Delete lands at 172, Edit at 108 and Add at 44.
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
        // Tested before the tool's commands, since a command the tool lacks is stored as 0 and
        // would otherwise match here.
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
    // A dialog that has already ended neither asks again nor changes its result.
    if (ended())
        return;
    if (modified_) {
        // A failed save, or a list just read again, stays open for the user to see.
        const SaveVerdict verdict = SaveCommand();
        if (verdict == SaveVerdict::failed || verdict == SaveVerdict::reloaded)
            return;
        // Needed for the answer No, which leaves the flag set: without this mark OnDestroy would
        // put the same question a second time.
        closeSaveDone_ = true;
    }
    // A soft reset accepted after the save has ended the dialog already.
    EndDialog(result);
}

void EditorDialog::OnDestroy() {
    // Ended some other way (a tool's own end) with changes: the device runs Save here.
    if (modified_ && !closeSaveDone_)
        SaveCommand();
    // Follows the save, which writes from the carrier that this empties.
    ReleaseData();
}

}  // namespace wordtools
