// The auto-correction text (the dictionary and .rtn) on arbitrary bytes, through its format:
// the checks of every format (FormatFuzz.h), and no correct word read holds a TAB, CR or LF.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "autocorrect/AutoCorrectFormat.h"
#include "fuzz/FormatFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace wordtools;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const FileRows read = FuzzFormat(AutoCorrectFormat(), bytes, CodePage::Windows1252());
    for (int i = 0; i < read.rows.Count(); ++i) {
        if (read.rows.View(i, 1).find_first_of(u"\t\r\n") != TextView::npos)
            std::abort();
    }
    return 0;
}
