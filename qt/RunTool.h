#pragma once
// The whole main() of every program: the Qt application, the host options, the desktop
// platform, the dialog model the program hands in, and the device frame that shows it.
//
// Host options (the programs themselves take no command line):
//   --device-root DIR      the device folder (else WORDTOOLS_DEVICE_ROOT)
//   --profile FILE         the device profile (else WORDTOOLS_DEVICE_PROFILE, else in the root);
//                          a profile named so must exist
//   --zoom N               enlarge the device screen N times on the monitor (1 to 6, default 1)
//   --screen WxH           a screen size other than the profile's (100 to 4000 pixels a side)
//   --screenshot FILE.png  draw the dialog after its start into FILE.png and exit, without
//                          its close steps and without showing any box
//   --user-device          where neither --device-root nor WORDTOOLS_DEVICE_ROOT names a device
//                          folder, the user's own (host/UserDevice.h), as the desktop entries ask
// The device root and profile given here are written back into the environment, so programs
// started later (by the launcher) find the same device.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/shell/Dialog.h"

namespace wordtools {

using DialogFactory = std::function<std::unique_ptr<Dialog>(Platform&)>;

// An icon resource of the program that shows another program's icon (the launcher's tools).
struct IconResourceOf {
    int iconId = 0;
    std::string programName;
};

// Runs the program; returns the process exit code (0, or 1 when the device cannot be opened,
// the program is already open on the device, or the screenshot cannot be written). The
// program's own icon (resource 128) is its window's icon; iconResources name the program's
// further icon resources.
int RunTool(int argc, char** argv, const std::string& programName, DialogFactory makeDialog,
            const std::vector<IconResourceOf>& iconResources = {});

}  // namespace wordtools
