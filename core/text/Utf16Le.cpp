/*
 * Converts between UTF-16 units and little-endian bytes, putting each unit together from single
 * bytes, so the result depends on neither the host's byte order nor the alignment of the data.
 * EncodeUtf16Le writes the optional mark and leaves the units to AppendUtf16Le.
 */
#include "core/text/Utf16Le.h"

namespace wordtools {

DecodedUtf16 DecodeUtf16Le(std::string_view bytes) {
    DecodedUtf16 decoded;
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        decoded.byteOrderMark = ByteOrderMark::present;
        bytes.remove_prefix(2);
    }
    const std::size_t count = bytes.size() / 2;
    decoded.text.resize(count);
    char16_t* out = decoded.text.data();
    for (std::size_t i = 0; i < count; ++i) {
        const auto unit =
            static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                  (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
        // The text was sized for all the units, so it is cut back here: 41 00 00 00 42 00 gives
        // "A".
        if (unit == u'\0') {
            decoded.text.resize(i);
            break;
        }
        out[i] = unit;
    }
    return decoded;
}

void AppendUtf16Le(TextView text, std::string& out) {
    // What out already holds stays in front.
    const std::size_t start = out.size();
    out.resize(start + 2 * text.size());
    char* put = out.data() + start;
    for (char16_t unit : text) {
        *put++ = static_cast<char>(unit & 0xFF);
        *put++ = static_cast<char>(unit >> 8);
    }
}

std::string EncodeUtf16Le(TextView text, ByteOrderMark mark) {
    std::string bytes;
    bytes.reserve(2 * text.size() + 2);
    if (mark == ByteOrderMark::present)
        bytes.append("\xFF\xFE", 2);
    AppendUtf16Le(text, bytes);
    return bytes;
}

}  // namespace wordtools
