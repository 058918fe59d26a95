#pragma once
// Keyweave's values for the single-column list editor: menu, word rules and their messages,
// questions, file-dialog settings, version and About text. Plain constants; the editor's
// profile is built from them. The file word rule itself is AcceptsTouchPalWord
// (touchpal/TouchPalDictionary.h).

#include <cstddef>

#include "core/text/Text.h"

namespace wordtools {

inline constexpr char16_t kTouchPalCaption[] = u"Keyweave";
inline constexpr char16_t kTouchPalVersion[] = u"0.3.0.1";
inline constexpr int kTouchPalMenuId = 137;

// Every unit of a word lies in this range, both ends included (words read, imported or typed).
inline constexpr char16_t kTouchPalFirstWordChar = 0x0021;
inline constexpr char16_t kTouchPalLastWordChar = 0x007F;
// The shortest word taken from a file (device file or import) and the shortest one typed.
inline constexpr std::size_t kTouchPalFileMinWordLength = 1;
inline constexpr std::size_t kTouchPalMinWordLength = 2;
inline constexpr char16_t kTouchPalLengthMessage[] =
    u"Please use words that are more than 1 character in length.";

inline constexpr char16_t kTouchPalSaveQuestion[] =
    u"Are you sure you want to overwrite the custom dictionary?";
inline constexpr char16_t kTouchPalNotInstalledMessage[] =
    u"CooTek TouchPal is not installed in your device.";

// Display name, pattern, display name, pattern, ..., ended by two bars; each display name ends
// with a space.
inline constexpr char16_t kTouchPalFilter[] =
    u"Dictionary File (*.dic) |*.dic|Complora File (*.cpx) |*.cpx|Padlore File (*.pdl) |*.pdl||";
inline constexpr char16_t kTouchPalExportDefaultExtension[] = u"*.dic";
inline constexpr char16_t kTouchPalExportDefaultFileName[] = u"TouchPal";
inline constexpr char16_t kTouchPalImportDefaultExtension[] = u"*.cpx";
inline constexpr char16_t kTouchPalImportDefaultFileName[] = u"";

// The web address of TouchPal's maker, the last line of the About text.
extern const char16_t kTouchPalWebAddressLine[];

// The editors' three lines for version 0.3.0.1, then an empty line, "CooTek TouchPal:" and
// kTouchPalWebAddressLine, all broken by CR LF.
Text TouchPalAboutText();

}  // namespace wordtools
