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
    static constexpr int kCodePages[] = {1252, 1250, 1251, 1253, 1254, 1257};
    if (size == 0)
        return 0;
    const CodePage* codePage = CodePage::ByNumber(kCodePages[data[0] % std::size(kCodePages)]);
    if (codePage == nullptr)
        std::abort();
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const FileRows read = FuzzFormat(CustomDictionaryFormat(), bytes, *codePage);
    for (int i = 0; i < read.rows.Count(); ++i) {
        if (read.rows.View(i, 0).empty())
            std::abort();
    }
    return 0;
}
