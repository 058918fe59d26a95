/*
 * Checks, decodes and appends the UTF-8 text that desktop formats read and write, and holds their
 * common rules for words and locales. A reader of text lines checks the bytes first, then appends
 * each row together with its line number; at the end KeepDetail may strip all but the rows.
 */
#include "tools/formats/DesktopText.h"

#include <algorithm>

namespace wordtools {

Status CheckDesktopUtf8(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    // Most files are ASCII throughout: then no byte needs a look of its own.
    unsigned char any = 0;
    for (const char c : bytes)
        any |= static_cast<unsigned char>(c);
    // The OR keeps bit 7 once one byte has it: 0x61 and 0xC3 give 0xE3, and the text goes on to
    // the slower loop that can name the line.
    if (any < 0x80)
        return Status::Ok();
    std::uint32_t line = 1;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = Utf8SequenceLength(bytes, i);
        if (length == 0)
            return Status::Corrupt("line " + std::to_string(line) + ": not UTF-8 text");
        if (bytes[i] == '\n')
            ++line;
        i += length;
    }
    return Status::Ok();
}

Status DecodeDesktopText(std::string_view bytes, Text* text) {
    if (Status status = CheckDesktopUtf8(bytes); !status.ok())
        return status;
    // The check took the mark off its own view only; left here, it would decode to U+FEFF at the
    // front of the first line.
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    *text = FromUtf8(bytes);
    return Status::Ok();
}

void AppendUtf8Row(FileRows& out, std::string_view first, std::string_view second,
                   std::uint32_t line) {
    unsigned char any = 0;
    for (const char c : first)
        any |= static_cast<unsigned char>(c);
    for (const char c : second)
        any |= static_cast<unsigned char>(c);
    if (any < 0x80) {
        // An ASCII byte is one UTF-16 unit, so byte counts serve as unit counts: "ab" and "c" take
        // 3 units, the second text from room + 2.
        char16_t* room = out.rows.RowSpace(first.size() + second.size());
        std::copy(first.begin(), first.end(), room);
        std::copy(second.begin(), second.end(), room + first.size());
        out.rows.CommitRow(first.size(), second.size());
    } else {
        out.rows.AppendRow(FromUtf8(first), FromUtf8(second));
    }
    out.lines.push_back(line);
}

void AppendLine(std::string& out, TextView text) {
    AppendUtf8(text, out);
    out += '\n';
}

Finding LineFinding(Finding::Effect effect, std::uint32_t line, TextView text, std::string rule) {
    return Finding{effect, Finding::Place::line, line, QuoteForMessage(text), std::move(rule)};
}

void KeepDetail(ReadDetail detail, FileRows& out) {
    if (detail == ReadDetail::rows) {
        // Empty findings then mean that none were asked for, not that the file had none.
        out.lines = {};
        out.findings = {};
    }
}

bool HasControl(TextView text) {
    return std::any_of(text.begin(), text.end(), [](char16_t c) { return c < 0x20 || c == 0x7F; });
}

std::optional<Refusal> RefuseLineWord(TextView word, std::string_view kind) {
    // Emptiness is tested first because front() needs a unit. A U+FEFF opening the written file
    // would be lost when DecodeDesktopText removes the mark.
    if (word.empty() || HasControl(word) || word.front() == u'\uFEFF') {
        return Refusal{Refusal::Effect::dropped,
                       std::string(kind) +
                           " is not empty, holds no control character and does not begin with "
                           "U+FEFF"};
    }
    return std::nullopt;
}

bool IsLanguageTag(std::string_view text) {
    return !text.empty() && text.size() <= 64 && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_' || c == '@';
    });
}

Status CheckLanguageTag(std::string_view text) {
    // An empty locale is no error: none was given, and the formats' Write then looks to the file
    // it replaces.
    if (text.empty() || IsLanguageTag(text))
        return Status::Ok();
    return Status::InvalidArgument("the locale \"" + std::string(text) +
                                   "\" is not a language tag (letters, digits, - and _)");
}

}  // namespace wordtools
