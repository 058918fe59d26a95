#pragma once
// Rectina's auto-correction dictionary on the device: which of the device's file names is in
// force, the working copy through which an imported file is read, the backup name under which
// an old dictionary is moved aside when it cannot be replaced, the auto-correction text format
// (doc/formats/auto-correction-text.md) and the load, save and delete operations. The same
// format is Rectina's ".rtn" exchange file, so Import and Export use the reader and the
// formatter here. This file does not hold the list the user edits (the dialog's list control
// does), asks no question and shows nothing: outcomes carry the file error for the dialog.

#include <optional>
#include <string>
#include <string_view>

#include "core/controls/RowStore.h"
#include "core/shell/DeviceFile.h"
#include "core/shell/FileSystem.h"
#include "core/shell/Status.h"
#include "core/shell/SuiteFiles.h"
#include "core/shell/SystemInfo.h"
#include "core/text/Text.h"

namespace wordtools {

// The device paths, fixed once at start-up. They always switch together: all defaults or all
// ".0409" variants.
struct DictionaryPaths {
    // The device dictionary.
    Text dictionaryPath = kAutoCorrectFile;
    // The copy of an imported file that is actually read.
    Text workingCopyPath = kAutoCorrectWorkingCopy;
    // Where the old dictionary is moved aside when it cannot be replaced.
    Text backupPath = kAutoCorrectBackup;
    // Where the new dictionary is written whole before the old one is moved aside.
    Text stagingPath = kAutoCorrectStaged;

    bool operator==(const DictionaryPaths&) const = default;
};

// The ".0409" names in force on newer devices.
DictionaryPaths VariantDictionaryPaths();

// The backup name beside a dictionary: for a path (device or host) whose file name is one of
// the dictionary names (autocorrect.txt, autocorrect.0409.txt, letter case ignored), the same
// folder with the backup name that goes with it (autocorrect2.txt, autocorrect2.0409.txt);
// nothing for any other name. A save that died between its two renames left the dictionary
// there; LoadDictionary reads it when the dictionary is missing.
std::optional<Text> BackupPathOf(TextView dictionaryPath);

// The file whose presence, on a newer device, selects the ".0409" names.
inline constexpr auto& kVariantDictionaryProbe = kAutoCorrectVariantFile;

// The ".0409" names when IsNewerThanWindowsMobile5 holds and kVariantDictionaryProbe exists
// (anything under that name, a folder included); the defaults otherwise.
DictionaryPaths ChooseDictionaryPaths(SystemInfo& system, FileSystem& files);

// Where the entries of a start-up load came from.
enum class DictionarySource {
    dictionary,  // the device dictionary (or nothing was found)
    backup,      // no dictionary was there, so the backup a save had moved aside was read
};

struct DictionaryLoad : LoadResult {
    DictionarySource source = DictionarySource::dictionary;
};

// The start-up load: reads the dictionary into pairs, then deletes a working copy an earlier
// run left (its attributes reset first), a staged new dictionary a dead save left, and the
// backup. With no dictionary, a backup that is a file is read instead (source backup): a save
// died between moving the old dictionary aside and putting the new one in place. A backup is
// deleted only beside a dictionary that was read. found: rows (original word, correct word)
// hold the entries read when there were any (otherwise they are unchanged); notFound, or
// unreadable with the file error: rows unchanged.
DictionaryLoad LoadDictionary(FileSystem& files, const DictionaryPaths& paths, RowStore& rows);

// Reads the file at paths.workingCopyPath as auto-correction text (whatever name it has) and
// hands it to ParseCorrectionBytes. Returns true iff rows were replaced; a missing or unreadable
// file, or one that holds no entry, leaves rows unchanged and returns false.
bool ReadCorrectionFile(FileSystem& files, const DictionaryPaths& paths, RowStore& rows);

// Reads the bytes of an auto-correction file into rows and returns true, or leaves the rows
// unchanged and returns false when the bytes hold no entry. The text is UTF-16LE code units up
// to the first U+0000 unit or the end of the data (an odd last byte is ignored), with one
// leading byte-order mark dropped; every line (ended by LF, the last one by the end of the
// text) that holds a TAB is one entry: the original word is the units before the first TAB as
// they stand, the correct word the units after it with every CR and TAB removed. Lines without
// a TAB are skipped. The bytes become the rows' text, in place.
bool ParseCorrectionBytes(std::string bytes, RowStore& rows);

// The bytes of an auto-correction file for rows (original word, correct word), in row order:
// 0xFF 0xFE, then per row original TAB correct CR LF in UTF-16LE. The byte-order mark alone
// for no row.
std::string FormatCorrectionFile(const RowStore& rows);

// Saves the rows of the list (original word, correct word), in row order, to the device
// dictionary. When a dictionary that is a file cannot be
// replaced, the new one is written whole to stagingPath, the old one is renamed to backupPath
// and the staged one takes its name: killed at any moment, the device holds the old or the new
// dictionary, or the old one as the backup, which the next LoadDictionary reads. When a step
// fails, the dictionary is left as it was (renamed back if needed) and the result is failed
// with the file error. A folder, pipe or device under the dictionary's name is never moved
// aside: failed, with the write's error. An empty list deletes the dictionary: deleted; a
// dictionary that cannot be deleted is failed, with no move-aside. The backup stays until the
// next LoadDictionary deletes it.
SaveResult SaveDictionary(FileSystem& files, const DictionaryPaths& paths, const RowStore& rows);

// Resets the working copy's attributes to normal and deletes it; every failure, a missing file
// included, is ignored. A working copy that is the dictionary itself (its folder a link to the
// dictionary's) is never deleted.
void DeleteWorkingCopy(FileSystem& files, const DictionaryPaths& paths);

}  // namespace wordtools
