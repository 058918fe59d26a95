#pragma once
// The one dialog of Keyweave, Padlore and Orthex: a sorted list box of words, a Word field,
// Add, Edit and Delete, and the "Tools" (Clear, Save, Import, Export) and "Menu" (About, Exit)
// pop-ups. The list box's rows are the working copy of the dictionary while the dialog is open;
// a file's words are read straight into a row store that the list takes, and saved from the
// rows. The flag, Close and the Save skeleton are EditorDialog's.
//
// A tool plugs in with its WordListProfile and its WordListHooks only. The dialog does not
// draw, and touches no device file itself; exchange files it reads and writes whole.

#include <memory>

#include "core/controls/ListBox.h"
#include "core/editor/EditorDialog.h"
#include "core/wordlist/WordList.h"
#include "core/wordlist/WordListHooks.h"
#include "core/wordlist/WordListProfile.h"

namespace wordtools {

class WordListDialog : public EditorDialog {
public:
    // Control and command numbers of the dialog and its menu.
    enum : int {
        kSave = 1000,
        kList = 1001,
        kAdd = 1002,
        kEdit = 1003,
        kImport = 1004,
        kDelete = 1005,
        kWordField = 1006,
        kExport = 1007,
        kAbout = 1008,
        kClear = 1009,
        // The soft keys' own commands.
        kToolsButton = 32771,
        kMenuButton = 32774,
    };
    static constexpr char16_t kInvalidWord[] =
        u"Spaces, unicode characters and invalid symbols are not allowed in the word.";
    static constexpr char16_t kDuplicateWord[] = u"Duplicate Word is not allowed in the list.";

    CommonCommands commonCommands() const override {
        return {EditorDialog::commonCommands().save, kDelete};
    }

    WordListDialog(Platform& platform, WordListProfile profile,
                   std::unique_ptr<WordListHooks> hooks);

    static DialogTemplate MakeTemplate(const WordListProfile& profile);
    static MenuBar MakeMenuBar();

    const WordListProfile& profile() const { return profile_; }
    ListBox& list() const { return ControlAs<ListBox>(kList); }

    // Trims the Word field, tests it against the profile's range and minWordLength and the
    // rows (letter case ignored), with a message and the focus in the field when it refuses.
    // Sets the flag once the word reaches the duplicate test.
    Verdict CheckEntry();
    // Replaces every row by the rows' words (one sorted fill) and empties the Word field.
    void FillListControl(RowStore rows);
    // The same for rows already in the list's order.
    void FillListControlSorted(RowStore rows);

    void Add();
    void Edit();
    void Delete();
    void Clear();

    // For the tools' AfterSave.
    using EditorDialog::OfferSoftReset;

protected:
    void OnInitDialog() override;
    bool OnCommand(int commandId) override;
    void OnNotify(int controlId, Notice notice, ScreenPoint point) override;
    void Relayout() override;

    // Saves write the list's own rows.
    void CollectForSave() override {}
    SaveResult SaveDeviceFile() override;
    std::optional<LoadResult> ReloadDeviceFile() override;
    void AfterSave() override { hooks_->AfterSave(*this); }
    void Import() override;
    void Export() override;
    void ShowAbout() override;

private:
    struct DesignRects {
        Rect list, del, edit, add, word;
    };

    Control& WordField() const { return *FindControl(kWordField); }
    // Replaces the rows by the device file's, as the hooks load them for the list.
    LoadResult LoadIntoList();
    // Adds word as a row and selects it.
    void InsertAndSelect(Text word);

    WordListProfile profile_;
    std::unique_ptr<WordListHooks> hooks_;
    // The word the last accepted CheckEntry produced.
    Text lastAccepted_;
    DesignRects design_;
};

}  // namespace wordtools
