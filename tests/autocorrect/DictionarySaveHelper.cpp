// A stand-in for Rectina's Save, for the tests that kill a save at random moments.
//   dictionary_save_helper COUNT   begin Rectina's run on the device WORDTOOLS_DEVICE_ROOT
//                                  names, then save COUNT generated "new" pairs as the
//                                  dictionary; exit 0 when written. Prints how long after its
//                                  start the save began, in microseconds.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "autocorrect/DictionaryFiles.h"
#include "host/HostPlatform.h"
#include "host/ScriptedPrompter.h"
#include "tests/autocorrect/GeneratedPairs.h"

int main(int argc, char** argv) {
    using namespace wordtools;
    const auto start = std::chrono::steady_clock::now();
    if (argc != 2)
        return 2;
    ScriptedPrompter prompter;
    std::unique_ptr<HostPlatform> host;
    const Status status =
        HostPlatform::Open(HostPlatform::OptionsFromEnvironment("Rectina"), prompter, &host);
    if (!status.ok()) {
        std::fprintf(stderr, "%s\n", status.message().c_str());
        return 2;
    }
    std::string error;
    if (host->BeginRun(&error) != InstanceLock::Outcome::locked) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    const RowStore pairs = testing::GeneratedPairs(std::strtoul(argv[1], nullptr, 10), u"new");
    std::printf("%lld\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(
                                           std::chrono::steady_clock::now() - start)
                                           .count()));
    std::fflush(stdout);
    const SaveResult saved = SaveDictionary(host->platform().files, DictionaryPaths(), pairs);
    if (saved.outcome != SaveOutcome::written) {
        std::fprintf(stderr, "%s\n", saved.status.message().c_str());
        return 2;
    }
    return 0;
}
