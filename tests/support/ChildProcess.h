#pragma once
// A process that a test starts on a device folder and may kill at any moment: the real programs,
// or a helper built beside the tests. Its standard output and error go to a file, its input is
// empty, and it runs on Qt's offscreen platform. Killed when the object goes if it still runs.

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace wordtools::testing {

// The folder the running test program is in, where the programs and helpers are built too.
std::filesystem::path Executables();

class ChildProcess {
public:
    // Starts program with the arguments on deviceRoot (through the host's environment
    // variable; the test's own WORDTOOLS_ variables are not passed on), plus moreEnvironment
    // ("NAME=value", each in the place of a variable of that name).
    ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                 const std::filesystem::path& deviceRoot, const std::filesystem::path& output,
                 const std::vector<std::string>& moreEnvironment = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    // Waits for the end; the exit code, or 128 + the signal that ended it.
    int Wait();
    // Kills at once (SIGKILL) and waits for the end.
    void Kill();

private:
    pid_t pid_ = -1;
};

// Runs program as ChildProcess does, in a child process whose files may grow to limitBytes at
// most (RLIMIT_FSIZE, set in the child alone), and waits for its end: the exit code, or 128 +
// the signal that ended it (SIGXFSZ, for a program that does not ignore it).
int RunWithFileSizeLimit(const std::filesystem::path& program,
                         const std::vector<std::string>& arguments,
                         const std::filesystem::path& deviceRoot,
                         const std::filesystem::path& output, unsigned long limitBytes);

// Runs attempt as a user without special rights and returns what it returns (0 to 255): for
// the superuser, who writes anywhere, as the user "nobody" in a child process (3 when the
// switch fails, -1 when the child does not end normally); for anyone else, in this process.
int RunAsUnprivilegedUser(const std::function<int()>& attempt);

}  // namespace wordtools::testing
