// The exchange line reader on arbitrary bytes: every entry it yields passes the caller's rule,
// once, and a list written from them reads back as the same entries. The first byte picks the
// code page and the kind of lines; the rest is the file.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/exchange/ExchangeFile.h"

namespace {

using namespace wordtools;

// The completion list's rule: printable ASCII, so a word is the same in every code page.
bool PrintableAscii(TextView word) {
    if (word.empty())
        return false;
    for (char16_t c : word) {
        if (c < 0x21 || c > 0x7F)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static constexpr int kCodePages[] = {1252, 1250, 1251, 1253, 1254, 1257};
    if (size == 0)
        return 0;
    const CodePage* codePage =
        CodePage::ByNumber(kCodePages[(data[0] >> 1) % std::size(kCodePages)]);
    if (codePage == nullptr)
        std::abort();
    const LineKind kind = (data[0] & 1) != 0 ? LineKind::weighted : LineKind::plain;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    const Text text = DecodeExchangeText(bytes, *codePage);
    const std::vector<ExchangeEntry> entries = ReadExchangeEntries(text, kind, PrintableAscii);
    std::vector<Text> words;
    std::vector<Text> weights;
    std::unordered_set<Text> seen;
    for (const ExchangeEntry& entry : entries) {
        if (!PrintableAscii(entry.word) || !seen.insert(Text(entry.word)).second)
            std::abort();
        if (kind == LineKind::plain && entry.hasWeight)
            std::abort();
        words.emplace_back(entry.word);
        weights.emplace_back(entry.hasWeight ? entry.weight : TextView(u"3"));
    }

    // Written back, the words read as the same list in the same order.
    const std::string written = kind == LineKind::weighted
                                    ? FormatWeightedLines(words, weights, *codePage)
                                    : FormatPlainLines(words, *codePage);
    const Text again = DecodeExchangeText(written, *codePage);
    const std::vector<ExchangeEntry> reread = ReadExchangeEntries(again, kind, PrintableAscii);
    if (reread.size() != entries.size())
        std::abort();
    for (std::size_t i = 0; i < reread.size(); ++i) {
        if (reread[i].word != entries[i].word)
            std::abort();
        // A weight the code page can carry comes back unchanged, unless the word holds a ")":
        // the first ")" of a line then lies before " (", and the line reads without a weight.
        const Text& weight = weights[i];
        const Text readWeight = reread[i].hasWeight ? Text(reread[i].weight) : Text(u"3");
        if (kind == LineKind::weighted && codePage->CanRepresent(weight) &&
            words[i].find(u')') == Text::npos && readWeight != weight) {
            std::abort();
        }
    }
    return 0;
}
