// The TouchPal dictionary on arbitrary bytes, through the formats of its two layouts: the
// checks of every format (FormatFuzz.h), and every word of the UTF-16 layout passes its word
// rule, once. The first byte picks the layout and, for the plain layout, the code page; the
// rest is the file.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string_view>
#include <unordered_set>

#include "fuzz/FormatFuzz.h"
#include "touchpal/TouchPalFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace wordtools;
    if (size == 0)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    if ((data[0] & 1) == 0) {
        const FileRows read = FuzzFormat(TouchPalUnicodeFormat(), bytes, CodePage::Windows1252());
        std::unordered_set<TextView> seen;
        for (int i = 0; i < read.rows.Count(); ++i) {
            const TextView word = read.rows.View(i, 0);
            if (!AcceptsTouchPalWord(word) || !seen.insert(word).second)
                std::abort();
        }
        return 0;
    }
    const CodePage* const codePage = &FuzzCodePage(data[0] >> 1);
    (void)FuzzFormat(TouchPalPlainFormat(), bytes, *codePage);
    return 0;
}
