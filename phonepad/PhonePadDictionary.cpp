#include "phonepad/PhonePadDictionary.h"

#include "core/shell/ShellOperations.h"

namespace wordtools {

bool IsPhonePadInstalled(FileSystem& files) {
    return FileExists(files, kPhonePadInstallMarker);
}

ByteOrderMark ParsePhonePadDictionary(std::string_view bytes, WordList& words) {
    RowStore rows;
    const ByteOrderMark mark = ParsePhonePadDictionary(std::string(bytes), rows);
    words.reserve(words.size() + rows.size());
    for (int row = 0; row < rows.Count(); ++row)
        words.emplace_back(rows.View(row, 0));
    return mark;
}

ByteOrderMark ParsePhonePadDictionary(std::string bytes, RowStore& rows) {
    FileRows read;
    (void)PhonePadFormat().Read(std::move(bytes), FormatContext{CodePage::Windows1252()},
                                ReadDetail::rows, read);
    if (rows.empty())
        rows = std::move(read.rows);
    else
        rows.AppendStore(std::move(read.rows));
    return read.mark;
}

std::string FormatPhonePadDictionary(const WordList& words, ByteOrderMark mark) {
    RowStore rows;
    for (const Text& word : words)
        rows.AppendRow(word);
    return FormatPhonePadDictionary(rows, mark);
}

std::string FormatPhonePadDictionary(const RowStore& rows, ByteOrderMark mark) {
    std::string bytes;
    (void)PhonePadFormat().Write(
        rows, FormatContext{.codePage = CodePage::Windows1252(), .mark = mark}, &bytes);
    return bytes;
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
