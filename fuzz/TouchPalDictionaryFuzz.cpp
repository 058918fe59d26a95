// The TouchPal dictionary readers on arbitrary bytes. The first byte picks the layout and, for
// the plain layout, the code page; the rest is the file. Whatever a reader takes must be written
// back as a file that reads as the same words (and, in the UTF-16 layout, the same mark).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_set>

#include "touchpal/TouchPalDictionary.h"

namespace {

using namespace wordtools;

void UnicodeWeighted(std::string_view bytes) {
    WordList first;
    const ByteOrderMark mark = ParseUnicodeWeightedWords(bytes, first);
    std::unordered_set<Text> seen;
    for (const Text& word : first) {
        if (!AcceptsTouchPalWord(word) || !seen.insert(word).second)
            std::abort();
    }
    const std::string written = FormatUnicodeWeightedWords(first, mark);
    WordList second;
    if (ParseUnicodeWeightedWords(written, second) != mark || second != first)
        std::abort();
    if (FormatUnicodeWeightedWords(second, mark) != written)
        std::abort();
}

void PlainWords(std::string_view bytes, const CodePage& codePage) {
    WordList first;
    ParsePlainWords(bytes, codePage, first);
    for (const Text& word : first) {
        if (word.empty())
            std::abort();
    }
    const std::string written = FormatPlainWords(first, codePage);
    WordList second;
    ParsePlainWords(written, codePage, second);
    if (second != first)
        std::abort();
    if (FormatPlainWords(second, codePage) != written)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static constexpr int kCodePages[] = {1252, 1250, 1251, 1253, 1254, 1257};
    if (size == 0)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] % 2 == 0) {
        UnicodeWeighted(bytes);
        return 0;
    }
    const CodePage* codePage =
        CodePage::ByNumber(kCodePages[(data[0] / 2) % std::size(kCodePages)]);
    if (codePage == nullptr)
        std::abort();
    PlainWords(bytes, *codePage);
    return 0;
}
