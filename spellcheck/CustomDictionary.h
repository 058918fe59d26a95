#pragma once
// Orthex's device file: the spell checker's custom dictionary, ANSI words one to a line, at the
// path the registry names (\Windows\custom.dic by default). The byte layout and the reading
// rules are written down in doc/formats/custom-dictionary.md.
//
// This file finds the dictionary and reads and writes it as a whole. It applies no word rule
// (the file's words pass none), does not sort (the list control does), asks nothing and shows
// nothing: outcomes carry the file error.

#include <string>
#include <string_view>

#include "core/controls/RowStore.h"
#include "core/shell/DeviceFile.h"
#include "core/shell/FileSystem.h"
#include "core/shell/Registry.h"
#include "core/text/CodePage.h"
#include "core/text/Text.h"

namespace wordtools {

inline constexpr char16_t kDefaultCustomDictionaryPath[] = u"\\Windows\\custom.dic";
inline constexpr char16_t kSpellCheckKey[] = u"Software\\Microsoft\\Spell Check";
inline constexpr char16_t kUserDictValue[] = u"User_Dict";

// Where a run reads and writes the dictionary; fixed at start, before the load.
struct CustomDictionary {
    // The device path, in the form its ANSI text names it.
    Text path = kDefaultCustomDictionaryPath;
};

// Sets dictionary.path to the path "User_Dict" names and returns true when that value is a
// usable path (QueryRegistryPath); otherwise leaves the path as it is and returns false. A path
// without a leading backslash is taken from the device's root.
bool LocateCustomDictionary(Registry& registry, const CodePage& codePage,
                            CustomDictionary& dictionary);

// Replaces rows (column 0) by the words of the file at dictionary.path, read by
// CustomDictionaryFormat: every run of bytes that are neither white space nor 0x00, a word
// twice in the file twice in the rows. A missing file (notFound) or one that cannot be read
// (unreadable, with the file error) leaves rows empty.
LoadResult LoadCustomDictionary(FileSystem& files, const CodePage& codePage,
                                const CustomDictionary& dictionary, RowStore& rows);

// Replaces the file at dictionary.path as a whole by the rows' words in row order, each on a
// line of its own ('?' for a unit the code page lacks), or deletes it when there are none. A
// failed write leaves the old file whole; a file that stays after the deletion is failed too.
SaveResult SaveCustomDictionary(FileSystem& files, const CodePage& codePage,
                                const CustomDictionary& dictionary, const RowStore& rows);

}  // namespace wordtools
