#pragma once
// A second start of a program on the same device folder brings the running one forward
// instead of a box: the run listens on a local socket named after the program and the device
// folder, and a second start asks it, over that socket, to raise its window.
//
// The socket lives in the user's runtime folder (XDG_RUNTIME_DIR; else, or where that path is
// too long for a socket, the temporary folder with the user's number in the name), only its
// owner may connect, and a request from a process of another user is not
// answered. The one request raises a window; nothing else is read from a peer.
//
// A plain Unix socket watched by the event loop: every start pays for the libraries it loads,
// and Qt's network library with its own dependencies was a tenth of a small list's start.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

class QSocketNotifier;

namespace wordtools {

// The socket's path for programName on deviceFolder: one per program and device folder
// (the folder's canonical form, so two spellings of one folder meet).
QString RunningProgramSocketName(const std::string& programName,
                                 const std::filesystem::path& deviceFolder);

// Asks the run listening on socketName to bring its window forward. True iff it answered
// that it did, within timeoutMs; false when there is no such run or it cannot be reached.
bool AskRunningProgramToComeForward(const QString& socketName, int timeoutMs = 5000);

// The running side: answers the requests while it lives.
class RunningProgram : public QObject {
    Q_OBJECT

public:
    explicit RunningProgram(std::function<void()> bringForward, QObject* parent = nullptr);
    ~RunningProgram() override;

    // Listens on socketName. REQUIRES: this run holds the program's instance lock on the
    // device, so a socket left there is a dead run's and is replaced. False when the socket
    // cannot be made (a second start then shows its box).
    bool Listen(const QString& socketName);

private:
    // A connected peer: its descriptor's notifier and what it sent so far.
    struct Peer {
        QSocketNotifier* notifier = nullptr;
        std::string line;
    };

    void Accept();
    void Read(int fd);

    std::function<void()> bringForward_;
    int listening_ = -1;
    QSocketNotifier* listener_ = nullptr;
    QByteArray path_;
    std::map<int, Peer> peers_;
};

}  // namespace wordtools
