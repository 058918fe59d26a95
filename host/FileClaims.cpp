#include "host/FileClaims.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <system_error>

namespace wordtools {

namespace {

// The range of bytes claims take: large enough that two files rarely share one.
constexpr long long kClaimBytes = 1LL << 40;

struct flock ByteLock(short type, long long byte, long long length = 1) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = length;
    return lock;
}

// The name of a running process, as the system keeps it; "another program" when it cannot
// be told.
std::string ProcessName(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(in, name);
    return name.empty() ? "another program" : name;
}

bool SameFile(int fd, const std::filesystem::path& path) {
    struct stat open;
    struct stat named;
    return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

}  // namespace

FileClaims::FileClaims(std::filesystem::path deviceFolder)
    : path_(std::move(deviceFolder) / kFileName) {}

FileClaims::~FileClaims() {
    if (fd_ < 0)
        return;
    // The last run that claimed a file removes the claim file: a lock on every byte is granted
    // only when no other process holds one. Removed while locked, so a run that opened it in
    // the meantime sees that it is gone once it locks (Reopen).
    struct flock all = ByteLock(F_WRLCK, 0, 0);
    if (!held_.empty() && ::fcntl(fd_, F_SETLK, &all) == 0 && SameFile(fd_, path_))
        ::unlink(path_.c_str());
    ::close(fd_);
}

long long FileClaims::ByteOf(const std::filesystem::path& file) {
    std::error_code error;
    std::filesystem::path real = std::filesystem::weakly_canonical(file, error);
    if (error)
        real = std::filesystem::absolute(file, error).lexically_normal();
    // FNV-1a over the real path's bytes.
    unsigned long long hash = 14695981039346656037ULL;
    for (const unsigned char c : real.string()) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    return static_cast<long long>(hash % static_cast<unsigned long long>(kClaimBytes));
}

void FileClaims::Open() {
    if (fd_ >= 0)
        return;
    // Only a regular file of the device folder: never through a link, never a pipe.
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
    struct stat info;
    if (fd_ >= 0 && (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(fd_);
        fd_ = -1;
    }
}

bool FileClaims::Reopen() {
    if (fd_ >= 0 && SameFile(fd_, path_))
        return true;
    // Locks of this process on the old file go with it; the claims held are taken again.
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    Open();
    if (fd_ < 0)
        return false;
    for (const long long byte : held_) {
        struct flock lock = ByteLock(F_WRLCK, byte);
        (void)::fcntl(fd_, F_SETLK, &lock);
    }
    return true;
}

FileClaims::Outcome FileClaims::Claim(const std::filesystem::path& file, Wait wait,
                                      std::string* holder) {
    Open();
    if (fd_ < 0)
        return Outcome::unclaimed;
    const long long byte = ByteOf(file);
    for (;;) {
        struct flock lock = ByteLock(F_WRLCK, byte);
        int result;
        while ((result = ::fcntl(fd_, F_SETLK, &lock)) != 0 && errno == EINTR) {
        }
        if (result != 0) {
            if (errno != EACCES && errno != EAGAIN)
                return Outcome::unclaimed;
            struct flock probe = ByteLock(F_WRLCK, byte);
            std::string name = "another program";
            if (::fcntl(fd_, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK)
                name = ProcessName(probe.l_pid);
            else
                continue;  // released in the meantime
            if (wait != Wait::forWordtools || name != "wordtools") {
                *holder = name;
                return Outcome::heldBy;
            }
            struct flock waited = ByteLock(F_WRLCK, byte);
            while ((result = ::fcntl(fd_, F_SETLKW, &waited)) != 0 && errno == EINTR) {
            }
            if (result != 0)
                return Outcome::unclaimed;
        }
        // The file locked may have been removed by a run that ended meanwhile: lock the one
        // at the path.
        if (SameFile(fd_, path_)) {
            if (std::find(held_.begin(), held_.end(), byte) == held_.end())
                held_.push_back(byte);
            return Outcome::claimed;
        }
        if (!Reopen())
            return Outcome::unclaimed;
    }
}

}  // namespace wordtools
