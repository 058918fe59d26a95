#include "touchpal/TouchPalDictionary.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "core/exchange/ExchangeFile.h"
#include "core/exchange/PlainWordFile.h"
#include "core/shell/RegistryPath.h"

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

// Appends to words each of candidates that was not appended before from them (exact
// comparison), in order. The words seen are kept in an open-addressing table at most half
// full, whose slots name candidates. A million words make the table larger than the caches, so
// the slot of a word some words ahead is fetched early.
void AppendFirstOccurrences(const std::vector<TextView>& candidates, WordList& words) {
    const std::hash<TextView> hasher;
    std::vector<std::size_t> hashes(candidates.size());
    for (std::size_t k = 0; k < candidates.size(); ++k)
        hashes[k] = hasher(candidates[k]);
    std::size_t size = 16;
    while (size < 2 * candidates.size())
        size *= 2;
    const std::size_t mask = size - 1;
    struct Slot {
        std::size_t hash = 0;
        std::size_t candidate = 0;  // 1 + the candidate's index; 0 marks a free slot
    };
    std::vector<Slot> slots(size);
    constexpr std::size_t kAhead = 16;
    words.reserve(words.size() + candidates.size());
    for (std::size_t k = 0; k < candidates.size(); ++k) {
        if (k + kAhead < candidates.size())
            __builtin_prefetch(&slots[hashes[k + kAhead] & mask]);
        for (std::size_t i = hashes[k] & mask;; i = (i + 1) & mask) {
            Slot& slot = slots[i];
            if (slot.candidate == 0) {
                slot = {hashes[k], k + 1};
                words.emplace_back(candidates[k]);
                break;
            }
            if (slot.hash == hashes[k] && candidates[slot.candidate - 1] == candidates[k])
                break;
        }
    }
}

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

ByteOrderMark ParseUnicodeWeightedWords(std::string_view bytes, WordList& words) {
    const DecodedUtf16 decoded = DecodeUtf16Le(bytes);
    std::vector<TextView> candidates;
    for (const TextView line : SplitExchangeLines(decoded.text)) {
        // The weight, and whatever else follows the last space, is not kept.
        const std::size_t space = line.rfind(u' ');
        const TextView word = space != TextView::npos && space >= 1 ? line.substr(0, space) : line;
        if (AcceptsTouchPalWord(word))
            candidates.push_back(word);
    }
    AppendFirstOccurrences(candidates, words);
    return decoded.byteOrderMark;
}

std::string FormatUnicodeWeightedWords(const WordList& words, ByteOrderMark mark) {
    constexpr TextView kLineEnd = u" 4\n";
    static_assert(kLineEnd.substr(1, 1) == TextView(kTouchPalWrittenWeight));
    std::size_t units = 1;
    for (const Text& word : words)
        units += word.size() + kLineEnd.size();
    std::string bytes;
    bytes.reserve(2 * units);
    if (mark == ByteOrderMark::present)
        bytes.append("\xFF\xFE", 2);
    for (const Text& word : words) {
        AppendUtf16Le(word, bytes);
        AppendUtf16Le(kLineEnd, bytes);
    }
    return bytes;
}

void ParsePlainWords(std::string_view bytes, const CodePage& codePage, WordList& words) {
    ParsePlainWordFile(bytes, codePage, words);
}

std::string FormatPlainWords(const WordList& words, const CodePage& codePage) {
    return FormatPlainWordFile(words, codePage);
}

LoadResult LoadTouchPalDictionary(FileSystem& files, const CodePage& codePage,
                                  TouchPalDictionary& dictionary, WordList& words) {
    words.clear();
    dictionary.hadByteOrderMark = false;
    std::string bytes;
    const LoadResult result = ReadDeviceFile(files, dictionary.location.path, &bytes);
    if (result.outcome != LoadOutcome::found)
        return result;
    if (dictionary.location.kind == TouchPalFileKind::unicodeWeighted) {
        dictionary.hadByteOrderMark =
            ParseUnicodeWeightedWords(bytes, words) == ByteOrderMark::present;
    } else {
        ParsePlainWords(bytes, codePage, words);
    }
    return result;
}

SaveResult SaveTouchPalDictionary(FileSystem& files, const CodePage& codePage,
                                  const TouchPalDictionary& dictionary, const WordList& words) {
    if (words.empty())
        return WriteOrDeleteDeviceFile(files, dictionary.location.path, {}, ListContent::empty);
    const std::string bytes =
        dictionary.location.kind == TouchPalFileKind::unicodeWeighted
            ? FormatUnicodeWeightedWords(words, dictionary.hadByteOrderMark ? ByteOrderMark::present
                                                                            : ByteOrderMark::absent)
            : FormatPlainWords(words, codePage);
    return WriteOrDeleteDeviceFile(files, dictionary.location.path, bytes, ListContent::entries);
}

}  // namespace wordtools
