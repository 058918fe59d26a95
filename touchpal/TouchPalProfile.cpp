/*
 * Supplies the fixed texts and limits that adapt the shared list editor to TouchPal. The word
 * range comes from the format code, so the editor and the file reader use the same one.
 */
#include "touchpal/TouchPalProfile.h"

#include "core/shell/ShellOperations.h"
#include "touchpal/TouchPalFormat.h"

namespace wordtools {

namespace {

constexpr char16_t kVersion[] = u"0.3.0.1";

}  // namespace

// The extern declaration in the header gives this const array external linkage; without it, other
// source files could not link to it.
const char16_t kTouchPalWebAddressLine[] = u"http://touchpal.example.com";

WordListProfile TouchPalProfile() {
    // The minimum of 2 and the wording "more than 1 character" must change together. The filter
    // alternates label and pattern, split by single bars, and closes with a double bar.
    return {
        .caption = u"Keyweave",
        .wordRange = kTouchPalWordRange,
        .minWordLength = 2,
        .lengthMessage = u"Please use words that are more than 1 character in length.",
        .saveQuestion = u"Are you sure you want to overwrite the custom dictionary?",
        .notInstalledMessage = u"CooTek TouchPal is not installed in your device.",
        .deviceFileName = u"The TouchPal dictionary",
        .filter =
            u"Dictionary File (*.dic) |*.dic|Complora File (*.cpx) |*.cpx|"
            u"Padlore File (*.pdl) |*.pdl||",
        .exportDefaultExtension = u"*.dic",
        .exportDefaultFileName = u"TouchPal",
        .importDefaultExtension = u"*.cpx",
        .version = kVersion,
        .aboutText = TouchPalAboutText,
    };
}

Text TouchPalAboutText() {
    return EditorAboutText(kVersion) + u"\r\n\r\nCooTek TouchPal:\r\n" + kTouchPalWebAddressLine;
}

}  // namespace wordtools
