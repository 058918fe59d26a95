// The reader of Gboard's dictionary export (a zip archive of a text) on arbitrary bytes (see
// DesktopFormatFuzz.h).

#include "fuzz/DesktopFormatFuzz.h"
#include "tools/formats/GboardFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    wordtools::FuzzDesktopFormat(wordtools::GboardFormat(), data, size);
    return 0;
}
