#pragma once
// Which program writes which file of a device: one writer per file on the host. A claim is a
// write lock on one byte of the device folder's claim file (".files.lock"), the byte chosen by
// the file's real host path (symbolic links resolved, names as the folder spells them), so
// that two paths that reach one file (a registry value naming another program's file, a link)
// claim the same byte. The system releases a claim when its process ends, however it ends.
// The holder of a claim is told by its process's name: the programs' and wordtools' names are
// their executables'. The claim file is made on first use and removed at the end of the last
// run that claimed anything, so a device at rest holds none; a run that locks a removed claim
// file opens the new one and locks again. Claims do not nest: this object holds at most one
// per file for the process.

#include <filesystem>
#include <string>
#include <vector>

namespace wordtools {

class FileClaims {
public:
    enum class Outcome {
        claimed,    // this run holds the file
        heldBy,     // another process holds it: its name is in *holder
        unclaimed,  // the device folder takes no claim file: nothing is held
    };
    // Whether a claim held by another process is waited for.
    enum class Wait { never, forWordtools };

    explicit FileClaims(std::filesystem::path deviceFolder);
    ~FileClaims();
    FileClaims(const FileClaims&) = delete;
    FileClaims& operator=(const FileClaims&) = delete;

    static constexpr const char* kFileName = ".files.lock";

    // Opens (or makes) the claim file without claiming anything, so that a run beginning on
    // the device has it before its instance lock is seen.
    void Open();
    // Claims the host file. With Wait::forWordtools a claim that a wordtools run holds is
    // waited for (it ends when its write is done); any other holder is reported at once.
    Outcome Claim(const std::filesystem::path& file, Wait wait, std::string* holder);

    // The byte a host file is claimed by; the same for every path that reaches the file.
    static long long ByteOf(const std::filesystem::path& file);

private:
    // Opens the claim file anew when the one open is no longer the one at its path.
    bool Reopen();

    std::filesystem::path path_;
    int fd_ = -1;
    std::vector<long long> held_;
};

}  // namespace wordtools
