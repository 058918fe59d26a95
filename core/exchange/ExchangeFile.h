#pragma once
// Exchange word-list files: the .cpx (word and weight), .pdl and .dic (word only) text files
// through which the editors pass word lists to each other, and Complora's Import and Export of
// them. The byte layout and the reading rules are written down in
// doc/formats/exchange-word-list.md.
//
// This file reads and writes the files and runs the file dialogs. It does not touch the list
// control or the unsaved-changes flag (the dialog does, from the result), and it shows no
// message: a failure comes back as a Status for the dialog to report.

#include <string>
#include <vector>

#include "core/pairlist/PairBuffer.h"
#include "core/shell/Platform.h"
#include "core/shell/Status.h"
#include "core/text/CodePage.h"
#include "core/text/Text.h"

namespace wordtools {

// The filter of Complora's open-file and save-file dialogs (see the format document for the
// meaning of the bars and the space that ends each display name).
inline constexpr char16_t kCompletionFilter[] =
    u"Complora File (*.cpx) |*.cpx|Padlore File (*.pdl) |*.pdl|Dictionary File (*.dic) |*.dic||";
// Both dialogs are given the default extension as a pattern, as the device programs give it.
inline constexpr char16_t kExchangeDefaultExtension[] = u"*.cpx";
inline constexpr char16_t kExportDefaultFileName[] = u"dyncompdict";
// A path holding this text, letter case significant, names a weighted list.
inline constexpr char16_t kWeightedListMarker[] = u".cpx";
// The weight of a line that carries none.
inline constexpr char16_t kImportDefaultWeight[] = u"3";

// True iff the path names a weighted list: it contains ".cpx", letter case significant
// (".CPX" is a plain list). Only the path is looked at, never the file.
bool IsWeightedListPath(TextView path);

// True iff word is not empty and every unit lies from U+0021 to U+007F, both included: the
// word rule of the completion list, which Import applies to every word it takes.
bool IsPrintableAsciiWord(TextView word);

// The lines of an exchange text, in order. A line ends at LF or at the end of the text; one CR
// right before that end is not part of the line. Empty lines are left out. The views point
// into text.
std::vector<TextView> SplitExchangeLines(TextView text);

// The bytes of an exchange file for the pairs in buffer order: word + " (" + weight + ")" CR LF
// when weighted, otherwise word CR LF. Text goes through codePage.ToAnsi ('?' for a unit the
// code page lacks, and for U+0000, which would end the text for a reader).
std::string FormatWordListFile(const PairBuffer& buffer, bool weighted, const CodePage& codePage);

// Appends the pairs the lines of text yield, in line order. Per line: s = first " (", p = first
// ")"; the word is the part before s when weighted and s is present, else the whole line; a
// word taken before from this text (exact comparison) or failing IsPrintableAsciiWord is
// skipped; the weight is the text between s + 2 and p when both are present and p > s, else
// "3", taken unchanged.
void ParseWordListText(TextView text, bool weighted, PairBuffer& out);

enum class ExportOutcome { cancelled, written, failed };

struct ExportResult {
    ExportOutcome outcome = ExportOutcome::cancelled;
    Text path;      // the chosen path (empty when cancelled)
    Status status;  // why the file could not be written (failed only)
};

// Asks for a path in the save-file dialog and writes the buffer to it as a whole (weighted
// lines when IsWeightedListPath holds). An empty path counts as cancelled. A failed write
// leaves any old file unchanged and returns failed with the Status. The buffer is not changed.
ExportResult ExportWordList(Platform& platform, const PairBuffer& buffer);

enum class ImportOutcome { cancelled, imported, unreadable };

struct ImportResult {
    ImportOutcome outcome = ImportOutcome::cancelled;
    Text path;      // the chosen path (empty when cancelled)
    Status status;  // why the file could not be read (unreadable only)
};

// Asks for a path in the open-file dialog and reads the file. imported: the buffer was emptied
// and holds the file's pairs (possibly none; Import replaces the list). cancelled or
// unreadable: the buffer is untouched, and the caller keeps its rows.
ImportResult ImportWordList(Platform& platform, PairBuffer& buffer);

}  // namespace wordtools
