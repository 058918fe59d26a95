#include "core/shell/DeviceFile.h"

namespace wordtools {

LoadResult ReadDeviceFile(FileSystem& files, const Text& path, std::string* bytes) {
    bytes->clear();
    Status status = files.ReadFile(path, bytes);
    if (status.ok())
        return {LoadOutcome::found, Status::Ok()};
    bytes->clear();
    if (status.kind() == Status::Kind::notFound)
        return {LoadOutcome::notFound, Status::Ok()};
    return {LoadOutcome::unreadable, std::move(status)};
}

SaveResult WriteOrDeleteDeviceFile(FileSystem& files, const Text& path, const std::string& bytes,
                                   ListContent content) {
    if (content == ListContent::empty) {
        Status deleted = files.DeleteFile(path);
        if (!deleted.ok() && deleted.kind() != Status::Kind::notFound)
            return {SaveOutcome::failed, std::move(deleted)};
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
