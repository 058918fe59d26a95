// The reader of LibreOffice's replacement table (a zip archive of an XML document) on arbitrary
// bytes (see DesktopFormatFuzz.h).

#include "fuzz/DesktopFormatFuzz.h"
#include "tools/formats/LibreOfficeAutoCorrectFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    wordtools::FuzzDesktopFormat(wordtools::LibreOfficeAutoCorrectFormat(), data, size);
    return 0;
}
