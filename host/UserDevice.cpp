#include "host/UserDevice.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace wordtools {

namespace {

std::filesystem::path FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value == '/' ? std::filesystem::path(value)
                                             : std::filesystem::path();
}

// Copies the demo device into to: each folder made anew, so it is the user's to write whatever
// the installed one's mode, and each file given the user's write right. Links and anything
// else that is not a folder or a file are not part of a device and are left out.
void CopyDemoDevice(const std::filesystem::path& from, const std::filesystem::path& to,
                    std::error_code& error) {
    std::filesystem::create_directory(to, error);
    for (auto it = std::filesystem::recursive_directory_iterator(from, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        const std::filesystem::path target = to / it->path().lexically_relative(from);
        if (it->is_symlink(error)) {
            it.disable_recursion_pending();
        } else if (it->is_directory(error)) {
            std::filesystem::create_directory(target, error);
        } else if (it->is_regular_file(error)) {
            std::filesystem::copy_file(it->path(), target, error);
            if (!error) {
                std::filesystem::permissions(target, std::filesystem::perms::owner_write,
                                             std::filesystem::perm_options::add, error);
            }
        }
    }
}

// Removes the staging folders of first runs that died before they were done: those whose
// process is gone. One still at work is left alone.
void RemoveStaleStaging(const std::filesystem::path& folder) {
    const std::string prefix = folder.filename().string() + ".new-";
    std::error_code error;
    for (auto it = std::filesystem::directory_iterator(folder.parent_path(), error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(prefix) || name.size() == prefix.size() ||
            name.find_first_not_of("0123456789", prefix.size()) != std::string::npos) {
            continue;
        }
        const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
            std::error_code ignored;
            std::filesystem::remove_all(it->path(), ignored);
        }
    }
}

}  // namespace

std::filesystem::path UserDeviceFolder() {
    std::filesystem::path data = FromEnvironment("XDG_DATA_HOME");
    if (data.empty()) {
        const std::filesystem::path home = FromEnvironment("HOME");
        if (home.empty())
            return {};
        data = home / ".local" / "share";
    }
    return data / "pocket-word-tools" / "device";
}

std::filesystem::path InstalledDemoDevice(const std::filesystem::path& programFolder) {
    // <prefix>/lib/pocket-word-tools and <prefix>/share/pocket-word-tools/demo-device, as
    // packaging/CMakeLists.txt installs them.
    return programFolder.parent_path().parent_path() / "share" / "pocket-word-tools" /
           "demo-device";
}

Status PrepareUserDevice(const std::filesystem::path& folder,
                         const std::filesystem::path& demoDevice) {
    std::error_code error;
    if (std::filesystem::is_directory(folder, error))
        return Status::Ok();
    if (std::filesystem::exists(folder, error)) {
        return Status::InvalidArgument("The device folder " + folder.string() +
                                       " is a file, not a folder.");
    }
    const auto fail = [&folder](const std::error_code& cause) {
        return Status::IoError("The device folder " + folder.string() +
                               " cannot be made: " + cause.message() + ".");
    };
    std::filesystem::create_directories(folder.parent_path(), error);
    if (error)
        return fail(error);

    RemoveStaleStaging(folder);
    const std::filesystem::path staging =
        folder.parent_path() / (folder.filename().string() + ".new-" + std::to_string(::getpid()));
    std::filesystem::remove_all(staging, error);
    if (!demoDevice.empty() && std::filesystem::is_directory(demoDevice, error)) {
        // The installed copy is read-only for the user; the device is the user's to edit.
        CopyDemoDevice(demoDevice, staging, error);
    } else {
        for (const char* part : {"Windows", "Temp", "My Documents"}) {
            std::filesystem::create_directories(staging / part, error);
            if (error)
                break;
        }
    }
    if (!error)
        std::filesystem::rename(staging, folder, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove_all(staging, ignored);
        // Another program made it first: that one is as good.
        if (std::filesystem::is_directory(folder, ignored))
            return Status::Ok();
        return fail(error);
    }
    return Status::Ok();
}

}  // namespace wordtools
