// The exchange lists on arbitrary bytes, through the formats the programs import and export
// with: Complora's weighted and plain lists and the widest plain list (wordtools' pdl). The
// checks of every format (FormatFuzz.h), and every word read passes the reader's rule, once.
// The first byte picks the code page and the reader; the rest is the file.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string_view>
#include <unordered_set>

#include "completion/CompletionFormat.h"
#include "core/exchange/ExchangeFormat.h"
#include "fuzz/FormatFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace wordtools;
    if (size == 0)
        return 0;
    const CodePage* const codePage = &FuzzCodePage(data[0] >> 2);
    const ExchangeListFormat* const formats[] = {&WeightedExchangeFormat(),
                                                 &CompletionPlainExchangeFormat(),
                                                 &PlainExchangeFormat(), &PlainExchangeFormat()};
    const ExchangeListFormat& format = *formats[data[0] & 3];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const FileRows read = FuzzFormat(format, bytes, *codePage, RowsRead::mayNotBeHeld);
    std::unordered_set<TextView> seen;
    for (int i = 0; i < read.rows.Count(); ++i) {
        const TextView word = read.rows.View(i, 0);
        if (!format.WordRule()->Accepts(word) || !seen.insert(word).second)
            std::abort();
    }
    return 0;
}
