/*
 * Checks a call against the faults switched on, then either returns an IoError without touching
 * the inner file system or passes the call on unchanged. Unreadable paths stay listed, while a
 * rename refusal is used up by the first rename it stops.
 */
#include "tests/support/FaultyFileSystem.h"

#include <algorithm>

namespace wordtools::testing {

namespace {

// Device paths name files without regard to letter case.
bool Listed(const std::vector<Text>& paths, const Text& path) {
    return std::any_of(paths.begin(), paths.end(),
                       [&](const Text& listed) { return EqualsIgnoreCase(listed, path); });
}

}  // namespace

bool FaultyFileSystem::Unreadable(const Text& path) const {
    return Listed(unreadable_, path);
}

Status FaultyFileSystem::RenameFile(const Text& from, const Text& to) {
    // Only the target name is compared; the source plays no part.
    const auto refused =
        std::find_if(renameRefused_.begin(), renameRefused_.end(),
                     [&](const Text& listed) { return EqualsIgnoreCase(listed, to); });
    if (refused != renameRefused_.end()) {
        // Erases the one entry found, so a path listed twice refuses two renames and lets the
        // third through.
        renameRefused_.erase(refused);
        return Status::IoError("Cannot rename " + ToUtf8(from) + " to " + ToUtf8(to) +
                               ": Device or resource busy.");
    }
    return inner_.RenameFile(from, to);
}

Status FaultyFileSystem::ReadFile(const Text& path, std::string* bytes) {
    if (Unreadable(path))
        return Status::IoError("Cannot read " + ToUtf8(path) + ": Permission denied.");
    return inner_.ReadFile(path, bytes);
}

Status FaultyFileSystem::WriteFile(const Text& path, const std::string& bytes) {
    if (refuseWrites_) {
        // Counts refused writes only; a write passed on leaves the counter alone.
        ++writes_;
        return Status::IoError("Cannot write " + ToUtf8(path) + ": the disk is full.");
    }
    return inner_.WriteFile(path, bytes);
}

Status FaultyFileSystem::WriteScratchFile(const Text& path, const std::string& bytes) {
    if (refuseWrites_) {
        // Shares the flag and the counter with WriteFile: one refused call to each makes writes()
        // 2.
        ++writes_;
        return Status::IoError("Cannot write " + ToUtf8(path) + ": the disk is full.");
    }
    return inner_.WriteScratchFile(path, bytes);
}

Status FaultyFileSystem::CopyFile(const Text& from, const Text& to, bool failIfExists) {
    // A copy reads its source, so it fails for the same paths as ReadFile.
    if (Unreadable(from))
        return Status::IoError("Cannot read " + ToUtf8(from) + ": Permission denied.");
    return inner_.CopyFile(from, to, failIfExists);
}

}  // namespace wordtools::testing
