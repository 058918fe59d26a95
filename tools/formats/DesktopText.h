#pragma once
// What the formats of the desktop programs' files share: they are not device files, their
// text files are UTF-8 with lines ended at LF (one CR before it dropped, empty lines skipped, as
// in every text the suite reads), and their reads report by line.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/exchange/ExchangeFile.h"
#include "core/format/FileFormat.h"

namespace wordtools {

// A kind of file a desktop program keeps (a spell checker, an office suite, a keyboard).
class DesktopFileFormat : public FileFormat {
public:
    [[nodiscard]] bool IsDeviceKind() const override { return false; }
};

// The text of UTF-8 bytes without a leading EF BB BF. Corrupt, naming the line, for bytes that
// are not UTF-8.
[[nodiscard]] Status DecodeDesktopText(std::string_view bytes, Text* text);

// Ok iff bytes (without a leading EF BB BF) are UTF-8; else Corrupt, naming the line.
[[nodiscard]] Status CheckDesktopUtf8(std::string_view bytes);

// As ForEachDesktopLine, over the bytes of a UTF-8 text (the same lines, the same numbers).
template <typename F>
void ForEachDesktopByteLine(std::string_view bytes, F&& f) {
    ForEachLineOf<char>(bytes, [&](std::string_view line, std::uint64_t number) {
        f(line, static_cast<std::uint32_t>(number));
    });
}

// Appends a row of two UTF-8 texts (checked before) and the line it came from; ASCII goes
// straight into the rows' blocks.
void AppendUtf8Row(FileRows& out, std::string_view first, std::string_view second,
                   std::uint32_t line);

// Calls f(line, number) for every line of text that is not empty, number counting from 1.
template <typename F>
void ForEachDesktopLine(TextView text, F&& f) {
    ForEachExchangeLine(text, [&](TextView line, std::uint64_t number) {
        f(line, static_cast<std::uint32_t>(number));
    });
}

// Appends text as UTF-8 and an LF.
void AppendLine(std::string& out, TextView text);

// Appends a row and the line it came from.
inline void AppendRow(FileRows& out, TextView first, TextView second, std::uint32_t line) {
    out.rows.AppendRow(first, second);
    out.lines.push_back(line);
}

// A finding about a line of text, the line quoted.
Finding LineFinding(Finding::Effect effect, std::uint32_t line, TextView text, std::string rule);

// Leaves only the rows when the reader asked for no more.
void KeepDetail(ReadDetail detail, FileRows& out);

// True iff text holds a unit below U+0020 or U+007F (a control character).
bool HasControl(TextView text);

// Why a word cannot be a line of a desktop word file as it is, or nothing: it is not empty, holds
// no control character and does not begin with U+FEFF (read as a byte-order mark). kind names
// the word in the rule ("a Hunspell word").
std::optional<Refusal> RefuseLineWord(TextView word, std::string_view kind);

// True iff text is a language tag as the files name them ("en", "en_US", "de-DE", "sr@latin"):
// 1 to 64 ASCII letters, digits, '-', '_' and '@'.
bool IsLanguageTag(std::string_view text);

// Ok, or InvalidArgument naming the tag, for a locale to be written.
Status CheckLanguageTag(std::string_view text);

}  // namespace wordtools
