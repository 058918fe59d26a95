/*
 * Turns the bytes of a registry export into a map from folded key paths to folded value names and
 * answers queries from it. Load reads the file, Parse decodes it to 16-bit text, and a Parser
 * fills the map of a fresh object that replaces the caller's only on success. The parser works
 * line by line and order matters: a section line selects or deletes a key, and the value lines
 * after it set or erase entries there, so later lines override earlier ones. Stored paths and
 * queried paths are built by the same folding, which is what makes lookups independent of case.
 */
#include "host/RegistryFile.h"

#include <array>
#include <string_view>
#include <vector>

#include "core/text/CodePage.h"
#include "host/Excerpt.h"
#include "host/WholeFile.h"

namespace wordtools {

namespace {

constexpr TextView kHeader4 = u"REGEDIT4";
constexpr TextView kHeader5 = u"Windows Registry Editor Version 5.00";
constexpr TextView kLocalMachine = u"HKEY_LOCAL_MACHINE";

// Set from the header line; it matters only for the text types written as hex bytes.
enum class Dialect { regedit4, regedit5 };

struct RootKey {
    TextView name;
    TextView abbreviation;
};

// QueryValue looks only under the first root, but the others are known too, so that a file with
// sections under them still parses.
constexpr std::array<RootKey, 5> kRootKeys = {{
    {u"HKEY_LOCAL_MACHINE", u"HKLM"},
    {u"HKEY_CURRENT_USER", u"HKCU"},
    {u"HKEY_CLASSES_ROOT", u"HKCR"},
    {u"HKEY_USERS", u"HKU"},
    {u"HKEY_CURRENT_CONFIG", u"HKCC"},
}};

// Folds unit by unit, so the length stays the same and map lookups can use plain comparison.
Text Fold(TextView text) {
    Text folded(text);
    for (char16_t& c : folded)
        c = FoldCase(c);
    return folded;
}

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

// Returns a narrower view of the same characters; nothing is copied, so the result lives as long
// as the text behind it.
TextView TrimLeft(TextView text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    return text;
}

TextView TrimRight(TextView text) {
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// True iff nothing but blanks, or blanks and a ';' comment, follows.
bool OnlyCommentFollows(TextView rest) {
    rest = TrimLeft(rest);
    return rest.empty() || rest.front() == u';';
}

// Strict check that lets DecodeFile tell UTF-8 from 8-bit text: stray continuation bytes, cut-off
// sequences, overlong forms and surrogates all fail. Empty input is valid.
bool IsValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        char32_t minimum = 0;
        char32_t point = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            // minimum is the smallest code point that needs this length. The bytes C0 80 decode to
            // 0, below 0x80, and are refused as overlong.
            length = 2, minimum = 0x80, point = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, minimum = 0x800, point = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, minimum = 0x10000, point = lead & 0x07;
        } else {
            return false;
        }
        // i is below the size here, so the subtraction cannot wrap; the check keeps the loop below
        // from reading past the end.
        if (bytes.size() - i < length)
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            point = (point << 6) | (next & 0x3F);
        }
        // ED A0 80 passes the byte patterns but decodes to 0xD800, a surrogate, so it is refused
        // here.
        if (point < minimum || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

// 8-bit text in Windows-1252; zero bytes stay U+0000 (the code page's conversion stops at them).
Text Decode8Bit(std::string_view bytes) {
    Text text;
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        const std::size_t zero = bytes.find('\0');
        // Without a further zero byte, substr(0, npos) takes all that is left. "A", zero, "B"
        // gives "A", then U+0000, then "B" in the second round.
        text += CodePage::Windows1252().ToWide(bytes.substr(0, zero));
        if (zero == std::string_view::npos)
            break;
        text += u'\0';
        bytes.remove_prefix(zero + 1);
    }
    return text;
}

// Pairs bytes into units; an odd last byte is dropped. The casts to unsigned char keep bytes from
// 0x80 up from being sign-extended into the other half. The bytes 41 00 give 0x0041 in
// little-endian order and 0x4100 in big-endian order.
Text DecodeUtf16(std::string_view bytes, bool bigEndian) {
    Text text;
    text.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        text += static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    }
    return text;
}

// A byte-order mark decides first and is removed, since the header comparison in Run would fail
// with it in front. Without a UTF-16 mark, the bytes are UTF-8 if they are valid as such,
// otherwise Windows-1252: a lone E9 before a plain letter is not valid UTF-8, so the whole file is
// read as 8-bit text.
Text DecodeFile(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE"))
        return DecodeUtf16(bytes.substr(2), false);
    if (bytes.starts_with("\xFE\xFF"))
        return DecodeUtf16(bytes.substr(2), true);
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    if (IsValidUtf8(bytes))
        return FromUtf8(bytes);
    return Decode8Bit(bytes);
}

// Writes the low byte first whatever the byte order of the machine: 'A' gives 41 00. No
// terminating zero is added; a caller that wants one puts it in the text.
std::string Utf16LeBytes(TextView text) {
    std::string bytes;
    bytes.reserve(text.size() * 2 + 2);
    for (char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// Gives 0 to 15, or -1 for a character that is no hex digit.
int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// Reads 1 to maxDigits hex digits as a whole; false for anything else.
bool ReadHexNumber(TextView text, std::size_t maxDigits, std::uint32_t* value) {
    if (text.empty() || text.size() > maxDigits)
        return false;
    // Each digit shifts the result by 4 bits, so the callers' limit of 8 digits just fills 32 bits
    // without losing any. "1f" gives 1, then 1 * 16 + 15 = 31. *value is written only when the
    // whole text is good.
    std::uint32_t result = 0;
    for (char16_t c : text) {
        const int digit = HexDigit(c);
        if (digit < 0)
            return false;
        result = (result << 4) | static_cast<std::uint32_t>(digit);
    }
    *value = result;
    return true;
}

// Types without a case of their own are kept as binary: their bytes survive, their number does
// not.
RegistryValue::Type TypeOfHex(std::uint32_t number) {
    switch (number) {
        case 1:
            return RegistryValue::Type::string;
        case 2:
            return RegistryValue::Type::expandString;
        case 4:
            return RegistryValue::Type::dword;
        case 7:
            return RegistryValue::Type::multiString;
        default:
            return RegistryValue::Type::binary;
    }
}

// Serves one Run: lines_ is filled and never cleared. It holds references to the source name and
// the map, and views into the text, so all three must outlive it.
class Parser {
public:
    using Keys = std::map<Text, std::map<Text, RegistryValue>>;

    Parser(const std::string& sourceName, Keys* keys) : sourceName_(sourceName), keys_(*keys) {}

    // Blank lines may come before the header, but comments may not. The header must match exactly,
    // case included. The first bad line ends the run, with the keys read so far left in the map;
    // Parse discards them.
    Status Run(TextView text) {
        SplitLines(text);
        std::size_t index = 0;
        while (index < lines_.size() && TrimRight(TrimLeft(lines_[index])).empty())
            ++index;
        if (index == lines_.size()) {
            return Fail(0,
                        "the file is empty; a registry file starts with \"REGEDIT4\" or "
                        "\"Windows Registry Editor Version 5.00\"");
        }
        const TextView header = TrimRight(TrimLeft(lines_[index]));
        if (header == kHeader4) {
            dialect_ = Dialect::regedit4;
        } else if (header == kHeader5) {
            dialect_ = Dialect::regedit5;
        } else {
            return Fail(index,
                        "this is not a registry file: it must start with \"REGEDIT4\" or "
                        "\"Windows Registry Editor Version 5.00\"");
        }
        // ParseValue gets index by pointer because hex data can run over several lines; it leaves
        // index on the last line it used, and the ++index here steps to the next unread one.
        for (++index; index < lines_.size(); ++index) {
            const TextView line = TrimLeft(lines_[index]);
            if (line.empty() || line.front() == u';')
                continue;
            Status status;
            if (line.front() == u'[') {
                status = ParseSection(index, line);
            } else if (line.front() == u'"' || line.front() == u'@') {
                status = ParseValue(&index, line);
            } else {
                status = Fail(index, "expected a [key], a value or a ';' comment");
            }
            if (!status.ok())
                return status;
        }
        return Status::Ok();
    }

private:
    // Stores views without their line ends, so "a\r\nb" gives "a" and "b". The <= makes empty text
    // give one empty line, and a final newline give an empty last line.
    void SplitLines(TextView text) {
        std::size_t start = 0;
        while (start <= text.size()) {
            std::size_t end = text.find(u'\n', start);
            if (end == TextView::npos)
                end = text.size();
            TextView line = text.substr(start, end - start);
            if (!line.empty() && line.back() == u'\r')
                line.remove_suffix(1);
            lines_.push_back(line);
            start = end + 1;
        }
    }

    // index counts from 0; messages count lines from 1.
    Status Fail(std::size_t index, const std::string& what) const {
        return Status::Corrupt(sourceName_ + ", line " + std::to_string(index + 1) + ": " + what +
                               ".");
    }

    // The key name ends at the first ']' that only blanks or a ';' comment follow, so a
    // comment may hold brackets of its own.
    Status ParseSection(std::size_t index, TextView line) {
        // In "[HKLM\A] ; see [1]" the first ']' is followed by a comment and ends the name. In
        // "[HKLM\a]b]" it is followed by "b]", so the search moves on and the name is "HKLM\a]b".
        std::size_t close = line.find(u']');
        if (close == TextView::npos)
            return Fail(index, "the key name lacks its closing ']'");
        while (!OnlyCommentFollows(line.substr(close + 1))) {
            close = line.find(u']', close + 1);
            if (close == TextView::npos)
                return Fail(index, "unexpected text after the key name");
        }
        TextView name = line.substr(1, close - 1);
        const bool deleting = !name.empty() && name.front() == u'-';
        if (deleting)
            name.remove_prefix(1);
        Text folded;
        Status status = FoldedKeyPath(index, name, &folded);
        if (!status.ok())
            return status;
        if (deleting) {
            // currentKey_ may point into the key being erased or one below it, so it is cleared
            // along with the deletion.
            DeleteKey(folded);
            currentKey_ = nullptr;
            inDeletedKey_ = true;
        } else {
            // Creates the key if it is new. A key that appears in several sections keeps its
            // earlier values, and the later ones are added to them.
            currentKey_ = &keys_[folded];
            inDeletedKey_ = false;
        }
        return Status::Ok();
    }

    // The folded path "hkey_local_machine\software\x" of a key name with its root spelt out
    // in full; empty components are dropped.
    Status FoldedKeyPath(std::size_t index, TextView name, Text* folded) const {
        // "HKLM\Software\\X" splits into three components, as the empty one between the two
        // backslashes is skipped, and becomes "hkey_local_machine\software\x".
        std::vector<TextView> components;
        std::size_t start = 0;
        while (start <= name.size()) {
            std::size_t end = name.find(u'\\', start);
            if (end == TextView::npos)
                end = name.size();
            if (end > start)
                components.push_back(name.substr(start, end - start));
            start = end + 1;
        }
        if (components.empty())
            return Fail(index, "the key has no name");
        const Text root = Fold(components.front());
        const RootKey* found = nullptr;
        for (const RootKey& key : kRootKeys) {
            // Both spellings of a root lead to the same full name, so sections written either way
            // meet in one map entry.
            if (root == Fold(key.name) || root == Fold(key.abbreviation))
                found = &key;
        }
        if (found == nullptr) {
            return Fail(index, "the key \"" + Excerpt(ToUtf8(name)) +
                                   "\" does not start with a root key such as "
                                   "HKEY_LOCAL_MACHINE");
        }
        Text path = Fold(found->name);
        for (std::size_t i = 1; i < components.size(); ++i) {
            path += u'\\';
            path += Fold(components[i]);
        }
        *folded = std::move(path);
        return Status::Ok();
    }

    // Removes the key and every key below it.
    void DeleteKey(const Text& folded) {
        // The key itself has no trailing backslash, so it is erased apart from its subkeys. The
        // backslash in the prefix protects siblings: deleting "a\b" removes "a\b\c" but leaves
        // "a\bc". The map is sorted, so all paths with the prefix stand together from lower_bound
        // on. Deleting a key that does not exist changes nothing.
        keys_.erase(folded);
        const Text prefix = folded + u'\\';
        auto it = keys_.lower_bound(prefix);
        while (it != keys_.end() && TextView(it->first).starts_with(prefix)) {
            it = keys_.erase(it);
        }
    }

    // Reads a quoted string at text[*pos] == '"' with its escapes \\ and \"; *pos ends after
    // the closing quote.
    Status ReadQuoted(std::size_t index, TextView text, std::size_t* pos, Text* out) const {
        // Collected here first, so that *out and *pos stay unchanged on failure.
        Text result;
        std::size_t i = *pos + 1;
        for (;;) {
            if (i >= text.size())
                return Fail(index, "a quoted text lacks its closing '\"'");
            const char16_t c = text[i];
            if (c == u'"')
                break;
            if (c == u'\\') {
                // A quoted text must close on its own line; a backslash at the line's end does not
                // continue it.
                if (i + 1 >= text.size()) {
                    return Fail(index, "a quoted text lacks its closing '\"'");
                }
                const char16_t next = text[i + 1];
                if (next != u'\\' && next != u'"') {
                    return Fail(index, "unknown escape \"\\" + ToUtf8(TextView(&next, 1)) +
                                           "\" in a quoted text (write \\\\ for a backslash)");
                }
                result += next;
                i += 2;
                continue;
            }
            result += c;
            ++i;
        }
        *pos = i + 1;
        *out = std::move(result);
        return Status::Ok();
    }

    // On entry *index is the line of the value; only ParseHex moves it. Errors are reported at
    // first, the line where the value starts.
    Status ParseValue(std::size_t* index, TextView line) {
        const std::size_t first = *index;
        std::size_t pos = 0;
        Text name;
        // The name stays empty for '@', so the default value is stored under the empty name.
        if (line.front() == u'@') {
            pos = 1;
        } else {
            Status status = ReadQuoted(first, line, &pos, &name);
            if (!status.ok())
                return status;
        }
        TextView rest = TrimLeft(line.substr(pos));
        if (rest.empty() || rest.front() != u'=') {
            return Fail(first, "expected '=' after the value name");
        }
        rest = TrimRight(TrimLeft(rest.substr(1)));
        // A null currentKey_ alone is not an error: it is also null inside a deleted key, whose
        // values are parsed and then dropped.
        if (currentKey_ == nullptr && !inDeletedKey_) {
            return Fail(first, "a value comes before the first [key]");
        }
        const std::string label =
            name.empty() ? "the default value" : "\"" + Excerpt(ToUtf8(name)) + "\"";

        std::optional<RegistryValue> value;  // nothing: delete the value
        if (rest == u"-") {
            // deletion
        } else if (!rest.empty() && rest.front() == u'"') {
            std::size_t end = 0;
            Text text;
            Status status = ReadQuoted(first, rest, &end, &text);
            if (!status.ok())
                return status;
            if (!OnlyCommentFollows(rest.substr(end))) {
                return Fail(first, "unexpected text after the string of " + label);
            }
            // The terminating zero is part of the stored data: "Hi" becomes the six bytes 48 00 69
            // 00 00 00.
            text += u'\0';
            value = RegistryValue{RegistryValue::Type::string, Utf16LeBytes(text)};
        } else if (StartsWithFolded(rest, u"dword:")) {
            std::uint32_t number = 0;
            if (!ReadHexNumber(rest.substr(6), 8, &number)) {
                return Fail(first, "the dword of " + label + " is not 1 to 8 hex digits");
            }
            std::string bytes;
            // Stores the number low byte first: dword:00000102 gives 02 01 00 00.
            for (int shift = 0; shift < 32; shift += 8) {
                bytes += static_cast<char>((number >> shift) & 0xFF);
            }
            value = RegistryValue{RegistryValue::Type::dword, std::move(bytes)};
        } else if (StartsWithFolded(rest, u"hex")) {
            RegistryValue binary;
            Status status = ParseHex(index, rest, label, &binary);
            if (!status.ok())
                return status;
            value = std::move(binary);
        } else {
            return Fail(first,
                        "the data of " + label + " is none of \"text\", dword:, hex: or hex(n):");
        }

        // Tested only after the data has been parsed, so that a malformed value is still reported
        // and the continuation lines of hex data are consumed rather than read as lines of their
        // own.
        if (inDeletedKey_)
            return Status::Ok();  // values of a deleted key are not kept
        // currentKey_ cannot be null here: the cases before the first key and inside a deleted key
        // have returned. A repeated name replaces the earlier value, and deleting an absent one
        // does nothing.
        if (value) {
            (*currentKey_)[Fold(name)] = std::move(*value);
        } else {
            currentKey_->erase(Fold(name));
        }
        return Status::Ok();
    }

    // Folds only text, so lowerPrefix must already be in lower case.
    static bool StartsWithFolded(TextView text, TextView lowerPrefix) {
        if (text.size() < lowerPrefix.size())
            return false;
        for (std::size_t i = 0; i < lowerPrefix.size(); ++i) {
            if (FoldCase(text[i]) != lowerPrefix[i])
                return false;
        }
        return true;
    }

    // "hex:" or "hex(n):" followed by comma-separated bytes, continued on the next line after
    // a trailing backslash. *index moves to the value's last line.
    Status ParseHex(std::size_t* index, TextView data, const std::string& label,
                    RegistryValue* out) {
        const std::size_t first = *index;
        std::uint32_t typeNumber = 3;  // REG_BINARY
        // Drops the "hex" that the caller has matched.
        data.remove_prefix(3);
        // The number in the brackets is itself hex: "hex(7)" gives 7, a multi-string, while
        // "hex(b)" gives 11, which is stored as binary.
        if (!data.empty() && data.front() == u'(') {
            const std::size_t close = data.find(u')');
            if (close == TextView::npos ||
                !ReadHexNumber(data.substr(1, close - 1), 8, &typeNumber)) {
                return Fail(first, "the type of " + label + " is not hex(n) with a hex number n");
            }
            data.remove_prefix(close + 1);
        }
        if (data.empty() || data.front() != u':') {
            return Fail(first, "expected ':' after hex in " + label);
        }
        data.remove_prefix(1);

        // Joins the continued lines before splitting at commas. "01,02,\" followed by "  03" gives
        // "01,02,03".
        Text list;
        for (;;) {
            TextView segment = TrimRight(data);
            if (segment.empty() || segment.back() != u'\\') {
                list += segment;
                break;
            }
            segment.remove_suffix(1);
            list += segment;
            // Checked before the step, so *index always stays on an existing line.
            if (*index + 1 >= lines_.size()) {
                return Fail(first, "the file ends inside the continued data of " + label);
            }
            ++*index;
            data = TrimLeft(lines_[*index]);
        }

        std::string bytes;
        // A byte takes about three characters, two digits and a comma; this is only a size
        // estimate.
        bytes.reserve(list.size() / 3 + 1);
        std::size_t start = 0;
        const TextView all = list;
        while (start < all.size()) {
            std::size_t end = all.find(u',', start);
            if (end == TextView::npos)
                end = all.size();
            const TextView token = TrimRight(TrimLeft(all.substr(start, end - start)));
            std::uint32_t byte = 0;
            // Blanks after the last comma leave an empty last token, which is accepted. An empty
            // token elsewhere, as in "01,,02", is an error. An empty list never enters the loop
            // and gives data of no bytes.
            const bool lastAndEmpty = token.empty() && end == all.size();
            if (!lastAndEmpty) {
                if (!ReadHexNumber(token, 2, &byte)) {
                    return Fail(first, "the data of " + label + " has a byte \"" +
                                           Excerpt(ToUtf8(token)) +
                                           "\" that is not two hex digits");
                }
                bytes += static_cast<char>(byte);
            }
            start = end + 1;
        }

        // With hex(2):41,00 the header decides the result: under REGEDIT4 the two characters widen
        // to 41 00 00 00, while under the version 5 header the bytes stay 41 00.
        out->type = TypeOfHex(typeNumber);
        const bool isText = out->type == RegistryValue::Type::string ||
                            out->type == RegistryValue::Type::expandString ||
                            out->type == RegistryValue::Type::multiString;
        // REGEDIT4 files hold the text of these types in 8-bit characters; the registry holds
        // 16-bit units.
        out->data = dialect_ == Dialect::regedit4 && isText ? Utf16LeBytes(Decode8Bit(bytes))
                                                            : std::move(bytes);
        return Status::Ok();
    }

    const std::string& sourceName_;
    Keys& keys_;
    // Views into the text given to Run.
    std::vector<TextView> lines_;
    Dialect dialect_ = Dialect::regedit5;
    // Points into keys_. It stays valid while other keys are added, because std::map does not move
    // its elements.
    std::map<Text, RegistryValue>* currentKey_ = nullptr;
    // Tells a null currentKey_ after a deletion from one before the first section.
    bool inDeletedKey_ = false;
};

}  // namespace

// text is a named local because the parser keeps views into it until Run returns. On failure *out
// is left as it was.
Status RegistryFile::Parse(std::string_view bytes, const std::string& sourceName,
                           RegistryFile* out) {
    const Text text = DecodeFile(bytes);
    RegistryFile parsed;
    Parser parser(sourceName, &parsed.keys_);
    Status status = parser.Run(text);
    if (!status.ok())
        return status;
    *out = std::move(parsed);
    return Status::Ok();
}

// Messages about the contents name only the file, without its folder.
Status RegistryFile::Load(const std::filesystem::path& file, RegistryFile* out) {
    std::string bytes;
    Status status = ReadWholeHostFile(file, &bytes, Containment::insideItsFolder);
    if (!status.ok())
        return status;
    return Parse(bytes, file.filename().string(), out);
}

// keyPath is relative to HKEY_LOCAL_MACHINE, and an empty one means that root itself. Empty
// components are dropped as in FoldedKeyPath, so "\Software\X\" and "software\x" find the same
// key. An empty valueName asks for the default value. The lookups use find, so a query never adds
// a key, and the caller gets a copy of the value.
std::optional<RegistryValue> RegistryFile::QueryValue(const Text& keyPath, const Text& valueName) {
    Text path = Fold(kLocalMachine);
    std::size_t start = 0;
    while (start <= keyPath.size()) {
        std::size_t end = keyPath.find(u'\\', start);
        if (end == Text::npos)
            end = keyPath.size();
        if (end > start) {
            path += u'\\';
            path += Fold(TextView(keyPath).substr(start, end - start));
        }
        start = end + 1;
    }
    const auto key = keys_.find(path);
    if (key == keys_.end())
        return std::nullopt;
    const auto value = key->second.find(Fold(valueName));
    if (value == key->second.end())
        return std::nullopt;
    return value->second;
}

}  // namespace wordtools
