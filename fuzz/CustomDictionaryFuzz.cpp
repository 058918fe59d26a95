// The custom dictionary reader on arbitrary bytes, in every code page a device may use (the
// first byte picks it; the rest is the file): every word it takes is written back as a file
// that reads as the same words, repeats and all.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>

#include "spellcheck/CustomDictionary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace wordtools;
    static constexpr int kCodePages[] = {1252, 1250, 1251, 1253, 1254, 1257};
    if (size == 0)
        return 0;
    const CodePage* codePage = CodePage::ByNumber(kCodePages[data[0] % std::size(kCodePages)]);
    if (codePage == nullptr)
        std::abort();
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    WordList first;
    ParseCustomDictionary(bytes, *codePage, first);
    for (const Text& word : first) {
        if (word.empty())
            std::abort();
    }
    const std::string written = FormatCustomDictionary(first, *codePage);
    WordList second;
    ParseCustomDictionary(written, *codePage, second);
    if (second != first)
        std::abort();
    if (FormatCustomDictionary(second, *codePage) != written)
        std::abort();
    return 0;
}
