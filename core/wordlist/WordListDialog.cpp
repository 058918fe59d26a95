#include "core/wordlist/WordListDialog.h"

#include "core/exchange/ExchangeCommands.h"
#include "core/exchange/ExchangeFile.h"
#include "core/exchange/ExchangeFormat.h"
#include "core/shell/ShellOperations.h"

namespace wordtools {

namespace {

// What the user is told when Export had to write '?' for letters the code page lacks.
Text ChangedWordsNotice(std::size_t count) {
    if (count == 1) {
        return u"1 word holds letters that the device's code page cannot store; they were "
               u"exported as '?'.";
    }
    return DecimalText(static_cast<long long>(count)) +
           u" words hold letters that the device's code page cannot store; they were exported "
           u"as '?'.";
}

ExchangeDialogs DialogsOf(const WordListProfile& profile) {
    return {profile.filter, profile.exportDefaultExtension, profile.exportDefaultFileName,
            profile.importDefaultExtension};
}

}  // namespace

WordListDialog::WordListDialog(Platform& platform, WordListProfile profile,
                               std::unique_ptr<WordListHooks> hooks)
    : EditorDialog(platform, MakeTemplate(profile), MakeMenuBar(),
                   EditorCommands{kSave, kImport, kExport, kAbout},
                   EditorTexts{profile.saveQuestion, profile.deviceFileName, profile.version}),
      profile_(std::move(profile)),
      hooks_(std::move(hooks)) {}

DialogTemplate WordListDialog::MakeTemplate(const WordListProfile& profile) {
    DialogTemplate t;
    t.caption = profile.caption;
    using K = ControlKind;
    const auto left = TextAlignment::left;
    t.controls = {
        TemplateControl(kAdd, K::pushButton, u"Add", {32, 14, 32, 10}),
        TemplateControl(kEdit, K::pushButton, u"Edit", {67, 14, 32, 10}),
        TemplateControl(kDelete, K::pushButton, u"Delete", {102, 14, 32, 10}),
        TemplateControl(kList, K::listBox, u"", {4, 25, 130, 75}, left, u"Words"),
        TemplateControl(profile.wordLabelId, K::label, u"Word:", {5, 3, 21, 8}),
        TemplateControl(kWordField, K::editField, u"", {27, 2, 107, 10}, left, u"Word"),
    };
    t.controls[4].verticallyCentered = true;
    return t;
}

MenuBar WordListDialog::MakeMenuBar() {
    MenuPopup tools{
        u"Tools",
        kToolsButton,
        {MenuCommand(u"Clear", kClear), MenuSeparator(), MenuCommand(u"Save", kSave),
         MenuSeparator(), MenuCommand(u"Import", kImport), MenuCommand(u"Export", kExport)}};
    return EditorMenuBar(std::move(tools), kMenuButton, kAbout);
}

void WordListDialog::OnInitDialog() {
    design_ = DesignRects{ScreenRectOf(kList), ScreenRectOf(kDelete), ScreenRectOf(kEdit),
                          ScreenRectOf(kAdd), ScreenRectOf(kWordField)};
    Relayout();

    if (!hooks_->IsInstalled()) {
        const Status why = hooks_->WhyNotInstalled();
        MessageBox(why.kind() == Status::Kind::notFound
                       ? profile_.notInstalledMessage
                       : WithReason(profile_.caption +
                                        u" cannot tell whether its input method is installed.",
                                    why),
                   MessageStyle::ok);
        SetModified(false);
        EndDialog(kIdCancel);
        return;
    }
    LoadResult load;
    {
        // Straight from the file into the rows: no string per word on the way.
        WaitCursor wait(platform_.prompter);
        load = LoadIntoList();
    }
    ReportDeviceFileLoad(load);
}

bool WordListDialog::OnCommand(int commandId) {
    switch (commandId) {
        case kAdd:
            Add();
            return true;
        case kEdit:
            Edit();
            return true;
        case kDelete:
            Delete();
            return true;
        case kClear:
            Clear();
            return true;
        default:
            return EditorDialog::OnCommand(commandId);
    }
}

void WordListDialog::OnNotify(int controlId, Notice notice, ScreenPoint) {
    if (controlId != kList || notice != Notice::selectionChange)
        return;
    const int row = list().CurrentSelection();
    if (row >= 0)
        WordField().SetText(list().GetText(row));
}

void WordListDialog::Relayout() {
    // The list's bottom margin equals the Word field's top margin.
    const int margin = RelayoutListAndButtons(
        {kList, kDelete, kEdit, kAdd, design_.list, design_.del, design_.edit},
        ClientY(design_.word.top));
    StretchToMargin(kWordField, design_.word, margin);
}

WordListDialog::Verdict WordListDialog::CheckEntry() {
    Control& field = WordField();
    field.SetText(TrimWhiteSpace(field.text()));
    const Text& text = field.text();
    if (text.empty() || !InWordRange(profile_, text))
        return RefuseEntry(kInvalidWord, kWordField);
    if (text.size() < profile_.minWordLength)
        return RefuseEntry(profile_.lengthMessage, kWordField);
    SetModified(true);
    if (list().FindStringExact(text) >= 0) {
        const Verdict refused = RefuseEntry(kDuplicateWord, kWordField);
        field.SetText(u"");
        return refused;
    }
    lastAccepted_ = text;
    return Verdict::accepted;
}

void WordListDialog::InsertAndSelect(Text word) {
    // No row equals the accepted word with case ignored, so every row before its sorted place
    // sorts below it and cannot begin with it: the new row is the first that does, the row the
    // prefix selection would pick.
    const int row = list().AddString(std::move(word));
    list().SetCurrentSelection(row);
}

void WordListDialog::Add() {
    if (CheckEntry() == Verdict::refused)
        return;
    WordField().SetText(u"");
    InsertAndSelect(lastAccepted_);
}

void WordListDialog::Edit() {
    // The selected row itself is replaced, never another row that only equals its text.
    const int row = list().CurrentSelection();
    const Text old = row >= 0 ? list().GetText(row) : Text();
    if (CheckEntry() == Verdict::refused)
        return;
    if (lastAccepted_ == old)
        return;
    if (row < 0) {
        InsertAndSelect(lastAccepted_);
        return;
    }
    // Removed and added at its sorted place in one step (the row the prefix selection would
    // pick, as for Add).
    list().SetCurrentSelection(list().ReplaceString(row, lastAccepted_));
}

void WordListDialog::Delete() {
    const int row = list().CurrentSelection();
    if (!RequireSelectedRow(row) || !ConfirmDelete(list().GetText(row)))
        return;
    list().DeleteString(row);
    WordField().SetText(u"");
    SetModified(true);
}

void WordListDialog::Clear() {
    if (!ConfirmClear())
        return;
    FillListControl(RowStore());
    SetModified(true);
}

void WordListDialog::FillListControl(RowStore rows) {
    list().ReplaceAll(std::move(rows));
    WordField().SetText(u"");
}

void WordListDialog::FillListControlSorted(RowStore rows) {
    list().ReplaceAllSorted(std::move(rows));
    WordField().SetText(u"");
}

LoadResult WordListDialog::LoadIntoList() {
    RowStore rows;
    bool sorted = false;
    const LoadResult load = hooks_->LoadDeviceFileForList(rows, sorted);
    if (sorted)
        FillListControlSorted(std::move(rows));
    else
        FillListControl(std::move(rows));
    return load;
}

std::optional<LoadResult> WordListDialog::ReloadDeviceFile() {
    return LoadIntoList();
}

SaveResult WordListDialog::SaveDeviceFile() {
    return hooks_->SaveDeviceFile(list().rows());
}

void WordListDialog::Import() {
    std::string bytes;
    const ImportResult result =
        ImportChosenFile(platform_, ImportDialogRequest(DialogsOf(profile_)), &bytes);
    if (result.outcome == ImportOutcome::cancelled)
        return;
    if (result.outcome == ImportOutcome::unreadable) {
        // The rows stay: a file that could not be read is not an empty list.
        ReportFailure(kImportFailed, result.status);
        return;
    }
    WaitCursor wait(platform_.prompter);
    // The exchange list as this editor reads it: plain or weighted lines by the path, its own
    // word rule, no weights kept.
    const ExchangeListFormat format(
        {.lines = LineKindOfPath(result.path), .word = profile_.wordRange});
    FileRows read;
    (void)format.Read(std::move(bytes), FormatContext{platform_.codePage}, ReadDetail::rows, read);
    RowStore rows = std::move(read.rows);
    SetModified(true);
    FillListControl(std::move(rows));
}

void WordListDialog::Export() {
    const RowStore& rows = list().rows();
    std::size_t changed = 0;
    // Plain lines whatever the path: these editors keep no weights. The rows are written
    // where they lie, with no copy of the list.
    const ExportResult result =
        ExportToChosenFile(platform_, ExportDialogRequest(DialogsOf(profile_)), [&](const Text&) {
            return FormatPlainLines(
                rows.size(), [&](std::size_t i) { return rows.View(static_cast<int>(i), 0); },
                platform_.codePage, &changed);
        });
    if (result.outcome == ExportOutcome::failed) {
        ReportFailure(kExportFailed, result.status);
    } else if (result.outcome == ExportOutcome::written && changed > 0) {
        MessageBox(ChangedWordsNotice(changed), MessageStyle::ok);
    }
}

void WordListDialog::ShowAbout() {
    const Text text =
        profile_.aboutText != nullptr ? profile_.aboutText() : EditorAboutText(profile_.version);
    ShowAboutText(platform_, caption(), text);
}

}  // namespace wordtools
