#include "tests/support/FaultyFileSystem.h"

#include <algorithm>

namespace wordtools::testing {

bool FaultyFileSystem::Unreadable(const Text& path) const {
    // Device paths name files without regard to letter case.
    return std::any_of(unreadable_.begin(), unreadable_.end(),
                       [&](const Text& refused) { return EqualsIgnoreCase(refused, path); });
}

Status FaultyFileSystem::ReadFile(const Text& path, std::string* bytes) {
    if (Unreadable(path))
        return Status::IoError("Cannot read " + ToUtf8(path) + ": Permission denied.");
    return inner_.ReadFile(path, bytes);
}

Status FaultyFileSystem::WriteFile(const Text& path, const std::string& bytes) {
    if (refuseWrites_) {
        ++writes_;
        return Status::IoError("Cannot write " + ToUtf8(path) + ": the disk is full.");
    }
    return inner_.WriteFile(path, bytes);
}

Status FaultyFileSystem::CopyFile(const Text& from, const Text& to, bool failIfExists) {
    if (Unreadable(from))
        return Status::IoError("Cannot read " + ToUtf8(from) + ": Permission denied.");
    return inner_.CopyFile(from, to, failIfExists);
}

}  // namespace wordtools::testing
