#pragma once
// The device profile: a small "name=value" file in the device root that says what the device
// reports: its OS version, its screen and its ANSI code page. Lines starting with '#' are
// comments; unknown names are an error, so a misspelt setting is not silently ignored.
//
//   osVersion=5.1
//   screenWidth=240
//   screenHeight=320
//   codePage=1252

#include <filesystem>
#include <string>

#include "core/shell/Status.h"
#include "core/shell/SystemInfo.h"
#include "host/WholeFile.h"

namespace wordtools {

struct DeviceProfile {
    OsVersion osVersion{5, 1};
    ScreenSize screen{240, 320};
    int codePage = 1252;

    static constexpr const char* kFileName = "device.profile";
    // The screen sides a profile (or a screen option) may give, in pixels.
    static constexpr int kMinScreen = 100;
    static constexpr int kMaxScreen = 4000;

    static Status Parse(std::string_view text, const std::string& sourceName, DeviceProfile* out);
    // A missing file gives the defaults above and Ok.
    // containment: insideItsFolder for the device folder's own profile, which links may not
    // lead out of it; anywhere for a profile named on purpose.
    static Status Load(const std::filesystem::path& file, DeviceProfile* out,
                       Containment containment = Containment::anywhere);
    std::string Format() const;
};

}  // namespace wordtools
