#include "phonepad/PhonePadDictionary.h"

#include <algorithm>

#include "core/shell/ShellOperations.h"
#include "core/wordlist/WordLines.h"

namespace wordtools {

namespace {

// The line break the writer puts after every word (doc/formats/phonepad-user-dictionary.md).
constexpr char16_t kLineEnd[] = u"\r\n";

// The word of a line is the line as it stands, when the word rule takes it.
std::size_t PhonePadWordLength(TextView line) {
    return AcceptsPhonePadWord(line) ? line.size() : 0;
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
    return ReadWordLines(bytes, PhonePadWordLength, words);
}

ByteOrderMark ParsePhonePadDictionary(std::string bytes, RowStore& rows) {
    return ReadWordLines(std::move(bytes), PhonePadWordLength, rows);
}

std::string FormatPhonePadDictionary(const WordList& words, ByteOrderMark mark) {
    return FormatWordLines(words, kLineEnd, mark);
}

std::string FormatPhonePadDictionary(const RowStore& rows, ByteOrderMark mark) {
    return FormatWordLines(rows, kLineEnd, mark);
}

namespace {

template <class Words>
LoadResult LoadWords(FileSystem& files, PhonePadDictionary& dictionary, Words& words) {
    words = Words();
    dictionary.hadByteOrderMark = false;
    std::string bytes;
    const LoadResult result = ReadDeviceFile(files, kPhonePadDictionaryPath, &bytes);
    if (result.outcome == LoadOutcome::found) {
        dictionary.hadByteOrderMark =
            ParsePhonePadDictionary(std::move(bytes), words) == ByteOrderMark::present;
    }
    return result;
}

template <class Words>
SaveResult SaveWords(FileSystem& files, const PhonePadDictionary& dictionary, const Words& words) {
    if (words.empty())
        return WriteOrDeleteDeviceFile(files, kPhonePadDictionaryPath, {}, ListContent::empty);
    const ByteOrderMark mark =
        dictionary.hadByteOrderMark ? ByteOrderMark::present : ByteOrderMark::absent;
    return WriteOrDeleteDeviceFile(files, kPhonePadDictionaryPath,
                                   FormatPhonePadDictionary(words, mark), ListContent::entries);
}

}  // namespace

LoadResult LoadPhonePadDictionary(FileSystem& files, PhonePadDictionary& dictionary,
                                  WordList& words) {
    return LoadWords(files, dictionary, words);
}

LoadResult LoadPhonePadDictionary(FileSystem& files, PhonePadDictionary& dictionary,
                                  RowStore& rows) {
    return LoadWords(files, dictionary, rows);
}

SaveResult SavePhonePadDictionary(FileSystem& files, const PhonePadDictionary& dictionary,
                                  const WordList& words) {
    return SaveWords(files, dictionary, words);
}

SaveResult SavePhonePadDictionary(FileSystem& files, const PhonePadDictionary& dictionary,
                                  const RowStore& rows) {
    return SaveWords(files, dictionary, rows);
}

}  // namespace wordtools
