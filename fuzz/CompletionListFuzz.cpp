// The completion list on arbitrary bytes, through its format: the checks of every format
// (FormatFuzz.h) in every code page a device may use, and every weight read is one of
// "3".."127". The first byte picks the code page; the rest is the file.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string_view>

#include "completion/CompletionFormat.h"
#include "fuzz/FormatFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace wordtools;
    if (size == 0)
        return 0;
    const CodePage* const codePage = &FuzzCodePage(data[0]);
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const FileRows read = FuzzFormat(CompletionListFormat(), bytes, *codePage);
    for (int i = 0; i < read.rows.Count(); ++i) {
        const TextView weight = read.rows.View(i, 1);
        if (read.rows.View(i, 0).empty() || WeightFromByte(WeightByteFromText(weight)) != weight)
            std::abort();
    }
    return 0;
}
