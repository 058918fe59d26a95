// The Phone Pad dictionary on arbitrary bytes, through its format: the checks of every format
// (FormatFuzz.h), and every word read passes the word rule, once.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <unordered_set>

#include "fuzz/FormatFuzz.h"
#include "phonepad/PhonePadFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace wordtools;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const FileRows read = FuzzFormat(PhonePadFormat(), bytes, CodePage::Windows1252());
    std::unordered_set<TextView> seen;
    for (int i = 0; i < read.rows.Count(); ++i) {
        if (!AcceptsPhonePadWord(read.rows.View(i, 0)) || !seen.insert(read.rows.View(i, 0)).second)
            std::abort();
    }
    return 0;
}
