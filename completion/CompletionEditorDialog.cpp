/*
 * Builds the word-and-weight dialog and fills in the steps the two-column list editor leaves to
 * it: checking an entry, turning fields into a row and back, loading, saving, Import and Export.
 * The list's rows are the working data: loading and Import put them in through FillRows, and
 * saving and Export write from list().rows(). The slider holds the weight minus kMinWeight, so
 * code that moves between the two must apply that offset. OnInitDialog has to record the screen
 * and the design rectangles before Relayout, which computes from both.
 */
#include "completion/CompletionEditorDialog.h"

#include <algorithm>

#include "completion/CompletionExchange.h"
#include "completion/CompletionList.h"
#include "core/controls/SimpleControls.h"
#include "core/shell/ShellOperations.h"

namespace wordtools {

namespace {

constexpr char16_t kCompatibility[] =
    u"Complora is only compatible with Windows Mobile 5.0 and below.";
constexpr char16_t kEnterWord[] = u"Please enter a word before proceeding";
constexpr char16_t kInvalidCharacters[] =
    u"Spaces, unicode characters, accented characters and invalid symbols are not allowed in "
    u"the word.";
constexpr char16_t kTooShort[] = u"Please use words that are more than 3 characters in length.";
constexpr char16_t kDuplicate[] = u"Duplicate Word is not allowed in the list.";
constexpr char16_t kSaveQuestion[] =
    u"Are you sure you want to overwrite the word completion list?";

}  // namespace

// MakeTemplate and MakeMenuBar must stay static: they run to make the base class's arguments,
// before any part of this object exists.
CompletionEditorDialog::CompletionEditorDialog(Platform& platform)
    : TwoColumnListEditor(platform, MakeTemplate(), MakeMenuBar(),
                          ControlIds{kList, kAdd, kEdit, kDelete},
                          EditorCommands{kSave, kImport, kExport, kAbout},
                          EditorTexts{kSaveQuestion, u"The word completion list", kVersion},
                          AfterSaveStep::offerSoftReset) {}

DialogTemplate CompletionEditorDialog::MakeTemplate() {
    DialogTemplate t;
    t.caption = u"Complora";
    using K = ControlKind;
    const auto left = TextAlignment::left;
    // The order counts, because a control is picked by its index below. The weight label's "255"
    // lasts only until OnInitDialog sets the real starting text.
    t.controls = {
        TemplateControl(kWordField, K::editField, u"", {30, 1, 104, 10}, left, u"Word"),
        TemplateControl(kSlider, K::slider, u"Slider1", {30, 11, 90, 12}, left, u"Weight"),
        TemplateControl(kAdd, K::pushButton, u"Add", {30, 24, 34, 10}),
        TemplateControl(kEdit, K::pushButton, u"Edit", {65, 24, 34, 10}),
        TemplateControl(kDelete, K::pushButton, u"Delete", {100, 24, 34, 10}),
        TemplateControl(kList, K::listView, u"List1", {4, 35, 130, 65}, left, u"Words"),
        TemplateControl(kWordLabel, K::label, u"Word:", {5, 2, 21, 8}),
        TemplateControl(kWeightCaption, K::label, u"Weight:", {5, 13, 26, 8}),
        TemplateControl(kWeightLabel, K::label, u"255", {120, 13, 14, 8}, TextAlignment::right,
                        u"Weight value"),
    };
    // Index 6 must remain the kWordLabel entry; a control inserted before it would take over this
    // setting.
    t.controls[6].verticallyCentered = true;  // "Word:"

    return t;
}

MenuBar CompletionEditorDialog::MakeMenuBar() {
    MenuPopup tools{u"Tools",
                    32797,
                    {MenuCommand(u"Clear", kClear), MenuSeparator(), MenuCommand(u"Save", kSave),
                     // An item with empty text and the OK command: drawn as a divider.
                     MenuCommand(u"", kIdOk), MenuCommand(u"Import", kImport),
                     MenuCommand(u"Export", kExport)}};
    return EditorMenuBar(std::move(tools), 32801, kAbout);
}

void CompletionEditorDialog::OnInitDialog() {
    // Comes first because the column widths below and Relayout are worked out from the recorded
    // screen.
    RecordScreenSize();
    const double factor = ScreenScaleFactor(recordedScreen());
    list().InsertColumn(0, u"Word", ScaledColumnWidth(150, factor));
    list().InsertColumn(1, u"Weight", ScaledColumnWidth(60, factor));

    Slider& slider = ControlAs<Slider>(kSlider);
    // Weights 3..127 give positions 0..124, so position 0 goes with the label text "3" set below;
    // a change of kMinWeight must change that text too.
    slider.SetRange(0, kSliderMaximum);
    slider.SetReadoutOffset(WeightFromSliderPosition(0));
    slider.SetPosition(0);
    Field(kWeightLabel).SetText(u"3");

    // Taken before the first Relayout moves anything, so every layout starts from the template's
    // places and not from already shifted ones. The values are matched by position to the fields
    // of DesignRects.
    design_ =
        DesignRects{ScreenRectOf(kList),     ScreenRectOf(kDelete),      ScreenRectOf(kEdit),
                    ScreenRectOf(kAdd),      ScreenRectOf(kWeightLabel), ScreenRectOf(kSlider),
                    ScreenRectOf(kWordField)};
    Relayout();

    // On a newer system the dialog ends here as cancelled, before the word list file is read.
    if (IsNewerThanWindowsMobile5(platform_.system)) {
        MessageBox(kCompatibility, MessageStyle::ok);
        EndDialog(kIdCancel);
        return;
    }
    LoadResult load;
    {
        // Straight from the file into the rows: no buffer of strings on the way.
        WaitCursor wait(platform_.prompter);
        RowStore rows;
        load = LoadCompletionList(platform_.files, platform_.codePage, rows);
        if (!rows.empty())
            FillRows(std::move(rows));
    }
    // The block above has ended, so the wait cursor object is gone before the result is reported.
    SetFocus(kList);
    ReportDeviceFileLoad(load);
}

// Unlike OnInitDialog, this hands even an empty store to FillRows, so rows shown before a reload
// do not stay when the file gives none.
std::optional<LoadResult> CompletionEditorDialog::ReloadDeviceFile() {
    RowStore rows;
    const LoadResult load = LoadCompletionList(platform_.files, platform_.codePage, rows);
    FillRows(std::move(rows));
    return load;
}

bool CompletionEditorDialog::OnCommand(int commandId) {
    if (commandId == kClear) {
        Clear();
        return true;
    }
    return TwoColumnListEditor::OnCommand(commandId);
}

void CompletionEditorDialog::OnNotify(int controlId, Notice notice, ScreenPoint point) {
    if (controlId == kSlider && notice == Notice::scroll) {
        SliderMoved();
        return;
    }
    TwoColumnListEditor::OnNotify(controlId, notice, point);
}

void CompletionEditorDialog::Relayout() {
    // The list's bottom margin equals the Word field's top margin.
    const int margin = RelayoutListAndButtons(
        {kList, kDelete, kEdit, kAdd, design_.list, design_.del, design_.edit},
        ClientY(design_.word.top));

    // The label goes to the right margin at its design width, and the slider grows by the distance
    // the label moved: a label 20 further right makes the slider 20 wider.
    const int labelX = recordedScreen().width - margin - design_.weightLabel.width();
    MoveControl(kWeightLabel, labelX, ClientY(design_.weightLabel.top));
    const int labelShift = labelX - design_.weightLabel.left;
    ResizeControl(kSlider, design_.slider.width() + labelShift, design_.slider.height());

    StretchToMargin(kWordField, design_.word, margin);
}

// More than a check: it writes the trimmed word back to the field, where EntryPair later reads it,
// and marks the list modified on acceptance. The first failing rule decides the message, so a
// short word with an invalid character gets the character message.
TwoColumnListEditor::Verdict CompletionEditorDialog::ValidateEntry(EntryMode mode) {
    Control& word = Field(kWordField);
    word.SetText(TrimWhiteSpace(word.text()));
    const Text& text = word.text();
    if (text.empty())
        return RefuseEntry(kEnterWord, kWordField);
    if (!IsValidCompletionWord(text))
        return RefuseEntry(kInvalidCharacters, kWordField);
    // Three letters are refused, four are accepted.
    if (text.size() <= 3)
        return RefuseEntry(kTooShort, kWordField);
    // Of the refusals here, this one alone also resets the fields, after the message has been
    // requested.
    if (FindDuplicateKey(text, mode)) {
        const Verdict refused = RefuseEntry(kDuplicate, kWordField);
        ResetEntryFields();
        return refused;
    }
    SetModified(true);
    return Verdict::accepted;
}

// Keeps the slider position for EntryPair, which must run after this; otherwise the row would get
// the weight of an earlier entry.
void CompletionEditorDialog::BeforeEntry() {
    entrySliderPosition_ = ControlAs<Slider>(kSlider).position();
}

// Uses the position kept by BeforeEntry, not the slider's present one; position 97 gives the
// weight text "100".
std::pair<Text, Text> CompletionEditorDialog::EntryPair() {
    return {Field(kWordField).text(), DecimalText(WeightFromSliderPosition(entrySliderPosition_))};
}

void CompletionEditorDialog::ShowRowInFields(int row) {
    const Text& weight = list().ItemText(row, 1);
    Field(kWordField).SetText(list().ItemText(row, 0));
    Field(kWeightLabel).SetText(weight);
    // A weight text outside 3..127 (possible after Import) puts the slider at its nearest end;
    // the label still shows the text as the row holds it.
    const long long read =
        std::clamp<long long>(ReadLeadingInteger(weight), kMinWeight, kMaxWeight);
    // Weight "100" gives position 97; "200" is first clamped to 127 and gives 124, the slider's
    // end. Clamping also keeps the narrowing to int within range.
    ControlAs<Slider>(kSlider).SetPosition(static_cast<int>(read) - kMinWeight);
}

// Position 0 and the text "3" name the same weight and must change together.
void CompletionEditorDialog::ResetEntryFields() {
    Field(kWordField).SetText(u"");
    ControlAs<Slider>(kSlider).SetPosition(0);
    Field(kWeightLabel).SetText(u"3");
}

void CompletionEditorDialog::AfterFill() {
    ResetEntryFields();
}

void CompletionEditorDialog::SliderMoved() {
    const int position = ControlAs<Slider>(kSlider).position();
    Field(kWeightLabel).SetText(DecimalText(WeightFromSliderPosition(position)));
}

// Empties only the rows on screen; the device file keeps its words until a save.
void CompletionEditorDialog::Clear() {
    if (!ConfirmClear())
        return;
    list().DeleteAllItems();
    SetModified(true);
}

SaveResult CompletionEditorDialog::SaveDeviceFile() {
    // Written from the rows as they stand, in row order.
    return SaveCompletionList(platform_.files, platform_.codePage, list().rows());
}

void CompletionEditorDialog::Import() {
    // Straight from the file into the rows: no buffer of strings on the way.
    RowStore imported;
    // Read into a local store, so a cancelled or unreadable import leaves the rows and the
    // modified state alone.
    const ImportResult result = ImportWordList(platform_, imported);
    if (result.outcome == ImportOutcome::cancelled)
        return;
    if (result.outcome == ImportOutcome::unreadable) {
        ReportFailure(kImportFailed, result.status);
        return;
    }
    // Set even if the file held no valid word, since the list is then replaced by an empty one.
    SetModified(true);
    WaitCursor wait(platform_.prompter);
    FillRows(std::move(imported));
}

void CompletionEditorDialog::Export() {
    // Written from the rows as they stand, in row order.
    const ExportResult result = ExportWordList(platform_, list().rows());
    // Cancelled and successful exports both end silently, and neither touches the modified state:
    // an export does not stand in for a save.
    if (result.outcome == ExportOutcome::failed) {
        ReportFailure(kExportFailed, result.status);
    }
}

}  // namespace wordtools
