#pragma once
// Padlore's values for the single-column list editor: menu, word rules and their messages,
// questions, file-dialog settings, version and About text. The word range is the file's
// (kPhonePadWordRange, phonepad/PhonePadFormat.h).

#include "core/text/Text.h"
#include "core/wordlist/WordListProfile.h"

namespace wordtools {

WordListProfile PhonePadProfile();

// "Version 0.5.3.2", the credit line and the web-address line, broken by CR LF.
Text PhonePadAboutText();

}  // namespace wordtools
