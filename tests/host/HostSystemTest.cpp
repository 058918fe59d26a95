/*
 * Exercises the system services a simulated device offers: version and screen, soft reset, and
 * starting programs. The tests build their own TestDevice, call through device.platform().system
 * as a program would, then check the effect from outside, through device.host().system() or the
 * host's file system. Started programs are small shell scripts that write a mark file in
 * device.outside(). Since they run detached, the mark is the only sign of them, so a test polls
 * for it, or gives it time to appear when it must not.
 */
#include "host/HostSystem.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "core/shell/ShellOperations.h"
#include "tests/support/TestDevice.h"

namespace wordtools {
namespace {

using testing::TestDevice;
namespace fs = std::filesystem;

// A file that is missing or cannot be opened reads as an empty string, so callers cannot tell it
// from an empty one.
std::string ReadHostFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Waits until a started program has left its mark; not a timing assertion.
bool WaitForFile(const fs::path& file) {
    // 100 rounds of 50 ms give a slow machine about five seconds before the wait fails.
    for (int i = 0; i < 100; ++i) {
        // The shell creates the file for its redirection before echo writes to it, so existing is
        // not enough: it must also have content.
        if (fs::exists(file) && !ReadHostFile(file).empty())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

TEST(HostSystem, ReportsTheProfilesVersionAndScreen) {
    DeviceProfile profile;
    profile.osVersion = {5, 2};
    profile.screen = {480, 640};
    TestDevice device(profile);
    SystemInfo& system = device.platform().system;
    ASSERT_TRUE(system.GetVersion().has_value());
    EXPECT_EQ(system.GetVersion()->major, 5u);
    EXPECT_EQ(system.GetVersion()->minor, 2u);
    EXPECT_EQ(system.GetScreenSize(), (ScreenSize{480, 640}));
    // The reference taken before the change must report the new size, so the screen cannot be a
    // value fixed when the device was made.
    device.SetScreen({640, 480});
    EXPECT_EQ(system.GetScreenSize(), (ScreenSize{640, 480}));
    EXPECT_EQ(system.ModuleFileName(), TestDevice::kModuleFileName);
}

TEST(HostSystem, SoftResetLeavesARecordAndCallsTheHandler) {
    TestDevice device;
    int handled = 0;
    device.host().system().SetSoftResetHandler([&] { ++handled; });
    device.platform().system.SoftReset();
    device.platform().system.SoftReset();
    EXPECT_EQ(handled, 2);
    EXPECT_EQ(device.host().system().softResetCount(), 2);

    const std::string log = ReadHostFile(device.root() / HostSystem::kSoftResetLog);
    const std::regex record("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ soft reset by WordTools\n");
    std::smatch match;
    // Records are of equal length, so two of them split exactly at the middle. regex_match needs
    // the whole half to fit, so a lone, overwritten or extra record fails here.
    ASSERT_TRUE(std::regex_match(log.substr(0, log.size() / 2), record)) << log;
    ASSERT_TRUE(std::regex_match(log.substr(log.size() / 2), record)) << log;
}

TEST(HostSystem, SoftResetWithoutAHandlerStillCounts) {
    TestDevice device;
    device.platform().system.SoftReset();
    EXPECT_EQ(device.host().system().softResetCount(), 1);
    EXPECT_TRUE(fs::exists(device.root() / HostSystem::kSoftResetLog));
}

// The record goes only into a regular file in the device folder: never through a link out of
// it, and a pipe in its place does not hold the reset up.
TEST(HostSystem, SoftResetRecordsOnlyIntoAFileOfTheDevice) {
    const struct {
        const char* what;
        void (*make)(const fs::path& log, const fs::path& outside);
    } cases[] = {
        {"a link out of the device folder",
         [](const fs::path& log, const fs::path& outside) {
             // The link's target does not exist yet. Writing through the link would create log.txt
             // outside, which is what the check at the end of the loop looks for.
             fs::create_symlink(outside / "log.txt", log);
         }},
        {"a pipe",
         [](const fs::path& log, const fs::path&) { ASSERT_EQ(::mkfifo(log.c_str(), 0644), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestDevice device;
        const fs::path log = device.root() / HostSystem::kSoftResetLog;
        c.make(log, device.outside());
        int handled = 0;
        device.host().system().SetSoftResetHandler([&] { ++handled; });
        device.platform().system.SoftReset();
        // The reset goes ahead even where no record can be written. With the pipe, a plain
        // blocking open for writing would wait for a reader that never comes, and the test would
        // hang here.
        EXPECT_EQ(handled, 1);
        EXPECT_FALSE(fs::exists(device.outside() / "log.txt"));
    }
}

TEST(HostSystem, StartProgramRunsItDetachedWithoutArgumentsAndWithTheEnvironment) {
    TestDevice device;
    const fs::path mark = device.outside() / "started.txt";
    const fs::path script = device.outside() / "Tool";
    // The script writes its argument count and the variable it inherited, so a start without
    // arguments gives "0 " and the device root. The temporary stream closes at the end of the
    // statement, so the script is complete before it is run.
    std::ofstream(script) << "#!/bin/sh\necho \"$# $WORDTOOLS_DEVICE_ROOT\" > '" << mark.string()
                          << "'\n";
    fs::permissions(script, fs::perms::owner_all);
    ::setenv("WORDTOOLS_DEVICE_ROOT", device.root().c_str(), 1);

    // The result is kept and asserted only after unsetenv, because a failing ASSERT returns at
    // once and would leave the variable set for later tests.
    const bool started = device.platform().system.StartProgram(FromUtf8(script.string()));
    ::unsetenv("WORDTOOLS_DEVICE_ROOT");
    ASSERT_TRUE(started);
    ASSERT_TRUE(WaitForFile(mark));
    EXPECT_EQ(ReadHostFile(mark), "0 " + device.root().string() + "\n");
    // The program is not our child: nothing is left for us to wait for.
    int status = 0;
    // With -1, waitpid covers any child, finished ones included, so ECHILD shows that not even a
    // zombie remains.
    EXPECT_EQ(::waitpid(-1, &status, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST(HostSystem, StartProgramStartsASiblingByItsProgramFile) {
    TestDevice device;
    const fs::path mark = device.outside() / "started.txt";
    // The file is called Tool while the start below asks for tool.exe, so the device name has to
    // be matched to a host file that differs in case and has no suffix.
    std::ofstream(device.programs() / "Tool") << "#!/bin/sh\necho x > '" << mark.string() << "'\n";
    fs::permissions(device.programs() / "Tool", fs::perms::owner_all);
    ASSERT_TRUE(device.platform().system.StartProgram(ProgramFolder(device.platform().system) +
                                                      u"\\tool.exe"));
    EXPECT_TRUE(WaitForFile(mark));
}

TEST(HostSystem, StartProgramRefusesADevicePathThatALinkLeadsOut) {
    TestDevice device;
    const fs::path mark = device.outside() / "started.txt";
    const fs::path script = device.outside() / "Tool";
    std::ofstream(script) << "#!/bin/sh\necho x > '" << mark.string() << "'\n";
    // The script is made runnable so that a refusal can come only from where the path leads, not
    // from a missing permission.
    fs::permissions(script, fs::perms::owner_all);
    fs::create_directory_symlink(device.outside(), device.root() / "Out");
    EXPECT_FALSE(device.platform().system.StartProgram(u"\\Out\\Tool"));
    // A program started by mistake would need a moment to leave its mark; checking at once could
    // miss it.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(fs::exists(mark));
}

TEST(HostSystem, StartProgramFailsForWhatCannotRun) {
    TestDevice device;
    device.WriteBytes("\\Program Files\\Tools\\Plain", "#!/bin/sh\n");
    device.WriteBytes("\\Program Files\\Tools\\NoShell", "#!/no/such/shell\n");
    // Being executable, this file fails only when the system looks for its interpreter, so
    // StartProgram has to report a failure of the exec itself. Plain gets no such permission and
    // fails for lack of it.
    fs::permissions(device.HostPath("\\Program Files\\Tools\\NoShell"), fs::perms::owner_all);
    SystemInfo& system = device.platform().system;
    EXPECT_FALSE(system.StartProgram(u"\\Program Files\\Tools\\Missing"));
    EXPECT_FALSE(system.StartProgram(u"\\Program Files\\Tools\\Plain"));
    EXPECT_FALSE(system.StartProgram(u"\\Program Files\\Tools"));
    EXPECT_FALSE(system.StartProgram(u"\\Program Files\\Tools\\NoShell"));
    EXPECT_FALSE(system.StartProgram(FromUtf8((device.outside() / "missing").string())));
}

}  // namespace
}  // namespace wordtools
