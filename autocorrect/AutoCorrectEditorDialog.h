#pragma once
// Rectina's one dialog: fields for an original word and its correct word, Add, Edit and
// Delete, and the sorted two-column list of all pairs, with "Tools" (Save, Import, Export) and
// "Menu" (About, Exit). It is the two-column list editor with Rectina's fields, entry rules and
// texts; the dictionary files are DictionaryFiles'. It does not draw.

#include "autocorrect/DictionaryFiles.h"
#include "core/pairlist/TwoColumnListEditor.h"

namespace wordtools {

class AutoCorrectEditorDialog : public TwoColumnListEditor {
public:
    // Control and command numbers of the dialog and its menu.
    enum : int {
        kAdd = 1001,
        kEdit = 1003,
        kDelete = 1002,
        kList = 1009,
        kOriginalField = 1004,
        kCorrectField = 1005,
        kSave = 1010,
        kImport = 1008,
        kExport = 1007,
        kAbout = 1006,
    };
    static constexpr char16_t kVersion[] = u"0.6.3.2";
    static constexpr char16_t kFilter[] = u"Rectina File (*.rtn) |*.rtn||";

    explicit AutoCorrectEditorDialog(Platform& platform);

    const DictionaryPaths& paths() const { return paths_; }

    static DialogTemplate MakeTemplate();
    static MenuBar MakeMenuBar();

protected:
    void OnInitDialog() override;
    void Relayout() override;

    Verdict ValidateEntry(EntryMode mode) override;
    std::pair<Text, Text> EntryPair() override;
    void ShowRowInFields(int row) override;
    void ResetEntryFields() override;
    void Import() override;
    void Export() override;
    void AfterFill() override;
    // Save writes the rows themselves: nothing to collect first.
    void CollectForSave() override {}
    SaveResult SaveDeviceFile() override;
    std::optional<LoadResult> ReloadDeviceFile() override;
    void ReleaseData() override;

private:
    struct DesignRects {
        Rect list, del, edit, correct, original;
    };

    Control& Field(int id) const { return *FindControl(id); }

    DictionaryPaths paths_;
    DesignRects design_;
};

}  // namespace wordtools
