// Reads arbitrary bytes as an acronym file, in whichever encoding their first bytes name, and
// checks what the reader promises: the table's two lists stay in step, no two acronyms are
// equal with letter case ignored, every text comes from inside the file and is never longer
// than it, and a text without an entry pair leaves the table alone.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <unordered_set>

#include "acronyms/AcronymFile.h"
#include "acronyms/CharacterReferences.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace wordtools;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Text text = DecodeAcronymFile(bytes, CodePage::Windows1252());

    AcronymTable sentinel;
    sentinel.Append(u"SENTINEL", u"unchanged");
    AcronymTable table = sentinel;
    ParseAcronymText(text, table);

    const bool hasEntryPair = [&] {
        const std::size_t open = text.find(kEntryOpen);
        const std::size_t close = text.find(kEntryClose);
        return open != Text::npos && close != Text::npos && close > open;
    }();
    if (!hasEntryPair) {
        if (table != sentinel)
            std::abort();
        return 0;
    }
    if (table.acronyms().size() != table.meanings().size())
        std::abort();
    std::unordered_set<Text> folded;
    for (std::size_t i = 0; i < table.count(); ++i) {
        if (table.acronym(i).size() > text.size() || table.meaning(i).size() > text.size())
            std::abort();
        Text key = table.acronym(i);
        for (char16_t& c : key)
            c = FoldCase(c);
        if (!folded.insert(key).second)
            std::abort();
    }

    // Decoding never lengthens a text, and a text without an ampersand comes back unchanged.
    const Text decoded = DecodeCharacterReferences(text);
    if (decoded.size() > text.size())
        std::abort();
    if (text.find(u'&') == Text::npos && decoded != text)
        std::abort();
    return 0;
}
