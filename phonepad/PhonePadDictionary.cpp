#include "phonepad/PhonePadDictionary.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "core/exchange/ExchangeFile.h"
#include "core/shell/ShellOperations.h"

namespace wordtools {

namespace {

// The line break the writer puts after every word (doc/formats/phonepad-user-dictionary.md).
constexpr char16_t kLineEnd[] = u"\r\n";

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

bool IsPhonePadInstalled(FileSystem& files) {
    return FileExists(files, kPhonePadInstallMarker);
}

bool AcceptsPhonePadWord(TextView word) {
    return word.size() >= 2 &&
           std::all_of(word.begin(), word.end(), [](char16_t c) { return c >= 0x21 && c <= 0xFF; });
}

ByteOrderMark ParsePhonePadDictionary(std::string_view bytes, WordList& words) {
    const DecodedUtf16 decoded = DecodeUtf16Le(bytes);
    std::vector<TextView> lines = SplitExchangeLines(decoded.text);
    std::erase_if(lines, [](TextView line) { return !AcceptsPhonePadWord(line); });
    AppendFirstOccurrences(lines, words);
    return decoded.byteOrderMark;
}

std::string FormatPhonePadDictionary(const WordList& words, ByteOrderMark mark) {
    std::size_t units = 1;
    for (const Text& word : words)
        units += word.size() + 2;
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

LoadResult LoadPhonePadDictionary(FileSystem& files, PhonePadDictionary& dictionary,
                                  WordList& words) {
    words.clear();
    dictionary.hadByteOrderMark = false;
    std::string bytes;
    const LoadResult result = ReadDeviceFile(files, kPhonePadDictionaryPath, &bytes);
    if (result.outcome == LoadOutcome::found) {
        dictionary.hadByteOrderMark =
            ParsePhonePadDictionary(bytes, words) == ByteOrderMark::present;
    }
    return result;
}

SaveResult SavePhonePadDictionary(FileSystem& files, const PhonePadDictionary& dictionary,
                                  const WordList& words) {
    if (words.empty())
        return WriteOrDeleteDeviceFile(files, kPhonePadDictionaryPath, {}, ListContent::empty);
    const ByteOrderMark mark =
        dictionary.hadByteOrderMark ? ByteOrderMark::present : ByteOrderMark::absent;
    return WriteOrDeleteDeviceFile(files, kPhonePadDictionaryPath,
                                   FormatPhonePadDictionary(words, mark), ListContent::entries);
}

}  // namespace wordtools
