#pragma once
// Quoting what a user gave (a setting, a line of a file) in a message: a value of a few hundred
// characters is quoted whole; of a longer one only its start, so a message stays readable even
// when the input is a line of megabytes.

#include <string>
#include <string_view>

namespace wordtools {

constexpr std::size_t kMaxExcerpt = 200;  // bytes of UTF-8

// text when it has at most kMaxExcerpt bytes; otherwise its start, cut before a UTF-8
// character rather than inside one, and "…".
inline std::string Excerpt(std::string_view text) {
    if (text.size() <= kMaxExcerpt)
        return std::string(text);
    std::size_t end = kMaxExcerpt;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return std::string(text.substr(0, end)) + "\xE2\x80\xA6";
}

}  // namespace wordtools
