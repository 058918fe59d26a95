#pragma once
// The device registry read from a registry-export file ("REGEDIT4" or "Windows Registry
// Editor Version 5.00"; UTF-16LE with a byte-order mark, UTF-8, or 8-bit text). Understands
// key sections, quoted string values with their escapes, "@" default values, dword:, hex:,
// hex(N): values with line continuations, comments, and deletions ([-key], "name"=-).
// Only HKEY_LOCAL_MACHINE is queried. Read-only.

#include <filesystem>
#include <map>
#include <string>

#include "core/shell/Registry.h"
#include "core/shell/Status.h"

namespace wordtools {

class RegistryFile : public Registry {
public:
    RegistryFile() = default;
    // Parses the text of a registry-export file; a malformed file gives a Corrupt status that
    // names sourceName and the line.
    static Status Parse(std::string_view bytes, const std::string& sourceName, RegistryFile* out);
    // Reads and parses the file; a missing file gives NotFound.
    static Status Load(const std::filesystem::path& file, RegistryFile* out);

    std::optional<RegistryValue> QueryValue(const Text& keyPath, const Text& valueName) override;

private:
    // Keys as "HKEY_LOCAL_MACHINE\Software\..." folded to lower case; value names folded.
    std::map<Text, std::map<Text, RegistryValue>> keys_;
};

}  // namespace wordtools
