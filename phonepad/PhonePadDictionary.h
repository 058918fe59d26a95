#pragma once
// Padlore's device file: the Phone Pad user dictionary \Windows\IntelliPad.udb, UTF-16LE words
// one to a line, and the install marker beside it. The byte layout and the reading rules are
// written down in doc/formats/phonepad-user-dictionary.md.
//
// This file tests for the input method, reads and writes the dictionary as a whole and remembers
// between the two whether the file began with a byte-order mark. It sorts the words only when
// the list asks for its order, asks nothing and shows nothing: outcomes carry the file error.

#include <string>
#include <string_view>

#include "core/controls/RowStore.h"
#include "core/shell/DeviceFile.h"
#include "core/shell/FileSystem.h"
#include "core/shell/SuiteFiles.h"
#include "core/text/Text.h"
#include "core/text/Utf16Le.h"
#include "phonepad/PhonePadFormat.h"

namespace wordtools {

inline constexpr auto& kPhonePadDictionaryPath = kPhonePadDictionaryFile;
// Only its presence matters: the input method is installed iff something stands under it.
inline constexpr auto& kPhonePadInstallMarker = kPhonePadMarkerFile;

// What a run keeps of the dictionary file from the load at start to every save.
struct PhonePadDictionary {
    // True iff the file read at start began with FF FE; a save writes the mark back exactly
    // then. A file that was not there is created without one.
    bool hadByteOrderMark = false;
};

// The IsInstalled hook: true iff anything, a folder included, exists at kPhonePadInstallMarker.
bool IsPhonePadInstalled(FileSystem& files);

// Appends the words of a dictionary file's bytes to rows (column 0), in file order, as
// PhonePadFormat reads them, taking the bytes as the rows' text, and returns whether the bytes
// began with a byte-order mark.
ByteOrderMark ParsePhonePadDictionary(std::string bytes, RowStore& rows);

// The file bytes for the rows' words (column 0) in row order, as PhonePadFormat writes them
// with mark.
std::string FormatPhonePadDictionary(const RowStore& rows, ByteOrderMark mark);

// The LoadDeviceFile hook: replaces rows by the words of kPhonePadDictionaryPath and records
// its byte-order mark. A missing file (notFound) or one that cannot be read (unreadable, with
// the file error) leaves rows empty and hadByteOrderMark false. The rows come in the file's
// order, or with RowOrder::list sorted for the list.
LoadResult LoadPhonePadDictionary(FileSystem& files, PhonePadDictionary& dictionary, RowStore& rows,
                                  RowOrder order = RowOrder::file);

// The SaveDeviceFile hook: replaces kPhonePadDictionaryPath as a whole by the rows' words in row
// order (with the mark iff hadByteOrderMark), or deletes it when there are none. A failed write
// leaves the old file whole; a file that stays after the deletion is failed too.
SaveResult SavePhonePadDictionary(FileSystem& files, const PhonePadDictionary& dictionary,
                                  const RowStore& rows);

}  // namespace wordtools
