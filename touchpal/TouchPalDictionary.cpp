#include "touchpal/TouchPalDictionary.h"

#include <algorithm>
#include <vector>

#include "core/exchange/PlainWordFile.h"
#include "core/shell/RegistryPath.h"
#include "core/wordlist/WordLines.h"

namespace wordtools {

namespace {

struct Candidate {
    const char16_t* key;
    const char16_t* fileName;
    TouchPalFileKind kind;
};

// Tried in this order; the first usable one wins.
constexpr Candidate kCandidates[] = {
    {kTouchPalUnicodeWeightedKey, kTouchPalUnicodeWeightedFileName,
     TouchPalFileKind::unicodeWeighted},
    {kTouchPalPlainWordsKey, kTouchPalPlainWordsFileName, TouchPalFileKind::plainWords},
};

// The device has no working folder: every path starts at its root. A folder written without
// the leading backslash means the same folder there, and never a file of the host.
Text FromDeviceRoot(TextView folder) {
    Text path;
    if (folder.empty() || folder.front() != u'\\')
        path = u"\\";
    path += folder;
    return path;
}

// The length of a line's word when the word rule takes it, else 0.
std::size_t TouchPalWordLength(TextView line) {
    const TextView word = TouchPalWordOfLine(line);
    return AcceptsTouchPalWord(word) ? word.size() : 0;
}

// The line end the writer puts after every word: the weight, then LF.
constexpr TextView kWeightedLineEnd = u" 4\n";
static_assert(kWeightedLineEnd.substr(1, 1) == TextView(kTouchPalWrittenWeight));

}  // namespace

std::optional<TouchPalLocation> FindTouchPalLocation(Registry& registry, const CodePage& codePage) {
    for (const Candidate& candidate : kCandidates) {
        std::optional<Text> folder =
            QueryRegistryPath(registry, codePage, candidate.key, kTouchPalInstallDirValue);
        if (!folder)
            continue;
        // The folder as it stands: one that ends with a backslash gives a doubled one, which
        // names the same file.
        return TouchPalLocation{FromDeviceRoot(*folder) + candidate.fileName, candidate.kind};
    }
    return std::nullopt;
}

bool IsTouchPalInstalled(Registry& registry, const CodePage& codePage,
                         TouchPalDictionary& dictionary) {
    std::optional<TouchPalLocation> location = FindTouchPalLocation(registry, codePage);
    if (!location)
        return false;
    dictionary.location = std::move(*location);
    return true;
}

bool AcceptsTouchPalWord(TextView word) {
    return !word.empty() &&
           std::all_of(word.begin(), word.end(), [](char16_t c) { return c >= 0x21 && c <= 0x7F; });
}

TextView TouchPalWordOfLine(TextView line) {
    const std::size_t space = line.rfind(u' ');
    return space != TextView::npos && space >= 1 ? line.substr(0, space) : line;
}

ByteOrderMark ParseUnicodeWeightedWords(std::string_view bytes, WordList& words) {
    return ReadWordLines(bytes, TouchPalWordLength, words);
}

ByteOrderMark ParseUnicodeWeightedWords(std::string bytes, RowStore& rows) {
    return ReadWordLines(std::move(bytes), TouchPalWordLength, rows);
}

std::string FormatUnicodeWeightedWords(const RowStore& rows, ByteOrderMark mark) {
    return FormatWordLines(rows, kWeightedLineEnd, mark);
}

std::string FormatUnicodeWeightedWords(const WordList& words, ByteOrderMark mark) {
    return FormatWordLines(words, kWeightedLineEnd, mark);
}

void ParsePlainWords(std::string_view bytes, const CodePage& codePage, WordList& words) {
    ParsePlainWordFile(bytes, codePage, words);
}

std::string FormatPlainWords(const WordList& words, const CodePage& codePage) {
    return FormatPlainWordFile(words, codePage);
}

namespace {

// The plainWords layout is the plain word file, for the rows as for a word list.
void ParsePlainWords(std::string_view bytes, const CodePage& codePage, RowStore& rows) {
    ParsePlainWordFile(bytes, codePage, rows);
}

std::string FormatPlainWords(const RowStore& rows, const CodePage& codePage) {
    return FormatPlainWordFile(rows, codePage);
}

template <class Words>
LoadResult LoadWords(FileSystem& files, const CodePage& codePage, TouchPalDictionary& dictionary,
                     Words& words) {
    words = Words();
    dictionary.hadByteOrderMark = false;
    std::string bytes;
    const LoadResult result = ReadDeviceFile(files, dictionary.location.path, &bytes);
    if (result.outcome != LoadOutcome::found)
        return result;
    if (dictionary.location.kind == TouchPalFileKind::unicodeWeighted) {
        dictionary.hadByteOrderMark =
            ParseUnicodeWeightedWords(std::move(bytes), words) == ByteOrderMark::present;
    } else {
        ParsePlainWords(bytes, codePage, words);
    }
    return result;
}

template <class Words>
SaveResult SaveWords(FileSystem& files, const CodePage& codePage,
                     const TouchPalDictionary& dictionary, const Words& words) {
    if (words.empty())
        return WriteOrDeleteDeviceFile(files, dictionary.location.path, {}, ListContent::empty);
    const std::string bytes =
        dictionary.location.kind == TouchPalFileKind::unicodeWeighted
            ? FormatUnicodeWeightedWords(words, dictionary.hadByteOrderMark ? ByteOrderMark::present
                                                                            : ByteOrderMark::absent)
            : FormatPlainWords(words, codePage);
    return WriteOrDeleteDeviceFile(files, dictionary.location.path, bytes, ListContent::entries);
}

}  // namespace

LoadResult LoadTouchPalDictionary(FileSystem& files, const CodePage& codePage,
                                  TouchPalDictionary& dictionary, WordList& words) {
    return LoadWords(files, codePage, dictionary, words);
}

LoadResult LoadTouchPalDictionary(FileSystem& files, const CodePage& codePage,
                                  TouchPalDictionary& dictionary, RowStore& rows) {
    return LoadWords(files, codePage, dictionary, rows);
}

SaveResult SaveTouchPalDictionary(FileSystem& files, const CodePage& codePage,
                                  const TouchPalDictionary& dictionary, const WordList& words) {
    return SaveWords(files, codePage, dictionary, words);
}

SaveResult SaveTouchPalDictionary(FileSystem& files, const CodePage& codePage,
                                  const TouchPalDictionary& dictionary, const RowStore& rows) {
    return SaveWords(files, codePage, dictionary, rows);
}

}  // namespace wordtools
