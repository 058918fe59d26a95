#pragma once
// A file path that the device registry names, as Keyweave and Orthex look theirs up: a string
// value under HKEY_LOCAL_MACHINE taken up to its first zero unit, usable only when it is not
// empty and survives the trip through the device's code page (the file functions take the
// path as ANSI text).

#include <optional>

#include "core/shell/Registry.h"
#include "core/text/CodePage.h"
#include "core/text/Text.h"

namespace wordtools {

// The path named by the value, in the form its ANSI text names it, or nothing when the key or
// the value is missing, the value is not of a string type, holds no terminating zero unit, is
// empty, or holds a unit the code page cannot carry (the round trip compared with letter case
// ignored).
std::optional<Text> QueryRegistryPath(Registry& registry, const CodePage& codePage,
                                      const Text& keyPath, const Text& valueName);

}  // namespace wordtools
