/*
 * Loads and saves a device file, turning file system statuses into outcomes. Both readers pass a
 * lambda to one stamped-read loop that may run it several times, so each lambda first discards
 * what an earlier run produced. The save path writes the bytes or deletes the file, depending on
 * the content argument alone.
 */
#include "core/shell/DeviceFile.h"

namespace wordtools {

namespace {

// The outcome of read(), which reads the file at path from its start. The stamp is the one of
// the bytes read: a file replaced while it was read is read again.
template <class Read>
LoadResult ReadStamped(FileSystem& files, const Text& path, Read read) {
    constexpr int kAttempts = 3;
    std::optional<FileStamp> stamp;
    Status status;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        stamp = files.Stamp(path);
        status = read();
        // Equal stamps before and after the read show no replacement in between. After a third
        // mismatch the last reading stands, with the stamp taken before it.
        if (files.Stamp(path) == stamp)
            break;
    }
    if (status.ok())
        return {LoadOutcome::found, Status::Ok(), path, stamp};
    // A missing file is an ordinary outcome, so its status is dropped and no stamp is kept.
    if (status.kind() == Status::Kind::notFound)
        return {LoadOutcome::notFound, Status::Ok(), path, std::nullopt};
    return {LoadOutcome::unreadable, std::move(status), path, stamp};
}

}  // namespace

LoadResult ReadDeviceFile(FileSystem& files, const Text& path, std::string* bytes) {
    LoadResult result = ReadStamped(files, path, [&] {
        bytes->clear();
        return files.ReadFile(path, bytes);
    });
    // Drops whatever a failed read left behind.
    if (result.outcome != LoadOutcome::found)
        bytes->clear();
    return result;
}

LoadResult ReadDeviceFileInPieces(FileSystem& files, const Text& path, std::size_t pieceBytes,
                                  const std::function<void()>& restart,
                                  const std::function<void(std::string_view)>& take) {
    return ReadStamped(files, path, [&] {
        restart();
        return files.ReadFileInPieces(path, pieceBytes, take);
    });
}

SaveResult WriteOrDeleteDeviceFile(FileSystem& files, const Text& path, const std::string& bytes,
                                   ListContent content) {
    if (content == ListContent::empty) {
        Status deleted = files.DeleteFile(path);
        if (!deleted.ok() && deleted.kind() != Status::Kind::notFound)
            return {SaveOutcome::failed, std::move(deleted)};
        // Even when the deletion reported success or notFound, a path that still exists makes the
        // save fail.
        if (files.Exists(path))
            return {SaveOutcome::failed, Status::IoError("The file could not be deleted.")};
        return {SaveOutcome::deleted, Status::Ok()};
    }
    Status written = files.WriteFile(path, bytes);
    if (!written.ok())
        return {SaveOutcome::failed, std::move(written)};
    return {SaveOutcome::written, Status::Ok()};
}

}  // namespace wordtools
