#pragma once
// The little-endian UTF-16 text of the device's Unicode files, with the byte-order mark FF FE
// that some of them begin with. Decoding is bounded on any input: files of 0 or 1 byte, an odd
// length (the last byte is ignored) and text without a terminating zero unit.

#include <string>
#include <string_view>

#include "core/text/Text.h"

namespace wordtools {

enum class ByteOrderMark { absent, present };

struct DecodedUtf16 {
    Text text;
    // present iff the bytes began with FF FE; the mark is then not part of text.
    ByteOrderMark byteOrderMark = ByteOrderMark::absent;
};

// The code units of bytes after an optional FF FE, up to the first zero unit or the end of the
// data; an odd last byte is ignored.
DecodedUtf16 DecodeUtf16Le(std::string_view bytes);

// FF FE when mark is present, then every unit of text as two bytes, low byte first.
std::string EncodeUtf16Le(TextView text, ByteOrderMark mark);
// Appends every unit of text to out as two bytes, low byte first.
void AppendUtf16Le(TextView text, std::string& out);

}  // namespace wordtools
