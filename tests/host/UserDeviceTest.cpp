/*
 * Checks where the user's device folder lies and how PrepareUserDevice creates it. The first use
 * copies the demo device, or makes bare folders when there is none, through a staging folder
 * beside the target; later uses leave an existing device alone. The tests work on real folders
 * under a TestDevice, and some use child processes to get a dead process number or a user without
 * special rights.
 */
#include "host/UserDevice.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <string>

#include "support/ChildProcess.h"
#include "support/TestDevice.h"

namespace wordtools {
namespace {

using testing::TestDevice;

// A file that cannot be opened reads as empty text, so a comparison with the expected words fails
// instead of throwing.
std::string Contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Sets an environment variable for the test's length, restoring the one before.
class ScopedVariable {
public:
    // Remembers the present value and changes nothing; the test sets and unsets the variable
    // itself. The text is copied because a later setenv may overwrite what getenv points to.
    explicit ScopedVariable(const char* name) : name_(name) {
        if (const char* value = std::getenv(name))
            old_ = value;
    }
    ~ScopedVariable() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Not copied, so the name has to outlive the object; the tests pass literals.
    const char* name_;
    // Empty when the variable was not set, which the destructor restores by unsetting it. A
    // variable set to empty text is kept apart from that.
    std::optional<std::string> old_;
};

TEST(UserDevice, LivesInTheUsersDataFolder) {
    const ScopedVariable keepData("XDG_DATA_HOME");
    const ScopedVariable keepHome("HOME");
    ::setenv("XDG_DATA_HOME", "/data/home", 1);
    ::setenv("HOME", "/home/ann", 1);
    EXPECT_EQ(UserDeviceFolder(), "/data/home/pocket-word-tools/device");
    ::unsetenv("XDG_DATA_HOME");
    // Without a data folder variable, the path falls back to .local/share in the home folder.
    EXPECT_EQ(UserDeviceFolder(), "/home/ann/.local/share/pocket-word-tools/device");
    ::setenv("XDG_DATA_HOME", "relative", 1);  // only an absolute path counts
    EXPECT_EQ(UserDeviceFolder(), "/home/ann/.local/share/pocket-word-tools/device");
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("HOME");
    // With neither variable there is no place to derive, and the empty path tells the caller so.
    EXPECT_EQ(UserDeviceFolder(), "");
    // The demo device is found from the program's library folder: two levels up from it, then down
    // into share under the same program name.
    EXPECT_EQ(InstalledDemoDevice("/usr/lib/pocket-word-tools"),
              "/usr/share/pocket-word-tools/demo-device");
}

TEST(UserDevice, FirstUseCopiesTheDemoDeviceWritableAndLaterUsesLeaveItAlone) {
    TestDevice scratch;
    const std::filesystem::path demo = scratch.outside() / "demo";
    std::filesystem::create_directories(demo / "Windows");
    std::ofstream(demo / "Windows" / "dyncompdict.dat") << "words";
    // The source is read-only so that the write permission found on the copy must have been added,
    // not carried over.
    std::filesystem::permissions(demo / "Windows" / "dyncompdict.dat",
                                 std::filesystem::perms::owner_read);
    // The "data" folder does not exist yet, so the parent has to be created too.
    const std::filesystem::path device = scratch.outside() / "data" / "device";

    ASSERT_TRUE(PrepareUserDevice(device, demo).ok());
    EXPECT_EQ(Contents(device / "Windows" / "dyncompdict.dat"), "words");
    const auto perms =
        std::filesystem::status(device / "Windows" / "dyncompdict.dat").permissions();
    EXPECT_NE(perms & std::filesystem::perms::owner_write, std::filesystem::perms::none);

    // The user's edits stay: a later start does not copy the demo again.
    std::ofstream(device / "Windows" / "dyncompdict.dat") << "mine";
    ASSERT_TRUE(PrepareUserDevice(device, demo).ok());
    EXPECT_EQ(Contents(device / "Windows" / "dyncompdict.dat"), "mine");
    // Nothing but the device is left beside it.
    int entries = 0;
    // Counts everything beside the device; a staging folder left behind would make it two.
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator(device.parent_path()))
        ++entries;
    EXPECT_EQ(entries, 1);
}

// An installed demo device whose folders no one may write (as some package stores keep them):
// the user's copy is still made, and its folders and files are the user's to write. The
// superuser writes anywhere, so it tries as the user "nobody" in a child process.
TEST(UserDevice, AReadOnlyInstalledDemoDeviceIsCopiedWritable) {
    TestDevice scratch;
    namespace fs = std::filesystem;
    const fs::path shared = scratch.outside() / "shared";
    fs::create_directories(shared / "demo" / "Windows");
    std::ofstream(shared / "demo" / "Windows" / "dyncompdict.dat") << "words";
    const auto readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const auto exec = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    fs::permissions(shared / "demo" / "Windows" / "dyncompdict.dat", readOnly);
    // Folders lose their write permission after the file inside is written, as nothing can be
    // created in them from then on.
    fs::permissions(shared / "demo" / "Windows", readOnly | exec);
    fs::permissions(shared / "demo", readOnly | exec);
    // The unprivileged user must be able to create "data" in here.
    fs::permissions(shared, fs::perms::all);
    // Opening a path needs search permission on every folder along it, so each one above gets it,
    // up to the temporary folder, which is left as it is.
    for (fs::path up = scratch.outside(); up != up.parent_path(); up = up.parent_path()) {
        if (up == fs::temp_directory_path())
            break;
        fs::permissions(up, exec, fs::perm_options::add);
    }
    const fs::path device = shared / "data" / "device";
    // Runs as the other user and reports through its exit code: 1 when the copy failed, 2 when the
    // folder or the word list is not writable, 0 when both are.
    const auto attempt = [&]() {
        if (!PrepareUserDevice(device, shared / "demo").ok())
            return 1;
        const fs::path list = device / "Windows" / "dyncompdict.dat";
        return ::access((device / "Windows").c_str(), W_OK) == 0 &&
                       ::access(list.c_str(), W_OK) == 0
                   ? 0
                   : 2;
    };
    const int result = testing::RunAsUnprivilegedUser(attempt);
    EXPECT_EQ(result, 0) << "1: not made, 2: not writable, 3: no switch";
    EXPECT_EQ(Contents(device / "Windows" / "dyncompdict.dat"), "words");
    // Deleting a folder's entries needs write permission on that folder, so it is given back once
    // the checks are done.
    fs::permissions(shared / "demo", fs::perms::owner_all, fs::perm_options::add);
    fs::permissions(shared / "demo" / "Windows", fs::perms::owner_all, fs::perm_options::add);
}

// A first run killed while copying leaves its staging folder; the next first run clears it.
TEST(UserDevice, AStagingFolderOfADeadFirstRunIsRemoved) {
    TestDevice scratch;
    const pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0)
        ::_exit(0);
    // An ended child keeps its process number until it is waited for, so the number counts as dead
    // only after this.
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    const std::filesystem::path device = scratch.outside() / "device";
    // Staging folders are named after the device folder with ".new-" and the number of the process
    // that makes them, which is how a leftover can be told from one in use.
    const std::filesystem::path stale = scratch.outside() / ("device.new-" + std::to_string(gone));
    std::filesystem::create_directories(stale / "Windows");
    std::ofstream(stale / "Windows" / "partial.dat") << "half";
    // The parent of the test process is still running, so its number stands for another first run
    // in progress.
    const std::filesystem::path running =
        scratch.outside() / ("device.new-" + std::to_string(::getppid()));
    std::filesystem::create_directories(running);

    ASSERT_TRUE(PrepareUserDevice(device, {}).ok());
    EXPECT_FALSE(std::filesystem::exists(stale));
    // One of a process still running is its own.
    EXPECT_TRUE(std::filesystem::exists(running));
}

TEST(UserDevice, WithoutADemoDeviceItHasTheFoldersADeviceNeeds) {
    TestDevice scratch;
    const std::filesystem::path device = scratch.outside() / "device";
    // A demo path that does not exist is no error; the device is then built from its basic
    // folders.
    ASSERT_TRUE(PrepareUserDevice(device, scratch.outside() / "no-demo").ok());
    for (const char* part : {"Windows", "Temp", "My Documents"})
        EXPECT_TRUE(std::filesystem::is_directory(device / part)) << part;
}

TEST(UserDevice, AFileInItsPlaceIsAnError) {
    TestDevice scratch;
    const std::filesystem::path file = scratch.outside() / "device";
    std::ofstream(file) << "x";
    const Status onFile = PrepareUserDevice(file, {});
    // The wrong kind of thing at the path is the caller's mistake, a different status from a
    // failure to write.
    EXPECT_EQ(onFile.kind(), Status::Kind::invalidArgument);
    EXPECT_EQ(onFile.message(), "The device folder " + file.string() + " is a file, not a folder.");
    EXPECT_EQ(Contents(file), "x");
}

TEST(UserDevice, AFolderThatCannotBeMadeIsAnErrorAndLeavesNothing) {
    TestDevice scratch;

    const std::filesystem::path locked = scratch.outside() / "locked";
    std::filesystem::create_directory(locked);
    std::filesystem::permissions(
        locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // The superuser can write in spite of the folder's permissions, so the failure under test
    // would not occur.
    if (::access(locked.c_str(), W_OK) == 0)
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    const Status unwritable = PrepareUserDevice(locked / "device", {});
    EXPECT_EQ(unwritable.kind(), Status::Kind::ioError);
    // After the failure no half-made device may remain, or the next start would take it for a
    // finished one.
    EXPECT_FALSE(std::filesystem::exists(locked / "device"));
}

}  // namespace
}  // namespace wordtools
