// The custom dictionary on arbitrary bytes, through its format, in every code page a device may
// use (the first byte picks it; the rest is the file): the checks of every format
// (FormatFuzz.h), and no word read is empty.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string_view>

#include "fuzz/FormatFuzz.h"
#include "spellcheck/CustomDictionaryFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace wordtools;
    if (size == 0)
        return 0;
    const CodePage* const codePage = &FuzzCodePage(data[0]);
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const FileRows read = FuzzFormat(CustomDictionaryFormat(), bytes, *codePage);
    for (int i = 0; i < read.rows.Count(); ++i) {
        if (read.rows.View(i, 0).empty())
            std::abort();
    }
    return 0;
}
