#pragma once
// A temporary device folder for tests: real files, a real registry file and profile, the real
// host platform, and a scripted prompter. Removed again when the test ends. The program that
// runs on it is kModuleFileName in the programs' own device folder, which stands for a
// temporary host folder of its own (programs()): files "beside the program" go there.

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/HostPlatform.h"
#include "host/ScriptedPrompter.h"

namespace wordtools::testing {

class TestDevice {
public:
    static constexpr const char16_t* kModuleFileName =
        u"\\Program Files\\Pocket Word Tools\\WordTools.exe";

    // Makes a device root holding the folders \Windows, \Temp and \My Documents, the given
    // profile and, if any, the registry text (read when first queried). Throws
    // std::runtime_error when the host platform cannot be opened on it, which fails the test.
    explicit TestDevice(const DeviceProfile& profile = {}, const std::string& registryText = "");
    ~TestDevice();
    TestDevice(const TestDevice&) = delete;
    TestDevice& operator=(const TestDevice&) = delete;

    // The host path of a device path ("\Windows\x") inside the root.
    std::filesystem::path HostPath(const std::string& devicePath) const;
    // Writes bytes to a device path, making its folders.
    void WriteBytes(const std::string& devicePath, const std::string& bytes) const;
    // The bytes of a device path; nothing when it does not exist.
    std::optional<std::string> ReadBytes(const std::string& devicePath) const;
    bool Exists(const std::string& devicePath) const;
    // A host folder outside the device root for exchange files.
    const std::filesystem::path& outside() const { return outside_; }
    // The host folder standing for the programs' device folder.
    const std::filesystem::path& programs() const { return programs_; }

    // Changes the screen the next dialog sees (and that a Size() then reports).
    void SetScreen(ScreenSize screen) { host_->system().SetScreenSize(screen); }

    Platform& platform() { return host_->platform(); }
    // This device's platform with another file system (an error-injecting one, say).
    Platform PlatformWithFiles(FileSystem& files) {
        Platform& own = platform();
        return Platform{files, own.registry, own.system, own.prompter, own.codePage};
    }
    HostPlatform& host() { return *host_; }
    ScriptedPrompter& prompter() { return prompter_; }
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
    std::filesystem::path outside_;
    std::filesystem::path programs_;
    ScriptedPrompter prompter_;
    std::unique_ptr<HostPlatform> host_;
};

// Bytes from a list of values, for fixtures: Bytes({0x32, 'h', 'i', 0}).
std::string Bytes(std::initializer_list<int> values);
// UTF-16LE bytes of a text.
std::string Utf16Le(std::u16string_view text);

}  // namespace wordtools::testing
