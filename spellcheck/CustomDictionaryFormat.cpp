/*
 * Sets up the shared plain word file code for custom.dic.
 */
#include "spellcheck/CustomDictionaryFormat.h"

#include "core/wordlist/PlainWordFile.h"

namespace wordtools {

const FileFormat& CustomDictionaryFormat() {
    // Static, so the returned reference stays valid after the call.
    static const PlainWordFileFormat format({
        .name = "custom",
        .description = "spell checker's custom.dic (ANSI words)",
        .fileName = "custom.dic",
        .typed = kCustomDictionaryWordRange,
    });
    return format;
}

}  // namespace wordtools
