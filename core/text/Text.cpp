/*
 * Compares, trims and parses 16-bit text and converts it to and from UTF-8. The comparisons work
 * unit by unit on folded letter case; trimming and number reading share one white-space test. The
 * conversions do not fail on malformed input: FromUtf8 and AppendUtf8 put U+FFFD in its place and
 * go on, while Utf8SequenceLength reports it as 0. No state is kept between calls.
 */
#include "core/text/Text.h"

#include <algorithm>
#include <limits>

namespace wordtools {

// The first unit that differs after folding decides, by its numeric value; a text that is a prefix
// of the other sorts before it. The result is 0 exactly when EqualsIgnoreCase holds.
int CompareIgnoreCase(TextView a, TextView b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t x = FoldCase(a[i]);
        const char16_t y = FoldCase(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool StartsWithIgnoreCase(TextView text, TextView prefix) {
    // The size test comes first, so that the cut piece has exactly the prefix's length, which
    // EqualsIgnoreCase needs to match. An empty prefix matches every text.
    return text.size() >= prefix.size() && EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

namespace {
// Other Unicode spaces, such as U+00A0, do not count, so trimming keeps them.
bool IsWhiteSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}
}  // namespace

Text TrimWhiteSpace(TextView text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsWhiteSpace(text[begin]))
        ++begin;
    // Text of white space alone leaves begin == end after the first loop, so this one does not run
    // and the result is empty.
    while (end > begin && IsWhiteSpace(text[end - 1]))
        --end;
    return Text(text.substr(begin, end - begin));
}

Text DecimalText(long long value) {
    const std::string digits = std::to_string(value);
    // Digits and the minus sign are ASCII, so widening each char gives the right unit.
    return Text(digits.begin(), digits.end());
}

long long ReadLeadingInteger(TextView text) {
    std::size_t i = 0;
    while (i < text.size() && IsWhiteSpace(text[i]))
        ++i;
    bool negative = false;
    // One sign at most is taken: "-12ab" reads as -12, but "+-5" as 0.
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Any value up to this limit can take one more digit, even a 9, without overflow.
    constexpr long long kLimit = std::numeric_limits<long long>::max() / 10 - 1;
    long long value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        if (value > kLimit) {
            // The maximum is itself above kLimit, so each further digit comes back here and the
            // value stays saturated.
            value = std::numeric_limits<long long>::max();
            continue;
        }
        value = value * 10 + (text[i] - u'0');
    }
    // value lies between 0 and the maximum, so negating it cannot overflow.
    return negative ? -value : value;
}

void AppendCodePoint(char32_t codePoint, Text& out) {
    if (codePoint >= 0x10000) {
        // The 20 bits left are split ten and ten: U+1F600 leaves 0xF600, giving D83D and DE00.
        codePoint -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(codePoint));
    }
}

// REQUIRES: i < bytes.size(), since the lead byte is read before any bounds test.
std::size_t Utf8SequenceLength(std::string_view bytes, std::size_t i) {
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = at(i);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned int min = 0;
    // C0 and C1 could only begin overlong forms, and F5 upward only values above U+10FFFF, so they
    // fall through to 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        min = 0x10000;
    } else {
        return 0;
    }
    if (i + length > bytes.size())
        return 0;
    // Keeps the lead byte's payload: 5, 4 or 3 bits for lengths 2, 3 and 4.
    unsigned int value = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((at(i + k) & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (at(i + k) & 0x3F);
    }
    // The lead byte alone does not rule out every bad form: E0 80 80 has a valid shape but gives
    // 0, below the minimum of 0x800.
    if (value < min || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    return length;
}

Text FromUtf8(std::string_view utf8) {
    Text out;
    // Enough for any input, as no sequence yields more units than it has bytes.
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            // A run of ASCII goes across in one step.
            std::size_t end = i + 1;
            while (end < utf8.size() && static_cast<unsigned char>(utf8[end]) < 0x80)
                ++end;
            const std::size_t at = out.size();
            out.resize(at + (end - i));
            for (std::size_t k = i; k < end; ++k)
                out[at + (k - i)] = static_cast<char16_t>(utf8[k]);
            i = end;
            continue;
        }
        // Stands for a byte that cannot begin a sequence; such a byte is consumed alone.
        char32_t cp = 0xFFFD;
        std::size_t length = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 0x6) {
            length = 2;
        } else if ((c >> 4) == 0xE) {
            length = 3;
        } else if ((c >> 3) == 0x1E) {
            length = 4;
        }
        if (length > 1) {
            if (i + length > utf8.size()) {
                // A sequence cut short by the end of the data gives U+FFFD for its lead byte; the
                // bytes after it are then read on their own.
                length = 1;
            } else {
                cp = c & (0xFF >> (length + 1));
                for (std::size_t k = 1; k < length; ++k) {
                    const unsigned char cc = static_cast<unsigned char>(utf8[i + k]);
                    if ((cc >> 6) != 0x2) {
                        cp = 0xFFFD;
                        // Skips only the bytes before the offending one, which is read again as a
                        // possible start: E2 41 gives U+FFFD, then "A".
                        length = k;
                        break;
                    }
                    cp = (cp << 6) | (cc & 0x3F);
                }
                // An overlong form ("<" as C0 BC) is malformed: it would smuggle one character
                // past a search for another.
                static constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
                if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || cp < kShortest[length])
                    cp = 0xFFFD;
            }
        }
        AppendCodePoint(cp, out);
        i += length;
    }
    return out;
}

std::string ToUtf8(TextView text) {
    std::string out;
    // Exact for ASCII; other text makes the string grow.
    out.reserve(text.size());
    AppendUtf8(text, out);
    return out;
}

void AppendUtf8(TextView text, std::string& out) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A run of ASCII units, the common case, a byte each in one step.
        std::size_t ascii = i;
        while (ascii < text.size() && text[ascii] < 0x80)
            ++ascii;
        if (ascii > i) {
            const std::size_t at = out.size();
            out.resize(at + (ascii - i));
            std::transform(text.begin() + static_cast<std::ptrdiff_t>(i),
                           text.begin() + static_cast<std::ptrdiff_t>(ascii), out.begin() + at,
                           [](char16_t unit) { return static_cast<char>(unit); });
            i = ascii;
            // Without this return, text[i] below would be read past the end.
            if (i == text.size())
                return;
        }
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // The reverse of the split in AppendCodePoint; the extra step of i passes over the low
            // surrogate.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            // Six bits go in each trailing byte, the rest in the lead: U+20AC becomes E2 82 AC.
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
}

}  // namespace wordtools
