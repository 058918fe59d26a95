#include "host/HostSystem.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <string>

extern char** environ;

namespace wordtools {

namespace {

// "2024-05-01T12:34:56Z", the current time in UTC.
std::string IsoTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return buffer;
}

bool WriteWhole(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// In the started program, before exec: only calls that are safe after fork in a process with
// threads. The program gets default signal handling, an empty signal mask, no descriptors of
// ours but the standard ones, and standard input from /dev/null.
void PrepareChild(int devNull) {
    if (devNull >= 0)
        ::dup2(devNull, STDIN_FILENO);
    for (int signal = 1; signal < NSIG; ++signal) {
        struct sigaction action {};
        action.sa_handler = SIG_DFL;
        ::sigaction(signal, &action, nullptr);
    }
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
#if defined(SYS_close_range)
    // Every descriptor above the standard ones closes on exec; the error pipe included.
    ::syscall(SYS_close_range, 3u, ~0u, 4u /* CLOSE_RANGE_CLOEXEC */);
#endif
}

}  // namespace

HostSystem::HostSystem(const DeviceRoot& root, const DeviceProfile& profile, Text moduleFileName)
    : root_(root),
      profile_(profile),
      screen_(profile.screen),
      moduleFileName_(std::move(moduleFileName)) {}

std::optional<OsVersion> HostSystem::GetVersion() {
    return profile_.osVersion;
}

void HostSystem::SoftReset() {
    const std::string line = IsoTimeNow() + " soft reset by " +
                             ToUtf8(DeviceRoot::ProgramNameOf(moduleFileName_)) + "\n";
    const std::filesystem::path log = root_.folder() / kSoftResetLog;
    // Not through a link, which could lead out of the device folder, and never blocking on a
    // pipe in the file's place: only a regular file takes the record.
    const int fd = ::open(
        log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
    struct stat info;
    if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        // One write, so records of programs resetting at once do not interleave. A record that
        // cannot be written is not reported: the device does not examine a reset either.
        WriteWhole(fd, line.data(), line.size());
    }
    if (fd >= 0)
        ::close(fd);
    ++softResets_;
    if (onSoftReset_)
        onSoftReset_();
}

bool HostSystem::StartProgram(const Text& path) {
    // The same containment as file access: no link leads a device path out of its folder.
    const std::optional<std::filesystem::path> resolved = root_.Resolve(path);
    if (!resolved)
        return false;
    const std::string program = resolved->string();
    struct stat info;
    if (::stat(program.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        (info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) == 0) {
        return false;
    }

    // The program is started by a short-lived middle process, so that it belongs to init and
    // never lingers as our zombie. A pipe that closes on exec tells whether exec succeeded.
    int errorPipe[2];
    if (::pipe2(errorPipe, O_CLOEXEC) != 0)
        return false;
    const int devNull = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};

    const pid_t middle = ::fork();
    if (middle < 0) {
        ::close(errorPipe[0]);
        ::close(errorPipe[1]);
        if (devNull >= 0)
            ::close(devNull);
        return false;
    }
    if (middle == 0) {
        ::close(errorPipe[0]);
        ::setsid();
        const pid_t child = ::fork();
        if (child == 0) {
            PrepareChild(devNull);
            ::execve(argv[0], argv, environ);
            const int error = errno;
            WriteWhole(errorPipe[1], reinterpret_cast<const char*>(&error), sizeof error);
            ::_exit(127);
        }
        if (child < 0) {
            const int error = errno;
            WriteWhole(errorPipe[1], reinterpret_cast<const char*>(&error), sizeof error);
        }
        ::_exit(0);
    }

    ::close(errorPipe[1]);
    if (devNull >= 0)
        ::close(devNull);
    int status = 0;
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got;
    while ((got = ::read(errorPipe[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    ::close(errorPipe[0]);
    return got == 0;
}

}  // namespace wordtools
