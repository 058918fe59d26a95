#include "host/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace wordtools {

namespace {

// True iff the open file is the one the path names now (not a file removed since).
bool IsFileAtPath(int fd, const std::filesystem::path& path) {
    struct stat open;
    struct stat named;
    return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

std::string Failure(const std::string& programName, const std::filesystem::path& file,
                    const std::string& why) {
    return "Cannot lock the device folder for " + programName + " (" + file.string() + "): " + why +
           ".";
}

// What a lock file that cannot be opened is, as the user should hear it.
std::string Reason(int error, const std::filesystem::path& file) {
    struct stat info;
    if (error == ELOOP && ::lstat(file.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
        return "it is a symbolic link";
    return std::strerror(error);
}

}  // namespace

InstanceLock::~InstanceLock() {
    if (fd_ < 0)
        return;
    // Removed while still locked: a start that opened it meanwhile finds, once it holds the
    // lock, that the file at the path is another one (or none), and starts over.
    if (IsFileAtPath(fd_, file_))
        ::unlink(file_.c_str());
    ::close(fd_);
}

std::filesystem::path InstanceLock::FileOf(const std::filesystem::path& deviceFolder,
                                           const std::string& programName) {
    return deviceFolder / ("." + programName + ".lock");
}

InstanceLock::Outcome InstanceLock::Acquire(const std::filesystem::path& deviceFolder,
                                            const std::string& programName, std::string* error,
                                            DeviceAccess access) {
    if (fd_ >= 0)
        return Outcome::locked;
    const std::filesystem::path file = FileOf(deviceFolder, programName);
    // A run that ends removes its lock file; a start that locked the removed file tries again.
    constexpr int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // A lock on a descriptor opened for reading is as exclusive, so a lock file that is
        // there already serves even where it cannot be written. The descriptor closes on exec,
        // so a program this one starts does not inherit the lock. Never through a link, and a
        // pipe put there neither blocks the open nor passes for a lock file.
        constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
        int fd = ::open(file.c_str(), O_RDWR | O_CREAT | kFlags, 0666);
        // The reason of the first open is the one to tell: where the lock file cannot be made,
        // the second open only adds that it is not there.
        const int firstReason = errno;
        const bool folderTakesNoFile = fd < 0 && (firstReason == EACCES || firstReason == EROFS);
        if (folderTakesNoFile)
            fd = ::open(file.c_str(), O_RDONLY | kFlags);
        if (fd < 0) {
            const int reason = errno == ENOENT ? firstReason : errno;
            // A viewer writes nothing there: one run more or less changes no file.
            if (access == DeviceAccess::readOnly && folderTakesNoFile && errno == ENOENT)
                return Outcome::unheld;
            *error = Failure(programName, file, Reason(reason, file));
            return Outcome::failed;
        }
        struct stat info;
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            ::close(fd);
            *error = Failure(programName, file,
                             S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a file");
            return Outcome::failed;
        }
        int result;
        while ((result = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
        }
        if (result != 0) {
            const int reason = errno;
            ::close(fd);
            if (reason == EWOULDBLOCK)
                return Outcome::alreadyOpen;
            *error = Failure(programName, file, std::strerror(reason));
            return Outcome::failed;
        }
        if (IsFileAtPath(fd, file)) {
            fd_ = fd;
            file_ = file;
            return Outcome::locked;
        }
        ::close(fd);
    }
    *error = Failure(programName, file, "it keeps being replaced");
    return Outcome::failed;
}

}  // namespace wordtools
