#include "qt/RunningProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>

namespace wordtools {

namespace {

constexpr char kRequest[] = "come forward\n";
constexpr char kAnswer[] = "came forward\n";
constexpr int kPeerWaitMs = 2000;
constexpr qsizetype kMaxPath = 100;
// The one request and its answer are short lines; a peer that sends more is not answered.
constexpr std::size_t kMaxLine = 64;

// The socket's path as an address; false when it does not fit.
bool AddressOf(const QByteArray& path, sockaddr_un* address) {
    *address = sockaddr_un{};
    address->sun_family = AF_UNIX;
    if (path.isEmpty() || static_cast<std::size_t>(path.size()) >= sizeof(address->sun_path))
        return false;
    std::memcpy(address->sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    return true;
}

// True iff the peer of the connected socket runs as this process's user.
bool PeerIsThisUser(int fd) {
    struct ucred credentials {};
    socklen_t length = sizeof(credentials);
    return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 &&
           length == sizeof(credentials) && credentials.uid == ::getuid();
}

// Waits until fd is ready for events or the deadline passes; false at the deadline or on an
// error.
bool WaitFor(int fd, short events, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd one{fd, events, 0};
        const int ready = ::poll(&one, 1, static_cast<int>(left.count()));
        if (ready > 0)
            return (one.revents & (events | POLLHUP)) != 0;
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

// Writes all of bytes to the non-blocking fd by the deadline.
bool WriteAll(int fd, const char* bytes, std::size_t size,
              std::chrono::steady_clock::time_point deadline) {
    while (size > 0) {
        const ssize_t written = ::send(fd, bytes, size, MSG_NOSIGNAL);
        if (written > 0) {
            bytes += written;
            size -= static_cast<std::size_t>(written);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitFor(fd, POLLOUT, deadline))
                return false;
        } else {
            return false;
        }
    }
    return true;
}

// A socket descriptor closed when it goes.
struct SocketFd {
    int fd = -1;
    explicit SocketFd(int descriptor) : fd(descriptor) {}
    SocketFd(const SocketFd&) = delete;
    SocketFd& operator=(const SocketFd&) = delete;
    ~SocketFd() {
        if (fd >= 0)
            ::close(fd);
    }
};

}  // namespace

QString RunningProgramSocketName(const std::string& programName,
                                 const std::filesystem::path& deviceFolder) {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::weakly_canonical(deviceFolder, error);
    if (error)
        folder = deviceFolder;
    const QByteArray digest = QCryptographicHash::hash(QByteArray::fromStdString(folder.string()),
                                                       QCryptographicHash::Sha256)
                                  .toHex()
                                  .left(16);
    const QString name = QStringLiteral("pocket-word-tools-") +
                         QString::fromStdString(programName) + QStringLiteral("-") +
                         QString::fromLatin1(digest);
    // Without XDG_RUNTIME_DIR Qt would make a stand-in, and say so on every start.
    const QString runtime = qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")
                                ? QString()
                                : QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // A socket's path has room for about a hundred bytes; past that, the shared temporary
    // folder, with the user's number in the name (only this user may connect either way).
    if (!runtime.isEmpty() && (runtime + QLatin1Char('/') + name).toLocal8Bit().size() <= kMaxPath)
        return runtime + QLatin1Char('/') + name;
    return QDir::tempPath() + QLatin1Char('/') + name + QStringLiteral("-") +
           QString::number(::getuid());
}

bool AskRunningProgramToComeForward(const QString& socketName, int timeoutMs) {
    sockaddr_un address;
    if (!AddressOf(QFile::encodeName(socketName), &address))
        return false;
    const SocketFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (socket.fd < 0)
        return false;
    // The connection waits while a listener's queue is full, but not past the peer's time.
    const timeval peerWait{kPeerWaitMs / 1000, (kPeerWaitMs % 1000) * 1000};
    if (::setsockopt(socket.fd, SOL_SOCKET, SO_SNDTIMEO, &peerWait, sizeof(peerWait)) != 0 ||
        ::connect(socket.fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        ::fcntl(socket.fd, F_SETFL, ::fcntl(socket.fd, F_GETFL) | O_NONBLOCK) != 0)
        return false;
    const auto peerDeadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kPeerWaitMs);
    if (!PeerIsThisUser(socket.fd))
        return false;
    if (!WriteAll(socket.fd, kRequest, sizeof(kRequest) - 1, peerDeadline))
        return false;
    std::string answer;
    const auto answerDeadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (answer.empty() || answer.back() != '\n') {
        if (answer.size() >= kMaxLine)
            break;
        char bytes[kMaxLine];
        const ssize_t got = ::recv(socket.fd, bytes, kMaxLine - answer.size(), 0);
        if (got > 0) {
            answer.append(bytes, static_cast<std::size_t>(got));
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitFor(socket.fd, POLLIN, answerDeadline))
                break;
        } else {
            break;
        }
    }
    return answer == kAnswer;
}

RunningProgram::RunningProgram(std::function<void()> bringForward, QObject* parent)
    : QObject(parent), bringForward_(std::move(bringForward)) {}

RunningProgram::~RunningProgram() {
    for (auto& [fd, peer] : peers_) {
        delete peer.notifier;
        ::close(fd);
    }
    if (listening_ >= 0) {
        delete listener_;
        ::close(listening_);
        // The name is this run's: the next run to hold the lock finds no socket there.
        ::unlink(path_.constData());
    }
}

bool RunningProgram::Listen(const QString& socketName) {
    const QByteArray path = QFile::encodeName(socketName);
    sockaddr_un address;
    if (listening_ >= 0 || !AddressOf(path, &address))
        return false;
    // The socket is made in a folder only this user may enter, beside its name, and takes
    // the name once it allows only this user: no other user ever finds it open.
    const qsizetype slash = path.lastIndexOf('/');
    QByteArray folder =
        (slash > 0 ? path.left(slash) : QByteArray(".")) + "/pocket-word-tools-XXXXXX";
    if (::mkdtemp(folder.data()) == nullptr)
        return false;
    const QByteArray made = folder + "/s";
    sockaddr_un madeAddress;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    bool ok =
        fd >= 0 && AddressOf(made, &madeAddress) &&
        ::bind(fd, reinterpret_cast<const sockaddr*>(&madeAddress), sizeof(madeAddress)) == 0 &&
        ::chmod(made.constData(), S_IRWXU) == 0 && ::listen(fd, SOMAXCONN) == 0;
    // This run holds the instance lock: a socket under the name is a dead run's.
    ok = ok && ::rename(made.constData(), path.constData()) == 0;
    ::unlink(made.constData());
    ::rmdir(folder.constData());
    if (!ok) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    listening_ = fd;
    path_ = path;
    listener_ = new QSocketNotifier(static_cast<qintptr>(fd), QSocketNotifier::Read);
    connect(listener_, &QSocketNotifier::activated, this, &RunningProgram::Accept);
    return true;
}

void RunningProgram::Accept() {
    for (;;) {
        const int fd = ::accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (!PeerIsThisUser(fd)) {
            ::close(fd);
            continue;
        }
        auto* notifier = new QSocketNotifier(static_cast<qintptr>(fd), QSocketNotifier::Read);
        peers_[fd] = Peer{notifier, {}};
        connect(notifier, &QSocketNotifier::activated, this, [this, fd] { Read(fd); });
    }
}

void RunningProgram::Read(int fd) {
    const auto found = peers_.find(fd);
    if (found == peers_.end())
        return;
    Peer& peer = found->second;
    bool done = false;
    for (;;) {
        char bytes[kMaxLine + 1];
        const ssize_t got = ::recv(fd, bytes, sizeof(bytes), 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        if (got <= 0) {
            done = true;
            break;
        }
        peer.line.append(bytes, static_cast<std::size_t>(got));
        const std::size_t end = peer.line.find('\n');
        // The one request fits in a line; anything longer or else is not answered.
        if (end != std::string::npos) {
            if (end + 1 <= kMaxLine && peer.line.compare(0, end + 1, kRequest) == 0) {
                bringForward_();
                WriteAll(fd, kAnswer, sizeof(kAnswer) - 1,
                         std::chrono::steady_clock::now() + std::chrono::milliseconds(kPeerWaitMs));
            }
            done = true;
            break;
        }
        if (peer.line.size() > kMaxLine) {
            done = true;
            break;
        }
    }
    if (done) {
        // The peer's notifier is the sender of this call: it goes once the call is over.
        peer.notifier->setEnabled(false);
        peer.notifier->deleteLater();
        ::close(fd);
        peers_.erase(found);
    }
}

}  // namespace wordtools
