/*
 * Supplies the values that turn the shared word-list editor into Padlore, and builds its About
 * text from the same version string that the profile carries.
 */
#include "phonepad/PhonePadProfile.h"

#include "core/shell/ShellOperations.h"
#include "phonepad/PhonePadFormat.h"

namespace wordtools {

namespace {

constexpr char16_t kVersion[] = u"0.5.3.2";

}  // namespace

WordListProfile PhonePadProfile() {
    // Designated initializers must keep the order in which WordListProfile declares its members.
    // The minimum length of 2 repeats the third value of kPhonePadWordRange, and the length
    // message says the same in words, so the three have to change together.
    return {
        .caption = u"Padlore",
        // Padlore's "Word:" label has an id; the other editors' has none.
        .wordLabelId = 1010,
        .wordRange = kPhonePadWordRange,
        .minWordLength = 2,
        .lengthMessage = u"Please use words that are more than 1 character in length.",
        .saveQuestion = u"Are you sure you want to overwrite the dictionary for PhonePad?",
        .notInstalledMessage = u"HTC Phone Pad is not installed in your device.",
        .deviceFileName = u"The Phone Pad dictionary",
        .filter =
            u"Padlore File (*.pdl) |*.pdl|Complora File (*.cpx) |*.cpx|"
            u"Dictionary File (*.dic) |*.dic||",
        .exportDefaultExtension = u"*.pdl",
        .exportDefaultFileName = u"IntelliPad",
        .importDefaultExtension = u"*.pdl",
        .version = kVersion,
        .aboutText = PhonePadAboutText,
    };
}

Text PhonePadAboutText() {
    return EditorAboutText(kVersion);
}

}  // namespace wordtools
