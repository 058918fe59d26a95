// wordtools' text, TSV and CSV readers on arbitrary bytes (the first byte picks the kind): they
// never fail but with a message, and a table whose every entry the kind can hold is written
// back as bytes that read as the same entries.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "TableFiles.h"
#include "TextTables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace wordtools;
    static constexpr FileKind kKinds[] = {FileKind::text, FileKind::tsv, FileKind::csv};
    if (size == 0)
        return 0;
    const FileKind kind = kKinds[data[0] % 3];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    WordTable first;
    const Status status = ReadTextBytes(bytes, kind, &first);
    if (!status.ok()) {
        if (status.message().empty())
            std::abort();
        return 0;
    }
    if (first.size() != first.lines.size())
        std::abort();
    for (std::size_t i = 0; i < first.size(); ++i) {
        if (RefusalOf(kind, first.First(i), first.Second(i), CodePage::Windows1252()))
            return 0;
    }
    WordTable second;
    if (!ReadTextBytes(FormatTextTable(first, kind), kind, &second).ok())
        std::abort();
    if (second.size() != first.size())
        std::abort();
    for (std::size_t i = 0; i < first.size(); ++i) {
        if (second.First(i) != first.First(i) || second.Second(i) != first.Second(i))
            std::abort();
    }
    return 0;
}
