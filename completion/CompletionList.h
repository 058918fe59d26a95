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
#include "core/shell/DeviceFile.h"
#include "core/shell/FileSystem.h"
#include "core/shell/Status.h"
#include "core/shell/SuiteFiles.h"
#include "core/text/CodePage.h"
#include "core/text/Text.h"

namespace wordtools {

inline constexpr auto& CompletionListPath = kCompletionListFile;

// Reads CompletionListPath through CompletionListFormat and appends its rows (word, weight
// text) to rows. found: the file was read (also when it held no record); notFound or
// unreadable (with the file error): rows are unchanged.
LoadResult LoadCompletionList(FileSystem& files, const CodePage& codePage, RowStore& rows);

// Writes the rows of the list to CompletionListPath as a whole, in row order. Rows with no
// record to write (none, or empty words only) delete the file instead: deleted, also when
// there was no file; a file that stays is failed. A failed write leaves the old file
// unchanged. Failures carry the file error.
SaveResult SaveCompletionList(FileSystem& files, const CodePage& codePage, const RowStore& rows);

}  // namespace wordtools
