#include "phonepad/PhonePadDictionary.h"

#include "core/shell/ShellOperations.h"

namespace wordtools {

bool IsPhonePadInstalled(FileSystem& files) {
    return FileExists(files, kPhonePadInstallMarker);
}

ByteOrderMark ParsePhonePadDictionary(std::string_view bytes, WordList& words) {
    RowStore rows;
    const ByteOrderMark mark = ParsePhonePadDictionary(std::string(bytes), rows);
    const WordList read = WordsOfRows(rows);
    words.insert(words.end(), read.begin(), read.end());
    return mark;
}

ByteOrderMark ParsePhonePadDictionary(std::string bytes, RowStore& rows) {
    return ReadRowsInto(PhonePadFormat(), std::move(bytes), FormatContext{CodePage::Windows1252()},
                        rows);
}

std::string FormatPhonePadDictionary(const WordList& words, ByteOrderMark mark) {
    return FormatPhonePadDictionary(RowsOfWords(words), mark);
}

std::string FormatPhonePadDictionary(const RowStore& rows, ByteOrderMark mark) {
    return WriteRows(PhonePadFormat(), rows,
                     FormatContext{.codePage = CodePage::Windows1252(), .mark = mark});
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
