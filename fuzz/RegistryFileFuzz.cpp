// Feeds arbitrary bytes to the registry-file parser, which must answer every input with a
// status, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/RegistryFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    wordtools::RegistryFile registry;
    const wordtools::Status status = wordtools::RegistryFile::Parse(
        std::string_view(reinterpret_cast<const char*>(data), size), "registry.reg", &registry);
    if (status.ok()) {
        registry.QueryValue(u"Software\\Microsoft\\Spell Check", u"User_Dict");
    }
    return 0;
}
