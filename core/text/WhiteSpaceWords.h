#pragma once
// The word reader of the plain-text device dictionaries: a word is a maximal run of bytes that
// are not white space, of any length; white space is exactly the bytes 0x09 to 0x0D and 0x20.
// Bytes are taken as unsigned, so 0x80..0xFF are word bytes.

#include <string_view>
#include <vector>

namespace wordtools {

constexpr bool IsWhiteSpaceByte(unsigned char byte) {
    return byte == 0x20 || (byte >= 0x09 && byte <= 0x0D);
}

// Calls onWord(std::string_view) for each word of bytes, in order.
template <class OnWord>
void ForEachWhiteSpaceWord(std::string_view bytes, OnWord&& onWord) {
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (i < n) {
        while (i < n && IsWhiteSpaceByte(static_cast<unsigned char>(bytes[i])))
            ++i;
        const std::size_t start = i;
        while (i < n && !IsWhiteSpaceByte(static_cast<unsigned char>(bytes[i])))
            ++i;
        if (i > start)
            onWord(bytes.substr(start, i - start));
    }
}

// The words of bytes, in order, as views into bytes.
std::vector<std::string_view> SplitWhiteSpaceWords(std::string_view bytes);

}  // namespace wordtools
