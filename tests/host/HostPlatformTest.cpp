#include "host/HostPlatform.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "core/shell/ShellOperations.h"
#include "host/ScriptedPrompter.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestDevice.h"

namespace wordtools {
namespace {

using testing::TestDevice;
namespace fs = std::filesystem;

// Sets an environment variable for the life of the object, then restores it.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedVariable() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(HostPlatform, OpensTheDeviceWithItsProfileAndRegistry) {
    DeviceProfile profile;
    profile.osVersion = {5, 2};
    profile.screen = {320, 320};
    profile.codePage = 1251;
    TestDevice device(profile,
                      "REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Spell Check]\r\n"
                      "\"User_Dict\"=\"\\\\Windows\\\\mine.dic\"\r\n");
    Platform& platform = device.platform();
    EXPECT_EQ(platform.codePage.number(), 1251);
    EXPECT_EQ(platform.system.GetScreenSize(), (ScreenSize{320, 320}));
    EXPECT_EQ(platform.system.GetVersion()->minor, 2u);
    EXPECT_EQ(
        platform.registry.QueryValue(u"Software\\Microsoft\\Spell Check", u"User_Dict")->AsText(),
        u"\\Windows\\mine.dic");
    device.WriteBytes("\\Windows\\a.txt", "a");
    EXPECT_EQ(platform.files.Length(u"\\Windows\\a.txt"), 1u);
    EXPECT_EQ(&platform.prompter, &device.prompter());
}

TEST(HostPlatform, MissingProfileAndRegistryGiveDefaultsAndAnEmptyRegistry) {
    TestDevice folder;
    ScriptedPrompter prompter;
    std::unique_ptr<HostPlatform> host;
    HostOptions options;
    options.deviceRoot = folder.outside();
    ASSERT_TRUE(HostPlatform::Open(options, prompter, &host).ok());
    EXPECT_EQ(host->profile().Format(), DeviceProfile{}.Format());
    EXPECT_EQ(host->platform().codePage.number(), 1252);
    EXPECT_FALSE(host->platform().registry.QueryValue(u"Software", u""));
    EXPECT_EQ(host->root().folder(), folder.outside());
}

TEST(HostPlatform, AProfileElsewhereIsUsed) {
    TestDevice folder;
    std::ofstream(folder.outside() / "wide.profile") << "screenWidth=640\nscreenHeight=480\n";
    ScriptedPrompter prompter;
    std::unique_ptr<HostPlatform> host;
    HostOptions options;
    options.deviceRoot = folder.root();
    options.profileFile = folder.outside() / "wide.profile";
    ASSERT_TRUE(HostPlatform::Open(options, prompter, &host).ok());
    EXPECT_EQ(host->platform().system.GetScreenSize(), (ScreenSize{640, 480}));
}

TEST(HostPlatform, MalformedFilesAndAMissingFolderAreErrors) {
    TestDevice folder;
    ScriptedPrompter prompter;
    std::unique_ptr<HostPlatform> host;
    HostOptions options;
    options.deviceRoot = folder.outside();

    std::ofstream(folder.outside() / "device.profile") << "codePage=65001\n";
    Status status = HostPlatform::Open(options, prompter, &host);
    EXPECT_EQ(status.kind(), Status::Kind::corrupt);
    EXPECT_EQ(status.message().rfind("device.profile, line 1: ", 0), 0u) << status.message();

    // A profile named on purpose, by option or by the environment, must exist.
    fs::remove(folder.outside() / "device.profile");
    options.profileFile = folder.outside() / "device.profile";
    status = HostPlatform::Open(options, prompter, &host);
    EXPECT_EQ(status.kind(), Status::Kind::notFound);
    EXPECT_EQ(status.message(),
              "The device profile " + options.profileFile.string() + " does not exist.");
    options.profileFile.clear();

    options.deviceRoot = folder.outside() / "missing";
    status = HostPlatform::Open(options, prompter, &host);
    EXPECT_EQ(status.kind(), Status::Kind::notFound);
    EXPECT_EQ(status.message(),
              "The device folder " + options.deviceRoot.string() + " does not exist.");
    EXPECT_EQ(host, nullptr);

    // The host's root folder, by any name, is no device folder.
    for (const fs::path& root : {fs::path("/"), fs::path("/tmp/..")}) {
        options.deviceRoot = root;
        status = HostPlatform::Open(options, prompter, &host);
        EXPECT_EQ(status.message(), "The device folder " + root.string() +
                                        " is the root folder of the host, not a device folder.");
        EXPECT_EQ(host, nullptr);
    }

    // A file under the name is there, but is no device folder.
    std::ofstream(folder.outside() / "a-file") << "x";
    options.deviceRoot = folder.outside() / "a-file";
    status = HostPlatform::Open(options, prompter, &host);
    EXPECT_EQ(status.message(),
              "The device folder " + options.deviceRoot.string() + " is not a folder.");
    EXPECT_EQ(host, nullptr);
}

TEST(HostPlatform, OptionsComeFromTheEnvironment) {
    {
        ScopedVariable root(HostPlatform::kRootVariable, "/devices/one");
        ScopedVariable profile(HostPlatform::kProfileVariable, "/profiles/square.profile");
        const HostOptions options = HostPlatform::OptionsFromEnvironment("Complora");
        EXPECT_EQ(options.deviceRoot, fs::path("/devices/one"));
        EXPECT_EQ(options.profileFile, fs::path("/profiles/square.profile"));
        EXPECT_EQ(options.moduleFileName, u"\\Program Files\\Pocket Word Tools\\Complora.exe");
    }
    ScopedVariable root(HostPlatform::kRootVariable, "");
    ScopedVariable profile(HostPlatform::kProfileVariable, nullptr);
    const HostOptions options = HostPlatform::OptionsFromEnvironment("Rectina");
    EXPECT_EQ(options.deviceRoot, fs::current_path());
    EXPECT_TRUE(options.profileFile.empty());
}

// The programs and the tests are built into one folder, so a program run from it (this test)
// finds its siblings in its own device folder, as the launcher does.
TEST(HostPlatform, TheProgramFolderIsTheFolderOfTheExecutables) {
    TestDevice device;
    HostOptions options;
    options.deviceRoot = device.root();
    options.moduleFileName = DeviceRoot::ProgramFile(u"Lexidock");
    ScriptedPrompter prompter;
    std::unique_ptr<HostPlatform> host;
    ASSERT_TRUE(HostPlatform::Open(options, prompter, &host).ok());

    const Text folder = ProgramFolder(host->platform().system);
    EXPECT_EQ(folder, u"\\Program Files\\Pocket Word Tools");
    const fs::path executables = fs::read_symlink("/proc/self/exe").parent_path();
    EXPECT_EQ(host->root().Map(folder + u"\\acronym.xml"), executables / "acronym.xml");
    EXPECT_TRUE(FileExists(host->platform().files, folder + u"\\host_tests.exe"));
#ifdef WORDTOOLS_WITH_PROGRAMS
    EXPECT_TRUE(FileExists(host->platform().files, folder + u"\\Complora.exe"));
    EXPECT_TRUE(FileExists(host->platform().files, folder + u"\\Rectina.exe"));
#endif
    EXPECT_FALSE(FileExists(host->platform().files, folder + u"\\Nonesuch.exe"));
}

TEST(TestDevice, IsRemovedWithEverythingInIt) {
    fs::path root;
    fs::path outside;
    {
        TestDevice device;
        root = device.root();
        outside = device.outside();
        EXPECT_NE(root, outside);
        device.WriteBytes("\\Windows\\Deep\\locked.txt", "x");
        fs::permissions(device.HostPath("\\Windows\\Deep\\locked.txt"), fs::perms::owner_read);
        fs::permissions(device.HostPath("\\Windows\\Deep"),
                        fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_EQ(device.ReadBytes("\\windows\\deep\\LOCKED.txt"), "x");
        EXPECT_EQ(device.ReadBytes("\\Windows\\none.txt"), std::nullopt);
        EXPECT_TRUE(fs::exists(root / "device.profile"));
    }
    EXPECT_FALSE(fs::exists(root));
    EXPECT_FALSE(fs::exists(outside));
}

// Only a program that reads the registry minds a bad registry file, and it learns of it when
// it first reads: one box captioned with its name, and no value.
TEST(HostPlatform, ABadRegistryFileIsReportedWhenFirstReadAndGivesNoValue) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        std::string messageStart;
    } cases[] = {
        {"malformed",
         [](const fs::path& file) {
             std::ofstream(file) << "REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"V\"=\"x\"\nbad line\n";
         },
         "registry.reg, line 4: "},
        {"a pipe", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
         "Cannot read "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDevice device;
        c.make(device.root() / HostPlatform::kRegistryFileName);
        ScriptedPrompter prompter;
        std::unique_ptr<HostPlatform> host;
        HostOptions options;
        options.deviceRoot = device.root();
        options.moduleFileName = DeviceRoot::ProgramFile(u"Orthex");
        ASSERT_TRUE(HostPlatform::Open(options, prompter, &host).ok());
        std::string error;
        ASSERT_EQ(host->BeginRun(&error), InstanceLock::Outcome::locked);
        EXPECT_TRUE(prompter.messages().empty());

        Registry& registry = host->platform().registry;
        EXPECT_EQ(registry.QueryValue(u"A", u"V"), std::nullopt);
        EXPECT_EQ(registry.QueryValue(u"A", u"V"), std::nullopt);
        ASSERT_EQ(prompter.messages().size(), 1u);
        EXPECT_EQ(prompter.messages()[0].caption, u"Orthex");
        EXPECT_EQ(ToUtf8(prompter.messages()[0].text).rfind(c.messageStart, 0), 0u)
            << ToUtf8(prompter.messages()[0].text);
        EXPECT_EQ(prompter.messages()[0].style, MessageStyle::ok);
    }
}

// A device folder this user may not write: the lock file cannot be made there, and the
// message says why, not that the file is missing. The superuser writes anywhere, so it checks
// as the user "nobody" in a child process.
TEST(InstanceLock, AFolderThatCannotHoldTheLockSaysWhy) {
    TestDevice device;
    fs::permissions(device.root(), fs::perms::owner_all | fs::perms::group_read |
                                       fs::perms::group_exec | fs::perms::others_read |
                                       fs::perms::others_exec);
    const auto attempt = [&]() {
        InstanceLock lock;
        std::string error;
        if (lock.Acquire(device.root(), "Glossly", &error) != InstanceLock::Outcome::failed)
            return 1;
        const std::string expected = "Cannot lock the device folder for Glossly (" +
                                     (device.root() / ".Glossly.lock").string() +
                                     "): Permission denied.";
        if (error != expected)
            return 2;
        // A viewer, which writes nothing, runs there without the lock.
        InstanceLock viewer;
        error.clear();
        if (viewer.Acquire(device.root(), "Glossly", &error, DeviceAccess::readOnly) !=
                InstanceLock::Outcome::unheld ||
            !error.empty())
            return 4;
        return 0;
    };
    const int result = testing::RunAsUnprivilegedUser(attempt);
    fs::permissions(device.root(), fs::perms::owner_all);
    EXPECT_EQ(result, 0) << "1: locked, 2: another message, 3: no switch, 4: the viewer refused";
}

// Only a regular file of the device folder is a lock file: a link or a pipe under its name is
// refused, saying what it is (and the pipe does not block the start).
TEST(InstanceLock, ALinkOrPipeInPlaceOfTheLockFileIsRefusedSayingWhatItIs) {
    TestDevice device;
    const fs::path file = InstanceLock::FileOf(device.root(), "Complora");
    fs::create_symlink(device.root() / "Windows", file);
    InstanceLock lock;
    std::string error;
    EXPECT_EQ(lock.Acquire(device.root(), "Complora", &error), InstanceLock::Outcome::failed);
    EXPECT_EQ(error, "Cannot lock the device folder for Complora (" + file.string() +
                         "): it is a symbolic link.");
    fs::remove(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    EXPECT_EQ(lock.Acquire(device.root(), "Complora", &error), InstanceLock::Outcome::failed);
    EXPECT_EQ(error, "Cannot lock the device folder for Complora (" + file.string() +
                         "): it is not a file.");
}

// A run that ends normally leaves no lock file; one that locked a lock file removed meanwhile
// (the file at the path is another one) takes the one at the path, so two runs never both
// hold the device.
TEST(InstanceLock, ANormalEndRemovesTheLockFileAndALaterStartLocksTheFileAtThePath) {
    TestDevice device;
    const fs::path file = InstanceLock::FileOf(device.root(), "Complora");
    {
        InstanceLock lock;
        std::string error;
        ASSERT_EQ(lock.Acquire(device.root(), "Complora", &error), InstanceLock::Outcome::locked);
        EXPECT_TRUE(fs::exists(file));
    }
    EXPECT_FALSE(fs::exists(file));

    InstanceLock first;
    std::string error;
    ASSERT_EQ(first.Acquire(device.root(), "Complora", &error), InstanceLock::Outcome::locked);
    InstanceLock second;
    EXPECT_EQ(second.Acquire(device.root(), "Complora", &error),
              InstanceLock::Outcome::alreadyOpen);
}

}  // namespace
}  // namespace wordtools
