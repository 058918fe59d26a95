#pragma once
// One run of a program per device folder. The run holds an exclusive lock on the program's
// lock file in the device folder (".Complora.lock") for as long as the object lives; the
// system releases it when the process ends, however it ends, so a program that died never
// keeps the device locked. Different programs lock different files and run side by side.
// A run that ends normally removes its lock file while it still holds it; a start that locked a
// file removed meanwhile sees that the file at the path is another one and locks that instead,
// so two runs never both hold the device. Only a regular file is a lock file: a link, pipe or
// folder under its name is refused, saying what it is. A program that never writes the device
// (DeviceAccess::readOnly: Glossly, Lexidock) runs without the lock where the device folder
// cannot hold the lock file (a read-only folder or file system).

#include <filesystem>
#include <string>

namespace wordtools {

// What a program does with the device's files.
enum class DeviceAccess {
    readWrite,  // an editor: it writes its device file
    readOnly,   // a viewer: it only reads
};

class InstanceLock {
public:
    // unheld: a readOnly run on a device folder that cannot hold the lock file; it runs
    // without it.
    enum class Outcome { locked, alreadyOpen, failed, unheld };

    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // The lock file of programName in deviceFolder.
    static std::filesystem::path FileOf(const std::filesystem::path& deviceFolder,
                                        const std::string& programName);
    // Takes the lock without waiting. alreadyOpen when another run of the program holds it;
    // failed, with a sentence for the user in *error, when the lock file cannot be opened;
    // unheld for a readOnly run where the folder cannot hold the lock file.
    Outcome Acquire(const std::filesystem::path& deviceFolder, const std::string& programName,
                    std::string* error, DeviceAccess access = DeviceAccess::readWrite);
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
    std::filesystem::path file_;
};

}  // namespace wordtools
