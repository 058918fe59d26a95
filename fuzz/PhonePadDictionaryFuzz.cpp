// The Phone Pad dictionary reader on arbitrary bytes: every word it takes passes the word rule
// once, and writing them with the mark as read gives a file that reads as the same words and
// the same mark.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_set>

#include "phonepad/PhonePadDictionary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace wordtools;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    WordList first;
    const ByteOrderMark mark = ParsePhonePadDictionary(bytes, first);
    std::unordered_set<Text> seen;
    for (const Text& word : first) {
        if (!AcceptsPhonePadWord(word) || !seen.insert(word).second)
            std::abort();
    }

    const std::string written = FormatPhonePadDictionary(first, mark);
    WordList second;
    if (ParsePhonePadDictionary(written, second) != mark || second != first)
        std::abort();
    if (FormatPhonePadDictionary(second, mark) != written)
        std::abort();
    return 0;
}
