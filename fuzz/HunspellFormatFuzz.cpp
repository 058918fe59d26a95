// The reader of Hunspell's personal dictionary on arbitrary bytes (see DesktopFormatFuzz.h).

#include "fuzz/DesktopFormatFuzz.h"
#include "tools/formats/HunspellFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    wordtools::FuzzDesktopFormat(wordtools::HunspellFormat(), data, size);
    return 0;
}
