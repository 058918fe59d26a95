#pragma once
// Keyweave's device file: the TouchPal user dictionary, found through the registry in one of two
// layouts: UTF-16LE lines of a word and a weight, or ANSI words. The byte layouts and the
// reading rules are written down in doc/formats/touchpal-user-dictionary.md.
//
// This file finds the dictionary, reads and writes it as a whole and remembers between the two
// whether a UTF-16 file began with a byte-order mark. It sorts the words only when the list
// asks for its order, asks nothing and shows nothing: outcomes carry the file error.

#include <optional>
#include <string>
#include <string_view>

#include "core/controls/RowStore.h"
#include "core/shell/DeviceFile.h"
#include "core/shell/FileSystem.h"
#include "core/shell/Registry.h"
#include "core/text/CodePage.h"
#include "core/text/Text.h"
#include "core/text/Utf16Le.h"
#include "touchpal/TouchPalFormat.h"

namespace wordtools {

// The two install entries, in the order the search tries them, and the file each one leads to.
inline constexpr char16_t kTouchPalUnicodeWeightedKey[] =
    u"Software\\Apps\\CooTek Cooperation TouchPal";
inline constexpr char16_t kTouchPalUnicodeWeightedFileName[] = u"\\Surfaces\\english\\user_dic.txt";
inline constexpr char16_t kTouchPalPlainWordsKey[] = u"Software\\Apps\\CooTek TouchPal";
inline constexpr char16_t kTouchPalPlainWordsFileName[] = u"\\engdict_usr.txt";
inline constexpr char16_t kTouchPalInstallDirValue[] = u"InstallDir";

enum class TouchPalFileKind {
    unicodeWeighted,  // UTF-16LE, "word weight" LF per line
    plainWords,       // ANSI, word CR LF per line
};

struct TouchPalLocation {
    // The dictionary's device path, in the form its ANSI text names it.
    Text path;
    TouchPalFileKind kind = TouchPalFileKind::unicodeWeighted;

    bool operator==(const TouchPalLocation&) const = default;
};

// What a run keeps of the dictionary from the install search at start to every save.
struct TouchPalDictionary {
    TouchPalLocation location;
    // True iff the unicodeWeighted file read at start began with FF FE; a save writes the mark
    // back exactly then. A file that was not there is created without one.
    bool hadByteOrderMark = false;
};

// The install search: the first install entry whose "InstallDir" is a usable path
// (QueryRegistryPath) gives the folder, and the folder and the entry's file name the location.
// A folder without a leading backslash is taken from the device's root. Whether the folder or
// the file exists is not tested. Nothing when neither entry is usable.
std::optional<TouchPalLocation> FindTouchPalLocation(Registry& registry, const CodePage& codePage);

// The IsInstalled hook: runs the install search and, when it finds a location, keeps it in
// dictionary and returns true.
bool IsTouchPalInstalled(Registry& registry, const CodePage& codePage,
                         TouchPalDictionary& dictionary);

// Appends the words of a unicodeWeighted file's bytes to rows (column 0), in file order, as
// TouchPalUnicodeFormat reads them, taking the bytes as the rows' text, and returns whether
// the bytes began with a byte-order mark.
ByteOrderMark ParseUnicodeWeightedWords(std::string bytes, RowStore& rows);

// The unicodeWeighted bytes for the rows' words (column 0) in row order, as
// TouchPalUnicodeFormat writes them with mark.
std::string FormatUnicodeWeightedWords(const RowStore& rows, ByteOrderMark mark);

// The LoadDeviceFile hook: replaces rows by the words of the dictionary at the location, read
// by its layout's format, and records the byte-order mark of a unicodeWeighted file. A missing
// file (notFound) or one that cannot be read (unreadable, with the file error) leaves rows
// empty and hadByteOrderMark false. The rows come in the file's order, or with RowOrder::list
// sorted for the list.
LoadResult LoadTouchPalDictionary(FileSystem& files, const CodePage& codePage,
                                  TouchPalDictionary& dictionary, RowStore& rows,
                                  RowOrder order = RowOrder::file);

// The SaveDeviceFile hook: replaces the dictionary at the location as a whole by the rows'
// words in row order, in the location's layout, or deletes it when there are none. A failed
// write leaves the old file whole; a file that stays after the deletion is failed too.
SaveResult SaveTouchPalDictionary(FileSystem& files, const CodePage& codePage,
                                  const TouchPalDictionary& dictionary, const RowStore& rows);

}  // namespace wordtools
