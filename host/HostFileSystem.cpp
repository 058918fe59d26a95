#include "host/HostFileSystem.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "core/controls/LargeBlocks.h"
#include "host/Excerpt.h"
#include "host/LargePages.h"

namespace wordtools {

namespace {

// True iff the process is in the group, as its effective or one of its supplementary groups.
bool InGroup(gid_t group) {
    if (::getegid() == group)
        return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int got = ::getgroups(count, groups.data());
    return got > 0 && std::find(groups.begin(), groups.begin() + got, group) != groups.end();
}

// The device's read-only attribute is the write permission that applies to this user: the
// owner's, the group's or everyone else's. A file the user may not write is read-only even in
// a folder the user may write, where a rename could otherwise replace it. The superuser, whom
// the kernel lets write anything, is judged by the owner's bit.
bool IsReadOnly(const struct stat& info) {
    const uid_t user = ::geteuid();
    if (user == 0 || info.st_uid == user)
        return (info.st_mode & S_IWUSR) == 0;
    if (InGroup(info.st_gid))
        return (info.st_mode & S_IWGRP) == 0;
    return (info.st_mode & S_IWOTH) == 0;
}

// A path as a message quotes it: a name may hold control characters, which are written out.
std::string Quoted(const Text& path) {
    return "\"" + EscapeControls(ToUtf8(path)) + "\"";
}

std::string Reason(int error) {
    return std::strerror(error);
}

Status ErrorFor(const char* what, const Text& path, int error) {
    std::string message = std::string(what) + " " + Quoted(path) + ": " + Reason(error) + ".";
    if (error == ENOENT || error == ENOTDIR)
        return Status::NotFound(std::move(message));
    return Status::IoError(std::move(message));
}

// The permission bits a new file gets: 0666 less the process's file-creation mask.
mode_t NewFileMode() {
    static const mode_t mode = [] {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return static_cast<mode_t>(0666 & ~mask);
    }();
    return mode;
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) {
            if (fd_ >= 0)
                ::close(fd_);
            fd_ = other.fd_;
            other.fd_ = -1;
        }
        return *this;
    }
    int get() const { return fd_; }
    // Closes now and reports whether the close succeeded (a failed close can lose data).
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// One read into buffer, tried again when a signal interrupts it: the bytes read, 0 at the
// end of the file, or -1 with errno set.
ssize_t ReadSome(int fd, char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t got = ::read(fd, buffer, size);
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

bool WriteAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// Writes bytes to fd as WriteAll does, in pieces, asking the system after each to start
// writing it to the disk: the disk works while the rest is copied, and the flush that follows
// waits for less. Returns true iff every byte was written.
// The bytes are the parts one after another.
bool WriteAllFlushingAhead(int fd, std::span<const std::string> parts) {
    constexpr std::size_t kPiece = std::size_t{4} << 20;
    std::size_t total = 0;
    for (const std::string& part : parts)
        total += part.size();
    std::size_t offset = 0;  // of the part in the file
    for (const std::string& part : parts) {
        for (std::size_t at = 0; at < part.size(); at += kPiece) {
            const std::size_t length = std::min(kPiece, part.size() - at);
            if (!WriteAll(fd, std::string_view(part).substr(at, length)))
                return false;
            // Only a head start: the flush after the write is what makes it durable.
            if (total > kPiece)
                (void)::sync_file_range(fd, static_cast<off_t>(offset + at),
                                        static_cast<off_t>(length), SYNC_FILE_RANGE_WRITE);
        }
        offset += part.size();
    }
    return true;
}

int FlushToDisk(int fd) {
    const DurableWriteCalls& calls = DurableWriteCallsInUse();
    return calls.flush ? calls.flush(fd) : ::fsync(fd);
}

int RenameOver(const char* from, const char* to) {
    const DurableWriteCalls& calls = DurableWriteCallsInUse();
    return calls.rename ? calls.rename(from, to) : ::rename(from, to);
}

// Makes a rename inside folder durable; a failure here does not undo the rename.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    FlushToDisk(fd);
    ::close(fd);
}

// Renames from to to unless to exists, in one step where the host file system allows it.
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return errno;
#endif
    struct stat info;
    if (::lstat(to.c_str(), &info) == 0)
        return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

enum class Existing { replace, keep };
// What a symbolic link under the target's name is. A device file may be a link to the file
// that holds the list (inside the device folder), which is written through; a program's own
// scratch name (a working copy, a staged or backup file) is only ever a name, and a link there
// is replaced by the new file, never followed.
enum class Links { follow, replaceName };
// Whether a write reaches the disk before it counts as done. Device files are flushed; a copy
// is a working copy, read once and deleted, whose flush would only write it to the disk for
// nothing (a copy still appears whole or not at all).
enum class Flush { toDisk, none };

// Copies the whole of the open file from into the open, empty file to, by the fastest means
// the host offers: a clone of the extents where the file system shares them, else a copy
// inside the kernel, else reads and writes. Returns 0 or the errno of the failure.
int CopyContent(int from, int to) {
    if (::ioctl(to, FICLONE, from) == 0)
        return 0;
    for (;;) {
        const ssize_t copied = ::copy_file_range(from, nullptr, to, nullptr, 1 << 30, 0);
        if (copied == 0)
            return 0;
        if (copied > 0)
            continue;
        if (errno == EINTR)
            continue;
        if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP)
            return errno;
        break;  // not between these files: copy through a buffer from where it stopped
    }
    char buffer[65536];
    for (;;) {
        const ssize_t got = ReadSome(from, buffer, sizeof buffer);
        if (got == 0)
            return 0;
        if (got < 0)
            return errno;
        if (!WriteAll(to, std::string(buffer, static_cast<std::size_t>(got))))
            return errno;
    }
}

// ".Complora." + the six characters mkstemp puts in place of the X + ".tmp".
constexpr const char* kTemporaryEnd = ".tmp";
constexpr std::size_t kTemporaryRandom = 6;

// Writes the host file target as a whole: into a temporary file beside it, which writeContent
// fills (returning 0 or an errno), flushed to the disk, then renamed over the target. On
// failure the temporary file is removed and the target is as it was. mode: the permission bits
// of a file that does not exist yet.
// The temporary files of programName directly in folder that no run holds any more (see
// WriteAtomically): a run that died left them. Links are not followed.
int SweepFolder(const std::filesystem::path& folder, const std::string& programName) {
    int removed = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::filesystem::path& file = it->path();
        if (!HostFileSystem::IsTemporaryOf(programName, file.filename().string()))
            continue;
        FileDescriptor fd(
            ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
        struct stat open;
        struct stat named;
        // A live one is locked by the run writing it; the name must still be the file locked.
        if (fd.get() < 0 || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0 ||
            ::fstat(fd.get(), &open) != 0 || !S_ISREG(open.st_mode) ||
            ::lstat(file.c_str(), &named) != 0 || named.st_ino != open.st_ino ||
            named.st_dev != open.st_dev) {
            continue;
        }
        if (::unlink(file.c_str()) == 0)
            ++removed;
    }
    return removed;
}

// Makes a temporary file of programName in folder from pattern (its X replaced) and locks it
// for as long as *lock lives, so that no sweep takes it for a dead run's. Returns the
// descriptor to write, or -1 with errno.
int MakeLockedTemporary(std::string* temp, FileDescriptor* lock) {
    const std::string pattern = *temp;
    for (int attempt = 0; attempt < 3; ++attempt) {
        *temp = pattern;
        const int fd =
            ::mkostemps(temp->data(), static_cast<int>(std::strlen(kTemporaryEnd)), O_CLOEXEC);
        if (fd < 0)
            return -1;
        *lock = FileDescriptor(::open(temp->c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
        struct stat open;
        struct stat named;
        if (lock->get() >= 0 && ::flock(lock->get(), LOCK_EX | LOCK_NB) == 0 &&
            ::fstat(fd, &open) == 0 && ::lstat(temp->c_str(), &named) == 0 &&
            open.st_ino == named.st_ino && open.st_dev == named.st_dev) {
            return fd;
        }
        // A sweep took it between its making and its lock: make another.
        ::close(fd);
    }
    errno = EAGAIN;
    return -1;
}

Status WriteAtomically(const Text& path, const std::filesystem::path& mapped,
                       const std::function<int(int fd)>& writeContent, std::optional<mode_t> mode,
                       Existing existing, const std::string& programName, Links links,
                       Flush flush = Flush::toDisk,
                       std::set<std::filesystem::path>* sweptFolders = nullptr) {
    std::error_code error;
    std::filesystem::path target = mapped;
    if (links == Links::follow && std::filesystem::is_symlink(target, error)) {
        // Replace the file the link names, not the link; a loop of links names none.
        std::filesystem::path resolved = std::filesystem::canonical(target, error);
        if (error == std::errc::too_many_symbolic_link_levels) {
            return Status::IoError("Cannot write " + Quoted(path) +
                                   ": its symbolic links lead round in a loop.");
        }
        if (!error)
            target = resolved;
    }
    std::filesystem::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";

    struct stat folderInfo;
    if (::stat(folder.c_str(), &folderInfo) != 0 || !S_ISDIR(folderInfo.st_mode)) {
        return Status::IoError("Cannot write " + Quoted(path) + ": its folder does not exist.");
    }
    struct stat targetInfo;
    bool targetExists = (links == Links::follow ? ::stat(target.c_str(), &targetInfo)
                                                : ::lstat(target.c_str(), &targetInfo)) == 0;
    if (targetExists) {
        if (existing == Existing::keep) {
            return Status::IoError("Cannot write " + Quoted(path) + ": the file already exists.");
        }
        // Only the link goes: the new file takes its name, with the mode of a new file.
        if (S_ISLNK(targetInfo.st_mode))
            targetExists = false;
    }
    if (targetExists) {
        if (S_ISDIR(targetInfo.st_mode)) {
            return Status::IoError("Cannot write " + Quoted(path) + ": it is a folder.");
        }
        if (!S_ISREG(targetInfo.st_mode)) {
            return Status::IoError("Cannot write " + Quoted(path) + ": it is not a file.");
        }
        if (IsReadOnly(targetInfo)) {
            return Status::IoError("Cannot write " + Quoted(path) + ": the file is read-only.");
        }
    }

    std::string temp =
        (folder / ("." + programName + "." + std::string(kTemporaryRandom, 'X') + kTemporaryEnd))
            .string();
    // Before the first temporary of this run in a folder: the ones runs that died left there.
    if (sweptFolders != nullptr && sweptFolders->insert(folder).second)
        SweepFolder(folder, programName);
    // Held until the temporary has its final name or is removed.
    FileDescriptor lock(-1);
    FileDescriptor fd(MakeLockedTemporary(&temp, &lock));
    if (fd.get() < 0)
        return ErrorFor("Cannot write", path, errno);
    const mode_t finalMode =
        targetExists ? (targetInfo.st_mode & 07777) : mode.value_or(NewFileMode());
    int failure = writeContent(fd.get());
    if (failure == 0 && targetExists) {
        // The replacement keeps the old file's owner and group where this user may set them
        // (the group, for one, whose members could read the file); else it stays this user's.
        if (::fchown(fd.get(), targetInfo.st_uid, targetInfo.st_gid) != 0 &&
            ::fchown(fd.get(), static_cast<uid_t>(-1), targetInfo.st_gid) != 0) {
        }
    }
    if (failure == 0 && (::fchmod(fd.get(), finalMode) != 0 ||
                         (flush == Flush::toDisk && FlushToDisk(fd.get()) != 0)))
        failure = errno;
    if (!fd.Close() && failure == 0)
        failure = errno;
    if (failure == 0) {
        if (existing == Existing::replace) {
            if (RenameOver(temp.c_str(), target.c_str()) != 0)
                failure = errno;
        } else {
            failure = RenameNoReplace(temp, target);
        }
    }
    if (failure != 0) {
        ::unlink(temp.c_str());
        if (failure == EEXIST) {
            return Status::IoError("Cannot write " + Quoted(path) + ": the file already exists.");
        }
        return Status::IoError("Cannot write " + Quoted(path) + ": " + Reason(failure) + ".");
    }
    if (flush == Flush::toDisk)
        SyncFolder(folder);
    return Status::Ok();
}

// IoError unless info is a regular file's: a folder, pipe, device or socket is never read
// or replaced (a pipe would block, a device might never end).
Status RequireFile(const char* what, const Text& path, const struct stat& info) {
    if (S_ISDIR(info.st_mode))
        return Status::IoError(std::string(what) + " " + Quoted(path) + ": it is a folder.");
    if (!S_ISREG(info.st_mode))
        return Status::IoError(std::string(what) + " " + Quoted(path) + ": it is not a file.");
    return Status::Ok();
}

// Opens a regular host file for reading into fd; info gets its type, size and mode.
Status OpenHostFile(const Text& path, const std::filesystem::path& host, FileDescriptor* fd,
                    struct stat* info) {
    // The type is looked at before opening, since merely opening a pipe or device can block
    // or act; O_NONBLOCK covers a file swapped for a pipe in between, and fstat sees it.
    if (::stat(host.c_str(), info) != 0)
        return ErrorFor("Cannot read", path, errno);
    Status status = RequireFile("Cannot read", path, *info);
    if (!status.ok())
        return status;
    *fd = FileDescriptor(::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd->get() < 0)
        return ErrorFor("Cannot read", path, errno);
    if (::fstat(fd->get(), info) != 0)
        return ErrorFor("Cannot read", path, errno);
    return RequireFile("Cannot read", path, *info);
}

Status ReadHostFile(const Text& path, const std::filesystem::path& host, std::string* bytes) {
    FileDescriptor fd(-1);
    struct stat info;
    Status status = OpenHostFile(path, host, &fd, &info);
    if (!status.ok())
        return status;
    // Straight into the string, sized by the file and grown if the file grows meanwhile; the
    // hint goes before the first write of a large file's buffer.
    const std::size_t size = static_cast<std::size_t>(std::max<off_t>(info.st_size, 0)) + 1;
    std::string data;
    data.reserve(size);
    AdviseLargeBlock(data.data(), size);
    FaultInSideBySide(data.data(), size);
    data.resize(size);
    std::size_t used = 0;
    for (;;) {
        if (used == data.size())
            data.resize(2 * data.size());
        const ssize_t got = ReadSome(fd.get(), data.data() + used, data.size() - used);
        if (got == 0)
            break;
        if (got < 0)
            return ErrorFor("Cannot read", path, errno);
        used += static_cast<std::size_t>(got);
    }
    data.resize(used);
    *bytes = std::move(data);
    return Status::Ok();
}

}  // namespace

DurableWriteCalls& DurableWriteCallsInUse() {
    static DurableWriteCalls calls;
    return calls;
}

HostFileSystem::HostFileSystem(const DeviceRoot& root, std::string programName)
    : root_(root), programName_(std::move(programName)), claims_(root.folder()) {
    // A file-size limit would otherwise end the process in the middle of a write, with the
    // run's edits and its temporary file left as they were; ignored, the write fails with
    // "File too large" and is reported as any failed save.
    ::signal(SIGXFSZ, SIG_IGN);
}

Status HostFileSystem::Locate(const char* what, const Text& path,
                              std::filesystem::path* host) const {
    DeviceRoot::Located located = root_.Locate(path);
    const char* reason = nullptr;
    switch (located.refusal) {
        case DeviceRoot::Refusal::none:
            *host = std::move(located.host);
            return Status::Ok();
        case DeviceRoot::Refusal::outsideDeviceFolder:
            reason = ": it lies outside the device folder.";
            break;
        case DeviceRoot::Refusal::outsideProgramFolder:
            reason = ": it lies outside the program folder.";
            break;
        case DeviceRoot::Refusal::linkLoop:
            reason = ": its symbolic links lead round in a loop.";
            break;
    }
    return Status::IoError(std::string(what) + " " + Quoted(path) + reason);
}

Status HostFileSystem::ReadFile(const Text& path, std::string* bytes) {
    std::filesystem::path host;
    Status status = Locate("Cannot read", path, &host);
    if (!status.ok())
        return status;
    return ReadHostFile(path, host, bytes);
}

Status HostFileSystem::ReadFileInPieces(const Text& path, std::size_t pieceBytes,
                                        const std::function<void(std::string_view)>& take) {
    std::filesystem::path host;
    Status status = Locate("Cannot read", path, &host);
    if (!status.ok())
        return status;
    FileDescriptor fd(-1);
    struct stat info;
    status = OpenHostFile(path, host, &fd, &info);
    if (!status.ok())
        return status;
    const std::size_t size = std::max<std::size_t>(pieceBytes, 1);
    const auto piece = std::make_unique_for_overwrite<char[]>(size);
    for (;;) {
        std::size_t used = 0;
        while (used < size) {
            const ssize_t got = ReadSome(fd.get(), piece.get() + used, size - used);
            if (got == 0)
                break;
            if (got < 0)
                return ErrorFor("Cannot read", path, errno);
            used += static_cast<std::size_t>(got);
        }
        if (used > 0)
            take(std::string_view(piece.get(), used));
        if (used < size)
            return Status::Ok();
    }
}

Status HostFileSystem::WriteFile(const Text& path, const std::string& bytes) {
    return WriteFileParts(path, std::span<const std::string>(&bytes, 1));
}

Status HostFileSystem::WriteFileParts(const Text& path, std::span<const std::string> parts) {
    std::filesystem::path host;
    Status status = Locate("Cannot write", path, &host);
    if (!status.ok())
        return status;
    return WriteAtomically(
        path, host, [parts](int fd) { return WriteAllFlushingAhead(fd, parts) ? 0 : errno; },
        std::nullopt, Existing::replace, programName_, Links::follow, Flush::toDisk,
        &sweptFolders_);
}

Status HostFileSystem::WriteScratchFile(const Text& path, const std::string& bytes) {
    std::filesystem::path host;
    Status status = Locate("Cannot write", path, &host);
    if (!status.ok())
        return status;
    const std::span<const std::string> parts(&bytes, 1);
    return WriteAtomically(
        path, host, [parts](int fd) { return WriteAllFlushingAhead(fd, parts) ? 0 : errno; },
        std::nullopt, Existing::replace, programName_, Links::replaceName, Flush::toDisk,
        &sweptFolders_);
}

Status HostFileSystem::CopyFile(const Text& from, const Text& to, bool failIfExists) {
    std::filesystem::path source;
    std::filesystem::path target;
    Status status = Locate("Cannot read", from, &source);
    if (status.ok())
        status = Locate("Cannot write", to, &target);
    if (!status.ok())
        return status;
    FileDescriptor in(-1);
    struct stat info;
    status = OpenHostFile(from, source, &in, &info);
    if (!status.ok())
        return status;
    // The copy carries the source's read-only bit, as a copy on the device carries its
    // attributes. A copy is a program's working copy: a link under its name is replaced.
    return WriteAtomically(
        to, target, [&in](int out) { return CopyContent(in.get(), out); },
        static_cast<mode_t>(info.st_mode & 07777),
        failIfExists ? Existing::keep : Existing::replace, programName_, Links::replaceName,
        Flush::none, &sweptFolders_);
}

Status HostFileSystem::RenameFile(const Text& from, const Text& to) {
    std::filesystem::path source;
    std::filesystem::path target;
    Status status = Locate("Cannot rename", from, &source);
    if (status.ok())
        status = Locate("Cannot rename", to, &target);
    if (!status.ok())
        return status;
    struct stat info;
    if (::lstat(source.c_str(), &info) != 0)
        return ErrorFor("Cannot rename", from, errno);
    const int failure = RenameNoReplace(source, target);
    if (failure == EEXIST) {
        return Status::IoError("Cannot rename " + Quoted(from) + " to " + Quoted(to) +
                               ": the file already exists.");
    }
    if (failure != 0) {
        return Status::IoError("Cannot rename " + Quoted(from) + " to " + Quoted(to) + ": " +
                               Reason(failure) + ".");
    }
    SyncFolder(target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path());
    return Status::Ok();
}

Status HostFileSystem::DeleteFile(const Text& path) {
    std::filesystem::path host;
    Status status = Locate("Cannot delete", path, &host);
    if (!status.ok())
        return status;
    struct stat info;
    if (::lstat(host.c_str(), &info) != 0)
        return ErrorFor("Cannot delete", path, errno);
    if (S_ISDIR(info.st_mode)) {
        return Status::IoError("Cannot delete " + Quoted(path) + ": it is a folder.");
    }
    if (!S_ISLNK(info.st_mode) && IsReadOnly(info)) {
        return Status::IoError("Cannot delete " + Quoted(path) + ": the file is read-only.");
    }
    if (::unlink(host.c_str()) != 0)
        return ErrorFor("Cannot delete", path, errno);
    return Status::Ok();
}

bool HostFileSystem::Exists(const Text& path) {
    std::filesystem::path host;
    struct stat info;
    return Locate("", path, &host).ok() && ::stat(host.c_str(), &info) == 0;
}

Status HostFileSystem::LookFor(const Text& path) {
    std::filesystem::path host;
    Status status = Locate("Cannot look for", path, &host);
    if (!status.ok())
        return status;
    struct stat info;
    if (::stat(host.c_str(), &info) != 0)
        return ErrorFor("Cannot look for", path, errno);
    return Status::Ok();
}

std::optional<std::uint64_t> HostFileSystem::Length(const Text& path) {
    std::filesystem::path host;
    struct stat info;
    if (!Locate("", path, &host).ok() || ::stat(host.c_str(), &info) != 0 ||
        !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(info.st_size);
}

Status HostFileSystem::ResetAttributes(const Text& path) {
    std::filesystem::path host;
    Status status = Locate("Cannot change the attributes of", path, &host);
    if (!status.ok())
        return status;
    // Never through a link: the file it names may be any file of the device (or, through a
    // folder, of the host), whose read-only bit is not this program's to clear.
    struct stat info;
    if (::lstat(host.c_str(), &info) != 0)
        return ErrorFor("Cannot change the attributes of", path, errno);
    if (S_ISLNK(info.st_mode)) {
        return Status::IoError("Cannot change the attributes of " + Quoted(path) +
                               ": it is a symbolic link.");
    }
    if (::fchmodat(AT_FDCWD, host.c_str(), (info.st_mode & 07777) | S_IWUSR, AT_SYMLINK_NOFOLLOW) !=
        0) {
        return ErrorFor("Cannot change the attributes of", path, errno);
    }
    return Status::Ok();
}

std::optional<FileStamp> HostFileSystem::Stamp(const Text& path) {
    std::filesystem::path host;
    struct stat info;
    if (!Locate("", path, &host).ok() || ::stat(host.c_str(), &info) != 0 ||
        !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    FileStamp stamp;
    stamp.device = static_cast<std::uint64_t>(info.st_dev);
    stamp.inode = static_cast<std::uint64_t>(info.st_ino);
    stamp.size = static_cast<std::uint64_t>(info.st_size);
    stamp.modified =
        static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return stamp;
}

HoldOutcome HostFileSystem::HoldFile(const Text& path, std::string* holder) {
    std::filesystem::path host;
    if (!Locate("", path, &host).ok())
        return HoldOutcome::held;  // nothing outside the device folder is written anyway
    return claims_.Claim(host, FileClaims::Wait::forWordtools, holder) ==
                   FileClaims::Outcome::heldBy
               ? HoldOutcome::heldElsewhere
               : HoldOutcome::held;
}

bool HostFileSystem::IsTemporaryOf(const std::string& programName, const std::string& fileName) {
    const std::string start = "." + programName + ".";
    const std::string end = kTemporaryEnd;
    if (programName.empty() || fileName.size() != start.size() + kTemporaryRandom + end.size() ||
        !fileName.starts_with(start) || !fileName.ends_with(end)) {
        return false;
    }
    for (std::size_t i = start.size(); i < start.size() + kTemporaryRandom; ++i) {
        const char c = fileName[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

}  // namespace wordtools
