#include "host/UserDevice.h"

#include <unistd.h>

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

    const std::filesystem::path staging =
        folder.parent_path() / (folder.filename().string() + ".new-" + std::to_string(::getpid()));
    std::filesystem::remove_all(staging, error);
    if (!demoDevice.empty() && std::filesystem::is_directory(demoDevice, error)) {
        std::filesystem::copy(demoDevice, staging, std::filesystem::copy_options::recursive, error);
    } else {
        for (const char* part : {"Windows", "Temp", "My Documents"}) {
            std::filesystem::create_directories(staging / part, error);
            if (error)
                break;
        }
    }
    if (!error) {
        // The installed copy is read-only for the user; the device is the user's to edit.
        for (auto it = std::filesystem::recursive_directory_iterator(staging, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add, error);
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
