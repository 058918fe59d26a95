#pragma once
// Orthex's device file, the spell checker's custom dictionary (custom.dic), as a format: the
// plain word file (core/wordlist/PlainWordFile.h), ANSI words one to a line. Its reader applies
// no word rule; the rule of a word typed or imported into Orthex is defined here. The byte
// layout and the reading rules are written down in doc/formats/custom-dictionary.md.

#include "core/format/FileFormat.h"

namespace wordtools {

// A word typed or imported into Orthex: not empty, every unit U+0021..U+007F.
inline constexpr WordRange kCustomDictionaryWordRange{0x0021, 0x007F, 1};

const FileFormat& CustomDictionaryFormat();

}  // namespace wordtools
