#pragma once
// A file system for tests that passes every call to a real one, except the faults a test
// switches on: a disk that takes no new file, or a file that exists but that this user may not
// read. Real files on the host cannot show these to a test that runs as the superuser.

#include <vector>

#include "core/shell/FileSystem.h"

namespace wordtools::testing {

class FaultyFileSystem : public FileSystem {
public:
    explicit FaultyFileSystem(FileSystem& inner) : inner_(inner) {}

    // Every whole-file write fails as on a full disk; writes() counts the attempts.
    void RefuseWrites() { refuseWrites_ = true; }
    // Reading path, or copying from it, fails as for a file whose owner keeps it to himself.
    void RefuseReadsOf(Text path) { unreadable_.push_back(std::move(path)); }
    // The next rename of a file onto path fails, as for a name the system holds a moment.
    void RefuseRenamesOnto(Text path) { renameRefused_.push_back(std::move(path)); }
    int writes() const { return writes_; }

    Status ReadFile(const Text& path, std::string* bytes) override;
    Status WriteFile(const Text& path, const std::string& bytes) override;
    Status WriteScratchFile(const Text& path, const std::string& bytes) override;
    Status CopyFile(const Text& from, const Text& to, bool failIfExists) override;
    Status RenameFile(const Text& from, const Text& to) override;
    Status DeleteFile(const Text& path) override { return inner_.DeleteFile(path); }
    bool Exists(const Text& path) override { return inner_.Exists(path); }
    Status LookFor(const Text& path) override { return inner_.LookFor(path); }
    std::optional<std::uint64_t> Length(const Text& path) override { return inner_.Length(path); }
    Status ResetAttributes(const Text& path) override { return inner_.ResetAttributes(path); }

private:
    bool Unreadable(const Text& path) const;

    FileSystem& inner_;
    bool refuseWrites_ = false;
    int writes_ = 0;
    std::vector<Text> unreadable_;
    std::vector<Text> renameRefused_;
};

}  // namespace wordtools::testing
