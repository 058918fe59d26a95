#include "touchpal/TouchPalProfile.h"

#include "core/shell/ShellOperations.h"

namespace wordtools {

const char16_t kTouchPalWebAddressLine[] = u"http://touchpal.example.com";

Text TouchPalAboutText() {
    return EditorAboutText(kTouchPalVersion) + u"\r\n\r\nCooTek TouchPal:\r\n" +
           kTouchPalWebAddressLine;
}

}  // namespace wordtools
