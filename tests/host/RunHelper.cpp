// A stand-in program for the tests of program runs, on the device WORDTOOLS_DEVICE_ROOT names.
//   run_helper begin NAME       begin NAME's run; exit 3 when it is held, 1 when it is refused
//   run_helper hold NAME        begin NAME's run and keep it until killed
//   run_helper hold-file NAME PATH  begin NAME's run, hold the device file PATH, say "held"
//                               and keep it until killed; exit 1 when another holds it
//   run_helper save NAME BYTES  begin NAME's run, then save BYTES bytes of 'n' as
//                               \Windows\dyncompdict.dat; exit 0 when saved
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "host/HostPlatform.h"
#include "host/ScriptedPrompter.h"

int main(int argc, char** argv) {
    using namespace wordtools;
    if (argc < 3)
        return 2;
    const std::string mode = argv[1];
    const std::string name = argv[2];
    ScriptedPrompter prompter;
    std::unique_ptr<HostPlatform> host;
    const Status status =
        HostPlatform::Open(HostPlatform::OptionsFromEnvironment(name), prompter, &host);
    if (!status.ok()) {
        std::fprintf(stderr, "%s\n", status.message().c_str());
        return 2;
    }
    std::string error;
    switch (host->BeginRun(&error)) {
        case InstanceLock::Outcome::locked:
            break;
        case InstanceLock::Outcome::alreadyOpen:
            std::printf("%s: %s is already open on this device.\n", name.c_str(), name.c_str());
            return 1;
        case InstanceLock::Outcome::failed:
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        case InstanceLock::Outcome::unheld:
            return 2;  // only for viewers, which this helper is not
    }
    if (mode == "begin")
        return 3;
    if (mode == "hold") {
        for (;;)
            ::pause();
    }
    if (mode == "hold-file" && argc == 4) {
        std::string holder;
        if (host->platform().files.HoldFile(FromUtf8(argv[3]), &holder) != HoldOutcome::held) {
            std::printf("held by %s\n", holder.c_str());
            return 1;
        }
        std::printf("held\n");
        std::fflush(stdout);
        for (;;)
            ::pause();
    }
    if (mode == "save" && argc == 4) {
        const std::string bytes(std::strtoul(argv[3], nullptr, 10), 'n');
        const Status saved = host->platform().files.WriteFile(u"\\Windows\\dyncompdict.dat", bytes);
        if (!saved.ok()) {
            std::fprintf(stderr, "%s\n", saved.message().c_str());
            return 2;
        }
        return 0;
    }
    return 2;
}
