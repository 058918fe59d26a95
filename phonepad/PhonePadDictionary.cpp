#include "phonepad/PhonePadDictionary.h"

#include <algorithm>
#include <vector>

#include "core/exchange/ExchangeFile.h"
#include "core/shell/ShellOperations.h"
#include "core/text/FirstOccurrenceSet.h"

namespace wordtools {

namespace {

// The line break the writer puts after every word (doc/formats/phonepad-user-dictionary.md).
constexpr char16_t kLineEnd[] = u"\r\n";

// Appends to words each of candidates that was not appended before from them (exact
// comparison), in order.
void AppendFirstOccurrences(const std::vector<TextView>& candidates, WordList& words) {
    words.reserve(words.size() + candidates.size());
    ForEachFirstOccurrence<LetterCase::exact>(
        candidates.size(), [&](std::size_t i) { return candidates[i]; },
        [&](std::size_t i) { words.emplace_back(candidates[i]); });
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
