// wordtools' text, TSV and CSV kinds on arbitrary bytes (the first byte picks the kind), read and
// written through their formats as the subcommands do: a read never fails but with a message,
// and a table whose every entry the kind can hold is written back as bytes that read as the
// same entries.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FileKind.h"
#include "TableFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace wordtools;
    if (size == 0)
        return 0;
    static const char* const kNames[] = {"text", "tsv", "csv"};
    const FileKind& kind = *FileKindByName(kNames[data[0] % 3]);
    const CodePage& codePage = CodePage::Windows1252();
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    WordTable first;
    const Status status = ReadTable(bytes, kind, codePage, &first, nullptr);
    if (!status.ok()) {
        if (status.message().empty())
            std::abort();
        return 0;
    }
    if (first.size() != first.lines.size())
        std::abort();
    for (std::size_t i = 0; i < first.size(); ++i) {
        if (RefusalOf(kind, first.First(i), first.Second(i), codePage))
            return 0;
    }
    std::vector<Text> texts;
    for (std::size_t i = 0; i < first.size(); ++i) {
        texts.emplace_back(first.First(i));
        texts.emplace_back(first.Second(i));
    }
    WordTable second;
    if (!ReadTable(FormatTable(first, kind, codePage), kind, codePage, &second, nullptr).ok())
        std::abort();
    if (2 * second.size() != texts.size())
        std::abort();
    for (std::size_t i = 0; i < second.size(); ++i) {
        if (second.First(i) != texts[2 * i] || second.Second(i) != texts[2 * i + 1])
            std::abort();
    }
    return 0;
}
