#pragma once
// The device file system on the host: device paths through a DeviceRoot, other paths as host
// paths. Whole-file writes are atomic: the bytes go to a temporary file in the same folder,
// which is flushed and renamed over the target, so a failed write leaves the old file whole.
// The temporary file is named after the program (".Complora.a1B2c3.tmp") and locked (flock)
// by the run writing it until it has its final name, so that one a run left when it died can
// be told from every other file, and from a live one of another run: a run removes its
// program's unlocked temporaries from a folder before its first write there, and from no other
// folder (not from a device folder nested in its own).
// A device path must stay inside the device root once symbolic links are followed; one that a
// link leads out of is refused by every operation. Only regular files are read or replaced:
// a pipe, device or socket is never opened.

#include <functional>
#include <set>
#include <span>
#include <string>

#include "core/shell/FileSystem.h"
#include "host/DeviceRoot.h"
#include "host/FileClaims.h"

namespace wordtools {

// The system calls on which a whole-file write's durability rests: the flush of the temporary
// file, its rename over the target, and the flush of the folder that makes the rename stay.
// Each is the system's own unless a test replaces it (with one that calls the system's, to
// see the order of the calls); the programs never do.
struct DurableWriteCalls {
    std::function<int(int fd)> flush;
    std::function<int(const char* from, const char* to)> rename;
};
// The calls every HostFileSystem's whole-file write goes through; empty members mean the
// system's fsync and rename.
DurableWriteCalls& DurableWriteCallsInUse();

class HostFileSystem : public FileSystem {
public:
    // programName: the running program, whose name its temporary files carry. The process
    // ignores SIGXFSZ from then on, so that a file-size limit fails a write instead of ending
    // the program in the middle of it.
    HostFileSystem(const DeviceRoot& root, std::string programName);

    Status ReadFile(const Text& path, std::string* bytes) override;
    // One buffer of pieceBytes, filled again for each piece.
    Status ReadFileInPieces(const Text& path, std::size_t pieceBytes,
                            const std::function<void(std::string_view)>& take) override;
    Status WriteFile(const Text& path, const std::string& bytes) override;
    Status WriteScratchFile(const Text& path, const std::string& bytes) override;
    // As WriteFile, for a file whose bytes are the parts one after another: a writer that
    // formats parts side by side hands them over without joining them in memory first.
    Status WriteFileParts(const Text& path, std::span<const std::string> parts);
    Status CopyFile(const Text& from, const Text& to, bool failIfExists) override;
    Status RenameFile(const Text& from, const Text& to) override;
    Status DeleteFile(const Text& path) override;
    bool Exists(const Text& path) override;
    Status LookFor(const Text& path) override;
    std::optional<std::uint64_t> Length(const Text& path) override;
    Status ResetAttributes(const Text& path) override;
    std::optional<FileStamp> Stamp(const Text& path) override;
    // Claims the file (FileClaims) for this process; a claim that a wordtools run holds is
    // waited for, one that a program holds is heldElsewhere.
    HoldOutcome HoldFile(const Text& path, std::string* holder) override;
    // Opens the device folder's claim file before the run's instance lock is taken.
    void OpenClaims() { claims_.Open(); }

    // True iff fileName is the name of a temporary file of programName.
    static bool IsTemporaryOf(const std::string& programName, const std::string& fileName);

private:
    // The host path of path into *host. IoError, its message starting with what, when path is
    // a device path that DeviceRoot::Locate refuses, saying why (out of the device folder, out
    // of the program folder, a loop of links).
    Status Locate(const char* what, const Text& path, std::filesystem::path* host) const;

    const DeviceRoot& root_;
    std::string programName_;
    FileClaims claims_;
    // The folders whose dead temporaries this run has removed (at its first write there).
    std::set<std::filesystem::path> sweptFolders_;
};

}  // namespace wordtools
