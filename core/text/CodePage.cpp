/*
 * Converts between bytes and 16-bit units through two tables filled once in the constructor, so
 * each conversion is one lookup per character. Bytes below 0x80 map to the unit of the same
 * number, and upperHalf supplies the rest.
 */
#include "core/text/CodePage.h"

namespace wordtools {

CodePage::CodePage(int number, const std::array<char16_t, 128>& upperHalf) : number_(number) {
    for (int b = 0; b < 0x80; ++b)
        toWide_[b] = static_cast<char16_t>(b);
    for (int b = 0; b < 0x80; ++b)
        toWide_[0x80 + b] = upperHalf[b];
    // Runs after toWide_ is complete, since it inverts it. Starting at 1 leaves units without a
    // byte, and U+0000, at 0.
    for (int b = 1; b < 0x100; ++b)
        toAnsi_[toWide_[b]] = static_cast<unsigned char>(b);
}

std::string CodePage::ToAnsi(TextView text) const {
    std::string bytes(text.size(), '\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        // The string was filled with zero bytes, so skipping keeps 0x00 here instead of '?'.
        if (unit == 0)
            continue;
        const unsigned char b = toAnsi_[unit];
        bytes[i] = b != 0 ? static_cast<char>(b) : '?';
    }
    return bytes;
}

Text CodePage::ToWide(std::string_view bytes) const {
    const std::size_t end = bytes.find('\0');
    if (end != std::string_view::npos)
        bytes = bytes.substr(0, end);
    Text text(bytes.size(), u'\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        text[i] = toWide_[static_cast<unsigned char>(bytes[i])];
    }
    return text;
}

bool CodePage::CanRepresent(TextView text) const {
    for (char16_t unit : text) {
        if (unit != 0 && toAnsi_[unit] == 0)
            return false;
    }
    return true;
}

}  // namespace wordtools
