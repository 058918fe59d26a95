/*
 * Maps a file to the format that reads and writes it, either from a kind name given by the user or
 * from the file's path and first bytes. Both lookups walk one ordered table and return a pointer
 * to its entry, or null when nothing matches, so the caller must handle null. The table is built
 * once and never changes, so those pointers stay valid for later calls.
 */
#include "FileKind.h"

#include "TextTables.h"
#include "acronyms/AcronymFormat.h"
#include "autocorrect/AutoCorrectFormat.h"
#include "completion/CompletionFormat.h"
#include "core/exchange/ExchangeFormat.h"
#include "phonepad/PhonePadFormat.h"
#include "spellcheck/CustomDictionaryFormat.h"
#include "tools/formats/AspellFormat.h"
#include "tools/formats/GboardFormat.h"
#include "tools/formats/HunspellFormat.h"
#include "tools/formats/LibreOfficeAutoCorrectFormat.h"
#include "tools/formats/LibreOfficeWordsFormat.h"
#include "tools/formats/TextReplacementsFormat.h"
#include "touchpal/TouchPalFormat.h"

namespace wordtools {

// Help text that restates the table's matching in prose; a change to the kinds, their order or
// their aliases needs the same change here.
const char kFileNameRule[] =
    "The kind of a file is told by its name (letter case ignored): dyncompdict.dat is "
    "completion; autocorrect*.txt and *.rtn are autocorrect; IntelliPad.udb is phonepad; "
    "user_dic.txt is touchpal; engdict_usr.txt is touchpal-plain; custom.dic is custom; "
    "acronym.xml is acronyms; any other *.cpx, *.pdl or *.dic is an exchange list, weighted "
    "(cpx) when the path holds \".cpx\" in small letters as the programs test it, plain (pdl) "
    "otherwise, unless its first line is OOoUserDict1 (libreoffice-words); .hunspell_* is "
    "hunspell; *.pws beginning personal_ws-1.1 is aspell; acor_*.dat is libreoffice-autocorrect; "
    "a *.zip whose first member is dictionary.txt is gboard; *.plist is text-replacements; "
    "*.txt is text, *.tsv is tsv, *.csv is csv. Any other name, and standard input "
    "or output (-), needs --kind (or --to, --from). A device path such as "
    "\\Windows\\dyncompdict.dat is found in the device folder of $WORDTOOLS_DEVICE_ROOT (else "
    "the working folder), its names matched without regard to letter case.";

// Order matters to FileKindOfPath, which takes the first entry that claims a path: custom stands
// before pdl, so custom.dic is not taken as a plain exchange list.
const std::vector<FileKind>& FileKinds() {
    static const std::vector<FileKind> kinds = {
        // Before custom and pdl, whose .dic it shares: its first line tells it.
        {"libreoffice-words", "", &LibreOfficeWordsFormat()},
        {"completion", "", &CompletionListFormat()},
        {"autocorrect", "rtn", &AutoCorrectFormat()},
        {"phonepad", "", &PhonePadFormat()},
        {"touchpal", "", &TouchPalUnicodeFormat()},
        {"touchpal-plain", "", &TouchPalPlainFormat()},
        {"custom", "", &CustomDictionaryFormat()},
        {"acronyms", "", &AcronymFormat()},
        {"cpx", "", &WeightedExchangeFormat()},
        {"pdl", "dic", &PlainExchangeFormat()},
        {"hunspell", "", &HunspellFormat()},
        {"aspell", "", &AspellFormat()},
        {"libreoffice-autocorrect", "", &LibreOfficeAutoCorrectFormat()},
        {"gboard", "", &GboardFormat()},
        {"text-replacements", "", &TextReplacementsFormat()},
        {"text", "", &TextFormat()},
        {"tsv", "", &TsvFormat()},
        {"csv", "", &CsvFormat()},
    };
    return kinds;
}

// Matches the exact name or alias, case included: "dic" gives the pdl entry, "DIC" gives null.
const FileKind* FileKindByName(std::string_view name) {
    for (const FileKind& kind : FileKinds()) {
        // Without the empty test, an empty name would equal the first entry's empty alias and
        // select libreoffice-words.
        if (name == kind.name || (!kind.alias.empty() && name == kind.alias))
            return &kind;
    }
    return nullptr;
}

const FileKind* FileKindOfPath(const std::string& path, std::string_view head) {
    // Standard input or output has no name to judge by, so the kind must come from an option.
    if (path.empty() || path == "-")
        return nullptr;
    for (const FileKind& kind : FileKinds()) {
        if (ClaimsFile(*kind.format, path, head))
            return &kind;
    }
    return nullptr;
}

bool IsTextTable(const FileKind& kind) {
    // Compares addresses, not contents, so each format function must return the same object on
    // every call.
    return kind.format == &TextFormat() || kind.format == &TsvFormat() ||
           kind.format == &CsvFormat();
}

const FileKind& TsvKind() {
    // Dereferenced unchecked: the table must keep an entry named "tsv", as it must "csv" for
    // CsvKind.
    return *FileKindByName("tsv");
}

const FileKind& CsvKind() {
    return *FileKindByName("csv");
}

}  // namespace wordtools
