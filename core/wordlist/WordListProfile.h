#pragma once
// What tells the three single-column editors apart: caption, menu number, the word rules with
// their messages, the questions, the file-dialog settings and the About text. Plain values;
// each tool fills one in and hands it to WordListDialog together with its hooks.

#include <cstddef>

#include "core/format/FileFormat.h"
#include "core/text/Text.h"

namespace wordtools {

struct WordListProfile {
    // The caption of the dialog and of every message box.
    Text caption;
    // The "Word:" label's control number; 0 where the label has none.
    int wordLabelId = 0;

    // The letters of a word and the shortest word AcceptsWord takes (typed words, imported
    // words): the rule of the tool's file format (its FileFormat::WordRule), never a copy.
    WordRange wordRange;
    // The shortest word that may be typed in, and what a shorter one is answered with.
    std::size_t minWordLength = 2;
    Text lengthMessage;

    Text saveQuestion;
    // Empty for a tool without an install check.
    Text notInstalledMessage;
    // The device file as the failure messages name it, capitalised: "The custom dictionary".
    Text deviceFileName;

    // "Name (*.x) |*.x|...||" for both file dialogs.
    Text filter;
    Text exportDefaultExtension;
    Text exportDefaultFileName;
    Text importDefaultExtension;

    Text version;
    // The About box's text; the editors' three lines when null.
    Text (*aboutText)() = nullptr;
};

// True iff word holds at least profile.wordRange.minLength units and every unit, taken as an
// unsigned 16-bit value, lies in the profile's range. An empty word fails.
bool AcceptsWord(const WordListProfile& profile, TextView word);

// True iff every unit of text lies in the profile's range (the length is not looked at).
bool InWordRange(const WordListProfile& profile, TextView text);

}  // namespace wordtools
