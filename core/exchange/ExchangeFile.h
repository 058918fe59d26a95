#pragma once
// Exchange word-list files: the .cpx (word and weight), .pdl and .dic (word only) text files
// through which the editors pass word lists to each other. This is the format alone: the text
// of an imported file, a line reader that yields each word (and, on a weighted path, its
// weight) under the word rule the caller passes, and the plain and weighted writers. The byte
// layout and the reading rules are written down in doc/formats/exchange-word-list.md.
//
// It runs no dialog and touches no file (ExchangeCommands does), and it knows no tool's words
// or weights: each tool brings its word rule and its carrier.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/text/CodePage.h"
#include "core/text/Text.h"

namespace wordtools {

// A path holding this text, letter case significant, names a weighted list.
inline constexpr char16_t kWeightedListMarker[] = u".cpx";

// True iff the path names a weighted list: it contains ".cpx", letter case significant
// (".CPX" is a plain list). Only the path is looked at, never the file.
bool IsWeightedListPath(TextView path);

enum class LineKind { plain, weighted };

// The kind of lines a reader takes from the file at path (IsWeightedListPath).
LineKind LineKindOfPath(TextView path);

// The text of an imported file's bytes: after FF FE, UTF-16LE; after FE FF, UTF-16BE; after
// EF BB BF, UTF-8; otherwise the device's code page. The text ends at its first zero unit (or
// byte); when anything but zeros follows that unit, the line it cuts short is dropped too.
Text DecodeExchangeText(std::string_view bytes, const CodePage& codePage);
// The same, setting *cut when a zero unit cut the text short (more than zeros after it).
Text DecodeExchangeText(std::string_view bytes, const CodePage& codePage, bool* cut);

// Calls f(line, number) with each line of text, in order: a line ends at LF or at the end of
// the text; one CR right before that end is not part of the line; empty lines are left out.
// The views point into text. number counts every line from 1, empty ones included, as an
// editor numbers them. Returns the number of lines the text has (at least 1). The same rule
// for a text's units and for the bytes of a UTF-8 file.
template <typename Char, typename F>
std::uint64_t ForEachLineOf(std::basic_string_view<Char> text, F&& f) {
    using View = std::basic_string_view<Char>;
    std::uint64_t number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        ++number;
        std::size_t end = text.find(Char('\n'), start);
        const std::size_t next = end == View::npos ? text.size() : end + 1;
        if (end == View::npos)
            end = text.size();
        if (end > start && text[end - 1] == Char('\r'))
            --end;
        if (end > start)
            f(text.substr(start, end - start), number);
        start = next;
    }
    return number == 0 ? 1 : number;
}

// ForEachLineOf over a text of the device's units.
template <typename F>
std::uint64_t ForEachExchangeLine(TextView text, F&& f) {
    return ForEachLineOf<char16_t>(text, std::forward<F>(f));
}

// The text of entry i of the entries to write (the rows of a list).
using EntryText = std::function<TextView(std::size_t i)>;

// The bytes of a plain list of count entries whose words wordOf(i) gives, in the order of i:
// each word, then CR LF. Text goes through the code page's ANSI conversion ('?' for a unit
// the code page lacks, and for U+0000, which would end the text for a reader). The entries
// are written side by side, so wordOf must be safe to call from several threads at once.
// With changedWords, counts there the words that held a unit written as '?'.
std::string FormatPlainLines(std::size_t count, const EntryText& wordOf, const CodePage& codePage,
                             std::size_t* changedWords = nullptr);
// The bytes of a weighted list: word + " (" + weight + ")" CR LF per entry, the texts from
// wordOf(i) and weightOf(i), converted and written side by side as in FormatPlainLines.
std::string FormatWeightedLines(std::size_t count, const EntryText& wordOf,
                                const EntryText& weightOf, const CodePage& codePage);

}  // namespace wordtools
