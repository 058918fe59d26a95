/*
 * Moves the completion list between the device file and a RowStore, with CompletionListFormat
 * doing the conversion between bytes and rows in both directions.
 */
#include "completion/CompletionList.h"

#include "completion/CompletionFormat.h"

namespace wordtools {

namespace {

SaveResult SaveBytes(FileSystem& files, const std::string& bytes) {
    // A list with no record is stored as the absence of the file, never as an empty file.
    return WriteOrDeleteDeviceFile(files, CompletionListPath, bytes,
                                   bytes.empty() ? ListContent::empty : ListContent::entries);
}

}  // namespace

LoadResult LoadCompletionList(FileSystem& files, const CodePage& codePage, RowStore& rows) {
    std::string bytes;
    const LoadResult load = ReadDeviceFile(files, CompletionListPath, &bytes);
    // Anything but found returns before rows is touched, so the caller keeps its list and gets the
    // outcome as it came.
    if (load.outcome != LoadOutcome::found)
        return load;
    FileRows read;
    (void)CompletionListFormat().Read(std::move(bytes), FormatContext{codePage}, ReadDetail::rows,
                                      read);
    // An empty target takes over the parsed store whole; otherwise the new rows go after the
    // existing ones.
    if (rows.empty())
        rows = std::move(read.rows);
    else
        rows.AppendStore(std::move(read.rows));
    return load;
}

SaveResult SaveCompletionList(FileSystem& files, const CodePage& codePage, const RowStore& rows) {
    std::string bytes;
    (void)CompletionListFormat().Write(rows, FormatContext{codePage}, &bytes);
    // Emptiness is judged on the formatted bytes, not the row count, because rows with empty words
    // produce no bytes.
    return SaveBytes(files, bytes);
}

}  // namespace wordtools
