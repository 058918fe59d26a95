#include "autocorrect/DictionaryFiles.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <utility>

#include "core/controls/LargeBlocks.h"
#include "core/controls/SideBySide.h"
#include "core/shell/ShellOperations.h"
#include "core/text/Utf16Le.h"

namespace wordtools {
namespace {

// Reads the file at path; when found, its entries replace rows (if it holds any). *parsed
// tells whether they did.
LoadResult ReadCorrectionPath(FileSystem& files, const Text& path, RowStore& rows, bool* parsed) {
    std::string bytes;
    const LoadResult load = ReadDeviceFile(files, path, &bytes);
    *parsed = load.outcome == LoadOutcome::found && ParseCorrectionBytes(std::move(bytes), rows);
    return load;
}

}  // namespace

DictionaryPaths VariantDictionaryPaths() {
    return {kAutoCorrectVariantFile, kAutoCorrectVariantWorkingCopy, kAutoCorrectVariantBackup,
            kAutoCorrectVariantStaged};
}

std::optional<Text> BackupPathOf(TextView dictionaryPath) {
    const auto nameOf = [](TextView path) {
        const std::size_t slash = path.find_last_of(u"\\/");
        return slash == TextView::npos ? path : path.substr(slash + 1);
    };
    const TextView name = nameOf(dictionaryPath);
    const TextView folder = dictionaryPath.substr(0, dictionaryPath.size() - name.size());
    for (const DictionaryPaths& paths : {DictionaryPaths(), VariantDictionaryPaths()}) {
        if (EqualsIgnoreCase(name, nameOf(paths.dictionaryPath)))
            return Text(folder) + Text(nameOf(paths.backupPath));
    }
    return std::nullopt;
}

DictionaryPaths ChooseDictionaryPaths(SystemInfo& system, FileSystem& files) {
    if (IsNewerThanWindowsMobile5(system) && FileExists(files, kVariantDictionaryProbe)) {
        return VariantDictionaryPaths();
    }
    return {};
}

namespace {

// The start-up load.
DictionaryLoad LoadInto(FileSystem& files, const DictionaryPaths& paths, RowStore& rows) {
    bool parsed = false;
    DictionaryLoad load;
    // The dictionary is read once, whole, straight into the rows: a copy in \Temp read in its
    // place would only write the file's bytes a second time and delete them again. The stamp
    // is the one of the bytes read, for the save to compare with.
    LoadResult read = ReadCorrectionPath(files, paths.dictionaryPath, rows, &parsed);
    const std::optional<FileStamp> stamp = read.stamp;
    if (read.outcome == LoadOutcome::notFound && files.Length(paths.backupPath)) {
        // A save died after moving the old dictionary aside: the backup is all there is.
        read = ReadCorrectionPath(files, paths.backupPath, rows, &parsed);
        if (read.outcome == LoadOutcome::found)
            load.source = DictionarySource::backup;
    }
    static_cast<LoadResult&>(load) = std::move(read);
    load.path = paths.dictionaryPath;
    load.stamp = load.source == DictionarySource::dictionary ? stamp : std::nullopt;
    DeleteWorkingCopy(files, paths);
    // A staged dictionary is whole, but its save was never confirmed by the rename.
    DeleteFileQuietly(files, paths.stagingPath);
    // A backup without a readable dictionary beside it may be the only copy left; it stays.
    if (load.outcome == LoadOutcome::found && load.source == DictionarySource::dictionary) {
        // A backup moved aside from a read-only dictionary is read-only too; left in place it
        // would block the next move-aside for good.
        (void)files.ResetAttributes(paths.backupPath);
        DeleteFileQuietly(files, paths.backupPath);
    }
    return load;
}

}  // namespace

DictionaryLoad LoadDictionary(FileSystem& files, const DictionaryPaths& paths, RowStore& rows) {
    return LoadInto(files, paths, rows);
}

bool ReadCorrectionFile(FileSystem& files, const DictionaryPaths& paths, RowStore& rows) {
    bool parsed = false;
    ReadCorrectionPath(files, paths.workingCopyPath, rows, &parsed);
    return parsed;
}

namespace {

SaveResult WriteFrom(FileSystem& files, const DictionaryPaths& paths, const RowStore& rows) {
    return WriteOrDeleteDeviceFile(files, paths.dictionaryPath,
                                   rows.empty() ? std::string() : FormatCorrectionFile(rows),
                                   rows.empty() ? ListContent::empty : ListContent::entries);
}

// The save with its move-aside.
SaveResult SaveFrom(FileSystem& files, const DictionaryPaths& paths, const RowStore& rows) {
    if (rows.empty()) {
        // A backup left by an earlier move-aside would be read back at the next start, which
        // finds no dictionary: the emptied list would come back. It goes first, so that a
        // failure leaves the dictionary as it was.
        (void)files.ResetAttributes(paths.backupPath);
        SaveResult backup =
            WriteOrDeleteDeviceFile(files, paths.backupPath, std::string(), ListContent::empty);
        if (backup.outcome == SaveOutcome::failed)
            return backup;
    }
    const SaveResult first = WriteFrom(files, paths, rows);
    if (first.outcome != SaveOutcome::failed)
        return first;

    // A dictionary that cannot be replaced in place (read-only, or held by the system) can
    // still be renamed; a fresh file then takes its name. With nothing to move aside, with
    // something there that is not a file (a folder, a pipe: renaming it would hide it for
    // good), or with an empty list that could not be deleted, the first error is the one.
    if (rows.empty() || !files.Length(paths.dictionaryPath))
        return first;

    // The long write comes first, while the old dictionary still has its name; the two
    // renames after it leave no moment without a whole dictionary under one of the names.
    const Status staged = files.WriteScratchFile(paths.stagingPath, FormatCorrectionFile(rows));
    if (!staged.ok()) {
        return {SaveOutcome::failed,
                Status::IoError(first.status.message() + " " + staged.message())};
    }
    Status moved = files.RenameFile(paths.dictionaryPath, paths.backupPath);
    if (!moved.ok()) {
        DeleteFileQuietly(files, paths.stagingPath);
        return {SaveOutcome::failed, std::move(moved)};
    }
    Status placed = files.RenameFile(paths.stagingPath, paths.dictionaryPath);
    if (placed.ok())
        return {SaveOutcome::written, Status::Ok()};

    // Put the old dictionary back under its name, so a failed save changes nothing.
    DeleteFileQuietly(files, paths.stagingPath);
    if (files.RenameFile(paths.backupPath, paths.dictionaryPath).ok())
        return {SaveOutcome::failed, std::move(placed)};
    return {SaveOutcome::failed,
            Status::IoError(placed.message() + " The old dictionary is kept as " +
                            ToUtf8(paths.backupPath) + ".")};
}

}  // namespace

SaveResult SaveDictionary(FileSystem& files, const DictionaryPaths& paths, const RowStore& rows) {
    return SaveFrom(files, paths, rows);
}

void DeleteWorkingCopy(FileSystem& files, const DictionaryPaths& paths) {
    // A folder link can make the working copy's name reach the dictionary itself: that file
    // is the list, not a copy of it.
    const std::optional<FileStamp> copy = files.Stamp(paths.workingCopyPath);
    const std::optional<FileStamp> dictionary = files.Stamp(paths.dictionaryPath);
    if (copy && dictionary && copy->device == dictionary->device &&
        copy->inode == dictionary->inode)
        return;
    files.ResetAttributes(paths.workingCopyPath);
    files.DeleteFile(paths.workingCopyPath);
}

}  // namespace wordtools
