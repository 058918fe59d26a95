// The reader of Apple's text replacements (an XML or binary property list) on arbitrary bytes (see
// DesktopFormatFuzz.h).

#include "fuzz/DesktopFormatFuzz.h"
#include "tools/formats/TextReplacementsFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    wordtools::FuzzDesktopFormat(wordtools::TextReplacementsFormat(), data, size);
    return 0;
}
