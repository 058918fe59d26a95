// Reads arbitrary bytes as an acronym file, in whichever encoding their first bytes name, and
// checks what the reader promises: the table's two lists stay in step, no two acronyms are
// equal with letter case ignored, every text comes from inside the file and is never longer
// than it, and a text without an entry pair leaves the table alone; the reader the viewer runs
// over the bytes gives the same table. The one-pass reader must also agree with a plain
// rendering of its rule: a search for each tag from the entry's start, and a comparison with
// every acronym taken before.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <unordered_set>

#include "acronyms/AcronymFile.h"
#include "acronyms/CharacterReferences.h"

namespace {

using namespace wordtools;

// The rule read word for word: slow (a search per tag, a pass over the table per entry) and
// plain.
void ReferenceParse(TextView text, AcronymTable& table) {
    const auto length = [](const char16_t* tag) { return std::char_traits<char16_t>::length(tag); };
    std::size_t p = text.find(kEntryOpen);
    std::size_t q = text.find(kEntryClose);
    if (p == Text::npos || q == Text::npos || q <= p)
        return;
    table.Clear();
    while (p != Text::npos && q != Text::npos && q > p) {
        const TextView entry = text.substr(p + length(kEntryOpen), q - p - length(kEntryOpen));
        const std::size_t r = entry.find(kAcronymOpen);
        const std::size_t s = entry.find(kAcronymClose);
        const std::size_t t = entry.find(kDefinitionOpen);
        const std::size_t u = entry.find(kDefinitionClose);
        if (r != Text::npos && s != Text::npos && s > r && t != Text::npos && u != Text::npos &&
            u > t) {
            const Text acronym = DecodeCharacterReferences(
                entry.substr(r + length(kAcronymOpen), s - r - length(kAcronymOpen)));
            bool taken = false;
            for (std::size_t i = 0; i < table.count(); ++i)
                taken = taken || EqualsIgnoreCase(table.acronym(i), acronym);
            if (!taken) {
                table.Append(acronym,
                             DecodeCharacterReferences(entry.substr(
                                 t + length(kDefinitionOpen), u - t - length(kDefinitionOpen))));
            }
        }
        p = text.find(kEntryOpen, q + length(kEntryClose));
        q = text.find(kEntryClose, q + length(kEntryClose));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Text text = DecodeAcronymFile(bytes, CodePage::Windows1252());

    const auto withSentinel = [] {
        AcronymTable table;
        table.Append(u"SENTINEL", u"unchanged");
        return table;
    };
    const AcronymTable sentinel = withSentinel();
    AcronymTable table = withSentinel();
    ParseAcronymText(text, table);
    AcronymTable reference = withSentinel();
    ReferenceParse(text, reference);
    if (table != reference)
        std::abort();
    // The program's reader, which reads a code-page file without decoding it whole first,
    // gives the same table.
    AcronymTable fromFile = withSentinel();
    ParseAcronymFile(bytes, CodePage::Windows1252(), fromFile);
    if (fromFile != table)
        std::abort();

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
    std::unordered_set<Text> folded;
    for (std::size_t i = 0; i < table.count(); ++i) {
        if (table.acronym(i).size() > text.size() || table.meaning(i).size() > text.size())
            std::abort();
        Text key(table.acronym(i));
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
