// Feeds arbitrary bytes to the device-profile parser. Every input gets a status, never a
// crash; an accepted profile holds only values in range and reads back the same from its own
// text; a refusal's message stays short whatever the line it quotes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/text/CodePage.h"
#include "host/DeviceProfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using wordtools::DeviceProfile;
    DeviceProfile profile;
    const wordtools::Status status = DeviceProfile::Parse(
        std::string_view(reinterpret_cast<const char*>(data), size), "device.profile", &profile);
    if (!status.ok()) {
        if (status.message().size() > 1000)
            std::abort();
        return 0;
    }
    const auto inRange = [](int side) {
        return side >= DeviceProfile::kMinScreen && side <= DeviceProfile::kMaxScreen;
    };
    if (!inRange(profile.screen.width) || !inRange(profile.screen.height) ||
        wordtools::CodePage::ByNumber(profile.codePage) == nullptr) {
        std::abort();
    }
    DeviceProfile again;
    if (!DeviceProfile::Parse(profile.Format(), "device.profile", &again).ok() ||
        again.Format() != profile.Format()) {
        std::abort();
    }
    return 0;
}
