#pragma once
// Glossly's one dialog: the acronym file's entries as rows of acronym and meaning, sorted by
// acronym, and a soft-key bar of two plain commands, About and Exit. A double tap or Enter on
// the selected row shows its meaning in a box captioned with the acronym. Nothing is edited
// and nothing is written. It does not draw.

#include "acronyms/AcronymTable.h"
#include "core/controls/ListView.h"
#include "core/shell/Dialog.h"

namespace wordtools {

class AcronymViewerDialog : public Dialog {
public:
    // Control and command numbers of the dialog and of the two soft keys.
    enum : int {
        kList = 1006,
        kAbout = 1004,
        kExit = kIdCancel,
    };
    static constexpr char16_t kVersion[] = u"0.3.4.2";
    // Column widths before ScreenScaleFactor.
    static constexpr int kAcronymWidth = 95;
    static constexpr int kMeaningWidth = 130;

    explicit AcronymViewerDialog(Platform& platform);

    static DialogTemplate MakeTemplate();
    static MenuBar MakeMenuBar();

    ListView& list() const { return ControlAs<ListView>(kList); }

protected:
    void OnInitDialog() override;
    bool OnCommand(int commandId) override;
    void OnNotify(int controlId, Notice notice, ScreenPoint point) override;
    void Relayout() override;

private:
    void FillRowsFromTable();
    void ShowMeaning();

    // The file's entries, until their rows move into the list.
    AcronymTable table_;
};

}  // namespace wordtools
