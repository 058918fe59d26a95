#pragma once
// Padlore's values for the single-column list editor: menu, word rules and their messages,
// questions, file-dialog settings, version and About text. Plain constants; the editor's
// profile is built from them. The file word rule itself is AcceptsPhonePadWord
// (phonepad/PhonePadDictionary.h).

#include <cstddef>

#include "core/text/Text.h"

namespace wordtools {

inline constexpr char16_t kPhonePadCaption[] = u"Padlore";
inline constexpr char16_t kPhonePadVersion[] = u"0.5.3.2";
inline constexpr int kPhonePadMenuId = 139;
// Padlore's "Word:" label has an id; the other editors' has none.
inline constexpr int kPhonePadWordLabelId = 1010;

// Every unit of a word lies in this range, both ends included (words read, imported or typed).
inline constexpr char16_t kPhonePadFirstWordChar = 0x0021;
inline constexpr char16_t kPhonePadLastWordChar = 0x00FF;
// The shortest word taken from a file (device file or import) and the shortest one typed.
inline constexpr std::size_t kPhonePadFileMinWordLength = 2;
inline constexpr std::size_t kPhonePadMinWordLength = 2;
inline constexpr char16_t kPhonePadLengthMessage[] =
    u"Please use words that are more than 1 character in length.";

inline constexpr char16_t kPhonePadSaveQuestion[] =
    u"Are you sure you want to overwrite the dictionary for PhonePad?";
inline constexpr char16_t kPhonePadNotInstalledMessage[] =
    u"HTC Phone Pad is not installed in your device.";

// Display name, pattern, display name, pattern, ..., ended by two bars; each display name ends
// with a space.
inline constexpr char16_t kPhonePadFilter[] =
    u"Padlore File (*.pdl) |*.pdl|Complora File (*.cpx) |*.cpx|Dictionary File (*.dic) |*.dic||";
inline constexpr char16_t kPhonePadExportDefaultExtension[] = u"*.pdl";
inline constexpr char16_t kPhonePadExportDefaultFileName[] = u"IntelliPad";
inline constexpr char16_t kPhonePadImportDefaultExtension[] = u"*.pdl";
inline constexpr char16_t kPhonePadImportDefaultFileName[] = u"";

// "Version 0.5.3.2", the credit line and the web-address line, broken by CR LF.
Text PhonePadAboutText();

}  // namespace wordtools
