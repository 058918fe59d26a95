#pragma once
// Quoting what a user gave (a setting, a line of a file) in a message: a value of a few hundred
// characters is quoted whole; of a longer one only its start, so a message stays readable even
// when the input is a line of megabytes. Control characters are written out, never sent raw.

#include <string>
#include <string_view>

namespace wordtools {

constexpr std::size_t kMaxExcerpt = 200;  // bytes of UTF-8

// text with every control character written out, so that a quoted value cannot move the
// cursor, clear the screen or retitle the window of the terminal that shows it: the C0 controls
// and DEL as "\x1B", the C1 controls (U+0080 to U+009F, in UTF-8) as "\u009B".
inline std::string EscapeControls(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F) {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else if (byte == 0xC2 && i + 1 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            const auto unit = static_cast<unsigned char>(text[++i]);
            out += "\\u00";
            out += kHex[unit >> 4];
            out += kHex[unit & 0xF];
        } else {
            out += static_cast<char>(byte);
        }
    }
    return out;
}

// text when it has at most kMaxExcerpt bytes; otherwise its start, cut before a UTF-8
// character rather than inside one, and "…"; its control characters escaped (EscapeControls).
inline std::string Excerpt(std::string_view text) {
    if (text.size() <= kMaxExcerpt)
        return EscapeControls(text);
    std::size_t end = kMaxExcerpt;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return EscapeControls(text.substr(0, end)) + "\xE2\x80\xA6";
}

}  // namespace wordtools
