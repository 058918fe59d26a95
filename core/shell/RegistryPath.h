#pragma once
// A file path that the device registry names, as Keyweave and Orthex look theirs up: a value
// under HKEY_LOCAL_MACHINE, of whatever type, whose data is taken as 16-bit text up to its
// first zero unit (or its end), usable only when it is not empty and survives the trip through
// the device's code page (the file functions take the path as ANSI text).

#include <optional>

#include "core/shell/Registry.h"
#include "core/text/CodePage.h"
#include "core/text/Text.h"

namespace wordtools {

// The path named by the value, in the form its ANSI text names it, or nothing when the key or
// the value is missing, its text is empty, or it holds a unit the code page cannot carry (the
// round trip compared with letter case ignored). The value's type is not looked at: a number
// or binary data is read as text like a string. Data without a zero unit is read up to its
// end, never past it; an odd last byte is ignored.
std::optional<Text> QueryRegistryPath(Registry& registry, const CodePage& codePage,
                                      const Text& keyPath, const Text& valueName);

}  // namespace wordtools
