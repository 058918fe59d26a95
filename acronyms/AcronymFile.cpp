#include "acronyms/AcronymFile.h"

#include <string>
#include <unordered_set>

#include "acronyms/CharacterReferences.h"
#include "core/shell/ShellOperations.h"
#include "core/text/Utf16Le.h"

namespace wordtools {

namespace {

constexpr std::size_t Length(const char16_t* tag) {
    return std::char_traits<char16_t>::length(tag);
}

// The text between the first open tag and the first close tag of entry; nothing when either
// is missing or the close tag does not come after the open tag.
std::optional<TextView> FirstElement(TextView entry, const char16_t* open, const char16_t* close) {
    const std::size_t start = entry.find(open);
    const std::size_t end = entry.find(close);
    if (start == TextView::npos || end == TextView::npos || end <= start)
        return std::nullopt;
    const std::size_t textStart = start + Length(open);
    // A close tag inside the open tag is impossible ("</" never starts inside "<name>"), but
    // the bounds are kept either way.
    if (end < textStart)
        return std::nullopt;
    return entry.substr(textStart, end - textStart);
}

// Hashes and compares the table's acronyms by index with letter case folded, so the duplicate
// test costs one lookup and copies no text.
struct FoldedHash {
    const AcronymTable* table;
    std::size_t operator()(std::size_t index) const {
        std::size_t hash = 14695981039346656037ull;
        for (char16_t c : table->acronym(index)) {
            hash ^= FoldCase(c);
            hash *= 1099511628211ull;
        }
        return hash;
    }
};

struct FoldedEqual {
    const AcronymTable* table;
    bool operator()(std::size_t a, std::size_t b) const {
        return EqualsIgnoreCase(table->acronym(a), table->acronym(b));
    }
};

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
    const std::size_t entryOpen = Length(kEntryOpen);
    const std::size_t entryClose = Length(kEntryClose);
    std::size_t p = text.find(kEntryOpen);
    std::size_t q = text.find(kEntryClose);
    if (p == TextView::npos || q == TextView::npos || q <= p)
        return;
    table.Clear();
    std::unordered_set<std::size_t, FoldedHash, FoldedEqual> taken(16, FoldedHash{&table},
                                                                   FoldedEqual{&table});
    // Every search starts after the closing tag last used, so the text is read once.
    while (p != TextView::npos && q != TextView::npos && q > p) {
        const std::size_t entryStart = p + entryOpen;
        const TextView entry =
            entryStart <= q ? text.substr(entryStart, q - entryStart) : TextView();
        const std::optional<TextView> acronym = FirstElement(entry, kAcronymOpen, kAcronymClose);
        const std::optional<TextView> meaning =
            acronym ? FirstElement(entry, kDefinitionOpen, kDefinitionClose) : std::nullopt;
        if (acronym && meaning) {
            table.Append(DecodeCharacterReferences(*acronym), DecodeCharacterReferences(*meaning));
            // The first of a case-insensitive pair wins: a later one is taken back out.
            if (!taken.insert(table.count() - 1).second)
                table.RemoveLast();
        }
        const std::size_t next = q + entryClose;
        p = text.find(kEntryOpen, next);
        q = text.find(kEntryClose, next);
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
