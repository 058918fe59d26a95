#include "core/shell/RegistryPath.h"

namespace wordtools {

namespace {

// True iff the value's data holds a zero unit: a value without one would read past its end on
// the device.
bool IsTerminated(const std::string& data) {
    for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
        if (data[i] == '\0' && data[i + 1] == '\0')
            return true;
    }
    return false;
}

}  // namespace

std::optional<Text> QueryRegistryPath(Registry& registry, const CodePage& codePage,
                                      const Text& keyPath, const Text& valueName) {
    const std::optional<RegistryValue> value = registry.QueryValue(keyPath, valueName);
    if (!value)
        return std::nullopt;
    if (value->type != RegistryValue::Type::string &&
        value->type != RegistryValue::Type::expandString &&
        value->type != RegistryValue::Type::multiString)
        return std::nullopt;
    if (!IsTerminated(value->data))
        return std::nullopt;
    const Text text = value->AsText();
    if (text.empty())
        return std::nullopt;
    Text roundTrip = codePage.ToWide(codePage.ToAnsi(text));
    if (!EqualsIgnoreCase(roundTrip, text))
        return std::nullopt;
    return roundTrip;
}

}  // namespace wordtools
