#include "qt/RunningProgram.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <system_error>

namespace wordtools {

namespace {

constexpr char kRequest[] = "come forward\n";
constexpr char kAnswer[] = "came forward\n";
constexpr int kPeerWaitMs = 2000;
constexpr qsizetype kMaxPath = 100;

// True iff the peer of the connected socket runs as this process's user.
bool PeerIsThisUser(const QLocalSocket& socket) {
    struct ucred credentials {};
    socklen_t length = sizeof(credentials);
    const int fd = static_cast<int>(socket.socketDescriptor());
    return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 &&
           length == sizeof(credentials) && credentials.uid == ::getuid();
}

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
    QLocalSocket socket;
    socket.connectToServer(socketName);
    if (!socket.waitForConnected(kPeerWaitMs) || !PeerIsThisUser(socket))
        return false;
    socket.write(kRequest);
    if (!socket.waitForBytesWritten(kPeerWaitMs))
        return false;
    QByteArray answer;
    while (!answer.endsWith('\n') && answer.size() < 64) {
        if (!socket.bytesAvailable() && !socket.waitForReadyRead(timeoutMs))
            break;
        answer += socket.read(64 - answer.size());
    }
    return answer == kAnswer;
}

RunningProgram::RunningProgram(std::function<void()> bringForward, QObject* parent)
    : QObject(parent), bringForward_(std::move(bringForward)) {}

RunningProgram::~RunningProgram() {
    if (server_ != nullptr)
        server_->close();
}

bool RunningProgram::Listen(const QString& socketName) {
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // This run holds the instance lock: a socket under the name is a dead run's.
    QLocalServer::removeServer(socketName);
    if (!server_->listen(socketName))
        return false;
    connect(server_, &QLocalServer::newConnection, this, &RunningProgram::Answer);
    return true;
}

void RunningProgram::Answer() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!PeerIsThisUser(*socket)) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // The one request fits in a line; anything longer or else is not answered.
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > 64)
                    socket->abort();
                return;
            }
            const QByteArray request = socket->readLine(64);
            if (request == kRequest) {
                bringForward_();
                socket->write(kAnswer);
                socket->flush();
            }
            socket->disconnectFromServer();
        });
    }
}

}  // namespace wordtools
