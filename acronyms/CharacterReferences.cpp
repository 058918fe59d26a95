#include "acronyms/CharacterReferences.h"

#include <array>

namespace wordtools {

namespace {

struct NamedEntity {
    TextView name;  // without '&', with ';'
    char16_t character;
};

constexpr std::array<NamedEntity, 5> kNamedEntities{{
    {u"lt;", u'<'},
    {u"gt;", u'>'},
    {u"amp;", u'&'},
    {u"quot;", u'"'},
    {u"apos;", u'\''},
}};

// XML's Char production: TAB, LF, CR, and U+0020 to U+10FFFF without the surrogates, U+FFFE
// and U+FFFF.
bool IsXmlCharacter(char32_t c) {
    if (c == 0x9 || c == 0xA || c == 0xD)
        return true;
    if (c >= 0x20 && c <= 0xD7FF)
        return true;
    if (c >= 0xE000 && c <= 0xFFFD)
        return true;
    return c >= 0x10000 && c <= 0x10FFFF;
}

int DigitValue(char16_t c, bool hex) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (hex && c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (hex && c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// The character of the numeric reference whose "&#" stands at text[at], and the length of the
// whole reference; length 0 when it is not a well-formed reference to an XML character.
struct NumericReference {
    char32_t character = 0;
    std::size_t length = 0;
};

NumericReference ReadNumericReference(TextView text, std::size_t at) {
    std::size_t i = at + 2;
    // XML writes the hexadecimal form with a lower-case x only.
    const bool hex = i < text.size() && text[i] == u'x';
    if (hex)
        ++i;
    const std::size_t digitsStart = i;
    char32_t value = 0;
    bool tooLarge = false;
    for (; i < text.size(); ++i) {
        const int digit = DigitValue(text[i], hex);
        if (digit < 0)
            break;
        value = value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
        // Stop growing past the largest code point; leading zeros are still allowed.
        if (value > 0x10FFFF) {
            tooLarge = true;
            value = 0x110000;
        }
    }
    if (i == digitsStart || i >= text.size() || text[i] != u';' || tooLarge ||
        !IsXmlCharacter(value)) {
        return {};
    }
    return {value, i + 1 - at};
}

}  // namespace

Text DecodeCharacterReferences(TextView text) {
    const std::size_t firstAmpersand = text.find(u'&');
    if (firstAmpersand == TextView::npos)
        return Text(text);
    Text out;
    out.reserve(text.size());
    out.append(text.substr(0, firstAmpersand));
    std::size_t i = firstAmpersand;
    while (i < text.size()) {
        const char16_t c = text[i];
        if (c != u'&') {
            out.push_back(c);
            ++i;
            continue;
        }
        const TextView rest = text.substr(i + 1);
        bool decoded = false;
        for (const NamedEntity& entity : kNamedEntities) {
            if (rest.starts_with(entity.name)) {
                out.push_back(entity.character);
                i += 1 + entity.name.size();
                decoded = true;
                break;
            }
        }
        if (!decoded && rest.starts_with(u'#')) {
            const NumericReference reference = ReadNumericReference(text, i);
            if (reference.length > 0) {
                AppendCodePoint(reference.character, out);
                i += reference.length;
                decoded = true;
            }
        }
        if (!decoded) {
            // Not a reference: the ampersand is text.
            out.push_back(c);
            ++i;
        }
    }
    return out;
}

}  // namespace wordtools
