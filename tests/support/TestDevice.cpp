/*
 * Builds a throwaway device for a test: temporary folders, a profile file and perhaps a registry
 * file, with a HostPlatform opened on them. The file helpers turn device paths into host paths
 * through that open host, so they work only while host_ is set. Setup errors throw, whereas a
 * failed WriteBytes is recorded as a test failure and the test goes on. Bytes and Utf16Le build
 * raw file contents for such tests.
 */
#include "tests/support/TestDevice.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace wordtools::testing {

namespace {

// A new, empty folder under the system's temporary folder, named after the running test.
std::filesystem::path MakeTempFolder(const std::string& purpose) {
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error)
        base = "/tmp";
    std::string name = "wordtools-" + purpose;
    // Null when no test is running; the name is then just the prefix and the purpose.
    if (const auto* test = ::testing::UnitTest::GetInstance()->current_test_info()) {
        name += "-";
        name += test->name();
    }
    for (char& c : name) {
        if (c == '/' || c == '\\')
            c = '_';  // parameterised test names hold slashes
    }
    // Cutting the name at 100 bytes keeps a long test name within the usual limit for one path
    // component. mkdtemp needs the six X at the end and replaces them in place, so pattern
    // afterwards holds the real path. For "device" in a test named "Reads/0" the folder starts
    // with "wordtools-device-Reads_0-".
    std::string pattern = (base / (name.substr(0, 100) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("Cannot make a temporary folder " + pattern + ": " +
                                 std::strerror(errno));
    }
    return pattern;
}

// Removes the folder and everything in it, even what a test made read-only.
void RemoveTree(const std::filesystem::path& folder) {
    // Still empty when the constructor failed before making this folder.
    if (folder.empty())
        return;
    std::error_code error;
    // The iterator below does not visit the top folder itself, so it gets its permissions here.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, error);
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        // A folder is handed out before the iterator steps into it, so the rights arrive in time
        // for the descent. Links are left out because changing permissions follows them and would
        // reach a target outside the tree.
        if (it->is_directory(error) && !it->is_symlink(error)) {
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, error);
        }
    }
    // The error is dropped: this runs in a destructor and while another exception is being
    // handled.
    std::filesystem::remove_all(folder, error);
}

void WriteHostFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a late write error shows in the check that follows.
    out.close();
    if (!out)
        throw std::runtime_error("Cannot write the test file " + file.string());
}

}  // namespace

TestDevice::TestDevice(const DeviceProfile& profile, const std::string& registryText) {
    root_ = MakeTempFolder("device");
    // The destructor does not run for an object whose constructor throws, so the folders made so
    // far are removed in the catch block. root_ is made outside the try, as nothing needs removing
    // if that fails.
    try {
        outside_ = MakeTempFolder("outside");
        programs_ = MakeTempFolder("programs");
        // The folders every device has.
        for (const char* folder : {"Windows", "Temp", "My Documents"}) {
            std::filesystem::create_directories(root_ / folder);
        }
        WriteHostFile(root_ / DeviceProfile::kFileName, profile.Format());
        if (!registryText.empty()) {
            WriteHostFile(root_ / HostPlatform::kRegistryFileName, registryText);
        }
        HostOptions options;
        options.deviceRoot = root_;
        options.programFolder = programs_;
        options.moduleFileName = kModuleFileName;
        const Status status = HostPlatform::Open(options, prompter_, &host_);
        if (!status.ok()) {
            throw std::runtime_error("The test device does not open: " + status.message());
        }
    } catch (...) {
        RemoveTree(root_);
        RemoveTree(outside_);
        RemoveTree(programs_);
        throw;
    }
}

TestDevice::~TestDevice() {
    // The host goes first, before the folders it was opened on disappear.
    host_.reset();
    RemoveTree(root_);
    RemoveTree(outside_);
    RemoveTree(programs_);
}

std::filesystem::path TestDevice::HostPath(const std::string& devicePath) const {
    return host_->root().Map(FromUtf8(devicePath));
}

void TestDevice::WriteBytes(const std::string& devicePath, const std::string& bytes) const {
    const std::filesystem::path file = HostPath(devicePath);
    std::error_code error;
    // Folders that already exist are no error here.
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) {
        ADD_FAILURE() << "Cannot make the folder of " << devicePath << ": " << error.message();
        return;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        ADD_FAILURE() << "Cannot write " << devicePath << " at " << file;
}

std::optional<std::string> TestDevice::ReadBytes(const std::string& devicePath) const {
    const std::filesystem::path file = HostPath(devicePath);
    std::error_code error;
    // A missing file or a folder gives nullopt; an existing empty file gives an empty string.
    if (!std::filesystem::is_regular_file(file, error))
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool TestDevice::Exists(const std::string& devicePath) const {
    std::error_code error;
    return std::filesystem::exists(HostPath(devicePath), error);
}

std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    bytes.reserve(values.size());
    // Keeps the low eight bits: 0xFF becomes the byte FF, and 256 becomes 00.
    for (int value : values)
        bytes += static_cast<char>(static_cast<unsigned char>(value));
    return bytes;
}

std::string Utf16Le(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (char16_t unit : text) {
        // Low byte first: U+20AC becomes AC 20. No byte order mark is added, and a surrogate pair
        // goes out as its two units in order.
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

}  // namespace wordtools::testing
