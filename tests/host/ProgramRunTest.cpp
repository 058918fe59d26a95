// Runs of the real programs and of a saving helper process on one device: one run per device
// folder, and what a run killed in the middle of a save leaves for the next start.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/FileClaims.h"
#include "host/HostPlatform.h"
#include "host/InstanceLock.h"
#include "host/ScriptedPrompter.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestDevice.h"

namespace wordtools {
namespace {

using testing::ChildProcess;
using testing::Executables;
using testing::TestDevice;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string ReadHostFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The last line of a program's output, without its line end: Qt may say things before it.
std::string LastLine(std::string text) {
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    const std::size_t end = text.rfind('\n');
    return end == std::string::npos ? text : text.substr(end + 1);
}

// True iff some process holds the lock file's lock.
bool IsLocked(const fs::path& lockFile) {
    const int fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return locked;
}

// Waits, boundedly, until the program's run holds its lock; not a timing assertion.
bool WaitUntilLocked(const fs::path& lockFile) {
    for (int i = 0; i < 300; ++i) {
        if (IsLocked(lockFile))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// Every entry of the device folder with its size and modification time.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    std::map<std::string, std::string> entries;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        std::string state = entry.is_regular_file() ? std::to_string(entry.file_size()) : "dir";
        state += " " + std::to_string(entry.last_write_time().time_since_epoch().count());
        entries[fs::relative(entry.path(), root).string()] = state;
    }
    return entries;
}

// The names of the files of the folder tree whose names start with prefix.
std::vector<std::string> FilesStartingWith(const fs::path& root, const std::string& prefix) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        if (entry.path().filename().string().starts_with(prefix))
            names.push_back(fs::relative(entry.path(), root).string());
    }
    return names;
}

// True iff some process other than this one holds the claim on the host file (FileClaims).
bool IsClaimed(const fs::path& root, const fs::path& file) {
    const int fd = ::open((root / FileClaims::kFileName).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = FileClaims::ByteOf(file);
    probe.l_len = 1;
    const bool claimed = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return claimed;
}

bool WaitUntilClaimed(const fs::path& root, const fs::path& file) {
    for (int i = 0; i < 500; ++i) {
        if (IsClaimed(root, file))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// The words of a word file of the device as wordtools shows them, one a line.
std::vector<std::string> ShownWords(const TestDevice& device, const std::string& devicePath) {
    const fs::path output = device.outside() / "shown.txt";
    ChildProcess show(Executables() / "wordtools", {"show", devicePath}, device.root(), output);
    EXPECT_EQ(show.Wait(), 0) << ReadHostFile(output);
    std::vector<std::string> words;
    std::istringstream lines(ReadHostFile(output));
    for (std::string line; std::getline(lines, line);)
        words.push_back(line);
    return words;
}

// Two merges into one target at once: the second waits for the first and merges into what it
// wrote, so the target holds the words of both.
TEST(ProgramRun, TwoMergesIntoOneTargetAtOnceKeepTheWordsOfBoth) {
    TestDevice device;
    device.WriteBytes("\\Windows\\IntelliPad.udb", testing::Utf16Le(u"first\r\n"));
    constexpr int kWords = 200000;
    std::string a;
    std::string b;
    for (int i = 0; i < kWords; ++i) {
        a += "alpha" + std::to_string(i) + "\n";
        b += "beta" + std::to_string(i) + "\n";
    }
    std::ofstream(device.outside() / "a.txt") << a;
    std::ofstream(device.outside() / "b.txt") << b;
    ChildProcess one(Executables() / "wordtools",
                     {"merge", "\\Windows\\IntelliPad.udb", (device.outside() / "a.txt").string()},
                     device.root(), device.outside() / "one.txt");
    ChildProcess two(Executables() / "wordtools",
                     {"merge", "\\Windows\\IntelliPad.udb", (device.outside() / "b.txt").string()},
                     device.root(), device.outside() / "two.txt");
    EXPECT_EQ(one.Wait(), 0) << ReadHostFile(device.outside() / "one.txt");
    EXPECT_EQ(two.Wait(), 0) << ReadHostFile(device.outside() / "two.txt");
    EXPECT_EQ(ShownWords(device, "\\Windows\\IntelliPad.udb").size(), 2u * kWords + 1);
    // Nothing of the claims stays on the device once the runs are over.
    EXPECT_FALSE(fs::exists(device.root() / FileClaims::kFileName));
}

// A run that holds the device but cannot be reached (the helper listens on no socket): a
// second start says so and ends, touching nothing; a killed run lets the next one in.
TEST(ProgramRun, ASecondRunThatCannotReachTheFirstIsRefusedAndAKilledRunReleasesTheDevice) {
    TestDevice device;
    const fs::path lockFile = InstanceLock::FileOf(device.root(), "Complora");
    const fs::path output = device.outside() / "output.txt";
    const fs::path picture = device.outside() / "second.png";
    // The real program when it is built, else the helper, which begins its run the same way.
    const bool program = fs::exists(Executables() / "Complora");
    const fs::path executable = program ? Executables() / "Complora" : Executables() / "run_helper";
    const std::vector<std::string> second =
        program ? std::vector<std::string>{"--screenshot", picture.string()}
                : std::vector<std::string>{"begin", "Complora"};

    ChildProcess first(Executables() / "run_helper", {"hold", "Complora"}, device.root(),
                       device.outside() / "first.txt");
    ASSERT_TRUE(first.started());
    ASSERT_TRUE(WaitUntilLocked(lockFile));

    const auto before = Snapshot(device.root());
    {
        ChildProcess refused(executable, second, device.root(), output);
        ASSERT_TRUE(refused.started());
        EXPECT_EQ(refused.Wait(), 1);
    }
    EXPECT_EQ(LastLine(ReadHostFile(output)), "Complora: Complora is already open on this device.");
    EXPECT_EQ(Snapshot(device.root()), before);
    EXPECT_FALSE(fs::exists(picture));

    // Another program runs beside it.
    if (program) {
        ChildProcess other(Executables() / "Rectina", {"--screenshot", picture.string()},
                           device.root(), output);
        EXPECT_EQ(other.Wait(), 0) << ReadHostFile(output);
        fs::remove(picture);
    }

    first.Kill();
    ChildProcess after(executable, second, device.root(), output);
    EXPECT_EQ(after.Wait(), program ? 0 : 3) << ReadHostFile(output);
    EXPECT_EQ(fs::exists(picture), program);
}

#ifdef WORDTOOLS_WITH_PROGRAMS
// Keyweave and Orthex pointed by the registry at one file: the second to start says which
// program has the file and ends, so the two never erase each other's saves.
TEST(ProgramRun, TwoProgramsWhoseFilesAreOneFileCannotBothHaveItOpen) {
    const std::string registry =
        "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Apps\\CooTek TouchPal]\r\n"
        "\"InstallDir\"=\"\\\\Program Files\\\\TouchPal\"\r\n\r\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Spell Check]\r\n"
        "\"User_Dict\"=\"\\\\Program Files\\\\TouchPal\\\\engdict_usr.txt\"\r\n";
    TestDevice device({}, registry);
    const std::string file = "\\Program Files\\TouchPal\\engdict_usr.txt";
    device.WriteBytes(file, "hello\r\n");
    ChildProcess keyweave(Executables() / "Keyweave", {}, device.root(),
                          device.outside() / "keyweave.txt");
    ASSERT_TRUE(WaitUntilClaimed(device.root(), device.HostPath(file)));

    const fs::path output = device.outside() / "orthex.txt";
    ChildProcess orthex(Executables() / "Orthex",
                        {"--screenshot", (device.outside() / "orthex.png").string()}, device.root(),
                        output);
    EXPECT_EQ(orthex.Wait(), 1);
    EXPECT_NE(ReadHostFile(output).find("Orthex: " + file +
                                        " is open in Keyweave on this device; close it first."),
              std::string::npos)
        << ReadHostFile(output);
    EXPECT_EQ(device.ReadBytes(file), "hello\r\n");
}

// A second start of a program on the device it runs on brings the running one forward and
// ends at once, without a box and without touching the device; so does the next.
TEST(ProgramRun, ASecondStartBringsTheRunningProgramForward) {
    TestDevice device;
    // The user's runtime folder, private as the system makes it (and with a short path, as a
    // socket's must be).
    char runtimeTemplate[] = "/tmp/wtrunXXXXXX";
    ASSERT_NE(::mkdtemp(runtimeTemplate), nullptr);
    const fs::path runtime = runtimeTemplate;
    struct RemoveAtEnd {
        fs::path folder;
        ~RemoveAtEnd() {
            std::error_code ignored;
            fs::remove_all(folder, ignored);
        }
    } removeAtEnd{runtime};
    const std::vector<std::string> environment = {"XDG_RUNTIME_DIR=" + runtime.string()};
    const fs::path output = device.outside() / "output.txt";
    const fs::path picture = device.outside() / "second.png";

    ChildProcess first(Executables() / "Complora", {}, device.root(),
                       device.outside() / "first.txt", environment);
    ASSERT_TRUE(first.started());
    ASSERT_TRUE(WaitUntilLocked(InstanceLock::FileOf(device.root(), "Complora")));
    // The socket comes right after the lock; wait for it boundedly (not a timing assertion).
    for (int i = 0; i < 300 && FilesStartingWith(runtime, "pocket-word-tools-Complora-").empty();
         ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_EQ(FilesStartingWith(runtime, "pocket-word-tools-Complora-").size(), 1u)
        << ReadHostFile(device.outside() / "first.txt");

    const auto before = Snapshot(device.root());
    for (int start = 0; start < 2; ++start) {
        ChildProcess again(Executables() / "Complora", {"--screenshot", picture.string()},
                           device.root(), output, environment);
        ASSERT_TRUE(again.started());
        EXPECT_EQ(again.Wait(), 0) << ReadHostFile(output);
        EXPECT_EQ(ReadHostFile(output), "");
        EXPECT_FALSE(fs::exists(picture));
    }
    EXPECT_EQ(Snapshot(device.root()), before);

    // Another device folder is another run's: that start is not sent to this one.
    TestDevice other;
    ChildProcess elsewhere(Executables() / "Complora", {"--screenshot", picture.string()},
                           other.root(), output, environment);
    EXPECT_EQ(elsewhere.Wait(), 0) << ReadHostFile(output);
    EXPECT_TRUE(fs::exists(picture));
}
#endif

// A save of a big list is killed at a few dozen moments: the list on disk is always the old
// or the new one, whole, and the next run's first write into the folder removes the temporary
// files the dead runs left there, and nothing else.
TEST(ProgramRun, ASaveKilledAtAnyMomentLeavesTheOldOrTheNewListAndTheNextStartSweeps) {
    TestDevice device;
    constexpr std::size_t kSize = 16 << 20;
    const std::string oldList(kSize, 'o');
    const std::string newList(kSize, 'n');
    const fs::path list = device.root() / "Windows" / "dyncompdict.dat";
    const fs::path output = device.outside() / "output.txt";
    const auto saveOnce = [&](std::chrono::microseconds killAfter) {
        ChildProcess save(Executables() / "run_helper", {"save", "Complora", std::to_string(kSize)},
                          device.root(), output);
        if (killAfter.count() > 0) {
            std::this_thread::sleep_for(killAfter);
            save.Kill();
        } else {
            EXPECT_EQ(save.Wait(), 0) << ReadHostFile(output);
        }
    };

    device.WriteBytes("\\Windows\\dyncompdict.dat", oldList);
    const Clock::time_point start = Clock::now();
    saveOnce(std::chrono::microseconds(0));
    const auto saveTime =
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
    ASSERT_EQ(ReadHostFile(list), newList);

    std::mt19937 random(20240501);
    std::uniform_int_distribution<long> moment(1, saveTime.count());
    const auto temporaries = [&] {
        std::vector<std::string> names = FilesStartingWith(device.root(), ".Complora.");
        std::erase(names, ".Complora.lock");
        return names;
    };
    // A run removes what the runs before it left before it writes a temporary of its own, so
    // after each round at most the last run's temporary is there.
    int roundsThatLeftOne = 0;
    std::vector<std::string> left;
    for (int round = 0; round < 30; ++round) {
        device.WriteBytes("\\Windows\\dyncompdict.dat", oldList);
        saveOnce(std::chrono::microseconds(moment(random)));
        const std::string bytes = ReadHostFile(list);
        ASSERT_TRUE(bytes == oldList || bytes == newList)
            << "round " << round << ": " << bytes.size() << " bytes";
        left = temporaries();
        ASSERT_LE(left.size(), 1u) << "round " << round;
        roundsThatLeftOne += static_cast<int>(left.size());
    }
    ASSERT_GT(roundsThatLeftOne, 0) << "no round was killed in the middle of a save";
    RecordProperty("roundsThatLeftOne", roundsThatLeftOne);
    // More are planted, beside files that are not this program's temporaries.
    device.WriteBytes("\\Temp\\Deep\\.Complora.Ab12Cd.tmp", "x");
    const std::vector<std::string> others = {
        "Windows/.Rectina.Ab12Cd.tmp", "Windows/.Complora.Ab12C.tmp", "Windows/notes.tmp",
        "Windows/Complora.Ab12Cd.tmp", "Temp/.Complora.Ab12Cd.txt"};
    for (const std::string& name : others)
        device.WriteBytes("\\" + name, "keep");

    HostOptions options;
    options.deviceRoot = device.root();
    options.moduleFileName = DeviceRoot::ProgramFile(u"Complora");
    ScriptedPrompter prompter;
    std::unique_ptr<HostPlatform> next;
    ASSERT_TRUE(HostPlatform::Open(options, prompter, &next).ok());
    std::string error;
    ASSERT_EQ(next->BeginRun(&error), InstanceLock::Outcome::locked) << error;
    // The start removes nothing; the first write into \Windows removes the dead runs' ones
    // there, and a folder the run never writes (a device nested in this one, say) keeps its.
    EXPECT_TRUE(device.Exists("\\Temp\\Deep\\.Complora.Ab12Cd.tmp"));
    ASSERT_TRUE(next->platform().files.WriteFile(u"\\Windows\\dyncompdict.dat", "new").ok());

    for (const std::string& name : left)
        EXPECT_FALSE(fs::exists(device.root() / name)) << name;
    EXPECT_TRUE(device.Exists("\\Temp\\Deep\\.Complora.Ab12Cd.tmp"));
    for (const std::string& name : others)
        EXPECT_EQ(device.ReadBytes("\\" + name), "keep") << name;
    EXPECT_EQ(ReadHostFile(list), "new");
}

#ifdef WORDTOOLS_WITH_PROGRAMS
// wordtools does not write a device file that its program has open: the merge is refused,
// naming the program, and the file stays as the program read it. Once the program is gone, the
// merge goes through.
TEST(ProgramRun, AMergeIntoTheFileOfAnOpenProgramIsRefusedNamingIt) {
    TestDevice device;
    const std::string list = std::string(1, '\x32') + "hello" + std::string(1, '\0');
    device.WriteBytes("\\Windows\\dyncompdict.dat", list);
    std::ofstream(device.outside() / "more.txt") << "zebra\n";
    ChildProcess program(Executables() / "Complora", {}, device.root(),
                         device.outside() / "program.txt");
    ASSERT_TRUE(WaitUntilClaimed(device.root(), device.HostPath("\\Windows\\dyncompdict.dat")));

    const fs::path output = device.outside() / "merge.txt";
    const std::vector<std::string> merge = {"merge", "\\Windows\\dyncompdict.dat",
                                            (device.outside() / "more.txt").string()};
    {
        ChildProcess refused(Executables() / "wordtools", merge, device.root(), output);
        EXPECT_EQ(refused.Wait(), 1);
    }
    EXPECT_EQ(ReadHostFile(output),
              "wordtools: \\Windows\\dyncompdict.dat: Complora is open on this device; close it "
              "first. Nothing was written.\n");
    EXPECT_EQ(device.ReadBytes("\\Windows\\dyncompdict.dat"), list);

    program.Kill();
    ChildProcess merged(Executables() / "wordtools", merge, device.root(), output);
    EXPECT_EQ(merged.Wait(), 0) << ReadHostFile(output);
    EXPECT_NE(device.ReadBytes("\\Windows\\dyncompdict.dat"), list);
}

// No display at all: Qt's platform plugin for a desktop with no server to reach.
const std::vector<std::string> kNoDisplay = {"QT_QPA_PLATFORM=xcb", "DISPLAY=", "WAYLAND_DISPLAY="};

const char* const kPrograms[] = {"Complora", "Rectina", "Keyweave", "Padlore",
                                 "Orthex",   "Glossly", "Lexidock"};

// --help and --version answer on a machine without a display, with exit code 0: the help lists
// every option within 80 columns, the version is the program's name and the suite's version.
TEST(ProgramRun, HelpAndVersionAnswerWithoutADisplay) {
    TestDevice device;
    const fs::path output = device.outside() / "output.txt";
    const auto run = [&](const std::string& program, const std::vector<std::string>& arguments) {
        ChildProcess child(Executables() / program, arguments, device.root(), output, kNoDisplay);
        EXPECT_TRUE(child.started());
        const int code = child.Wait();
        return std::make_pair(code, ReadHostFile(output));
    };
    for (const char* program : kPrograms) {
        SCOPED_TRACE(program);
        const auto [code, help] = run(program, {"--help"});
        EXPECT_EQ(code, 0) << help;
        EXPECT_TRUE(help.starts_with("Usage: " + std::string(program) + " [OPTION]...\n")) << help;
        for (const char* option :
             {"  --device-root DIR ", "  --profile FILE ", "  --zoom N ", "  --screen WxH ",
              "  --screenshot FILE ", "  --user-device ", "  -h, --help ", "  -v, --version "}) {
            EXPECT_NE(help.find(std::string("\n") + option), std::string::npos) << option;
        }
        std::istringstream lines(help);
        for (std::string line; std::getline(lines, line);)
            EXPECT_LE(line.size(), 80u) << line;

        const auto [versionCode, version] = run(program, {"--version"});
        EXPECT_EQ(versionCode, 0);
        EXPECT_EQ(version, std::string(program) + " " WORDTOOLS_VERSION "\n");
    }
    // They win over the rest of the line, a wrong one included, and the short names serve.
    EXPECT_EQ(run("Complora", {"-h"}).second, run("Complora", {"--help"}).second);
    EXPECT_EQ(run("Complora", {"--zoom", "9", "stray", "--help"}), run("Complora", {"--help"}));
    EXPECT_EQ(run("Rectina", {"--device-root", "-v"}).second, "Rectina " WORDTOOLS_VERSION "\n");
}

// Every wrong command line ends the program with its message and the exit code of a usage
// error (2), before it draws anything, and (but for a word Qt might take) without a display.
TEST(ProgramRun, WrongCommandLinesAreUsageErrorsWithTheirMessages) {
    TestDevice device;
    const fs::path picture = device.outside() / "screen.png";
    const fs::path output = device.outside() / "output.txt";
    const fs::path file = device.outside() / "a-file";
    const fs::path missing = device.outside() / "missing";
    { std::ofstream(file) << "x"; }
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
        bool needsDisplay = false;
    } cases[] = {
        {{"--device-root", file.string()},
         "The device folder \"" + file.string() + "\" is not a folder."},
        {{"--device-root", missing.string()},
         "The device folder \"" + missing.string() + "\" does not exist."},
        {{"--device-root", ""}, "The option --device-root needs a folder, not an empty name."},
        {{"--device-root="}, "The option --device-root needs a folder, not an empty name."},
        // A value left out does not swallow the option after it.
        {{"--device-root"}, "The option --device-root needs a value (DIR)."},
        {{"--zoom", "2", "--device-root", "--screenshot", picture.string()},
         "The option --device-root needs a value (DIR)."},
        {{"stray.png"},
         "The argument \"stray.png\" is not an option; the program takes only the options "
         "--help lists."},
        {{"-"},
         "The argument \"-\" is not an option; the program takes only the options --help "
         "lists."},
        {{"--user-device=yes"}, "The option --user-device takes no value."},
        {{"--profile", ""}, "The option --profile needs a file, not an empty name."},
        {{"--zoom", "nan"}, "The zoom must be a number from 1 to 6, not \"nan\"."},
        {{"--zoom", "inf"}, "The zoom must be a number from 1 to 6, not \"inf\"."},
        {{"--zoom", std::string(100000, '7')},
         "The zoom must be a number from 1 to 6, not \"" + std::string(200, '7') +
             "\xE2\x80\xA6\"."},
        {{"--screen", "99999x99999"},
         "The screen must be given as WIDTHxHEIGHT, each side from 100 to 4000 pixels, not "
         "\"99999x99999\"."},
        {{"--screen", "240x99"},
         "The screen must be given as WIDTHxHEIGHT, each side from 100 to 4000 pixels, not "
         "\"240x99\"."},
        {{"--device-roots", "x"}, "Unknown option \"--device-roots\".", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.substr(0, 80));
        std::vector<std::string> arguments = c.arguments;
        if (!arguments.empty() && arguments.back() != picture.string())
            arguments.insert(arguments.end(), {"--screenshot", picture.string()});
        ChildProcess program(Executables() / "Complora", arguments, device.root(), output,
                             c.needsDisplay ? std::vector<std::string>{} : kNoDisplay);
        ASSERT_TRUE(program.started());
        EXPECT_EQ(program.Wait(), 2);
        const std::string said = ReadHostFile(output);
        if (c.needsDisplay)
            EXPECT_EQ(LastLine(said), "Complora: " + c.message);
        else
            EXPECT_EQ(said, "Complora: " + c.message + "\n");
        EXPECT_FALSE(fs::exists(picture));
    }
    // The edges of the ranges are fine.
    ChildProcess program(Executables() / "Complora",
                         {"--zoom", "6", "--screen", "100x4000", "--screenshot", picture.string()},
                         device.root(), output);
    EXPECT_EQ(program.Wait(), 0) << ReadHostFile(output);
    EXPECT_TRUE(fs::exists(picture));
}

// The width and height of a PNG file, from its header.
std::pair<int, int> PngSize(const fs::path& file) {
    const std::string bytes = ReadHostFile(file);
    if (bytes.size() < 24)
        return {0, 0};
    const auto number = [&bytes](std::size_t at) {
        int value = 0;
        for (std::size_t i = at; i < at + 4; ++i)
            value = value * 256 + static_cast<unsigned char>(bytes[i]);
        return value;
    };
    return {number(16), number(20)};
}

// A program started by another (the launcher's tools) takes the zoom and turn it hands down;
// --zoom and --screen still win.
TEST(ProgramRun, AProgramTakesTheViewOfTheProgramThatStartedIt) {
    TestDevice device;
    const fs::path picture = device.outside() / "screen.png";
    const fs::path output = device.outside() / "output.txt";
    const auto sizeOf = [&](const std::vector<std::string>& arguments,
                            const std::vector<std::string>& environment) {
        std::vector<std::string> all = arguments;
        all.insert(all.end(), {"--screenshot", picture.string()});
        ChildProcess program(Executables() / "Complora", all, device.root(), output, environment);
        EXPECT_EQ(program.Wait(), 0) << ReadHostFile(output);
        const auto size = PngSize(picture);
        fs::remove(picture);
        return size;
    };
    const std::vector<std::string> handedDown = {"WORDTOOLS_ZOOM=2", "WORDTOOLS_TURNED=1"};
    const auto plain = sizeOf({}, {});
    const auto zoomedAndTurned = sizeOf({"--zoom", "2", "--screen", "320x240"}, {});
    EXPECT_NE(plain, zoomedAndTurned);
    EXPECT_EQ(sizeOf({}, handedDown), zoomedAndTurned);
    EXPECT_EQ(sizeOf({"--zoom", "1", "--screen", "240x320"}, handedDown), plain);
    // A value out of range is not taken.
    EXPECT_EQ(sizeOf({}, {"WORDTOOLS_ZOOM=60", "WORDTOOLS_TURNED=maybe"}), plain);
}

// A device the program cannot open is a failure to start (1), not a usage error.
TEST(ProgramRun, AProfileThatIsNotThereEndsTheProgramWithAMessage) {
    TestDevice device;
    const fs::path picture = device.outside() / "screen.png";
    const fs::path output = device.outside() / "output.txt";
    const std::string missing = (device.outside() / "missing.profile").string();
    const std::string message = "Complora: The device profile " + missing + " does not exist.";
    for (const std::vector<std::string>& environment :
         {std::vector<std::string>{},
          std::vector<std::string>{std::string(HostPlatform::kProfileVariable) + "=" + missing}}) {
        std::vector<std::string> arguments = {"--screenshot", picture.string()};
        if (environment.empty())
            arguments.insert(arguments.begin(), {"--profile", missing});
        ChildProcess program(Executables() / "Complora", arguments, device.root(), output,
                             environment);
        EXPECT_EQ(program.Wait(), 1);
        EXPECT_EQ(LastLine(ReadHostFile(output)), message);
        EXPECT_FALSE(fs::exists(picture));
    }
}

// With no device named (no --device-root, no WORDTOOLS_DEVICE_ROOT) a program works on the
// user's own device folder, made at its first start, and leaves the folder it was started in
// alone.
TEST(ProgramRun, AStartWithNoDeviceNamedUsesTheUsersOwnDeviceFolder) {
    TestDevice device;
    const fs::path data = device.outside() / "data";
    const fs::path picture = device.outside() / "screen.png";
    const fs::path output = device.outside() / "output.txt";
    const fs::path working = fs::current_path();
    const auto before = FilesStartingWith(working, ".Complora");
    ChildProcess program(
        Executables() / "Complora", {"--screenshot", picture.string()}, device.root(), output,
        {std::string(HostPlatform::kRootVariable) + "=", "XDG_DATA_HOME=" + data.string()});
    EXPECT_EQ(program.Wait(), 0) << ReadHostFile(output);
    EXPECT_TRUE(fs::exists(picture));
    const fs::path userDevice = data / "pocket-word-tools" / "device";
    EXPECT_TRUE(fs::is_directory(userDevice / "Windows"));
    EXPECT_TRUE(fs::is_directory(userDevice / "Temp"));
    EXPECT_EQ(FilesStartingWith(working, ".Complora"), before);
}
#endif

}  // namespace
}  // namespace wordtools
