#pragma once
// How the single-column editors read and write exchange word-list files (.pdl, .dic, .cpx):
// Import takes only the word of each line, Export writes plain lines whatever the file's kind.
// The formats are written down in doc/formats/exchange-word-list.md. Pure functions on bytes
// and words; the file dialogs and the files themselves are the dialog's.

#include <string>
#include <string_view>

#include "core/text/CodePage.h"
#include "core/text/Text.h"
#include "core/wordlist/WordList.h"
#include "core/wordlist/WordListProfile.h"

namespace wordtools {

// The text the bytes of an exchange file hold: UTF-16LE after the mark FF FE (up to the first
// zero unit), UTF-8 after the mark EF BB BF, otherwise the device's code page (up to the first
// zero byte). The mark is not part of the text.
Text DecodeExchangeText(std::string_view bytes, const CodePage& codePage);

// Appends the words of text to words, in line order. Lines as SplitExchangeLines gives them
// (LF with an optional CR before it, a last line without a line end included, empty lines left
// out). The word of a line is the part before its first " (" when weighted and the line holds
// one, else the whole line. A word taken before from this text (exact comparison) is skipped;
// the others are kept when AcceptsWord holds.
void ParseImportedWords(TextView text, bool weighted, const WordListProfile& profile,
                        WordList& words);

struct ExportedWords {
    std::string bytes;
    // How many words hold a unit the code page lacks (written as '?').
    std::size_t changedWords = 0;
};

// Each word through the code page, then CR LF: no mark, no weight.
ExportedWords FormatExportedWords(const WordList& words, const CodePage& codePage);

}  // namespace wordtools
