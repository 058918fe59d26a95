// Reads arbitrary bytes as an auto-correction file, writes what it read and reads that again:
// the second reading must give the same pairs. A text without entry must leave the pairs alone.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "autocorrect/DictionaryFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace wordtools;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    PairBuffer sentinel;
    sentinel.Append(u"sentinel", u"unchanged");
    PairBuffer first = sentinel;
    if (!ParseCorrectionText(DecodeCorrectionText(bytes), first)) {
        if (first != sentinel)
            std::abort();
        return 0;
    }

    const std::string written = FormatCorrectionFile(first);
    PairBuffer second;
    if (!ParseCorrectionText(DecodeCorrectionText(written), second))
        std::abort();
    if (second != first)
        std::abort();
    for (const Text& correct : second.second()) {
        if (correct.find_first_of(u"\t\r\n") != Text::npos)
            std::abort();
    }
    return 0;
}
