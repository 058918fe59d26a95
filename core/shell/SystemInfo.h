#pragma once
// What the programs ask of the device itself: its OS version, its screen, their own program
// file, a restart, and starting another program.

#include <optional>

#include "core/text/Text.h"

namespace wordtools {

struct OsVersion {
    unsigned major = 0;
    unsigned minor = 0;
};

struct ScreenSize {
    int width = 240;
    int height = 320;
    bool operator==(const ScreenSize&) const = default;
};

class SystemInfo {
public:
    virtual ~SystemInfo() = default;
    // The version the system reports, or nothing when the version call fails.
    virtual std::optional<OsVersion> GetVersion() = 0;
    // The current screen size in pixels (SM_CXSCREEN, SM_CYSCREEN).
    virtual ScreenSize GetScreenSize() = 0;
    // The full path of the running program's own file, in the device's backslash form.
    virtual Text ModuleFileName() = 0;
    // Restarts the device. On the device this does not return; a host may return after
    // ending the program's run.
    virtual void SoftReset() = 0;
    // Starts the program file detached, without arguments and without any error dialog of the
    // system. Returns whether it started (callers on the device do not look).
    virtual bool StartProgram(const Text& path) = 0;
};

}  // namespace wordtools
