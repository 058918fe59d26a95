#pragma once
// The device's system services on the host. The screen size can be changed by the front end
// (turning the screen). A soft reset cannot restart the host: it appends a record to
// "softreset.log" in the device root and calls the handler the front end installed (which
// shows a notice and ends the program). Starting a program runs a sibling executable
// detached, without arguments, with the device root and profile passed on in the environment.

#include <filesystem>
#include <functional>

#include "core/shell/SystemInfo.h"
#include "host/DeviceProfile.h"
#include "host/DeviceRoot.h"

namespace wordtools {

class HostSystem : public SystemInfo {
public:
    static constexpr const char* kSoftResetLog = "softreset.log";

    HostSystem(const DeviceRoot& root, const DeviceProfile& profile, Text moduleFileName);

    std::optional<OsVersion> GetVersion() override;
    ScreenSize GetScreenSize() override { return screen_; }
    Text ModuleFileName() override { return moduleFileName_; }
    void SoftReset() override;
    bool StartProgram(const Text& path) override;

    void SetScreenSize(ScreenSize screen) { screen_ = screen; }
    void SetSoftResetHandler(std::function<void()> handler) { onSoftReset_ = std::move(handler); }
    int softResetCount() const { return softResets_; }

private:
    const DeviceRoot& root_;
    DeviceProfile profile_;
    ScreenSize screen_;
    Text moduleFileName_;
    std::function<void()> onSoftReset_;
    int softResets_ = 0;
};

}  // namespace wordtools
