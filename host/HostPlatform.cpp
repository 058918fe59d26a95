/*
 * Builds the desktop platform for one program run out of a set of options. Resolve turns the
 * options into an absolute device folder, a program folder and a checked profile; Open passes
 * these to the private constructor, which ties the parts to one shared device root. BeginRun is a
 * separate step after Open and takes the lock that is held as long as the object lives.
 * OptionsFromEnvironment prepares the input for front ends that go by environment variables.
 */
#include "host/HostPlatform.h"

#include <cstdlib>
#include <system_error>

namespace wordtools {

namespace {

const CodePage& CodePageOf(const DeviceProfile& profile) {
    const CodePage* page = CodePage::ByNumber(profile.codePage);
    return page != nullptr ? *page : CodePage::Windows1252();
}

}  // namespace

// Members are built in the header's order, which must hold: files_ and system_ keep references to
// root_, and platform_ is put together from the three parts before it. programName_ comes after
// files_, so the name is worked out again here instead of being read from a member not yet built.
HostPlatform::HostPlatform(const HostOptions& options, const DeviceProfile& profile,
                           Prompter& prompter)
    : root_(options.deviceRoot, options.programFolder),
      profile_(profile),
      files_(root_, ToUtf8(DeviceRoot::ProgramNameOf(options.moduleFileName))),
      registry_(options.deviceRoot / kRegistryFileName, prompter,
                DeviceRoot::ProgramNameOf(options.moduleFileName)),
      system_(root_, profile_, options.moduleFileName),
      platform_{files_, registry_, system_, prompter, CodePageOf(profile_)},
      programName_(ToUtf8(DeviceRoot::ProgramNameOf(options.moduleFileName))) {}

// Only the outcome failed writes *error; locked, alreadyOpen and unheld leave it as it was. A
// second call on a locked platform returns locked at once.
InstanceLock::Outcome HostPlatform::BeginRun(std::string* error, DeviceAccess access) {
    files_.OpenClaims();
    const InstanceLock::Outcome outcome =
        lock_.Acquire(root_.folder(), programName_, error, access);
    return outcome;
}

Status HostPlatform::Open(const HostOptions& options, Prompter& prompter,
                          std::unique_ptr<HostPlatform>* out) {
    HostOptions resolved;
    DeviceProfile profile;
    const Status status = Resolve(options, &resolved, &profile);
    if (!status.ok())
        return status;
    // The constructor is private, so std::make_unique could not reach it.
    out->reset(new HostPlatform(resolved, profile, prompter));
    return Status::Ok();
}

Status HostPlatform::Resolve(const HostOptions& options, HostOptions* out,
                             DeviceProfile* profileOut) {
    std::error_code error;
    // The work is done on a copy, and both results are assigned after the last check, so an error
    // leaves them unchanged.
    HostOptions resolved = options;
    // Absolute, so that a later change of the working folder does not move the device.
    resolved.deviceRoot = options.deviceRoot.empty()
                              ? std::filesystem::current_path(error)
                              : std::filesystem::absolute(options.deviceRoot, error);
    // If the path could not be made absolute, the empty status is no directory either, and the
    // same NotFound answers it.
    const std::filesystem::file_status rootStatus =
        error ? std::filesystem::file_status()
              : std::filesystem::status(resolved.deviceRoot, error);
    if (rootStatus.type() != std::filesystem::file_type::directory) {
        // Something else under the name is not "missing": the user should look at it.
        const bool elseThere = !error && std::filesystem::exists(rootStatus);
        return Status::NotFound("The device folder " + options.deviceRoot.string() +
                                (elseThere ? " is not a folder." : " does not exist."));
    }
    // The whole host is no device: its lock and claim files would lie at the host's root, and
    // every device path would reach any file of the host.
    if (std::filesystem::canonical(resolved.deviceRoot, error) ==
        std::filesystem::path("/").root_path()) {
        // canonical follows links and dots, so "/usr/.." or a link to "/" is refused as well.
        return Status::InvalidArgument("The device folder " + options.deviceRoot.string() +
                                       " is the root folder of the host, not a device folder.");
    }

    if (resolved.programFolder.empty())
        resolved.programFolder = ExecutableFolder();

    const std::filesystem::path profileFile = options.profileFile.empty()
                                                  ? resolved.deviceRoot / DeviceProfile::kFileName
                                                  : options.profileFile;
    // A profile named on purpose must be there: the defaults would pass for it unnoticed.
    if (!options.profileFile.empty() && !std::filesystem::exists(options.profileFile, error)) {
        return Status::NotFound("The device profile " + options.profileFile.string() +
                                " does not exist.");
    }
    DeviceProfile profile;
    Status status = DeviceProfile::Load(
        profileFile, &profile,
        options.profileFile.empty() ? Containment::insideItsFolder : Containment::anywhere);
    if (!status.ok())
        return status;
    // Without this check, CodePageOf would quietly fall back to Windows 1252.
    if (CodePage::ByNumber(profile.codePage) == nullptr) {
        return Status::InvalidArgument("The device profile names code page " +
                                       std::to_string(profile.codePage) +
                                       ", which this host does not have.");
    }
    *out = std::move(resolved);
    *profileOut = profile;
    return Status::Ok();
}

// A variable set to an empty string counts as unset. programFolder stays empty for Resolve to fill
// in.
HostOptions HostPlatform::OptionsFromEnvironment(const std::string& programName) {
    HostOptions options;
    const char* root = std::getenv(kRootVariable);
    if (root != nullptr && *root != '\0') {
        options.deviceRoot = root;
    } else {
        std::error_code error;
        options.deviceRoot = std::filesystem::current_path(error);
    }
    const char* profile = std::getenv(kProfileVariable);
    if (profile != nullptr && *profile != '\0')
        options.profileFile = profile;
    options.moduleFileName = DeviceRoot::ProgramFile(FromUtf8(programName));
    return options;
}

std::filesystem::path HostPlatform::ExecutableFolder() {
    std::error_code error;
    // For a program at "/opt/tools/Complora" the link gives that path and the result is
    // "/opt/tools", whatever the working folder is.
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : executable.parent_path();
}

}  // namespace wordtools
