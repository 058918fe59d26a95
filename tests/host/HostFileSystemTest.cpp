/*
 * Runs the host's FileSystem against real files, folders, links, pipes and locks in the folders of
 * a TestDevice. A typical test plants files, calls files() with a device path or a host path, then
 * checks the Status, the bytes on disk and, through Listing, that no temporary file stayed behind.
 * A write fills a temporary file, flushes it and renames it over the target, and later tests watch
 * that order, its failures and its clean-up. Hooks that hold for the whole process must be put
 * back by the test that sets them, while a file-size limit or another user is confined to a child
 * process.
 */
#include "host/HostFileSystem.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "core/controls/LargeBlocks.h"
#include "host/LargePages.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestDevice.h"

namespace wordtools {
namespace {

using testing::TestDevice;
namespace fs = std::filesystem;

// googletest builds a new fixture object for each test, so each one works with its own TestDevice.
class HostFileSystemTest : public ::testing::Test {
protected:
    FileSystem& files() { return device.platform().files; }

    // The names in a host folder, to see that nothing (a temporary file) was left behind.
    static std::set<std::string> Listing(const fs::path& folder) {
        std::set<std::string> names;
        // The iterator does not go into subfolders and gives links under their own names.
        // Collecting into a set makes the comparison independent of the order in which the host
        // lists entries.
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    void MakeReadOnly(const std::string& devicePath) {
        // By default permissions replaces the whole mode, so the file ends up as 0440 with no
        // write bit for anyone.
        fs::permissions(device.HostPath(devicePath), fs::perms::owner_read | fs::perms::group_read);
    }

    bool IsReadOnly(const std::string& devicePath) {
        // stat follows links, so for a link the answer is about its target. Only the owner's write
        // bit counts, and a file that cannot be looked at is reported as not read-only.
        struct stat info;
        return ::stat(device.HostPath(devicePath).c_str(), &info) == 0 &&
               (info.st_mode & S_IWUSR) == 0;
    }

    TestDevice device;
};

TEST_F(HostFileSystemTest, ReadFileGivesTheWholeFile) {
    std::string big(300000, '\0');
    // Multiplying by 7 and cutting to a byte runs through all 256 values before it repeats, so
    // zero bytes and line ends occur in the content as well.
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7);
    device.WriteBytes("\\Windows\\big.dat", big);
    std::string bytes;
    ASSERT_TRUE(files().ReadFile(u"\\WINDOWS\\Big.dat", &bytes).ok());
    EXPECT_EQ(bytes, big);
}

// Repeats the plain read with the large-page setting on, for sizes that take different routes to
// the same result.
TEST_F(HostFileSystemTest, ReadFileGivesTheWholeFileWhenLargePagesAreAskedFor) {
    UseLargePagesForLargeBlocks();
    // Below the hint's bound, over several large pages with a ragged end, and around the
    // size from which the pages are faulted in on several threads first.
    for (const std::size_t size :
         {std::size_t{4} << 20, (std::size_t{9} << 20) + 13, (std::size_t{16} << 20) - 1,
          (std::size_t{16} << 20) + 4097, (std::size_t{41} << 20) + 13}) {
        SCOPED_TRACE(size);
        std::string big(size, '\0');
        // Adding i / 4096 shifts the pattern from one block of 4096 bytes to the next. With i * 7
        // alone each block would be the same, and two that were swapped or read twice would go
        // unnoticed; this pattern repeats only after 1 MiB.
        for (std::size_t i = 0; i < big.size(); ++i)
            big[i] = static_cast<char>(i * 7 + i / 4096);
        device.WriteBytes("\\Windows\\big.dat", big);
        std::string bytes;
        ASSERT_TRUE(files().ReadFile(u"\\Windows\\big.dat", &bytes).ok());
        // Compared with == inside EXPECT_TRUE so that a failure does not print megabytes of binary
        // data.
        EXPECT_TRUE(bytes == big);
    }
    // Passing nullptr takes both hooks out again; they are not tied to this fixture and would
    // otherwise stay set for later tests in the same process.
    SetLargeBlockAdvice(nullptr);
    SetSpentBlockRelease(nullptr);
}

TEST_F(HostFileSystemTest, WriteFileWritesALargeFileWholeInItsPieces) {
    // Several pieces with a ragged end, over a longer old file.
    device.WriteBytes("\\Windows\\big.dat", std::string(std::size_t{13} << 20, 'x'));
    // The new content is 9 MiB and 13 bytes, against 13 MiB of old x bytes. Anything left of the
    // old file would make the result longer than big.
    std::string big((std::size_t{9} << 20) + 13, '\0');
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7 + i / 4096);
    ASSERT_TRUE(files().WriteFile(u"\\Windows\\big.dat", big).ok());
    std::string bytes;
    ASSERT_TRUE(files().ReadFile(u"\\Windows\\big.dat", &bytes).ok());
    EXPECT_TRUE(bytes == big);
}

// Parts are the file's bytes one after another: empty ones, and pieces that end inside a part.
TEST_F(HostFileSystemTest, WriteFilePartsWritesThePartsWholeInOrder) {
    // The parts add up to 8 MiB and 7 bytes, less than this old file, so a leftover tail would
    // show.
    device.WriteBytes("\\Windows\\big.dat", std::string(std::size_t{13} << 20, 'x'));
    // The 3 odd bytes of the second part put each later part at an uneven offset, and the short
    // tail sits between two large parts.
    std::vector<std::string> parts = {"", std::string((std::size_t{5} << 20) + 3, '\0'), "", "tail",
                                      std::string(std::size_t{3} << 20, 'b')};
    for (std::size_t i = 0; i < parts[1].size(); ++i)
        parts[1][i] = static_cast<char>(i * 7 + i / 4096);
    // WriteFileParts is called on the host's own file system object, whereas the other calls go
    // through the platform's interface.
    ASSERT_TRUE(device.host().files().WriteFileParts(u"\\Windows\\big.dat", parts).ok());
    std::string joined;
    for (const std::string& part : parts)
        joined += part;
    EXPECT_TRUE(device.ReadBytes("\\Windows\\big.dat") == joined);
    EXPECT_EQ(Listing(device.root() / "Windows"), std::set<std::string>{"big.dat"});
}

TEST_F(HostFileSystemTest, CopyFileGivesTheWholeFileOverALongerOne) {
    std::string big(3'000'000, '\0');
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7 + i / 4096);
    device.WriteBytes("\\Windows\\big.dat", big);
    // The old target is a million bytes longer than the source, so a copy that wrote over it in
    // place without shortening it would leave x bytes at the end.
    device.WriteBytes("\\Temp\\big.dat", std::string(4'000'000, 'x'));
    ASSERT_TRUE(files().CopyFile(u"\\Windows\\big.dat", u"\\Temp\\big.dat", false).ok());
    EXPECT_EQ(device.ReadBytes("\\Temp\\big.dat"), big);
}

// Read in pieces, a file arrives whole and in order, in pieces no larger than asked for, and
// whatever ReadFile refuses (nothing there, a folder, a pipe, a link out of the device folder)
// is refused the same way with nothing handed over.
TEST_F(HostFileSystemTest, ReadFileInPiecesGivesTheFileInOrderAndRefusesWhatReadFileRefuses) {
    constexpr std::size_t kPiece = 4096;
    std::string big(3 * kPiece + 1, '\0');
    // Steps of 251 do not line up with the pieces, so these differ: the ones at 0, 4096 and 8192
    // begin with the bytes 0, 16 and 32.
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7 + i / 251);
    // The sizes lie on both sides of one full piece, and the last leaves a single byte for a
    // fourth piece. For size 0 the callback must not run at all, since it rejects an empty piece.
    const std::size_t sizes[] = {0, 1, kPiece - 1, kPiece, kPiece + 1, 3 * kPiece + 1};
    for (const std::size_t size : sizes) {
        SCOPED_TRACE(size);
        device.WriteBytes("\\Windows\\pieces.dat", big.substr(0, size));
        std::string joined;
        std::size_t largest = 0;
        ASSERT_TRUE(files()
                        .ReadFileInPieces(u"\\WINDOWS\\Pieces.dat", kPiece,
                                          [&](std::string_view piece) {
                                              EXPECT_FALSE(piece.empty());
                                              largest = std::max(largest, piece.size());
                                              joined += piece;
                                          })
                        .ok());
        EXPECT_EQ(joined, big.substr(0, size));
        EXPECT_LE(largest, kPiece);
    }

    // The pipe has no writer, so an ordinary blocking open for reading would hang here.
    ASSERT_EQ(::mkfifo((device.root() / "Windows" / "pipe.dat").c_str(), 0644), 0);
    const fs::path elsewhere = device.outside() / "secret.dat";
    std::ofstream(elsewhere) << "outside";
    fs::create_symlink(elsewhere, device.root() / "Windows" / "escape.dat");
    // ReadFile serves as the reference: kind and message are compared between the two calls, so
    // the wording does not have to be repeated here.
    for (const char16_t* path : {u"\\Windows\\missing.dat", u"\\Windows", u"\\Windows\\pipe.dat",
                                 u"\\Windows\\escape.dat"}) {
        SCOPED_TRACE(ToUtf8(path));
        std::string bytes;
        const Status whole = files().ReadFile(path, &bytes);
        ASSERT_FALSE(whole.ok());
        bool handed = false;
        const Status inPieces =
            files().ReadFileInPieces(path, kPiece, [&handed](std::string_view) { handed = true; });
        EXPECT_EQ(inPieces.kind(), whole.kind());
        EXPECT_EQ(inPieces.message(), whole.message());
        EXPECT_FALSE(handed);
    }
}

TEST_F(HostFileSystemTest, ReadFileOfAMissingFileIsNotFoundAndNamesIt) {
    // The old content is a marker: a read that fails must leave the caller's string as it was.
    std::string bytes = "kept";
    const Status status = files().ReadFile(u"\\Windows\\missing.dat", &bytes);
    EXPECT_EQ(status.kind(), Status::Kind::notFound);
    EXPECT_NE(status.message().find("\\Windows\\missing.dat"), std::string::npos)
        << status.message();
    EXPECT_EQ(bytes, "kept");
    device.WriteBytes("\\Windows\\x", "");
    // The folder is there, so the answer is ioError; notFound is kept for a path with nothing at
    // its end.
    EXPECT_EQ(files().ReadFile(u"\\Windows", &bytes).kind(), Status::Kind::ioError);
}

TEST_F(HostFileSystemTest, WriteFileReplacesTheWholeFileAndLeavesNothingElse) {
    device.WriteBytes("\\Windows\\dyncompdict.dat", std::string(1000, 'o'));
    // The path differs in case from the file on disk. If it were not matched to the existing name,
    // a second file would appear and the listing below would hold two names.
    ASSERT_TRUE(files().WriteFile(u"\\windows\\DYNCOMPDICT.dat", "new").ok());
    EXPECT_EQ(device.ReadBytes("\\Windows\\dyncompdict.dat"), "new");
    EXPECT_EQ(Listing(device.root() / "Windows"), std::set<std::string>{"dyncompdict.dat"});
}

TEST_F(HostFileSystemTest, WriteFileKeepsThePermissionsOfTheFileItReplaces) {
    device.WriteBytes("\\Windows\\a.dat", "old");
    // Mode 0604 skips the group, which a newly created file would hardly do by itself. Finding it
    // after the write shows that the mode was carried over from the old file.
    fs::permissions(device.HostPath("\\Windows\\a.dat"),
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    ASSERT_TRUE(files().WriteFile(u"\\Windows\\a.dat", "new").ok());
    EXPECT_EQ(fs::status(device.HostPath("\\Windows\\a.dat")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
}

TEST_F(HostFileSystemTest, FailedWritesLeaveTheOldFileAndNoTemporaryFile) {
    device.WriteBytes("\\Windows\\readonly.dat", "old");
    MakeReadOnly("\\Windows\\readonly.dat");
    fs::create_directories(device.root() / "Windows" / "folder.dat");
    // The three refusals are a target that is read-only, a parent folder that is missing, and a
    // folder standing where the file should go. Each message must name the device path as the
    // caller gave it, along with the reason.
    struct Case {
        const char16_t* path;
        const char* why;
    } cases[] = {
        {u"\\Windows\\readonly.dat", "read-only"},
        {u"\\Windows\\Missing Folder\\new.dat", "folder does not exist"},
        {u"\\Windows\\folder.dat", "folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.path));
        const Status status = files().WriteFile(c.path, "new bytes");
        EXPECT_EQ(status.kind(), Status::Kind::ioError);
        EXPECT_NE(status.message().find(ToUtf8(c.path)), std::string::npos) << status.message();
        EXPECT_NE(status.message().find(c.why), std::string::npos) << status.message();
    }
    EXPECT_EQ(device.ReadBytes("\\Windows\\readonly.dat"), "old");
    EXPECT_EQ(Listing(device.root() / "Windows"),
              (std::set<std::string>{"readonly.dat", "folder.dat"}));
    // A write does not create the parent folder it lacks.
    EXPECT_FALSE(fs::exists(device.root() / "Windows" / "Missing Folder"));
}

// The write fails once the temporary file holds part of the bytes: a file-size limit, set in a
// child process so that the test's own files are not bound by it, stops it as a full disk would.
// The signal such a limit raises does not end the process: the host file system ignores it.
TEST_F(HostFileSystemTest, AWriteThatFailsHalfwayRemovesItsTemporaryFile) {
    device.WriteBytes("\\Windows\\big.dat", "old");
    // The child's assertions would not reach the parent, so it sends the message through this pipe
    // and tells success or failure by its exit code.
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, so it runs neither the fixture's destructor nor the rest of
    // the test program, both of which belong to the parent.
    if (child == 0) {
        ::close(pipeEnds[0]);
        // 65536 bytes is a sixteenth of the 1 MiB written below, so the limit strikes after part
        // of the data is on disk.
        const struct rlimit limit = {65536, 65536};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const Status status = files().WriteFile(u"\\Windows\\big.dat", std::string(1 << 20, 'n'));
        const std::string message = status.message();
        (void)!::write(pipeEnds[1], message.data(), message.size());
        ::_exit(status.ok() ? 1 : 0);
    }
    ::close(pipeEnds[1]);
    // The parent's own write end is closed by now. While it stayed open, read would never report
    // the end of the data and the loop would wait for ever.
    std::string message;
    char buffer[256];
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, static_cast<std::size_t>(got));
    ::close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Exit code 0 means that the write was refused as intended. WIFEXITED also rules out that the
    // signal ended the child.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write did not fail";
    EXPECT_EQ(message, "Cannot write \"\\Windows\\big.dat\": File too large.");
    EXPECT_EQ(device.ReadBytes("\\Windows\\big.dat"), "old");
    EXPECT_EQ(Listing(device.root() / "Windows"), std::set<std::string>{"big.dat"});
}

TEST_F(HostFileSystemTest, HostPathsAreWrittenWhereTheyPoint) {
    // This path starts with a forward slash and lies outside the device folder, so it is a host
    // path and the rule that confines device paths does not bind it.
    const Text path = FromUtf8((device.outside() / "list.cpx").string());
    ASSERT_TRUE(files().WriteFile(path, "exported").ok());
    std::string bytes;
    ASSERT_TRUE(files().ReadFile(path, &bytes).ok());
    EXPECT_EQ(bytes, "exported");
    EXPECT_EQ(Listing(device.outside()), std::set<std::string>{"list.cpx"});
}

TEST_F(HostFileSystemTest, CopyFileHonoursFailIfExists) {
    device.WriteBytes("\\Windows\\from.txt", "source");
    device.WriteBytes("\\Windows\\to.txt", "target");

    // The last argument is failIfExists. True refuses an existing target and leaves its bytes
    // alone, false replaces it, and true does no harm when the target is not there yet, as the
    // third copy shows.
    EXPECT_EQ(files().CopyFile(u"\\Windows\\from.txt", u"\\Windows\\to.txt", true).kind(),
              Status::Kind::ioError);
    EXPECT_EQ(device.ReadBytes("\\Windows\\to.txt"), "target");

    ASSERT_TRUE(files().CopyFile(u"\\Windows\\from.txt", u"\\Windows\\to.txt", false).ok());
    EXPECT_EQ(device.ReadBytes("\\Windows\\to.txt"), "source");

    ASSERT_TRUE(files().CopyFile(u"\\Windows\\from.txt", u"\\Windows\\new.txt", true).ok());
    EXPECT_EQ(device.ReadBytes("\\Windows\\new.txt"), "source");
    EXPECT_EQ(device.ReadBytes("\\Windows\\from.txt"), "source");
    EXPECT_EQ(Listing(device.root() / "Windows"),
              (std::set<std::string>{"from.txt", "to.txt", "new.txt"}));
}

TEST_F(HostFileSystemTest, CopyFileOfAMissingSourceTouchesNothing) {
    device.WriteBytes("\\Windows\\to.txt", "target");
    // The missing source has to be noticed before the target is touched, or the old bytes would be
    // lost with nothing to replace them.
    EXPECT_EQ(files().CopyFile(u"\\Windows\\missing.txt", u"\\Windows\\to.txt", false).kind(),
              Status::Kind::notFound);
    EXPECT_EQ(device.ReadBytes("\\Windows\\to.txt"), "target");
}

TEST_F(HostFileSystemTest, ACopyCarriesTheReadOnlyBitAndCannotReplaceAReadOnlyFile) {
    device.WriteBytes("\\Windows\\locked.txt", "locked");
    MakeReadOnly("\\Windows\\locked.txt");
    ASSERT_TRUE(files().CopyFile(u"\\Windows\\locked.txt", u"\\Windows\\copy.txt", false).ok());
    EXPECT_EQ(device.ReadBytes("\\Windows\\copy.txt"), "locked");
    // The copy takes over the mode of its source, which in turn protects the copy: the next
    // CopyFile onto it fails until ResetAttributes gives back the write bit.
    EXPECT_TRUE(IsReadOnly("\\Windows\\copy.txt"));

    device.WriteBytes("\\Windows\\other.txt", "other");
    EXPECT_EQ(files().CopyFile(u"\\Windows\\other.txt", u"\\Windows\\copy.txt", false).kind(),
              Status::Kind::ioError);
    EXPECT_EQ(device.ReadBytes("\\Windows\\copy.txt"), "locked");

    ASSERT_TRUE(files().ResetAttributes(u"\\Windows\\copy.txt").ok());
    EXPECT_FALSE(IsReadOnly("\\Windows\\copy.txt"));
    EXPECT_TRUE(files().CopyFile(u"\\Windows\\other.txt", u"\\Windows\\copy.txt", false).ok());
    EXPECT_EQ(device.ReadBytes("\\Windows\\copy.txt"), "other");
}

TEST_F(HostFileSystemTest, RenameFileNeverReplacesAnExistingFile) {
    device.WriteBytes("\\Windows\\a.txt", "a");
    device.WriteBytes("\\Windows\\b.txt", "b");
    // B.TXT is matched to b.txt and so counts as taken, although a host that tells case apart
    // could hold both names. The file must stay under its old name with both contents unchanged.
    const Status status = files().RenameFile(u"\\Windows\\a.txt", u"\\Windows\\B.TXT");
    EXPECT_EQ(status.kind(), Status::Kind::ioError);
    EXPECT_NE(status.message().find("\\Windows\\a.txt"), std::string::npos) << status.message();
    EXPECT_EQ(device.ReadBytes("\\Windows\\a.txt"), "a");
    EXPECT_EQ(device.ReadBytes("\\Windows\\b.txt"), "b");

    EXPECT_EQ(files().RenameFile(u"\\Windows\\missing.txt", u"\\Windows\\c.txt").kind(),
              Status::Kind::notFound);
}

TEST_F(HostFileSystemTest, RenameFileMovesEvenAReadOnlyFile) {
    device.WriteBytes("\\Windows\\dict.txt", "dictionary");
    MakeReadOnly("\\Windows\\dict.txt");
    // Moving a name changes the folder and not the file, so the read-only bit is no obstacle here,
    // unlike for DeleteFile and for replacing a file.
    ASSERT_TRUE(files().RenameFile(u"\\Windows\\dict.txt", u"\\Windows\\dict.bak").ok());
    EXPECT_FALSE(device.Exists("\\Windows\\dict.txt"));
    EXPECT_EQ(device.ReadBytes("\\Windows\\dict.bak"), "dictionary");
}

TEST_F(HostFileSystemTest, DeleteFileRefusesReadOnlyFilesAndFolders) {
    device.WriteBytes("\\Windows\\a.txt", "a");
    ASSERT_TRUE(files().DeleteFile(u"\\Windows\\A.txt").ok());
    EXPECT_FALSE(device.Exists("\\Windows\\a.txt"));
    EXPECT_EQ(files().DeleteFile(u"\\Windows\\a.txt").kind(), Status::Kind::notFound);

    device.WriteBytes("\\Windows\\locked.txt", "locked");
    MakeReadOnly("\\Windows\\locked.txt");
    // The host itself asks only for write permission on the folder when a name is removed, so this
    // refusal has to come from the file system class looking at the file's own bit.
    EXPECT_EQ(files().DeleteFile(u"\\Windows\\locked.txt").kind(), Status::Kind::ioError);
    EXPECT_TRUE(device.Exists("\\Windows\\locked.txt"));
    ASSERT_TRUE(files().ResetAttributes(u"\\Windows\\locked.txt").ok());
    EXPECT_TRUE(files().DeleteFile(u"\\Windows\\locked.txt").ok());
    EXPECT_FALSE(device.Exists("\\Windows\\locked.txt"));

    // DeleteFile is for files only; a folder is refused and stays.
    EXPECT_EQ(files().DeleteFile(u"\\Windows").kind(), Status::Kind::ioError);
    EXPECT_TRUE(device.Exists("\\Windows"));
}

TEST_F(HostFileSystemTest, ExistsAndLengthTellFilesFromFoldersAndMissingPaths) {
    device.WriteBytes("\\Windows\\five.txt", "12345");
    EXPECT_TRUE(files().Exists(u"\\windows\\FIVE.txt"));
    EXPECT_TRUE(files().Exists(u"\\Windows"));
    EXPECT_FALSE(files().Exists(u"\\Windows\\missing.txt"));
    EXPECT_EQ(files().Length(u"\\Windows\\five.txt"), 5u);
    // Length has a value only for a regular file. A folder exists but gives none, so an empty
    // answer does not prove that the path is missing.
    EXPECT_EQ(files().Length(u"\\Windows"), std::nullopt);
    EXPECT_EQ(files().Length(u"\\Windows\\missing.txt"), std::nullopt);
    EXPECT_EQ(files().ResetAttributes(u"\\Windows\\missing.txt").kind(), Status::Kind::notFound);
}

TEST_F(HostFileSystemTest, WhatIsNotARegularFileIsNeitherReadNorReplaced) {
    // Nothing here opens the pipe: with no writer, opening it to read would wait for ever.
    const fs::path pipe = device.root() / "Windows" / "pipe.dat";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    device.WriteBytes("\\Windows\\source.dat", "source");
    // Looks at the name itself, without opening the pipe and without following a link, so the
    // check cannot hang and would notice if the name had been replaced.
    const auto stillAPipe = [&] { return fs::is_fifo(fs::symlink_status(pipe)); };

    const Status written = files().WriteFile(u"\\Windows\\PIPE.dat", "new");
    EXPECT_EQ(written.kind(), Status::Kind::ioError);
    EXPECT_NE(written.message().find("not a file"), std::string::npos) << written.message();
    EXPECT_TRUE(stillAPipe());
    EXPECT_EQ(files().CopyFile(u"\\Windows\\source.dat", u"\\Windows\\pipe.dat", false).kind(),
              Status::Kind::ioError);
    EXPECT_TRUE(stillAPipe());
    EXPECT_EQ(Listing(device.root() / "Windows"),
              (std::set<std::string>{"pipe.dat", "source.dat"}));

    // A device node first: were non-regular files opened and read, the pipe below would hang.
    std::string bytes = "kept";
    const Status node = files().ReadFile(u"/dev/null", &bytes);
    // An ASSERT rather than an EXPECT: if the device node were read after all, the test ends here
    // and never gets to the pipe.
    ASSERT_EQ(node.kind(), Status::Kind::ioError) << node.message();
    EXPECT_NE(node.message().find("\"/dev/null\": it is not a file."), std::string::npos)
        << node.message();
    EXPECT_EQ(files().Length(u"/dev/null"), std::nullopt);

    const Status read = files().ReadFile(u"\\Windows\\pipe.dat", &bytes);
    EXPECT_EQ(read.kind(), Status::Kind::ioError);
    EXPECT_NE(read.message().find("\"\\Windows\\pipe.dat\": it is not a file."), std::string::npos)
        << read.message();
    EXPECT_EQ(bytes, "kept");
    EXPECT_EQ(files().Length(u"\\Windows\\pipe.dat"), std::nullopt);
    // Refusing the source must also leave no empty or partial target behind.
    EXPECT_EQ(files().CopyFile(u"\\Windows\\pipe.dat", u"\\Windows\\copy.dat", false).kind(),
              Status::Kind::ioError);
    EXPECT_FALSE(device.Exists("\\Windows\\copy.dat"));
}

TEST_F(HostFileSystemTest, DevicePathsThatLinksLeadOutOfTheRootAreRefused) {
    const fs::path elsewhere = device.outside() / "elsewhere";
    fs::create_directories(elsewhere);
    std::ofstream(elsewhere / "secret.dat") << "outside";
    fs::create_directory_symlink(elsewhere, device.root() / "Linked");
    fs::create_symlink(elsewhere / "secret.dat", device.root() / "Windows" / "escape.dat");
    device.WriteBytes("\\Windows\\inside.dat", "inside");

    // The paths cover a file beneath a linked folder, a new name beneath it, the link itself and a
    // link to a file. LINKED is refused only if it is first matched to Linked ignoring case; taken
    // as a new name it would seem to lie inside the root.
    const char16_t* const outsidePaths[] = {
        u"\\Linked\\secret.dat",
        u"\\LINKED\\new.dat",
        u"\\Linked",
        u"\\Windows\\escape.dat",
    };
    for (const char16_t* path : outsidePaths) {
        SCOPED_TRACE(ToUtf8(path));
        std::string bytes = "kept";
        const Status read = files().ReadFile(path, &bytes);
        EXPECT_EQ(read.kind(), Status::Kind::ioError);
        EXPECT_NE(
            read.message().find("\"" + ToUtf8(path) + "\": it lies outside the device folder."),
            std::string::npos)
            << read.message();
        EXPECT_EQ(bytes, "kept");
        // The calls run one after another while the list is built, and the results are checked
        // afterwards. The path is used both as source and as target, and in the second rename as
        // the folder of the target.
        const std::vector<Status> refused = {
            files().WriteFile(path, "new"),
            files().CopyFile(u"\\Windows\\inside.dat", path, false),
            files().CopyFile(path, u"\\Windows\\copy.dat", false),
            files().RenameFile(path, u"\\Windows\\renamed.dat"),
            files().RenameFile(u"\\Windows\\inside.dat", Text(path) + u"\\x"),
            files().DeleteFile(path),
            files().ResetAttributes(path),
        };
        for (const Status& status : refused) {
            EXPECT_EQ(status.kind(), Status::Kind::ioError);
            EXPECT_NE(status.message().find("lies outside the device folder"), std::string::npos)
                << status.message();
        }
        // Exists answers false for a refused path although something may be there; LookFor is the
        // call that reports the refusal.
        EXPECT_FALSE(files().Exists(path));
        EXPECT_EQ(files().Length(path), std::nullopt);
    }
    // Nothing may have happened beyond the link: new.dat was not created there and secret.dat was
    // neither changed nor removed.
    EXPECT_EQ(Listing(elsewhere), std::set<std::string>{"secret.dat"});
    std::ifstream secret(elsewhere / "secret.dat");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(secret), {}), "outside");
    // Nor was anything brought in: copy.dat and renamed.dat are absent, and inside.dat was not
    // moved away.
    EXPECT_EQ(Listing(device.root() / "Windows"),
              (std::set<std::string>{"escape.dat", "inside.dat"}));
    EXPECT_TRUE(fs::is_symlink(device.root() / "Linked"));

    // Host paths, as a file dialog gives them, go where they point.
    std::string bytes;
    ASSERT_TRUE(files()
                    .ReadFile(FromUtf8((device.root() / "Linked" / "secret.dat").string()), &bytes)
                    .ok());
    EXPECT_EQ(bytes, "outside");
}

// A loop of links is said to be one, not taken for a way out of the device folder.
TEST_F(HostFileSystemTest, DevicePathsThroughALoopOfLinksAreRefusedAsALoop) {
    // The first link names itself, while Loop and Round name each other. Relative targets are
    // resolved from the folder that holds the link, so these loops close inside the device folder.
    fs::create_symlink("loop.dat", device.root() / "Windows" / "loop.dat");
    fs::create_directory_symlink("Round", device.root() / "Loop");
    fs::create_directory_symlink("Loop", device.root() / "Round");
    device.WriteBytes("\\Windows\\inside.dat", "inside");
    // The loop is met in the last component, in a folder above it, and under a name that first has
    // to be matched ignoring case.
    for (const char16_t* path : {u"\\Windows\\loop.dat", u"\\Loop\\x.dat", u"\\round"}) {
        SCOPED_TRACE(ToUtf8(path));
        const std::string why =
            " \"" + ToUtf8(path) + "\": its symbolic links lead round in a loop.";
        std::string bytes = "kept";
        EXPECT_EQ(files().ReadFile(path, &bytes).message(), "Cannot read" + why);
        EXPECT_EQ(bytes, "kept");
        EXPECT_EQ(files().WriteFile(path, "new").message(), "Cannot write" + why);
        EXPECT_EQ(files().CopyFile(u"\\Windows\\inside.dat", path, false).message(),
                  "Cannot write" + why);
        EXPECT_EQ(files().DeleteFile(path).message(), "Cannot delete" + why);
        EXPECT_EQ(files().LookFor(path).message(), "Cannot look for" + why);
        EXPECT_EQ(files().LookFor(path).kind(), Status::Kind::ioError);
        EXPECT_FALSE(files().Exists(path));
    }
    // A host path, as a file dialog gives it, is written through a link, but a loop names no
    // file: it is not replaced.
    const std::string host = (device.root() / "Windows" / "loop.dat").string();
    EXPECT_EQ(files().WriteFile(FromUtf8(host), "new").message(),
              "Cannot write \"" + host + "\": its symbolic links lead round in a loop.");
    // Replacing the link with a plain file would have ended the loop, but also destroyed the link;
    // it has to be there still.
    EXPECT_TRUE(fs::is_symlink(device.root() / "Windows" / "loop.dat"));
    EXPECT_EQ(Listing(device.root() / "Windows"),
              (std::set<std::string>{"inside.dat", "loop.dat"}));
}

TEST_F(HostFileSystemTest, LookForTellsWhatIsThereFromNothingFromWhatCannotBeLookedAt) {
    fs::create_directory_symlink(device.outside(), device.root() / "Out");
    device.WriteBytes("\\Windows\\a.dat", "a");
    EXPECT_TRUE(files().LookFor(u"\\WINDOWS\\A.DAT").ok());
    EXPECT_TRUE(files().LookFor(u"\\Windows").ok());  // a folder counts
    // The kind tells the two failures apart: notFound says that nothing is there, ioError that the
    // question could not be answered. Exists gives false for both.
    const Status missing = files().LookFor(u"\\Windows\\b.dat");
    EXPECT_EQ(missing.kind(), Status::Kind::notFound);
    const Status out = files().LookFor(u"\\Out\\a.dat");
    EXPECT_EQ(out.kind(), Status::Kind::ioError);
    EXPECT_EQ(out.message(),
              "Cannot look for \"\\Out\\a.dat\": it lies outside the device folder.");
}

TEST_F(HostFileSystemTest, LinksThatStayInsideTheRootAreFollowed) {
    fs::create_directory_symlink(device.root() / "Windows", device.root() / "Alias");
    device.WriteBytes("\\Windows\\a.dat", "old");
    fs::create_symlink("a.dat", device.root() / "Windows" / "link.dat");

    // Matching goes on beyond a link: alias finds Alias, and A.dat is then looked up in the folder
    // it leads to.
    ASSERT_TRUE(files().WriteFile(u"\\alias\\A.dat", "via the folder link").ok());
    EXPECT_EQ(device.ReadBytes("\\Windows\\a.dat"), "via the folder link");
    ASSERT_TRUE(files().WriteFile(u"\\Windows\\link.dat", "via the file link").ok());
    // The new file has to take the place of a.dat and not of link.dat. A rename onto the link's
    // own name would turn it into a plain file and leave a.dat with the old text.
    EXPECT_TRUE(fs::is_symlink(device.root() / "Windows" / "link.dat"));
    EXPECT_EQ(device.ReadBytes("\\Windows\\a.dat"), "via the file link");
    std::string bytes;
    ASSERT_TRUE(files().ReadFile(u"\\Alias\\link.dat", &bytes).ok());
    EXPECT_EQ(bytes, "via the file link");
    EXPECT_TRUE(files().Exists(u"\\Alias\\link.dat"));
    // The length is that of the text in a.dat, 17 bytes, and not that of the link's own target
    // name, which has 5.
    EXPECT_EQ(files().Length(u"\\Alias\\link.dat"), 17u);
}

// A program's own scratch names (a working copy, a staged file, a backup) are names only: a link
// put there is replaced as a name, and its attributes are never reset through it, whatever file
// of the device it names.
TEST_F(HostFileSystemTest, ScratchNamesAreReplacedAsNamesAndNoAttributeChangesThroughALink) {
    device.WriteBytes("\\Windows\\dyncompdict.dat", "completion list");
    device.WriteBytes("\\Windows\\custom.dic", "custom");
    device.WriteBytes("\\Windows\\autocorrect.txt", "dictionary");
    MakeReadOnly("\\Windows\\custom.dic");
    // Each of the three names the program will use is a link to another file of the device, so
    // following one would damage that file: two lead to custom.dic, which is read-only, and this
    // one to the completion list.
    fs::create_symlink("../Windows/dyncompdict.dat", device.root() / "Temp" / "autocorrect.txt");
    fs::create_symlink("custom.dic", device.root() / "Windows" / "autocorrect.txt.new");
    fs::create_symlink("custom.dic", device.root() / "Windows" / "autocorrect2.txt");

    // CopyFile puts a new file in place of a link at the target, whereas WriteFile writes through
    // one. WriteScratchFile is the form of writing that replaces the link.
    ASSERT_TRUE(
        files().CopyFile(u"\\Windows\\autocorrect.txt", u"\\Temp\\autocorrect.txt", false).ok());
    ASSERT_TRUE(files().WriteScratchFile(u"\\Windows\\autocorrect.txt.new", "staged").ok());
    // Changing a mode follows links, so carrying this out would take the read-only bit off
    // custom.dic. It is refused, and the link stays as it was.
    const Status reset = files().ResetAttributes(u"\\Windows\\autocorrect2.txt");
    EXPECT_EQ(reset.message(),
              "Cannot change the attributes of \"\\Windows\\autocorrect2.txt\": "
              "it is a symbolic link.");

    // First the files the links pointed at, which must be unchanged, then the names themselves,
    // two of which are now plain files with the new content.
    EXPECT_EQ(device.ReadBytes("\\Windows\\dyncompdict.dat"), "completion list");
    EXPECT_EQ(device.ReadBytes("\\Windows\\custom.dic"), "custom");
    EXPECT_TRUE(IsReadOnly("\\Windows\\custom.dic"));
    EXPECT_FALSE(fs::is_symlink(device.root() / "Temp" / "autocorrect.txt"));
    EXPECT_EQ(device.ReadBytes("\\Temp\\autocorrect.txt"), "dictionary");
    EXPECT_FALSE(fs::is_symlink(device.root() / "Windows" / "autocorrect.txt.new"));
    EXPECT_EQ(device.ReadBytes("\\Windows\\autocorrect.txt.new"), "staged");
    EXPECT_TRUE(fs::is_symlink(device.root() / "Windows" / "autocorrect2.txt"));
    // A name that is not a link is reset as before.
    MakeReadOnly("\\Windows\\autocorrect.txt");
    ASSERT_TRUE(files().ResetAttributes(u"\\Windows\\autocorrect.txt").ok());
    EXPECT_FALSE(IsReadOnly("\\Windows\\autocorrect.txt"));
}

// A temporary file that a live write holds (locked) is never taken for a dead run's, and a
// folder this run does not write (a device folder nested in this one) is never swept: only the
// unlocked temporaries beside the file written go.
TEST_F(HostFileSystemTest, AWriteRemovesOnlyTheDeadTemporariesOfItsOwnFolder) {
    // The planted names follow the pattern of a temporary file: a dot, the program's name, another
    // dot, six characters and .tmp.
    const std::string name = "." + ToUtf8(DeviceRoot::ProgramNameOf(TestDevice::kModuleFileName));
    device.WriteBytes("\\Windows\\" + name + ".Dead01.tmp", "dead");
    device.WriteBytes("\\Windows\\" + name + ".Live01.tmp", "live");
    device.WriteBytes("\\Windows\\Inner\\Windows\\" + name + ".Dead02.tmp", "nested");
    // A flock lock belongs to the open file and not to the process. The write in this same process
    // opens the file anew, so it finds the lock held just as it would if another program held it.
    const int live =
        ::open(device.HostPath("\\Windows\\" + name + ".Live01.tmp").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(live, 0);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);

    // Writing any file in the folder sets off the sweep; list.dat has nothing to do with the
    // leftovers.
    ASSERT_TRUE(files().WriteFile(u"\\Windows\\list.dat", "list").ok());
    EXPECT_FALSE(device.Exists("\\Windows\\" + name + ".Dead01.tmp"));
    EXPECT_EQ(device.ReadBytes("\\Windows\\" + name + ".Live01.tmp"), "live");
    EXPECT_EQ(device.ReadBytes("\\Windows\\Inner\\Windows\\" + name + ".Dead02.tmp"), "nested");
    ::close(live);
}

TEST_F(HostFileSystemTest, AHostPathLinkIsWrittenThrough) {
    const fs::path real = device.outside() / "real.cpx";
    std::ofstream(real) << "old";
    fs::create_symlink(real, device.outside() / "link.cpx");
    ASSERT_TRUE(files().WriteFile(FromUtf8((device.outside() / "link.cpx").string()), "new").ok());
    // A rename over link.cpx itself would make it a plain file and leave real.cpx old, so both the
    // link and the real file's content are checked.
    EXPECT_TRUE(fs::is_symlink(device.outside() / "link.cpx"));
    std::ifstream in(real);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new");
}

// A replaced file keeps its group (and, for the superuser, its owner): the members of the group
// could read it before the save and still can after it.
TEST_F(HostFileSystemTest, AReplacedFileKeepsItsOwnerAndGroup) {
    // The superuser may give a file to any group, so a fixed number will do. Other users may hand
    // a file only to a group they belong to, and need the search below.
    gid_t group = 65534;
    if (::geteuid() != 0) {
        // Asked with size 0, getgroups gives only the number of groups; the second call fills the
        // list, which is then cut to what was really returned. The max with 0 turns an error
        // result of -1 into an empty list.
        std::vector<gid_t> groups(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
        groups.resize(static_cast<std::size_t>(
            std::max(::getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
        // The user's current group will not do: a new file commonly gets it anyway, so the test
        // would pass even if the group were not carried over.
        const auto other =
            std::find_if(groups.begin(), groups.end(), [](gid_t g) { return g != ::getegid(); });
        if (other == groups.end())
            GTEST_SKIP() << "this user belongs to no second group";
        group = *other;
    }
    // Only the superuser can change the owner, so for others it stays their own and the owner
    // check merely confirms that nothing changed.
    const uid_t owner = ::geteuid() == 0 ? 65534 : ::geteuid();
    device.WriteBytes("\\Windows\\shared.dat", "old");
    const fs::path host = device.HostPath("\\Windows\\shared.dat");
    ASSERT_EQ(::chown(host.c_str(), owner, group), 0);
    ASSERT_EQ(::chmod(host.c_str(), 0640), 0);

    ASSERT_TRUE(files().WriteFile(u"\\Windows\\shared.dat", "new").ok());
    struct stat info;
    ASSERT_EQ(::stat(host.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, owner);
    EXPECT_EQ(info.st_gid, group);
    // The mask drops the bits for the file type and leaves the permission and special bits.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(device.ReadBytes("\\Windows\\shared.dat"), "new");
}

// Another user's file in a folder everyone may write: this user may not write the file, so it
// is read-only, although a rename inside the folder could replace it. Run as another user in a
// child process, which needs the superuser to switch.
TEST_F(HostFileSystemTest, AnotherUsersFileThatThisUserMayNotWriteIsReadOnly) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "switching to another user needs the superuser";
    const fs::path folder = device.outside() / "shared";
    fs::create_directory(folder);
    // The other user has to pass through this folder to reach the one below it, so both are opened
    // to everyone. The file itself gets mode 0644, which lets that user read it but not write it.
    fs::permissions(device.outside(), fs::perms::all);
    fs::permissions(folder, fs::perms::all);
    const fs::path file = folder / "list.cpx";
    std::ofstream(file, std::ios::binary) << "theirs";
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);

    // 0 iff both changes were refused.
    const int result = testing::RunAsUnprivilegedUser([&] {
        const Text path = FromUtf8(file.string());
        // Both calls run whatever the first one gives, and the exit code tells which of them went
        // through; a write that succeeded is reported first.
        const bool written = files().WriteFile(path, "mine").ok();
        const bool deleted = files().DeleteFile(path).ok();
        return written ? 1 : deleted ? 2 : 0;
    });
    EXPECT_EQ(result, 0) << "1: written, 2: deleted, 3: no switch";
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "theirs");
}

// The order that makes a replaced file durable: the temporary file's bytes are flushed, then
// that same file is renamed over the target, then the folder is flushed so the rename stays.
// The write's system calls are watched through the host's seam, each passed on to the system.
TEST_F(HostFileSystemTest, AWriteFlushesTheTemporaryFileBeforeItsRenameAndTheFolderAfter) {
    // Each call as "flush <inode>" or "rename <inode> to <path>".
    std::vector<std::string> calls;
    DurableWriteCalls& inUse = DurableWriteCallsInUse();
    // Files are noted by inode because the name changes during the write while the inode does not.
    // That is how the file flushed can be recognised as the one renamed.
    inUse.flush = [&](int fd) {
        struct stat info;
        calls.push_back("flush " + std::to_string(::fstat(fd, &info) == 0 ? info.st_ino : 0));
        return ::fsync(fd);
    };
    inUse.rename = [&](const char* from, const char* to) {
        struct stat info;
        // The inode has to be looked up before the rename, since the old name is gone afterwards.
        calls.push_back("rename " + std::to_string(::lstat(from, &info) == 0 ? info.st_ino : 0) +
                        " to " + to);
        return ::rename(from, to);
    };
    // The destructor puts the real calls back even when an ASSERT leaves the test early. The
    // lambdas refer to the local calls vector, so they must not outlive it; restore is declared
    // later and is therefore destroyed first.
    struct Restore {
        DurableWriteCalls& calls;
        ~Restore() { calls = DurableWriteCalls{}; }
    } restore{inUse};

    device.WriteBytes("\\Windows\\a.dat", "old");
    ASSERT_TRUE(files().WriteFile(u"\\Windows\\a.dat", "new").ok());
    const fs::path target = device.HostPath("\\Windows\\a.dat");
    // Taken after the write, so the target's inode is now that of the former temporary file.
    struct stat file, folder;
    ASSERT_EQ(::stat(target.c_str(), &file), 0);
    ASSERT_EQ(::stat(target.parent_path().c_str(), &folder), 0);
    // The whole list is compared, so a call too many, a call missing or a different order fails
    // the test. For example, flushing the folder before the rename would swap the last two
    // entries.
    const std::vector<std::string> expected = {
        "flush " + std::to_string(file.st_ino),
        "rename " + std::to_string(file.st_ino) + " to " + target.string(),
        "flush " + std::to_string(folder.st_ino)};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(device.ReadBytes("\\Windows\\a.dat"), "new");
}

// A rename that the system refuses after the temporary file is written in full: another user's
// file that everyone may write, in a folder everyone may write but whose sticky bit lets only
// a file's owner replace it. The write fails with the system's reason, the old bytes stay, and
// the temporary file is gone.
TEST_F(HostFileSystemTest, ARenameThatFailsIsAFailedWriteAndLeavesNoTemporaryFile) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "a file of another user needs the superuser";
    const fs::path folder = device.outside() / "sticky";
    fs::create_directory(folder);
    fs::permissions(device.outside(), fs::perms::all);
    // The file below gets mode 0666, so the check for a read-only target lets it pass. What stops
    // the write is the sticky bit, and only at the rename, when the temporary file is already
    // complete.
    fs::permissions(folder, fs::perms::all | fs::perms::sticky_bit);
    const fs::path file = folder / "list.cpx";
    std::ofstream(file, std::ios::binary) << "theirs";
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::group_write | fs::perms::others_read |
                              fs::perms::others_write);

    const Text path = FromUtf8(file.string());
    // The text after the colon is the system's own for a refused operation. If the write were
    // turned away earlier with a reason of its own, the message would differ and the result would
    // be 2.
    const std::string expected = "Cannot write \"" + file.string() + "\": Operation not permitted.";
    // 0 iff the write failed with the rename's reason.
    const int result = testing::RunAsUnprivilegedUser([&] {
        const Status status = files().WriteFile(path, "mine");
        return status.ok() ? 1 : status.message() != expected ? 2 : 0;
    });
    EXPECT_EQ(result, 0) << "1: reported as written, 2: another message, 3: no switch";
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "theirs");
    // The temporary file stood in this same folder and belonged to the other user, who may remove
    // it in spite of the sticky bit.
    EXPECT_EQ(Listing(folder), std::set<std::string>{"list.cpx"});
}

}  // namespace
}  // namespace wordtools
