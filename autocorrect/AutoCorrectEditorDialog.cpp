#include "autocorrect/AutoCorrectEditorDialog.h"

#include "core/exchange/ExchangeCommands.h"
#include "core/shell/ShellOperations.h"

namespace wordtools {

namespace {

constexpr char16_t kFillBoth[] = u"Please fill in both fields before proceeding";
constexpr char16_t kNoSpaces[] = u"Spaces are not allowed in the original word";
constexpr char16_t kDuplicate[] = u"Duplicate word is not allowed in the list";
// Rectina's own exchange file, the .rtn, in the dictionary's format whatever name it is given.
const ExchangeDialogs kExchangeDialogs{AutoCorrectEditorDialog::kFilter, u"*.rtn", u"autocorrect",
                                       u"*.cpx"};
// A TAB or a line break would split the entry in the dictionary file, and U+0000 would end the
// file for its reader, losing every entry after it.
constexpr char16_t kNoTabsOrLineBreaks[] =
    u"Tabs, line breaks and null characters are not allowed in the words";
constexpr char16_t kSaveQuestion[] =
    u"Are you sure you want to overwrite the auto-correction dictionary?";

}  // namespace

AutoCorrectEditorDialog::AutoCorrectEditorDialog(Platform& platform)
    : TwoColumnListEditor(platform, MakeTemplate(), MakeMenuBar(),
                          ControlIds{kList, kAdd, kEdit, kDelete},
                          EditorCommands{kSave, kImport, kExport, kAbout},
                          EditorTexts{kSaveQuestion, u"The auto-correction dictionary", kVersion},
                          AfterSaveStep::offerSoftReset) {}

DialogTemplate AutoCorrectEditorDialog::MakeTemplate() {
    DialogTemplate t;
    t.caption = u"Rectina";
    using K = ControlKind;
    const auto left = TextAlignment::left;
    t.controls = {
        TemplateControl(kAdd, K::pushButton, u"Add", {25, 27, 35, 10}),
        TemplateControl(kEdit, K::pushButton, u"Edit", {62, 27, 35, 10}),
        TemplateControl(kDelete, K::pushButton, u"Delete", {99, 27, 35, 10}),
        TemplateControl(kList, K::listView, u"", {4, 38, 130, 62}, left, u"Corrections"),
        TemplateControl(kOriginalField, K::editField, u"", {35, 1, 99, 12}, left, u"Original"),
        TemplateControl(kCorrectField, K::editField, u"", {35, 14, 99, 12}, left, u"Correct"),
        TemplateControl(0, K::label, u"Original:", {4, 3, 28, 8}),
        TemplateControl(0, K::label, u"Correct:", {4, 16, 28, 8}),
    };
    return t;
}

MenuBar AutoCorrectEditorDialog::MakeMenuBar() {
    MenuPopup tools{u"Tools",
                    32771,
                    {MenuCommand(u"Save", kSave), MenuSeparator(), MenuCommand(u"Import", kImport),
                     MenuCommand(u"Export", kExport)}};
    return EditorMenuBar(std::move(tools), 32774, kAbout);
}

void AutoCorrectEditorDialog::OnInitDialog() {
    // The factor uses the screen size taken when the dialog was made.
    const double factor = ScreenScaleFactor(recordedScreen());
    list().InsertColumn(0, u"Original Word", ScaledColumnWidth(100, factor));
    list().InsertColumn(1, u"Correct Word", ScaledColumnWidth(110, factor));
    DictionaryLoad load;
    {
        WaitCursor wait(platform_.prompter);
        paths_ = ChooseDictionaryPaths(platform_.system, platform_.files);
        // Straight from the file into the rows: no buffer of strings on the way.
        RowStore rows;
        load = LoadDictionary(platform_.files, paths_, rows);
        if (!rows.empty())
            FillRows(std::move(rows));
        design_ = DesignRects{ScreenRectOf(kList), ScreenRectOf(kDelete), ScreenRectOf(kEdit),
                              ScreenRectOf(kCorrectField), ScreenRectOf(kOriginalField)};
        Relayout();
    }
    if (!ReportDeviceFileLoad(load))
        return;
    if (load.source == DictionarySource::backup) {
        // The rows are not on the device under the dictionary's name: closing offers to save.
        SetModified(true);
        MessageBox(
            u"The auto-correction dictionary was missing, so the list was read from its "
            u"backup " +
                paths_.backupPath + u". Save writes it back as the dictionary.",
            MessageStyle::ok);
    }
}

std::optional<LoadResult> AutoCorrectEditorDialog::ReloadDeviceFile() {
    RowStore rows;
    DictionaryLoad load = LoadDictionary(platform_.files, paths_, rows);
    FillRows(std::move(rows));
    return static_cast<LoadResult>(std::move(load));
}

void AutoCorrectEditorDialog::Relayout() {
    const DesignRects& d = design_;
    // The list's bottom margin is the original-word field's top four times.
    const int margin = RelayoutListAndButtons({kList, kDelete, kEdit, kAdd, d.list, d.del, d.edit},
                                              4 * ClientY(d.original.top));
    // Both fields start at the original-word field's left.
    StretchToMargin(kCorrectField,
                    {d.original.left, d.correct.top, d.correct.right, d.correct.bottom}, margin);
    StretchToMargin(kOriginalField, d.original, margin);
}

TwoColumnListEditor::Verdict AutoCorrectEditorDialog::ValidateEntry(EntryMode mode) {
    Control& original = Field(kOriginalField);
    Control& correct = Field(kCorrectField);
    original.SetText(TrimWhiteSpace(original.text()));
    correct.SetText(TrimWhiteSpace(correct.text()));
    if (original.text().empty() || correct.text().empty())
        return RefuseEntry(kFillBoth);
    if (original.text().find(u' ') != Text::npos)
        return RefuseEntry(kNoSpaces);
    constexpr TextView kCutters(u"\t\r\n\0", 4);
    if (original.text().find_first_of(kCutters) != Text::npos ||
        correct.text().find_first_of(kCutters) != Text::npos)
        return RefuseEntry(kNoTabsOrLineBreaks);
    if (FindDuplicateKey(original.text(), mode)) {
        // The fields are emptied and the original focused before the message shows.
        ResetEntryFields();
        SetFocus(kOriginalField);
        return RefuseEntry(kDuplicate);
    }
    SetModified(true);
    return Verdict::accepted;
}

std::pair<Text, Text> AutoCorrectEditorDialog::EntryPair() {
    return {Field(kOriginalField).text(), Field(kCorrectField).text()};
}

void AutoCorrectEditorDialog::ShowRowInFields(int row) {
    Field(kOriginalField).SetText(list().ItemText(row, 0));
    Field(kCorrectField).SetText(list().ItemText(row, 1));
}

void AutoCorrectEditorDialog::ResetEntryFields() {
    Field(kOriginalField).SetText(u"");
    Field(kCorrectField).SetText(u"");
}

// The buffer keeps the pairs as last read or collected.
void AutoCorrectEditorDialog::AfterFill() {
    ResetEntryFields();
}

SaveResult AutoCorrectEditorDialog::SaveDeviceFile() {
    // Written from the rows as they stand, in row order.
    return SaveDictionary(platform_.files, paths_, list().rows());
}

void AutoCorrectEditorDialog::Import() {
    const std::optional<Text> path =
        AskForPath(platform_.prompter, ImportDialogRequest(kExchangeDialogs));
    if (!path)
        return;

    // Whatever its name, the chosen file is read as auto-correction text through the working
    // copy. A copy keeps its source's attributes, so an earlier import's copy may be read-only:
    // clear it away first, so this copy replaces it.
    DeleteWorkingCopy(platform_.files, paths_);
    const Status copied = platform_.files.CopyFile(*path, paths_.workingCopyPath, false);
    if (!copied.ok()) {
        ReportFailure(kImportFailed, copied);
        return;
    }
    RowStore imported;
    if (!ReadCorrectionFile(platform_.files, paths_, imported)) {
        // Keep the rows and the flag as they are rather than fall back to the pairs last read,
        // which would drop the user's edits.
        MessageBox(u"The file holds no auto-correction entry.", MessageStyle::ok);
        return;
    }
    SetModified(true);
    WaitCursor wait(platform_.prompter);
    FillRows(std::move(imported));
}

void AutoCorrectEditorDialog::Export() {
    // Written from the rows as they stand, in row order.
    const ExportResult result =
        ExportToChosenFile(platform_, ExportDialogRequest(kExchangeDialogs),
                           [this](const Text&) { return FormatCorrectionFile(list().rows()); });
    if (result.outcome == ExportOutcome::failed)
        ReportFailure(kExportFailed, result.status);
}

// The working copy goes at the end of the run, however it ends.
void AutoCorrectEditorDialog::ReleaseData() {
    DeleteWorkingCopy(platform_.files, paths_);
}

}  // namespace wordtools
