#pragma once
// The device's ANSI code page: the one converter between 8-bit device text and 16-bit text.
// Every single-byte code page here maps each byte 0x01..0xFF to exactly one code unit and back,
// so bytes read from a file and written again come out unchanged.

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "core/text/Text.h"

namespace wordtools {

class CodePage {
public:
    // Windows-1252, the default of Western devices.
    static const CodePage& Windows1252();
    // The code page with that Windows number (1250, 1251, 1252, 1253, 1254, 1257), or null.
    static const CodePage* ByNumber(int number);

    int number() const { return number_; }

    // One byte per code unit; a unit the code page cannot represent becomes '?'. Never
    // truncates: the result has exactly text.size() bytes (a U+0000 unit becomes 0x00).
    std::string ToAnsi(TextView text) const;
    // Converts bytes up to the first 0x00 byte (or all of them) to 16-bit text.
    Text ToWide(std::string_view bytes) const;
    // Converts every byte to one unit at out (room for bytes.size() units), 0x00 included.
    void ToWideUnits(std::string_view bytes, char16_t* out) const {
        for (const char byte : bytes)
            *out++ = toWide_[static_cast<unsigned char>(byte)];
    }
    // The one byte of a unit, or 0 when it has none (U+0000 has 0 too).
    unsigned char ByteOf(char16_t unit) const { return toAnsi_[unit]; }
    // True iff every unit of text has a byte in this code page.
    bool CanRepresent(TextView text) const;

    CodePage(int number, const std::array<char16_t, 128>& upperHalf);

private:
    int number_;
    std::array<char16_t, 256> toWide_{};
    std::array<unsigned char, 0x10000> toAnsi_{};  // 0 means "no byte" except for U+0000
};

}  // namespace wordtools
