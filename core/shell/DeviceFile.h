#pragma once
// The contract every tool keeps with its device file. A load tells a file that is not there
// (the list starts empty, silently) from one that is there but cannot be read (the dialog says
// so, and no save of that run may replace it). A save writes the whole file atomically, or
// deletes it when the list is empty; a file that stays after that deletion is a failed save.
// Outcomes carry the file error; the dialog makes the message, never this layer.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "core/shell/FileSystem.h"
#include "core/shell/Status.h"
#include "core/text/Text.h"

namespace wordtools {

enum class LoadOutcome {
    found,       // the bytes are the file's
    notFound,    // nothing under the path
    unreadable,  // something is there that cannot be read
};

struct LoadResult {
    LoadOutcome outcome = LoadOutcome::notFound;
    // The file error when unreadable; Ok otherwise.
    Status status;
    // The device file the list stands for (empty when the load names none), and its stamp
    // when the bytes were read (nothing when it was not there): a save that finds another
    // stamp there replaces what someone else wrote since.
    Text path;
    std::optional<FileStamp> stamp;
};

// What became of a device file in a save.
enum class SaveOutcome {
    written,  // the file holds the list
    deleted,  // the list was empty, so the file was deleted (or was not there)
    failed,   // the file is as it was before
};

struct SaveResult {
    SaveOutcome outcome = SaveOutcome::failed;
    // The file error when failed; Ok otherwise.
    Status status;
};

enum class ListContent { empty, entries };

// Reads the file at path whole into bytes (left empty unless found), noting its path and the
// stamp of the bytes read.
LoadResult ReadDeviceFile(FileSystem& files, const Text& path, std::string* bytes);

// The same, the bytes handed to take piece by piece (FileSystem::ReadFileInPieces) rather than
// held whole. restart is called before each reading: a file replaced while it was read is read
// again from its start, and what take was given before counts for nothing.
LoadResult ReadDeviceFileInPieces(FileSystem& files, const Text& path, std::size_t pieceBytes,
                                  const std::function<void()>& restart,
                                  const std::function<void(std::string_view)>& take);

// Replaces the file at path with bytes as a whole when content is entries; deletes it when
// content is empty (a missing file counts as deleted; one that stays is failed).
SaveResult WriteOrDeleteDeviceFile(FileSystem& files, const Text& path, const std::string& bytes,
                                   ListContent content);

}  // namespace wordtools
