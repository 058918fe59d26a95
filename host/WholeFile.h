#pragma once
// Reading a whole host file for the host layer's own files (registry file, device profile),
// which are named by host paths and never written here. Not for the programs' files: those go
// through HostFileSystem.

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/shell/Status.h"

namespace wordtools {

// Reads file into bytes. NotFound when nothing exists under the path, IoError when it cannot
// be read (a folder included); both messages name the file.
inline Status ReadWholeHostFile(const std::filesystem::path& file, std::string* bytes) {
    std::error_code error;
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
