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
#include "core/wordlist/WordList.h"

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

// The plain word file (core/wordlist/PlainWordFile.h), which the TouchPal plainWords layout
// shares. Appends the words of a custom dictionary's bytes to words, in file order: every run of
// bytes that are neither white space (0x09..0x0D, 0x20) nor 0x00, of any length, converted through
// codePage. No word rule and no repeat test: a word twice in the file is twice in words.
void ParseCustomDictionary(std::string_view bytes, const CodePage& codePage, WordList& words);

// The file bytes for words in their order: each word through codePage ('?' for a unit it lacks,
// and for U+0000), then CR LF.
std::string FormatCustomDictionary(const WordList& words, const CodePage& codePage);

// Replaces words by the words of the file at dictionary.path. A missing file (notFound) or one
// that cannot be read (unreadable, with the file error) leaves words empty.
LoadResult LoadCustomDictionary(FileSystem& files, const CodePage& codePage,
                                const CustomDictionary& dictionary, WordList& words);
// The same into rows (column 0), as the dialog reads it at start.
LoadResult LoadCustomDictionary(FileSystem& files, const CodePage& codePage,
                                const CustomDictionary& dictionary, RowStore& rows);

// Replaces the file at dictionary.path as a whole by words, or deletes it when words is empty.
// A failed write leaves the old file whole; a file that stays after the deletion is failed too.
SaveResult SaveCustomDictionary(FileSystem& files, const CodePage& codePage,
                                const CustomDictionary& dictionary, const WordList& words);
// The same from the rows' words (column 0), in row order.
SaveResult SaveCustomDictionary(FileSystem& files, const CodePage& codePage,
                                const CustomDictionary& dictionary, const RowStore& rows);

}  // namespace wordtools
