#pragma once
// One run of a program per device folder. The run holds an exclusive lock on the program's
// lock file in the device folder (".Complora.lock") for as long as the object lives; the
// system releases it when the process ends, however it ends, so a program that died never
// keeps the device locked. Different programs lock different files and run side by side.

#include <filesystem>
#include <string>

namespace wordtools {

class InstanceLock {
public:
    enum class Outcome { locked, alreadyOpen, failed };

    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // The lock file of programName in deviceFolder.
    static std::filesystem::path FileOf(const std::filesystem::path& deviceFolder,
                                        const std::string& programName);
    // Takes the lock without waiting. alreadyOpen when another run of the program holds it;
    // failed, with a sentence for the user in *error, when the lock file cannot be opened.
    Outcome Acquire(const std::filesystem::path& deviceFolder, const std::string& programName,
                    std::string* error);
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace wordtools
