/*
 * Decodes registry data as little-endian 16-bit units: bytes 0x41 0x00 give U+0041. The i + 1
 * bound keeps an odd last byte from being paired.
 */
#include "core/shell/Registry.h"

namespace wordtools {

Text RegistryValue::AsText() const {
    Text text;
    text.reserve(data.size() / 2);
    for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
        const auto unit = static_cast<char16_t>(static_cast<unsigned char>(data[i]) |
                                                (static_cast<unsigned char>(data[i + 1]) << 8));
        if (unit == 0)
            break;
        text += unit;
    }
    return text;
}

}  // namespace wordtools
