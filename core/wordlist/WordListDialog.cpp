#include "core/wordlist/WordListDialog.h"

#include "core/exchange/ExchangeFile.h"
#include "core/shell/ShellOperations.h"
#include "core/wordlist/WordListExchange.h"

namespace wordtools {

namespace {

// What the user is told when Export had to write '?' for letters the code page lacks.
Text ChangedWordsNotice(std::size_t count) {
    const Text number = DecimalText(static_cast<long long>(count));
    if (count == 1) {
        return u"1 word holds letters that the device's code page cannot store; they were "
               u"exported as '?'.";
    }
    return number +
           u" words hold letters that the device's code page cannot store; they were exported "
           u"as '?'.";
}

}  // namespace

WordListDialog::WordListDialog(Platform& platform, WordListProfile profile,
                               std::unique_ptr<WordListHooks> hooks)
    : EditorDialog(platform, MakeTemplate(profile), MakeMenuBar(profile),
                   EditorCommands{kSave, kImport, kExport, kAbout},
                   EditorTexts{profile.saveQuestion, profile.deviceFileName, profile.version}),
      profile_(std::move(profile)),
      hooks_(std::move(hooks)) {}

DialogTemplate WordListDialog::MakeTemplate(const WordListProfile& profile) {
    DialogTemplate t;
    t.caption = profile.caption;
    t.widthDlu = 137;
    t.heightDlu = 106;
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

MenuBar WordListDialog::MakeMenuBar(const WordListProfile& profile) {
    MenuBar bar;
    bar.resourceId = profile.menuBarId;
    bar.popups = {
        {u"Tools",
         kToolsButton,
         kToolsLabel,
         {MenuCommand(u"Clear", kClear), MenuSeparator(), MenuCommand(u"Save", kSave),
          MenuSeparator(), MenuCommand(u"Import", kImport), MenuCommand(u"Export", kExport)}},
        {u"Menu",
         kMenuButton,
         kMenuLabel,
         {MenuCommand(u"About", kAbout), MenuSeparator(), MenuCommand(u"Exit", kIdCancel)}},
    };
    return bar;
}

void WordListDialog::OnInitDialog() {
    design_ = DesignRects{ScreenRectOf(kList), ScreenRectOf(kDelete), ScreenRectOf(kEdit),
                          ScreenRectOf(kAdd), ScreenRectOf(kWordField)};
    Relayout();

    if (!hooks_->IsInstalled()) {
        MessageBox(profile_.notInstalledMessage, MessageStyle::ok);
        SetModified(false);
        EndDialog(kIdCancel);
        return;
    }
    LoadResult load;
    {
        WaitCursor wait(platform_.prompter);
        words_.clear();
        load = hooks_->LoadDeviceFile(words_);
        FillListControl();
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
    RecordScreenSize();
    const int screenWidth = recordedScreen().width;
    const Rect client = ClientRect();
    const int margin = design_.list.left;
    // The list's bottom margin equals the Word field's top margin.
    ResizeControl(kList, screenWidth - 2 * margin,
                  client.bottom - ClientY(design_.list.top) - ClientY(design_.word.top));
    AlignButtonRow(kDelete, kEdit, kAdd, design_.del, design_.edit, margin);
    ResizeControl(kWordField, screenWidth - design_.word.left - margin, design_.word.height());
}

WordListDialog::Verdict WordListDialog::Refuse(const Text& message) {
    MessageBox(message, MessageStyle::ok);
    SetFocus(kWordField);
    return Verdict::refused;
}

WordListDialog::Verdict WordListDialog::CheckEntry() {
    Control& field = WordField();
    field.SetText(TrimWhiteSpace(field.text()));
    const Text& text = field.text();
    if (text.empty() || !InWordRange(profile_, text))
        return Refuse(kInvalidWord);
    if (text.size() < profile_.minWordLength)
        return Refuse(profile_.lengthMessage);
    SetModified(true);
    if (list().FindStringExact(text) >= 0) {
        MessageBox(kDuplicateWord, MessageStyle::ok);
        field.SetText(u"");
        SetFocus(kWordField);
        return Verdict::refused;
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
    if (row >= 0)
        list().DeleteString(row);
    InsertAndSelect(lastAccepted_);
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
    words_.clear();
    FillListControl();
    SetModified(true);
}

void WordListDialog::FillListControl() {
    list().ReplaceAll(std::move(words_));
    words_.clear();
    WordField().SetText(u"");
}

void WordListDialog::CollectListControl() {
    const ListBox& rows = list();
    words_.clear();
    words_.reserve(static_cast<std::size_t>(rows.Count()));
    for (int row = 0; row < rows.Count(); ++row)
        words_.push_back(rows.GetText(row));
}

SaveResult WordListDialog::SaveDeviceFile() {
    SaveResult result = hooks_->SaveDeviceFile(words_);
    words_.clear();
    return result;
}

void WordListDialog::Import() {
    words_.clear();
    FileDialogRequest request;
    request.kind = FileDialogKind::open;
    request.filter = profile_.filter;
    request.defaultExtension = profile_.importDefaultExtension;
    request.hideReadOnly = true;
    const std::optional<Text> path = platform_.prompter.ShowFileDialog(request);
    if (!path || path->empty())
        return;
    std::string bytes;
    const Status read = platform_.files.ReadFile(*path, &bytes);
    if (!read.ok()) {
        // The rows stay: a file that could not be read is not an empty list.
        ReportFailure(kImportFailed, read);
        return;
    }
    WaitCursor wait(platform_.prompter);
    const Text text = DecodeExchangeText(bytes, platform_.codePage);
    ParseImportedWords(text, IsWeightedListPath(*path), profile_, words_);
    SetModified(true);
    FillListControl();
}

void WordListDialog::Export() {
    CollectListControl();
    FileDialogRequest request;
    request.kind = FileDialogKind::save;
    request.filter = profile_.filter;
    request.defaultExtension = profile_.exportDefaultExtension;
    request.defaultFileName = profile_.exportDefaultFileName;
    request.overwritePrompt = true;
    const std::optional<Text> path = platform_.prompter.ShowFileDialog(request);
    if (!path || path->empty()) {
        words_.clear();
        return;
    }
    const ExportedWords exported = FormatExportedWords(words_, platform_.codePage);
    words_.clear();
    const Status written = platform_.files.WriteFile(*path, exported.bytes);
    if (!written.ok()) {
        ReportFailure(kExportFailed, written);
        return;
    }
    if (exported.changedWords > 0)
        MessageBox(ChangedWordsNotice(exported.changedWords), MessageStyle::ok);
}

void WordListDialog::ShowAbout() {
    const Text text =
        profile_.aboutText != nullptr ? profile_.aboutText() : EditorAboutText(profile_.version);
    ShowAboutText(platform_, caption(), text);
}

}  // namespace wordtools
