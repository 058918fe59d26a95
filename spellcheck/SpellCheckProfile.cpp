/*
 * Gives the shared word list editor its Orthex settings, with one version constant behind both the
 * profile and the About text.
 */
#include "spellcheck/SpellCheckProfile.h"

#include "spellcheck/CustomDictionaryFormat.h"

#include "core/shell/ShellOperations.h"

namespace wordtools {

namespace {

constexpr char16_t kVersion[] = u"0.4.2.2";

}  // namespace

WordListProfile SpellCheckProfile() {
    // The 4 in minWordLength and the "more than 3" in lengthMessage state one limit and must
    // change together: "cat" is too short, "cats" is long enough.
    return {
        .caption = u"Orthex",
        // Imported and typed words only: the file's reader applies no word rule.
        .wordRange = kCustomDictionaryWordRange,
        .minWordLength = 4,
        .lengthMessage = u"Please use words that are more than 3 characters in length.",
        .saveQuestion = u"Are you sure you want to overwrite the custom dictionary?",
        .notInstalledMessage = {},  // no install check
        .deviceFileName = u"The custom dictionary",
        .filter =
            u"Dictionary File (*.dic) |*.dic|Complora File (*.cpx) |*.cpx|"
            u"Padlore File (*.pdl) |*.pdl||",
        .exportDefaultExtension = u"*.dic",
        .exportDefaultFileName = u"custom",
        .importDefaultExtension = u"*.cpx",
        .version = kVersion,
        .aboutText = SpellCheckAboutText,
    };
}

// The profile is given this function itself, not a finished text.
Text SpellCheckAboutText() {
    return EditorAboutText(kVersion);
}

}  // namespace wordtools
