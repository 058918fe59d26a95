#pragma once
// Complora's completion list file on the device, \Windows\dyncompdict.dat, read and written
// through CompletionListFormat (completion/CompletionFormat.h) into and from rows of words and
// decimal weight texts.
//
// This file reads and writes the list as a whole. It does not sort, validate or remove
// duplicate words (the editor does), and it shows no message.

#include <string>
#include <string_view>

#include "completion/CompletionFormat.h"
#include "core/controls/RowStore.h"
#include "core/pairlist/PairBuffer.h"
#include "core/shell/DeviceFile.h"
#include "core/shell/FileSystem.h"
#include "core/shell/Status.h"
#include "core/shell/SuiteFiles.h"
#include "core/text/CodePage.h"
#include "core/text/Text.h"

namespace wordtools {

inline constexpr auto& CompletionListPath = kCompletionListFile;

// The reading and writing rules are CompletionListFormat's (completion/CompletionFormat.h); the
// PairBuffer forms below are the same rules for callers that keep pairs.
void ParseCompletionRecords(std::string_view bytes, const CodePage& codePage, PairBuffer& out);
std::string FormatCompletionList(const PairBuffer& buffer, const CodePage& codePage);

// Reads CompletionListPath and appends its pairs to buffer. found: the file was read (also
// when it held no record); notFound or unreadable (with the file error): the buffer is
// unchanged.
LoadResult LoadCompletionList(FileSystem& files, const CodePage& codePage, PairBuffer& buffer);
// The same, appending rows straight to a store for the list.
LoadResult LoadCompletionList(FileSystem& files, const CodePage& codePage, RowStore& rows);

// Writes the buffer to CompletionListPath as a whole. A buffer with no record to write (empty,
// or empty words only) deletes the file instead: deleted, also when there was no file; a file
// that stays is failed. A failed write leaves the old file unchanged. Failures carry the file
// error.
SaveResult SaveCompletionList(FileSystem& files, const CodePage& codePage,
                              const PairBuffer& buffer);
// The same from the rows of the list, in row order.
SaveResult SaveCompletionList(FileSystem& files, const CodePage& codePage, const RowStore& rows);

}  // namespace wordtools
