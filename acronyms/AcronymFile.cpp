#include "acronyms/AcronymFile.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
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

// The tag that starts at text[at], a '<'. Every tag holds one '<', its first unit, so no two
// tags overlap and the first tag found at or after a position is the first of its kind there.
Tag TagAt(TextView text, std::size_t at) {
    const TextView rest = text.substr(at);
    const auto is = [&rest](const char16_t* tag) { return rest.starts_with(tag); };
    if (rest.size() < 3)
        return Tag::none;
    switch (rest[1]) {
        case u'e':
            return is(kEntryOpen) ? Tag::entryOpen : Tag::none;
        case u'a':
            return is(kAcronymOpen) ? Tag::acronymOpen : Tag::none;
        case u'd':
            return is(kDefinitionOpen) ? Tag::definitionOpen : Tag::none;
        case u'/':
            switch (rest[2]) {
                case u'e':
                    return is(kEntryClose) ? Tag::entryClose : Tag::none;
                case u'a':
                    return is(kAcronymClose) ? Tag::acronymClose : Tag::none;
                case u'd':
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

// The first tag at or after from; Tag::none at the end of the text.
FoundTag NextTag(TextView text, std::size_t from) {
    const char16_t* const begin = text.data();
    const char16_t* const end = begin + text.size();
    for (const char16_t* p = begin + std::min(from, text.size());; ++p) {
        p = std::find(p, end, u'<');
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
std::optional<TextView> Element(TextView text, std::size_t open, std::size_t openLength,
                                std::size_t close) {
    if (open == TextView::npos || close == TextView::npos || close <= open)
        return std::nullopt;
    // A close tag after its open tag starts after the open tag's end (tags do not overlap).
    return text.substr(open + openLength, close - open - openLength);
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
    // One pass over the text: each tag is looked at once, in order.
    // The acronyms taken so far, as indexes into the table, compared with letter case folded.
    FirstOccurrenceSet<LetterCase::folded> taken;
    const auto acronymOf = [&table](std::size_t index) -> TextView { return table.acronym(index); };
    bool emptied = false;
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
            emptied = true;
        }
        const auto at = [&first](Tag t) { return first[static_cast<int>(t)]; };
        const std::optional<TextView> acronym =
            Element(text, at(Tag::acronymOpen), Length(kAcronymOpen), at(Tag::acronymClose));
        const std::optional<TextView> meaning = Element(
            text, at(Tag::definitionOpen), Length(kDefinitionOpen), at(Tag::definitionClose));
        if (acronym && meaning) {
            table.Append(DecodeCharacterReferences(*acronym), DecodeCharacterReferences(*meaning));
            // The first of a case-insensitive pair wins: a later one is taken back out.
            const std::size_t last = table.count() - 1;
            const TextView taking = table.acronym(last);
            if (!taken.Insert(taking, FirstOccurrenceSet<LetterCase::folded>::Hash(taking),
                              static_cast<std::uint32_t>(last), acronymOf))
                table.RemoveLast();
        }
        from = tag.at + Length(kEntryClose);
    }
}

LoadResult LoadAcronymFile(Platform& platform, AcronymTable& table) {
    const Text path = AcronymFilePath(ProgramFolder(platform.system));
    std::string bytes;
    LoadResult result = ReadDeviceFile(platform.files, path, &bytes);
    if (result.outcome == LoadOutcome::found)
        ParseAcronymText(DecodeAcronymFile(bytes, platform.codePage), table);
    return result;
}

}  // namespace wordtools
