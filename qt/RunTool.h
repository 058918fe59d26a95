#pragma once
// The whole main() of every program: the Qt application, the host options, the desktop
// platform, the dialog model the program hands in, and the device frame that shows it.
//
// Host options (the programs themselves take no command line): see qt/HostCommandLine.h and
// a program's --help. --help and --version need no display.
// Without --device-root and WORDTOOLS_DEVICE_ROOT the device is the user's own folder
// (host/UserDevice.h), made from the demo device at its first use.
// The device root and profile given here are written back into the environment, so programs
// started later (by the launcher) find the same device.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/shell/Dialog.h"
#include "host/InstanceLock.h"

namespace wordtools {

using DialogFactory = std::function<std::unique_ptr<Dialog>(Platform&)>;

// An icon resource of the program that shows another program's icon (the launcher's tools).
struct IconResourceOf {
    int iconId = 0;
    std::string programName;
};

// Runs the program; returns the process exit code (0, or 1 when the device cannot be opened,
// the program is already open on the device, or the screenshot cannot be written, or 2 for a
// usage error). The
// program's own icon (resource 128) is its window's icon; iconResources name the program's
// further icon resources.
// access: readOnly for a program that never writes the device (it then runs even where the
// device folder cannot hold its lock file).
int RunTool(int argc, char** argv, const std::string& programName, DialogFactory makeDialog,
            const std::vector<IconResourceOf>& iconResources = {},
            DeviceAccess access = DeviceAccess::readWrite);

}  // namespace wordtools
