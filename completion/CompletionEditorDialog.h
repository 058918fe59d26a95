#pragma once
// Complora's one dialog: the device's word completion list as rows of word and weight, a Word
// field, a weight slider with its readout, Add, Edit and Delete, and the "Tools" and "Menu"
// pop-ups (Clear, Save, Import, Export, About, Exit). It is the two-column list editor with
// Complora's fields, entry rules and texts. It does not draw.

#include "completion/CompletionFormat.h"
#include "core/pairlist/TwoColumnListEditor.h"
#include "core/shell/Platform.h"

namespace wordtools {

class CompletionEditorDialog : public TwoColumnListEditor {
public:
    // Control and command numbers of the dialog and its menu.
    enum : int {
        kWordField = 1006,
        kSlider = 1010,
        kAdd = 1002,
        kEdit = 1003,
        kDelete = 1005,
        kList = 1012,
        kWordLabel = 1014,
        kWeightCaption = 1015,
        kWeightLabel = 1011,
        kClear = 1009,
        kSave = 1000,
        kImport = 1004,
        kExport = 1007,
        kAbout = 1008,
    };
    static constexpr char16_t kVersion[] = u"0.8.2.2";
    static constexpr int kSliderMaximum = kMaxWeight - kMinWeight;

    explicit CompletionEditorDialog(Platform& platform);

    // weight = position + kMinWeight, so the slider's 0..kSliderMaximum gives the list's
    // weights kMinWeight..kMaxWeight.
    static int WeightFromSliderPosition(int position) { return position + kMinWeight; }

    static DialogTemplate MakeTemplate();
    static MenuBar MakeMenuBar();

protected:
    void OnInitDialog() override;
    bool OnCommand(int commandId) override;
    void OnNotify(int controlId, Notice notice, ScreenPoint point) override;
    void Relayout() override;

    Verdict ValidateEntry(EntryMode mode) override;
    std::pair<Text, Text> EntryPair() override;
    void ShowRowInFields(int row) override;
    void ResetEntryFields() override;
    void Import() override;
    void Export() override;
    void AfterFill() override;
    void BeforeEntry() override;
    // Save writes the rows themselves: nothing to collect first.
    void CollectForSave() override {}
    SaveResult SaveDeviceFile() override;
    std::optional<LoadResult> ReloadDeviceFile() override;

private:
    struct DesignRects {
        Rect list, del, edit, add, weightLabel, slider, word;
    };

    void Clear();
    void SliderMoved();
    Control& Field(int id) const { return *FindControl(id); }

    DesignRects design_;
    int entrySliderPosition_ = 0;
};

}  // namespace wordtools
