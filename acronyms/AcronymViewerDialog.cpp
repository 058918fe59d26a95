#include "acronyms/AcronymViewerDialog.h"

#include "acronyms/AcronymFile.h"
#include "core/shell/ShellOperations.h"

namespace wordtools {

AcronymViewerDialog::AcronymViewerDialog(Platform& platform)
    : Dialog(platform, MakeTemplate(), MakeMenuBar()) {}

DialogTemplate AcronymViewerDialog::MakeTemplate() {
    DialogTemplate t;
    t.caption = u"Glossly";
    t.controls = {
        TemplateControl(kList, ControlKind::listView, u"List1", {0, 0, 135, 105},
                        TextAlignment::left, u"Acronyms"),
    };
    return t;
}

MenuBar AcronymViewerDialog::MakeMenuBar() {
    // No menu resource: the dialog adds two text buttons to its empty bar, each a command of
    // its own.
    MenuBar bar;
    bar.popups = {
        {u"About", kAbout, {}},
        {u"Exit", kExit, {}},
    };
    return bar;
}

void AcronymViewerDialog::OnInitDialog() {
    const LoadResult loaded = LoadAcronymFile(platform_, table_, AcronymOrder::sorted);

    // The widths come from the screen recorded when the dialog was made, and stay.
    const double factor = ScreenScaleFactor(recordedScreen());
    list().InsertColumn(0, u"Acronym", 0);
    list().InsertColumn(1, u"Meaning", 0);
    list().SetColumnWidth(0, ScaledColumnWidth(kAcronymWidth, factor));
    list().SetColumnWidth(1, ScaledColumnWidth(kMeaningWidth, factor));

    FillRowsFromTable();
    Relayout();
    SetFocus(kList);

    // A missing file is an empty list; one that is there but cannot be read is said so.
    if (loaded.outcome == LoadOutcome::unreadable) {
        MessageBox(u"acronym.xml could not be read, so the list starts empty.\r\n" +
                       FromUtf8(loaded.status.message()),
                   MessageStyle::ok);
    }
}

void AcronymViewerDialog::FillRowsFromTable() {
    // The table's rows become the list's, each with its meaning, already in the list's order:
    // the reading sorted them to find the repeats. No search per row, no copy of a text.
    list().ReplaceAllSortedItems(table_.TakeRows());
}

bool AcronymViewerDialog::OnCommand(int commandId) {
    if (commandId == kAbout) {
        ShowAboutText(platform_, caption(), AboutText(kVersion, AboutLineBreak::lf));
        return true;
    }
    return false;
}

void AcronymViewerDialog::OnNotify(int controlId, Notice notice, ScreenPoint) {
    if (controlId == kList && (notice == Notice::doubleClick || notice == Notice::returnKey))
        ShowMeaning();
}

void AcronymViewerDialog::ShowMeaning() {
    const int row = list().SelectionMark();
    if (row < 0 || !list().IsSelected(row))
        return;
    MessageBox(list().ItemText(row, 1), MessageStyle::okInformation, list().ItemText(row, 0));
}

void AcronymViewerDialog::Relayout() {
    RecordScreenSize();
    const Rect client = ClientRect();
    list().SetRect(Rect{client.left, client.top, client.right, client.bottom});
    const int mark = list().SelectionMark();
    if (mark >= 0 && list().IsSelected(mark))
        list().EnsureVisible(mark);
}

}  // namespace wordtools
