#pragma once
// The device registry, read-only: the programs only query values under HKEY_LOCAL_MACHINE.

#include <optional>
#include <string>

#include "core/text/Text.h"

namespace wordtools {

struct RegistryValue {
    enum class Type { string, expandString, multiString, dword, binary };
    Type type = Type::string;
    // The value's bytes as the registry stores them: strings are UTF-16LE with their
    // terminating zero unit, a dword is four little-endian bytes.
    std::string data;

    // The data read as 16-bit text up to its first zero unit, whatever the type (the device's
    // query does not check it); an odd last byte is ignored.
    Text AsText() const;
};

class Registry {
public:
    virtual ~Registry() = default;
    // The value under HKEY_LOCAL_MACHINE\keyPath, or nothing when the key or the value does not
    // exist. Key and value names are matched with letter case ignored.
    virtual std::optional<RegistryValue> QueryValue(const Text& keyPath, const Text& valueName) = 0;
};

}  // namespace wordtools
