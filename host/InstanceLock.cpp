#include "host/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace wordtools {

InstanceLock::~InstanceLock() {
    if (fd_ >= 0)
        ::close(fd_);
}

std::filesystem::path InstanceLock::FileOf(const std::filesystem::path& deviceFolder,
                                           const std::string& programName) {
    return deviceFolder / ("." + programName + ".lock");
}

InstanceLock::Outcome InstanceLock::Acquire(const std::filesystem::path& deviceFolder,
                                            const std::string& programName, std::string* error) {
    if (fd_ >= 0)
        return Outcome::locked;
    const std::filesystem::path file = FileOf(deviceFolder, programName);
    // A lock on a descriptor opened for reading is as exclusive, so a lock file that is
    // there already serves even where it cannot be written. The descriptor closes on exec, so
    // a program this one starts does not inherit the lock.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    // The reason of the first open is the one to tell: where the lock file cannot be made, the
    // second open only adds that it is not there.
    const int firstReason = errno;
    if (fd < 0 && (firstReason == EACCES || firstReason == EROFS))
        fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        const int reason = errno == ENOENT ? firstReason : errno;
        *error = "Cannot lock the device folder for " + programName + " (" + file.string() +
                 "): " + std::strerror(reason) + ".";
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
        *error = "Cannot lock the device folder for " + programName + " (" + file.string() +
                 "): " + std::strerror(reason) + ".";
        return Outcome::failed;
    }
    fd_ = fd;
    return Outcome::locked;
}

}  // namespace wordtools
