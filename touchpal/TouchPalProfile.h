#pragma once
// Keyweave's values for the single-column list editor: menu, word rules and their messages,
// questions, file-dialog settings, version and About text. The file word rule itself is
// AcceptsTouchPalWord (touchpal/TouchPalDictionary.h), whose range the profile's matches.

#include "core/text/Text.h"
#include "core/wordlist/WordListProfile.h"

namespace wordtools {

WordListProfile TouchPalProfile();

// The web address of TouchPal's maker, the last line of the About text.
extern const char16_t kTouchPalWebAddressLine[];

// The editors' three lines for version 0.3.0.1, then an empty line, "CooTek TouchPal:" and
// kTouchPalWebAddressLine, all broken by CR LF.
Text TouchPalAboutText();

}  // namespace wordtools
