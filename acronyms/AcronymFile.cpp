#include "acronyms/AcronymFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "acronyms/CharacterReferences.h"
#include "core/shell/ShellOperations.h"
#include "core/text/FirstOccurrenceSet.h"
#include "core/text/Utf16Le.h"

namespace wordtools {

namespace {

constexpr std::size_t Length(const char16_t* tag) {
    return std::char_traits<char16_t>::length(tag);
}

enum class Tag {
    none,
    entryOpen,
    entryClose,
    acronymOpen,
    acronymClose,
    definitionOpen,
    definitionClose
};

// Whether rest begins with tag (whose units are ASCII, as are the units of every tag in a
// code-page or UTF-16 text).
template <class Unit>
bool StartsWithTag(std::basic_string_view<Unit> rest, const char16_t* tag) {
    const std::size_t length = Length(tag);
    if (rest.size() < length)
        return false;
    for (std::size_t i = 0; i < length; ++i) {
        if (static_cast<char16_t>(rest[i]) != tag[i])
            return false;
    }
    return true;
}

// The tag that starts at text[at], a '<'. Every tag holds one '<', its first unit, so no two
// tags overlap and the first tag found at or after a position is the first of its kind there.
template <class Unit>
Tag TagAt(std::basic_string_view<Unit> text, std::size_t at) {
    const std::basic_string_view<Unit> rest = text.substr(at);
    const auto is = [&rest](const char16_t* tag) { return StartsWithTag(rest, tag); };
    if (rest.size() < 3)
        return Tag::none;
    switch (rest[1]) {
        case 'e':
            return is(kEntryOpen) ? Tag::entryOpen : Tag::none;
        case 'a':
            return is(kAcronymOpen) ? Tag::acronymOpen : Tag::none;
        case 'd':
            return is(kDefinitionOpen) ? Tag::definitionOpen : Tag::none;
        case '/':
            switch (rest[2]) {
                case 'e':
                    return is(kEntryClose) ? Tag::entryClose : Tag::none;
                case 'a':
                    return is(kAcronymClose) ? Tag::acronymClose : Tag::none;
                case 'd':
                    return is(kDefinitionClose) ? Tag::definitionClose : Tag::none;
                default:
                    return Tag::none;
            }
        default:
            return Tag::none;
    }
}

struct FoundTag {
    std::size_t at = TextView::npos;
    Tag tag = Tag::none;
};

// The first '<' in [p, end), or end.
inline const char* FindOpenBracket(const char* p, const char* end) {
    const void* found = std::memchr(p, '<', static_cast<std::size_t>(end - p));
    return found != nullptr ? static_cast<const char*>(found) : end;
}
inline const char16_t* FindOpenBracket(const char16_t* p, const char16_t* end) {
    return std::find(p, end, u'<');
}

// The first tag at or after from; Tag::none at the end of the text.
template <class Unit>
FoundTag NextTag(std::basic_string_view<Unit> text, std::size_t from) {
    const Unit* const begin = text.data();
    const Unit* const end = begin + text.size();
    for (const Unit* p = begin + std::min(from, text.size());; ++p) {
        p = FindOpenBracket(p, end);
        if (p == end)
            return {};
        const auto at = static_cast<std::size_t>(p - begin);
        const Tag tag = TagAt(text, at);
        if (tag != Tag::none)
            return {at, tag};
    }
}

// The text between an open tag at open and a close tag at close; nothing when either is
// missing or the close tag does not come after the open tag.
template <class Unit>
std::optional<std::basic_string_view<Unit>> Element(std::basic_string_view<Unit> text,
                                                    std::size_t open, std::size_t openLength,
                                                    std::size_t close) {
    if (open == TextView::npos || close == TextView::npos || close <= open)
        return std::nullopt;
    // A close tag after its open tag starts after the open tag's end (tags do not overlap).
    return text.substr(open + openLength, close - open - openLength);
}

// Appends the entry of these fields: their units (through codePage for 8-bit text) with the
// character references decoded. Fields without an '&' (most) are converted straight into the
// table's blocks.
void AppendEntry(TextView acronym, TextView meaning, const CodePage*, AcronymTable& table) {
    if (acronym.find(u'&') == TextView::npos && meaning.find(u'&') == TextView::npos) {
        table.Append(acronym, meaning);
        return;
    }
    table.Append(DecodeCharacterReferences(acronym), DecodeCharacterReferences(meaning));
}
void AppendEntry(std::string_view acronym, std::string_view meaning, const CodePage* codePage,
                 AcronymTable& table) {
    if (acronym.find('&') == std::string_view::npos &&
        meaning.find('&') == std::string_view::npos) {
        char16_t* out = table.EntrySpace(acronym.size() + meaning.size());
        codePage->ToWideUnits(acronym, out);
        codePage->ToWideUnits(meaning, out + acronym.size());
        table.CommitEntry(acronym.size(), meaning.size());
        return;
    }
    const auto decoded = [codePage](std::string_view field) {
        Text units(field.size(), u'\0');
        codePage->ToWideUnits(field, units.data());
        return DecodeCharacterReferences(units);
    };
    table.Append(decoded(acronym), decoded(meaning));
}

// The first of each case-insensitive pair of acronyms wins: the later ones are taken out.
// hashes holds the hash of each entry's acronym. Looked for in one pass after the reading,
// which asks for the set's slots ahead (a large file's set is larger than the caches).
void KeepFirstOfEachAcronym(AcronymTable& table, const std::vector<std::uint64_t>& hashes) {
    std::vector<char> first(table.count(), 0);
    std::size_t firsts = 0;
    ForEachFirstOccurrence<LetterCase::folded>(
        std::span<const std::uint64_t>(hashes),
        [&table](std::size_t i) -> TextView { return table.acronym(i); },
        [&](std::size_t i) {
            first[i] = 1;
            ++firsts;
        });
    if (firsts == table.count())
        return;
    AcronymTable kept;
    kept.Reserve(firsts, table.rows().liveUnits());
    for (std::size_t i = 0; i < table.count(); ++i) {
        if (first[i])
            kept.Append(table.acronym(i), table.meaning(i));
    }
    table = std::move(kept);
}

// Reads the entries of text into table, with the hash of each acronym; emptied is set once
// the text holds an entry pair (the table is then the text's alone).
template <class Unit>
void ReadEntries(std::basic_string_view<Unit> text, const CodePage* codePage, std::size_t most,
                 AcronymTable& table, std::vector<std::uint64_t>& hashes, bool& emptied);

// ParseAcronymText over 16-bit text, or over 8-bit code-page text whose fields are converted
// through codePage (the tags and '&' are the same bytes in every code page).
template <class Unit>
void ParseEntries(std::basic_string_view<Unit> text, const CodePage* codePage,
                  AcronymTable& table) {
    // One pass over the text: each tag is looked at once, in order.
    // An entry takes at least its six tags' units, so the text holds at most this many: the
    // table and the set are made that large at once, rather than moved as they grow.
    const std::size_t most =
        text.size() / (Length(kEntryOpen) + Length(kEntryClose) + Length(kAcronymOpen) +
                       Length(kAcronymClose) + Length(kDefinitionOpen) + Length(kDefinitionClose));
    // The hash of each entry's acronym (with letter case folded), for the repeats looked for
    // once the entries are read.
    std::vector<std::uint64_t> hashes;
    bool emptied = false;
    ReadEntries(text, codePage, most, table, hashes, emptied);
    if (emptied)
        KeepFirstOfEachAcronym(table, hashes);
}

template <class Unit>
void ReadEntries(std::basic_string_view<Unit> text, const CodePage* codePage, std::size_t most,
                 AcronymTable& table, std::vector<std::uint64_t>& hashes, bool& emptied) {
    std::size_t from = 0;
    while (true) {
        // The next entry opens before any "</entry>"; a close tag first ends the reading.
        FoundTag open = NextTag(text, from);
        while (open.tag != Tag::none && open.tag != Tag::entryOpen && open.tag != Tag::entryClose)
            open = NextTag(text, open.at + 1);
        if (open.tag != Tag::entryOpen)
            return;
        // Inside it, the first of each tag up to the first "</entry>".
        std::size_t first[7];
        std::fill(std::begin(first), std::end(first), TextView::npos);
        FoundTag tag = NextTag(text, open.at + Length(kEntryOpen));
        for (; tag.tag != Tag::none && tag.tag != Tag::entryClose;
             tag = NextTag(text, tag.at + 1)) {
            std::size_t& at = first[static_cast<int>(tag.tag)];
            if (at == TextView::npos)
                at = tag.at;
        }
        if (tag.tag != Tag::entryClose)
            return;  // an entry without its close tag, to the end: nothing more is read
        if (!emptied) {
            // The text holds an entry pair: the table is the text's alone.
            table.Clear();
            table.Reserve(most, text.size() - from);
            hashes.reserve(most);
            emptied = true;
        }
        const auto at = [&first](Tag t) { return first[static_cast<int>(t)]; };
        const auto acronym =
            Element(text, at(Tag::acronymOpen), Length(kAcronymOpen), at(Tag::acronymClose));
        const auto meaning = Element(text, at(Tag::definitionOpen), Length(kDefinitionOpen),
                                     at(Tag::definitionClose));
        if (acronym && meaning) {
            AppendEntry(*acronym, *meaning, codePage, table);
            hashes.push_back(
                FirstOccurrenceSet<LetterCase::folded>::Hash(table.acronym(table.count() - 1)));
        }
        from = tag.at + Length(kEntryClose);
    }
}

}  // namespace

Text AcronymFilePath(TextView programFolder) {
    Text path(programFolder);
    if (path.empty() || path.back() != u'\\')
        path += u'\\';
    path += kAcronymFileName;
    return path;
}

Text DecodeAcronymFile(std::string_view bytes, const CodePage& codePage) {
    if (bytes.starts_with("\xFF\xFE"))
        return DecodeUtf16Le(bytes).text;
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
        return FromUtf8(bytes.substr(0, bytes.find('\0')));
    }
    return FromAnsi(codePage, bytes);
}

void ParseAcronymText(TextView text, AcronymTable& table) {
    ParseEntries(text, nullptr, table);
}

void ParseAcronymFile(std::string_view bytes, const CodePage& codePage, AcronymTable& table) {
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xEF\xBB\xBF")) {
        ParseAcronymText(DecodeAcronymFile(bytes, codePage), table);
        return;
    }
    // Code-page text, read where it lies: only the fields are converted, each on its own,
    // as the whole text converted first would give them (one unit per byte).
    ParseEntries(bytes.substr(0, bytes.find('\0')), &codePage, table);
}

LoadResult LoadAcronymFile(Platform& platform, AcronymTable& table) {
    const Text path = AcronymFilePath(ProgramFolder(platform.system));
    std::string bytes;
    LoadResult result = ReadDeviceFile(platform.files, path, &bytes);
    if (result.outcome == LoadOutcome::found)
        ParseAcronymFile(bytes, platform.codePage, table);
    return result;
}

}  // namespace wordtools
