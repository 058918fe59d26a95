/*
 * Starts programs for tests and turns the way each one ended into a single int. ChildProcess
 * builds its argument and environment arrays, spawns, and keeps the child's pid in pid_, which is
 * positive only while a child is left to wait for; Wait sets it back and the destructor reads it
 * to decide whether to kill. The two free functions fork instead, since they must change a limit
 * or the user id inside the child before the work starts.
 */
#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "host/HostPlatform.h"

extern char** environ;

namespace wordtools::testing {

std::filesystem::path Executables() {
    // The kernel's link to the running binary, so the result depends neither on the current folder
    // nor on argv[0]. Throws filesystem_error when the link cannot be read.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

ChildProcess::ChildProcess(const std::filesystem::path& program,
                           const std::vector<std::string>& arguments,
                           const std::filesystem::path& deviceRoot,
                           const std::filesystem::path& output,
                           const std::vector<std::string>& moreEnvironment) {
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string entry = *variable;
        // The second prefix includes the "=", so only that exact variable is dropped:
        // QT_QPA_PLATFORM_PLUGIN_PATH still reaches the child.
        if (!entry.starts_with("WORDTOOLS_") && !entry.starts_with("QT_QPA_PLATFORM="))
            environment.push_back(entry);
    }
    environment.push_back(std::string(HostPlatform::kRootVariable) + "=" + deviceRoot.string());
    environment.push_back("QT_QPA_PLATFORM=offscreen");
    // A variable of moreEnvironment takes the place of one of the same name.
    for (const std::string& entry : moreEnvironment) {
        const std::size_t equals = entry.find('=');
        if (equals != std::string::npos) {
            // The name keeps its "=", so "QT_QPA_PLATFORM=minimal" removes
            // "QT_QPA_PLATFORM=offscreen" but not "QT_QPA_PLATFORMTHEME=x".
            const std::string name = entry.substr(0, equals + 1);
            std::erase_if(environment,
                          [&name](const std::string& other) { return other.starts_with(name); });
        }
        environment.push_back(entry);
    }
    std::vector<std::string> argv{program.string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());

    // These pointers lead into the strings of argv and environment, so neither vector may change
    // from here until the spawn. Both arrays end in a null pointer, as exec demands.
    std::vector<char*> argvPointers;
    for (std::string& argument : argv)
        argvPointers.push_back(argument.data());
    argvPointers.push_back(nullptr);
    std::vector<char*> environmentPointers;
    for (std::string& entry : environment)
        environmentPointers.push_back(entry.data());
    environmentPointers.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions run in the order they are added: standard error can copy standard output only
    // once that is the file. Sharing one open file, the two streams do not overwrite each other.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    const int error = ::posix_spawn(&pid_, argvPointers[0], &actions, nullptr, argvPointers.data(),
                                    environmentPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error instead of setting errno, and pid_ is unspecified after a
    // failure; -1 makes started() false.
    if (error != 0)
        pid_ = -1;
}

ChildProcess::~ChildProcess() {
    // The check also keeps -1 away from Kill, since kill(-1) signals every process the caller may
    // signal.
    if (pid_ > 0)
        Kill();
}

int ChildProcess::Wait() {
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    // Once the child is reaped the system may reuse its pid, so it is forgotten here.
    pid_ = -1;
    // A child ended by SIGKILL (9) gives 137; one that exits with 3 gives 3.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void ChildProcess::Kill() {
    ::kill(pid_, SIGKILL);
    // Reaps the child, so that no zombie stays behind, and resets pid_.
    Wait();
}

int RunWithFileSizeLimit(const std::filesystem::path& program,
                         const std::vector<std::string>& arguments,
                         const std::filesystem::path& deviceRoot,
                         const std::filesystem::path& output, unsigned long limitBytes) {
    std::vector<std::string> argv{program.string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> argvPointers;
    for (std::string& argument : argv)
        argvPointers.push_back(argument.data());
    argvPointers.push_back(nullptr);
    const std::string root = deviceRoot.string();
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        // The output is opened before the limit, so that what the program says gets through.
        const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        // The close-on-exec flag shuts these two descriptors at execv; the copies dup2 makes do
        // not inherit it and stay open.
        const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (out < 0 || in < 0 || ::dup2(out, STDOUT_FILENO) < 0 || ::dup2(out, STDERR_FILENO) < 0 ||
            ::dup2(in, STDIN_FILENO) < 0)
            ::_exit(120);
        // Soft and hard limit are equal, so a program without privileges cannot raise it again.
        // The limit outlives execv.
        const struct rlimit limit = {limitBytes, limitBytes};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(121);
        ::setenv(HostPlatform::kRootVariable, root.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::execv(argvPointers[0], argvPointers.data());
        ::_exit(122);
    }
    // Setup failures in the child come back as exit codes too: 120 for the files, 121 for the
    // limit, 122 when execv returns.
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int RunAsUnprivilegedUser(const std::function<int()>& attempt) {
    if (::geteuid() != 0)
        return attempt();
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    // The group changes first, because after setuid the process no longer has the right to change
    // it. Whatever attempt does to memory stays in the child; only its exit status comes back.
    if (child == 0) {
        // The user and group "nobody".
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        ::_exit(attempt());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

}  // namespace wordtools::testing
