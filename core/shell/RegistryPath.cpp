#include "core/shell/RegistryPath.h"

namespace wordtools {

std::optional<Text> QueryRegistryPath(Registry& registry, const CodePage& codePage,
                                      const Text& keyPath, const Text& valueName) {
    const std::optional<RegistryValue> value = registry.QueryValue(keyPath, valueName);
    if (!value)
        return std::nullopt;
    // Whatever the value's type, its data is taken as text; AsText stops at the end of the data
    // when no zero unit comes first, so an unterminated value is read within its size.
    const Text text = value->AsText();
    if (text.empty())
        return std::nullopt;
    Text roundTrip = codePage.ToWide(codePage.ToAnsi(text));
    if (!EqualsIgnoreCase(roundTrip, text))
        return std::nullopt;
    return roundTrip;
}

}  // namespace wordtools
