#include "phonepad/PhonePadDictionary.h"

#include <algorithm>
#include <unordered_set>

#include "core/exchange/ExchangeFile.h"
#include "core/shell/ShellOperations.h"

namespace wordtools {

namespace {

// The line break the writer puts after every word (doc/formats/phonepad-user-dictionary.md).
constexpr char16_t kLineEnd[] = u"\r\n";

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
    const std::vector<TextView> lines = SplitExchangeLines(decoded.text);
    // The views point into decoded.text, which outlives the set; the words' own storage moves
    // as the list grows.
    std::unordered_set<TextView> taken;
    taken.reserve(lines.size());
    words.reserve(words.size() + lines.size());
    for (TextView line : lines) {
        if (AcceptsPhonePadWord(line) && taken.insert(line).second)
            words.emplace_back(line);
    }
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
