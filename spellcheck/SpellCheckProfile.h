#pragma once
// Orthex's values for the single-column list editor: menu, word rules and their messages,
// questions, file-dialog settings, version and About text. Plain constants; the editor's
// profile is built from them. Orthex has no install check, so it has no not-installed message.

#include <cstddef>

#include "core/text/Text.h"

namespace wordtools {

inline constexpr char16_t kSpellCheckCaption[] = u"Orthex";
inline constexpr char16_t kSpellCheckVersion[] = u"0.4.2.2";
inline constexpr int kSpellCheckMenuId = 137;

// Every unit of an imported or typed word lies in this range, both ends included. Words read
// from the custom dictionary pass no rule at all.
inline constexpr char16_t kSpellCheckFirstWordChar = 0x0021;
inline constexpr char16_t kSpellCheckLastWordChar = 0x007F;
// The shortest word taken from an import and the shortest one typed.
inline constexpr std::size_t kSpellCheckFileMinWordLength = 1;
inline constexpr std::size_t kSpellCheckMinWordLength = 4;
inline constexpr char16_t kSpellCheckLengthMessage[] =
    u"Please use words that are more than 3 characters in length.";

inline constexpr char16_t kSpellCheckSaveQuestion[] =
    u"Are you sure you want to overwrite the custom dictionary?";
// Asked after a confirmed save: the spell checker takes the new list up after a restart.
inline constexpr char16_t kSpellCheckSoftResetQuestion[] =
    u"Do you want to soft reset now to apply the changes?";

// Display name, pattern, display name, pattern, ..., ended by two bars; each display name ends
// with a space.
inline constexpr char16_t kSpellCheckFilter[] =
    u"Dictionary File (*.dic) |*.dic|Complora File (*.cpx) |*.cpx|Padlore File (*.pdl) |*.pdl||";
inline constexpr char16_t kSpellCheckExportDefaultExtension[] = u"*.dic";
inline constexpr char16_t kSpellCheckExportDefaultFileName[] = u"custom";
inline constexpr char16_t kSpellCheckImportDefaultExtension[] = u"*.cpx";
inline constexpr char16_t kSpellCheckImportDefaultFileName[] = u"";

// "Version 0.4.2.2", the credit line and the web-address line, broken by CR LF.
Text SpellCheckAboutText();

}  // namespace wordtools
