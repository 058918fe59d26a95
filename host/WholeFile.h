#pragma once
// Reading a whole host file for the host layer's own files (registry file, device profile),
// which are named by host paths and never written here. Not for the programs' files: those go
// through HostFileSystem.

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/shell/Status.h"

namespace wordtools {

// Where a file read may lie once symbolic links are followed.
enum class Containment {
    anywhere,         // a file the user named on purpose
    insideItsFolder,  // a file of the device folder (the registry, the profile): inside it
};

// Reads file into bytes. NotFound when nothing exists under the path, IoError when it cannot
// be read (a folder included) or, with insideItsFolder, when links lead it out of the folder
// its path places it in; the messages name the file.
inline Status ReadWholeHostFile(const std::filesystem::path& file, std::string* bytes,
                                Containment containment = Containment::anywhere) {
    std::error_code error;
    if (containment == Containment::insideItsFolder) {
        // A link there to any file of the host (a secret, say) would have that file read and
        // its lines quoted in messages.
        const std::filesystem::path folder = std::filesystem::weakly_canonical(
            std::filesystem::absolute(file, error).parent_path(), error);
        const std::filesystem::path real = std::filesystem::weakly_canonical(file, error);
        const auto [end, unused] =
            std::mismatch(folder.begin(), folder.end(), real.begin(), real.end());
        if (error || end != folder.end()) {
            return Status::IoError("Cannot read " + file.string() +
                                   ": it lies outside the device folder.");
        }
    }
    const auto status = std::filesystem::status(file, error);
    if (!std::filesystem::exists(status)) {
        return Status::NotFound("The file " + file.string() + " does not exist.");
    }
    if (std::filesystem::is_directory(status)) {
        return Status::IoError("Cannot read " + file.string() + ": it is a folder.");
    }
    // A pipe or device would block or never end.
    if (!std::filesystem::is_regular_file(status)) {
        return Status::IoError("Cannot read " + file.string() + ": it is not a file.");
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return Status::IoError("Cannot read " + file.string() + ": " + std::strerror(errno) + ".");
    }
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return Status::IoError("Cannot read " + file.string() + ".");
    *bytes = std::move(data);
    return Status::Ok();
}

}  // namespace wordtools
