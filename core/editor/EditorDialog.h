#pragma once
// The command flow every list editor of the suite shares, whatever its list control: the
// unsaved-changes flag; Close, which runs the Save command first and stays open when that save
// fails; the Save skeleton (question, collect, write, clear the flag, the tool's after-save
// step); the soft-reset offer; "No Word Selected!" and the delete question; messages that
// carry a file error's reason; a device file that could not be read at start, which no save of
// that run may replace; the dispatch of Save, Import, Export, About, Exit and the caption's OK;
// and the editors' button row. It holds no rows and touches no file itself.
//
// How an editor plugs in (the two-column editor and the single-column editor both do):
//   - derive, pass the command numbers (EditorCommands; 0 where the tool has no such command)
//     and the texts (EditorTexts), and handle its own commands in OnCommand before calling
//     EditorDialog::OnCommand, which takes Save / Import / Export / About / OK / Cancel;
//   - at start, hand the device file's LoadResult to ReportDeviceFileLoad;
//   - CollectForSave copies the list control into the tool's carrier (buffer or word list),
//     SaveDeviceFile writes (or, for an empty list, deletes) the device file from it and
//     returns the SaveResult, AfterSave is the tool's step after a save (by default the
//     AfterSaveStep given: OfferSoftReset, or nothing), ReleaseData empties the carrier before a
//     soft reset and at close;
//   - Import, Export and ShowAbout are the tool's commands (ShowAbout defaults to the editors'
//     About box with EditorTexts::version); ReportFailure shows a failure with its reason;
//   - Edit, Delete and Clear ask through RequireSelectedRow, ConfirmDelete and ConfirmClear;
//     an entry check that refuses says why through RefuseEntry; the menu bar comes from
//     EditorMenuBar; Relayout places the list and the buttons with RelayoutListAndButtons and
//     stretches the entry fields with StretchToMargin;
//   - a tool that ends itself at start (a refused system, a failed install check) leaves the
//     flag clear and calls EndDialog: destruction then asks nothing.

#include "core/shell/DeviceFile.h"
#include "core/shell/Dialog.h"
#include "core/shell/Status.h"

namespace wordtools {

// The command numbers of the shared commands in a tool's menu; 0 where the tool has none.
struct EditorCommands {
    int save = 0;
    int importList = 0;
    int exportList = 0;
    int about = 0;
};

struct EditorTexts {
    // The Yes/No question that Save asks first.
    Text saveQuestion;
    // The device file as the messages name it, capitalised: "The word completion list".
    Text deviceFileName;
    // The version the About box shows.
    Text version;
};

// What a confirmed save is followed by, when the tool does not override AfterSave.
enum class AfterSaveStep {
    none,            // nothing: the dialog stays
    offerSoftReset,  // OfferSoftReset, so that the device takes the new file up
};

// What became of a Save command.
enum class SaveVerdict {
    declined,  // the question was answered No: nothing written, the flag as it was
    saved,     // written or deleted; the flag cleared, the after-save step run
    failed,    // the user was told why; the device file and the flag as they were
    reloaded,  // the file had changed since it was read and the user took it up instead
};

class EditorDialog : public Dialog {
public:
    static constexpr char16_t kNoWordSelected[] = u"No Word Selected!";

    // What an entry check (Add, Edit) came to.
    enum class Verdict { accepted, refused };

    // The list control and the button row as every editor lays them out, with the screen
    // rectangles they had as made (taken at OnInitDialog).
    struct ListLayout {
        int list = 0;
        int del = 0;
        int edit = 0;
        int add = 0;
        Rect listDesign;
        Rect deleteDesign;
        Rect editDesign;
    };

    CommonCommands commonCommands() const override { return {commands_.save, 0}; }
    static constexpr char16_t kDeleteQuestion[] = u"Are you sure you want to delete the word";
    static constexpr char16_t kSoftResetQuestion[] =
        u"Do you want to soft reset now to apply the changes?";
    static constexpr char16_t kClearQuestion[] =
        u"Are you sure you want to clear all the words in the list?";
    static constexpr char16_t kImportFailed[] = u"The file could not be imported.";
    static constexpr char16_t kExportFailed[] = u"The list could not be exported.";
    // After the device file's name: it changed on the device since this run read it.
    static constexpr char16_t kChangedQuestion[] =
        u" was changed on the device after this program read it. Do you want to replace it "
        u"with this list?";
    static constexpr char16_t kReloadQuestion[] =
        u"Do you want to read the file again instead? The changes made here are lost.";

    bool modified() const { return modified_; }
    // True iff the device file was there at start but could not be read; saves are refused.
    bool deviceFileUnreadable() const { return unreadable_.has_value(); }

    // The Save command: the question, then (on Yes) CollectForSave, SaveDeviceFile under the
    // wait cursor, the flag cleared and AfterSave. A failed write, or a device file that could
    // not be read at start, is reported with its reason and leaves the flag set. A device file
    // that changed since it was read (another stamp) is replaced only when the user says so;
    // otherwise the user may have it read again (reloaded), or nothing happens (failed).
    SaveVerdict SaveCommand();

protected:
    EditorDialog(Platform& platform, DialogTemplate dialogTemplate, MenuBar menuBar,
                 EditorCommands commands, EditorTexts texts,
                 AfterSaveStep afterSave = AfterSaveStep::none);

    // --- tool hooks ---
    virtual void CollectForSave() = 0;
    virtual SaveResult SaveDeviceFile() = 0;
    // Runs the AfterSaveStep given at construction.
    virtual void AfterSave();
    virtual void ReleaseData() {}
    virtual void Import() {}
    virtual void Export() {}
    virtual void ShowAbout();
    // Reads the device file again into the list, as at start, and returns its load; nothing
    // when the tool cannot. The flag is cleared afterwards.
    virtual std::optional<LoadResult> ReloadDeviceFile() { return std::nullopt; }

    // --- shared steps ---
    void SetModified(bool modified) { modified_ = modified; }
    // At start: an unreadable device file is reported with its reason and blocks every save
    // of this run; found and notFound say nothing. The file is held for this run's saves and
    // its stamp noted; a file another program holds is reported ("... is open in Keyweave on
    // this device; close it first.") and ends the dialog: then false, else true.
    bool ReportDeviceFileLoad(const LoadResult& load);
    // Asks the soft-reset question; on Yes: ReleaseData, the dialog ends with OK and the device
    // restarts. On No the dialog stays.
    void OfferSoftReset();
    // Shows "No Word Selected!" and returns false when row is negative; true otherwise.
    bool RequireSelectedRow(int row);
    // Asks "Are you sure you want to delete the word 'word'?"; true iff the answer is Yes.
    bool ConfirmDelete(TextView word);
    // Asks "Are you sure you want to clear all the words in the list?"; true iff Yes.
    bool ConfirmClear();
    // An OK box with sentence, a line break and the reason of status.
    void ReportFailure(TextView sentence, const Status& status);
    // An entry check's refusal: an OK box with message, then the focus in the control fieldId
    // (none when 0). Returns Verdict::refused.
    Verdict RefuseEntry(TextView message, int fieldId = 0);
    // The editors' relayout of the list and its buttons: records the screen size; the list as
    // wide as the screen less its recorded left margin on each side, its top where it was made
    // and its bottom bottomMargin above the client area's; then the button row
    // (AlignButtonRow). Returns the margin, which the entry fields keep on the right.
    int RelayoutListAndButtons(const ListLayout& layout, int bottomMargin);
    // A control from its recorded left to the recorded screen width less margin, as high as
    // it was made.
    void StretchToMargin(int controlId, const Rect& design, int margin);
    // The editors' button row: Delete's right edge at the recorded screen width less margin,
    // Edit and Add to its left, each as wide as Delete's recorded rectangle and apart by the
    // recorded gap between Edit and Delete, all at the client y of Delete's recorded top.
    void AlignButtonRow(int deleteId, int editId, int addId, const Rect& deleteDesign,
                        const Rect& editDesign, int margin);

    const EditorTexts& texts() const { return texts_; }

    bool OnCommand(int commandId) override;
    void OnDestroy() override;

private:
    // OK or Cancel: with unsaved changes the Save command runs first; a failed save keeps the
    // dialog open with its rows, so the user can try again or answer No.
    void Close(int result);

    EditorCommands commands_;
    EditorTexts texts_;
    AfterSaveStep afterSave_;
    bool modified_ = false;
    // Set once Close has run the Save command, so destruction does not ask again.
    bool closeSaveDone_ = false;
    // The read error of a device file that exists but could not be read at start.
    std::optional<Status> unreadable_;
    // The device file's path and its stamp when it was read or last saved.
    Text devicePath_;
    std::optional<FileStamp> deviceStamp_;

    // True iff no other file than the one read or saved last is under the device file's name
    // (or the tool names none).
    bool DeviceFileUnchanged();
    // The current stamp of the device file noted as the one this run knows.
    void NoteDeviceFile();
};

// The soft-key bar of an editor: the tool's "Tools" pop-up on the left, and on the right "Menu"
// with About (aboutCommand), a separator and Exit (the cancel command).
MenuBar EditorMenuBar(MenuPopup tools, int menuButtonCommand, int aboutCommand);

// sentence, a line break (CR LF) and the status's reason.
Text WithReason(TextView sentence, const Status& status);

}  // namespace wordtools
