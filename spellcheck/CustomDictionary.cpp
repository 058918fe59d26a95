#include "spellcheck/CustomDictionary.h"

#include "core/shell/RegistryPath.h"
#include "spellcheck/CustomDictionaryFormat.h"

namespace wordtools {

bool LocateCustomDictionary(Registry& registry, const CodePage& codePage,
                            CustomDictionary& dictionary) {
    std::optional<Text> path =
        QueryRegistryPath(registry, codePage, kSpellCheckKey, kUserDictValue);
    if (!path)
        return false;
    // The device has no working folder: every path starts at its root. A path written without
    // the leading backslash means the same file there, and never a file of the host.
    if (path->front() != u'\\')
        path->insert(path->begin(), u'\\');
    dictionary.path = std::move(*path);
    return true;
}

LoadResult LoadCustomDictionary(FileSystem& files, const CodePage& codePage,
                                const CustomDictionary& dictionary, RowStore& rows) {
    rows = RowStore();
    std::string bytes;
    const LoadResult result = ReadDeviceFile(files, dictionary.path, &bytes);
    if (result.outcome != LoadOutcome::found)
        return result;
    FileRows read;
    (void)CustomDictionaryFormat().Read(std::move(bytes), FormatContext{codePage}, ReadDetail::rows,
                                        read);
    rows = std::move(read.rows);
    return result;
}

SaveResult SaveCustomDictionary(FileSystem& files, const CodePage& codePage,
                                const CustomDictionary& dictionary, const RowStore& rows) {
    if (rows.empty())
        return WriteOrDeleteDeviceFile(files, dictionary.path, {}, ListContent::empty);
    std::string bytes;
    (void)CustomDictionaryFormat().Write(rows, FormatContext{codePage}, &bytes);
    return WriteOrDeleteDeviceFile(files, dictionary.path, bytes, ListContent::entries);
}

}  // namespace wordtools
