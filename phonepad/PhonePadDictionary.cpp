/*
 * Loads and saves the dictionary file as a whole, leaving the byte layout to PhonePadFormat. The
 * byte-order mark found by a load is kept in the caller's PhonePadDictionary and read again by
 * each save, so the same object must be passed to both.
 */
#include "phonepad/PhonePadDictionary.h"

#include "core/shell/ShellOperations.h"

namespace wordtools {

bool IsPhonePadInstalled(FileSystem& files) {
    return FileExists(files, kPhonePadInstallMarker);
}

ByteOrderMark ParsePhonePadDictionary(std::string bytes, RowStore& rows) {
    return ReadRowsInto(PhonePadFormat(), std::move(bytes), FormatContext{CodePage::Windows1252()},
                        rows);
}

std::string FormatPhonePadDictionary(const RowStore& rows, ByteOrderMark mark) {
    return WriteRows(PhonePadFormat(), rows,
                     FormatContext{.codePage = CodePage::Windows1252(), .mark = mark});
}

LoadResult LoadPhonePadDictionary(FileSystem& files, PhonePadDictionary& dictionary, RowStore& rows,
                                  RowOrder order) {
    // Clearing comes before the read, so a failed load cannot leave the rows or the mark of an
    // earlier one behind.
    rows = RowStore();
    dictionary.hadByteOrderMark = false;
    std::string bytes;
    const LoadResult result = ReadDeviceFile(files, kPhonePadDictionaryPath, &bytes);
    if (result.outcome == LoadOutcome::found) {
        const ByteOrderMark mark = order == RowOrder::list
                                       ? ReadPhonePadWordsInListOrder(std::move(bytes), rows)
                                       : ParsePhonePadDictionary(std::move(bytes), rows);
        dictionary.hadByteOrderMark = mark == ByteOrderMark::present;
    }
    return result;
}

SaveResult SavePhonePadDictionary(FileSystem& files, const PhonePadDictionary& dictionary,
                                  const RowStore& rows) {
    // No rows means deleting the file, not writing an empty one. The remembered mark is untouched,
    // so if words are added and saved later in the run, the new file gets the mark again.
    if (rows.empty())
        return WriteOrDeleteDeviceFile(files, kPhonePadDictionaryPath, {}, ListContent::empty);
    const ByteOrderMark mark =
        dictionary.hadByteOrderMark ? ByteOrderMark::present : ByteOrderMark::absent;
    return WriteOrDeleteDeviceFile(files, kPhonePadDictionaryPath,
                                   FormatPhonePadDictionary(rows, mark), ListContent::entries);
}

}  // namespace wordtools
