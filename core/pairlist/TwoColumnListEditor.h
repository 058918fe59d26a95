#pragma once
// The editor shared by the two-column programs: a sorted two-column list whose rows are the
// working copy of the list while the dialog is open; a tap or Enter shows a row in the entry
// fields; Add, Edit and Delete under one set of rules; a tap-and-hold "Delete" menu; the
// duplicate-key test. Rows travel to and from files in the list's own RowStore (the tool's
// format fills a store for FillRows; its writer reads list().rows()), with no other carrier on
// the way. The flag, Close, Save and the shared commands are EditorDialog's.
//
// A tool derives from it and supplies its fields and rules through the hooks below and
// EditorDialog's. It does not read or write any file itself.

#include <utility>

#include "core/controls/ListView.h"
#include "core/editor/EditorDialog.h"

namespace wordtools {

class TwoColumnListEditor : public EditorDialog {
public:
    static constexpr int kRowMenuDelete = 10000;
    static constexpr int kRowMenuLast = 10100;

    struct ControlIds {
        int list = 0;
        int add = 0;
        int edit = 0;
        int del = 0;
    };

    enum class EntryMode { add, edit };

    CommonCommands commonCommands() const override {
        return {EditorDialog::commonCommands().save, ids_.del};
    }
    ListView& list() const { return ControlAs<ListView>(ids_.list); }

    // The selection mark's row when that row is selected; -1 otherwise.
    int SelectedRow() const;
    // add: any row's key equals key (case ignored); edit: any row but the selection mark's.
    bool FindDuplicateKey(TextView key, EntryMode mode) const;

    void Add();
    void Edit();
    void Delete();
    // Replaces every row by the rows a reader built in a store (the list takes them); then the
    // tool's after-fill step.
    void FillRows(RowStore rows);

protected:
    TwoColumnListEditor(Platform& platform, DialogTemplate dialogTemplate, MenuBar menuBar,
                        ControlIds ids, EditorCommands commands, EditorTexts texts,
                        AfterSaveStep afterSave);

    // --- tool hooks ---
    // Reads and checks the entry fields, shows the tool's messages, runs FindDuplicateKey and
    // sets the flag when it accepts.
    virtual Verdict ValidateEntry(EntryMode mode) = 0;
    // The key and value that Add and Edit store, after ValidateEntry accepted.
    virtual std::pair<Text, Text> EntryPair() = 0;
    virtual void ShowRowInFields(int row) = 0;
    virtual void ResetEntryFields() = 0;
    virtual void AfterFill() = 0;
    // Runs when Add or Edit starts, before the checks (Complora reads its slider here).
    virtual void BeforeEntry() {}

    // EditorDialog's hook: the tools save from the list's own rows (SaveDeviceFile), so Save
    // collects nothing.
    void CollectForSave() override {}

    bool OnCommand(int commandId) override;
    void OnNotify(int controlId, Notice notice, ScreenPoint point) override;

private:
    void ShowSelection();
    void RowMenu(ScreenPoint point);
    void SelectRow(int row);

    ControlIds ids_;
};

}  // namespace wordtools
