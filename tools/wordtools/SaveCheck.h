#pragma once
// What a program's next save does to a file as it stands: every entry its reader drops or
// changes, with the line (or record) and the rule. The entries kept are those ReadTable gives;
// this only says what becomes of the rest. It reads no file and writes nothing.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FileKind.h"
#include "core/text/CodePage.h"

namespace wordtools {

struct Finding {
    enum class Effect { dropped, changed, note };
    Effect effect;
    // "line", "record" or "byte", and its number (1-based).
    const char* unit;
    std::uint64_t number;
    std::string what;  // the entry, quoted, or a description
    std::string rule;
};

// The findings for a device file's bytes, in file order. Notes lose nothing.
std::vector<Finding> CheckSave(std::string_view bytes, FileKind kind, const CodePage& codePage);

const char* EffectName(Finding::Effect effect);

}  // namespace wordtools
