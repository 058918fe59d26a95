#pragma once
// Orthex's values for the single-column list editor: menu, word rules and their messages,
// questions, file-dialog settings, version and About text. Orthex has no install check, so it
// has no not-installed message; the words read from its dictionary pass no rule at all.

#include "core/text/Text.h"
#include "core/wordlist/WordListProfile.h"

namespace wordtools {

WordListProfile SpellCheckProfile();

// "Version 0.4.2.2", the credit line and the web-address line, broken by CR LF.
Text SpellCheckAboutText();

}  // namespace wordtools
