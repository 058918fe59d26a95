#include "core/pairlist/TwoColumnListEditor.h"

namespace wordtools {

TwoColumnListEditor::TwoColumnListEditor(Platform& platform, DialogTemplate dialogTemplate,
                                         MenuBar menuBar, ControlIds ids, EditorCommands commands,
                                         EditorTexts texts, AfterSaveStep afterSave)
    : EditorDialog(platform, std::move(dialogTemplate), std::move(menuBar), commands,
                   std::move(texts), afterSave),
      ids_(ids) {}

int TwoColumnListEditor::SelectedRow() const {
    const ListView& rows = list();
    const int mark = rows.SelectionMark();
    return rows.IsSelected(mark) ? mark : -1;
}

bool TwoColumnListEditor::FindDuplicateKey(TextView key, EntryMode mode) const {
    const ListView& rows = list();
    if (mode == EntryMode::add)
        return rows.FindItem(key) >= 0;
    return rows.FindItemExcept(key, rows.SelectionMark()) >= 0;
}

void TwoColumnListEditor::Add() {
    BeforeEntry();
    if (ValidateEntry(EntryMode::add) == Verdict::refused)
        return;
    auto [key, value] = EntryPair();
    ListView& rows = list();
    // The key is unique with case ignored once accepted, so the inserted row is the one the
    // control's find would report.
    const int row = rows.InsertItem(std::move(key));
    rows.SetItemText(row, 1, std::move(value));
    SelectRow(row);
    ResetEntryFields();
}

void TwoColumnListEditor::Edit() {
    const int row = SelectedRow();
    if (!RequireSelectedRow(row))
        return;
    BeforeEntry();
    if (ValidateEntry(EntryMode::edit) == Verdict::refused)
        return;
    auto [key, value] = EntryPair();
    ListView& rows = list();
    // The row keeps its place until the rows are next refilled.
    rows.SetItemText(row, 0, std::move(key));
    rows.SetItemText(row, 1, std::move(value));
    SelectRow(row);
}

void TwoColumnListEditor::Delete() {
    const int row = SelectedRow();
    if (!RequireSelectedRow(row) || !ConfirmDelete(list().ItemText(row, 0)))
        return;
    list().DeleteItem(row);
    ResetEntryFields();
    SetModified(true);
}

void TwoColumnListEditor::FillRows(RowStore rows) {
    list().ReplaceAllItems(std::move(rows));
    AfterFill();
}

bool TwoColumnListEditor::OnCommand(int commandId) {
    if (commandId == ids_.add) {
        Add();
    } else if (commandId == ids_.edit) {
        Edit();
    } else if (commandId == ids_.del || commandId == kRowMenuDelete) {
        Delete();
    } else if (commandId > kRowMenuDelete && commandId <= kRowMenuLast) {
        // The row menu's range; only its first command acts.
    } else {
        return EditorDialog::OnCommand(commandId);
    }
    return true;
}

void TwoColumnListEditor::OnNotify(int controlId, Notice notice, ScreenPoint point) {
    if (controlId != ids_.list)
        return;
    if (notice == Notice::click || notice == Notice::returnKey) {
        ShowSelection();
    } else if (notice == Notice::contextMenu) {
        RowMenu(point);
    }
}

void TwoColumnListEditor::ShowSelection() {
    const int row = SelectedRow();
    if (row >= 0)
        ShowRowInFields(row);
}

void TwoColumnListEditor::RowMenu(ScreenPoint point) {
    if (SelectedRow() < 0)
        return;
    const int chosen = platform_.prompter.TrackPopupMenu({{u"Delete", kRowMenuDelete}}, point);
    if (chosen != 0)
        Command(chosen);
}

// After Add and after Edit alike: the row the user just changed is the one to see, even when
// the list was scrolled away from it in between.
void TwoColumnListEditor::SelectRow(int row) {
    ListView& rows = list();
    SetFocus(ids_.list);
    rows.SetSelectionMark(row);
    rows.SelectAndFocus(row);
    rows.EnsureVisible(row);
}

}  // namespace wordtools
