#include "phonepad/PhonePadProfile.h"

#include "core/shell/ShellOperations.h"

namespace wordtools {

Text PhonePadAboutText() {
    return EditorAboutText(kPhonePadVersion);
}

}  // namespace wordtools
