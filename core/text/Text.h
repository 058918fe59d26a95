#pragma once
// Text as the device holds it: 16-bit code units (UTF-16). The helpers here fold letter case
// the one way every list, find and duplicate test of the suite uses: ASCII and Latin-1
// letters fold to lower case; every other unit stands for itself. Folding never changes a
// text's length, so texts that are equal with case ignored always have equal lengths.

#include <cstdint>
#include <string>
#include <string_view>

namespace wordtools {

using Text = std::u16string;
using TextView = std::u16string_view;

// The lower-case form of one code unit (ASCII A-Z, Latin-1 U+00C0..U+00DE except U+00D7).
constexpr char16_t FoldCase(char16_t c) {
    // Without branches: in a list of words of mixed letter case, which units are capitals
    // cannot be guessed, and the sort and the hashes fold every unit.
    const unsigned u = c;
    const unsigned capital = static_cast<unsigned>(u - u'A' < 26u) |
                             (static_cast<unsigned>(u - 0x00C0u < 31u) & (u != 0x00D7u));
    return static_cast<char16_t>(u + (capital << 5));
}

// Returns <0, 0 or >0 as a sorts before, with or after b, letter case ignored.
int CompareIgnoreCase(TextView a, TextView b);

// True iff a and b are equal with letter case ignored. Inline: the finds of the sorted controls
// call it once per row.
inline bool EqualsIgnoreCase(TextView a, TextView b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && FoldCase(a[i]) != FoldCase(b[i]))
            return false;
    }
    return true;
}

// True iff text begins with prefix, letter case ignored.
bool StartsWithIgnoreCase(TextView text, TextView prefix);

// Removes white space (space, TAB, LF, VT, FF, CR) at both ends.
Text TrimWhiteSpace(TextView text);

// Decimal text of a number, and the atoi reading of a text: leading white space and a sign
// allowed, digits up to the first other character, 0 when there are none. Overflow saturates.
Text DecimalText(long long value);
long long ReadLeadingInteger(TextView text);

// Appends the UTF-16 form of a code point up to U+10FFFF: one unit, or a surrogate pair above
// U+FFFF.
void AppendCodePoint(char32_t codePoint, Text& out);

// The length of the UTF-8 sequence at bytes[i] (1 to 4), or 0 when none begins there (a stray
// or overlong byte, a surrogate, a value above U+10FFFF, a sequence cut short).
std::size_t Utf8SequenceLength(std::string_view bytes, std::size_t i);

// UTF-8 conversions for the host boundary (file names, Qt); unpaired surrogates become U+FFFD.
Text FromUtf8(std::string_view utf8);
std::string ToUtf8(TextView text);
// Appends ToUtf8(text) to out.
void AppendUtf8(TextView text, std::string& out);

}  // namespace wordtools
