#pragma once
// What the programs need of the device's file system. A path is either a device path, which
// starts with a backslash ("\Windows\dyncompdict.dat"), or a path the user picked in a file
// dialog. Calls are synchronous and never throw; failures come back as a Status.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/shell/Status.h"
#include "core/text/Text.h"

namespace wordtools {

// One version of a file: which file it is (on the host, its device and inode numbers), its
// size and its last modification. A file replaced or changed since gets another stamp.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modified = 0;  // nanoseconds since the epoch

    bool operator==(const FileStamp&) const = default;
};

// Whether a run may write a file (FileSystem::HoldFile).
enum class HoldOutcome {
    held,           // no other program writes it until this run ends
    heldElsewhere,  // another program holds it: this run must not write it
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Reads the whole file into bytes. NotFound when it does not exist, IoError otherwise.
    virtual Status ReadFile(const Text& path, std::string* bytes) = 0;
    // Reads the file from its start to its end in pieces of at most pieceBytes, handing each
    // to take in turn (a view valid during the call only), for a reader that needs the bytes
    // only once and so never holds the whole file; the outcomes of ReadFile. This one reads
    // the file whole and hands it over as one piece.
    virtual Status ReadFileInPieces(const Text& path, std::size_t /*pieceBytes*/,
                                    const std::function<void(std::string_view)>& take) {
        std::string bytes;
        Status status = ReadFile(path, &bytes);
        if (status.ok() && !bytes.empty())
            take(bytes);
        return status;
    }
    // Replaces the file with bytes as a whole: after a failure the old file is unchanged.
    virtual Status WriteFile(const Text& path, const std::string& bytes) = 0;
    // As WriteFile, for a name that only the program itself writes (a staged or backup file):
    // a symbolic link under the name is replaced by the file, never written through.
    virtual Status WriteScratchFile(const Text& path, const std::string& bytes) {
        return WriteFile(path, bytes);
    }
    // Copies from onto to; with failIfExists an existing target is an error. The target is a
    // working copy: a symbolic link under its name is replaced, never written through.
    virtual Status CopyFile(const Text& from, const Text& to, bool failIfExists) = 0;
    // Renames from to to; an existing target is an error.
    virtual Status RenameFile(const Text& from, const Text& to) = 0;
    virtual Status DeleteFile(const Text& path) = 0;
    // True iff anything (a folder included) exists under the path.
    virtual bool Exists(const Text& path) = 0;
    // As Exists, with the reason when nothing is found: NotFound when nothing is there,
    // IoError when the path cannot be looked at (a link leads it out of the device folder).
    virtual Status LookFor(const Text& path) {
        return Exists(path) ? Status::Ok()
                            : Status::NotFound("\"" + ToUtf8(path) + "\" does not exist.");
    }
    // The file's size in bytes, or nothing when no regular file is there (nothing, a folder, a
    // pipe or device) or it cannot be reached.
    virtual std::optional<std::uint64_t> Length(const Text& path) = 0;
    // The stamp of the regular file at path (links followed, as ReadFile follows them), or
    // nothing when no regular file is there.
    virtual std::optional<FileStamp> Stamp(const Text& /*path*/) { return std::nullopt; }
    // Holds the file at path for this run's writes, for as long as the run lasts: while held,
    // no other program holds it, whichever path (link, letter case) it takes to the file.
    // heldElsewhere, with the holder's name in *holder ("Keyweave"), when another program
    // holds it. A file that cannot be held (its folder takes no mark) counts as held: nothing
    // there can be replaced anyway.
    virtual HoldOutcome HoldFile(const Text& /*path*/, std::string* /*holder*/) {
        return HoldOutcome::held;
    }
    // Sets the file's attributes to normal (no read-only, hidden or system bit). A symbolic
    // link is refused: the file it names keeps its attributes.
    virtual Status ResetAttributes(const Text& path) = 0;
};

}  // namespace wordtools
