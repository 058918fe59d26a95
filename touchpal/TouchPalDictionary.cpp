/*
 * Finds the TouchPal dictionary through two registry keys and loads and saves it whole, in the
 * layout that belongs to the key that matched. A TouchPalDictionary carries the state between the
 * steps: the install search fills in its path and kind, a load records whether the file had a
 * byte-order mark, and a save reads all three. The calls therefore belong in that order. The byte
 * layouts themselves are left to the two FileFormat objects, picked by the kind.
 */
#include "touchpal/TouchPalDictionary.h"

#include <algorithm>
#include <vector>

#include "core/controls/SortOrder.h"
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
    // empty() is tested first because front() needs a character. Program Files\X becomes \Program
    // Files\X, and an empty folder becomes the root itself.
    if (folder.empty() || folder.front() != u'\\')
        path = u"\\";
    path += folder;
    return path;
}

// The format of a location's layout.
const FileFormat& FormatOf(TouchPalFileKind kind) {
    return kind == TouchPalFileKind::unicodeWeighted ? TouchPalUnicodeFormat()
                                                     : TouchPalPlainFormat();
}

}  // namespace

std::optional<TouchPalLocation> FindTouchPalLocation(Registry& registry, const CodePage& codePage) {
    for (const Candidate& candidate : kCandidates) {
        // A key without a usable folder is no error: the search goes on to the next candidate, and
        // only when none is left does the caller get nothing.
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
    // Written only after a successful search, so a failed one leaves the location the dictionary
    // had.
    dictionary.location = std::move(*location);
    return true;
}

ByteOrderMark ParseUnicodeWeightedWords(std::string bytes, RowStore& rows) {
    return ReadRowsInto(TouchPalUnicodeFormat(), std::move(bytes),
                        FormatContext{CodePage::Windows1252()}, rows);
}

std::string FormatUnicodeWeightedWords(const RowStore& rows, ByteOrderMark mark) {
    return WriteRows(TouchPalUnicodeFormat(), rows,
                     FormatContext{.codePage = CodePage::Windows1252(), .mark = mark});
}

namespace {

LoadResult LoadRows(FileSystem& files, const CodePage& codePage, TouchPalDictionary& dictionary,
                    RowStore& rows, RowOrder order) {
    // Both results are cleared before the file is read, so the early return for a missing or
    // unreadable file leaves no rows or mark of an earlier load.
    rows = RowStore();
    dictionary.hadByteOrderMark = false;
    std::string bytes;
    const LoadResult result = ReadDeviceFile(files, dictionary.location.path, &bytes);
    if (result.outcome != LoadOutcome::found)
        return result;
    // This reader delivers the words already in list order, so the separate sort further down is
    // not needed. Plain words, and either layout in file order, take the general path.
    if (order == RowOrder::list && dictionary.location.kind == TouchPalFileKind::unicodeWeighted) {
        dictionary.hadByteOrderMark =
            ReadTouchPalWordsInListOrder(std::move(bytes), rows) == ByteOrderMark::present;
        return result;
    }
    FileRows read;
    (void)FormatOf(dictionary.location.kind)
        .Read(std::move(bytes), FormatContext{codePage}, ReadDetail::rows, read);
    rows = std::move(read.rows);
    // Only plain words reach this sort; in file order the rows stay as they were read.
    if (order == RowOrder::list)
        rows.Permute(SortOrderOfRows(rows));
    dictionary.hadByteOrderMark = read.mark == ByteOrderMark::present;
    return result;
}

SaveResult SaveRows(FileSystem& files, const CodePage& codePage,
                    const TouchPalDictionary& dictionary, const RowStore& rows) {
    // An empty list removes the file instead of writing one without entries, so no bytes are
    // formatted.
    if (rows.empty())
        return WriteOrDeleteDeviceFile(files, dictionary.location.path, {}, ListContent::empty);
    // The mark comes from the last load, not from the file now on the device; a dictionary that
    // was never loaded has the default false and is written without one.
    const FormatContext context{
        .codePage = codePage,
        .mark = dictionary.hadByteOrderMark ? ByteOrderMark::present : ByteOrderMark::absent};
    std::string bytes;
    (void)FormatOf(dictionary.location.kind).Write(rows, context, &bytes);
    return WriteOrDeleteDeviceFile(files, dictionary.location.path, bytes, ListContent::entries);
}

}  // namespace

LoadResult LoadTouchPalDictionary(FileSystem& files, const CodePage& codePage,
                                  TouchPalDictionary& dictionary, RowStore& rows, RowOrder order) {
    return LoadRows(files, codePage, dictionary, rows, order);
}

SaveResult SaveTouchPalDictionary(FileSystem& files, const CodePage& codePage,
                                  const TouchPalDictionary& dictionary, const RowStore& rows) {
    return SaveRows(files, codePage, dictionary, rows);
}

}  // namespace wordtools
