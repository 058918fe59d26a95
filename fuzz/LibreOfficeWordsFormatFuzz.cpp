// The reader of LibreOffice's user dictionary on arbitrary bytes (see DesktopFormatFuzz.h).

#include "fuzz/DesktopFormatFuzz.h"
#include "tools/formats/LibreOfficeWordsFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    wordtools::FuzzDesktopFormat(wordtools::LibreOfficeWordsFormat(), data, size);
    return 0;
}
