#include "completion/CompletionList.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/controls/LargeBlocks.h"
#include "core/controls/SideBySide.h"
#include "core/shell/ShellOperations.h"

namespace wordtools {

Text WeightFromByte(unsigned char byte) {
    // The byte is a signed 8-bit value on the device, so 0x80..0xFF are below the range too.
    const int value = byte;
    return DecimalText(value < kMinWeight || value > kMaxWeight ? kMinWeight : value);
}

unsigned char WeightByteFromText(TextView weight) {
    const long long value = ReadLeadingInteger(weight);
    return static_cast<unsigned char>(std::clamp<long long>(value, kMinWeight, kMaxWeight));
}

bool IsValidCompletionWord(TextView word) {
    if (word.empty())
        return false;
    return std::all_of(word.begin(), word.end(),
                       [](char16_t c) { return c >= 0x0021 && c <= 0x007F; });
}

namespace {

// The weight texts of the 256 byte values, made once.
const std::array<Text, 256>& WeightTexts() {
    static const std::array<Text, 256> texts = [] {
        std::array<Text, 256> made;
        for (int byte = 0; byte < 256; ++byte)
            made[static_cast<std::size_t>(byte)] = WeightFromByte(static_cast<unsigned char>(byte));
        return made;
    }();
    return texts;
}

// Calls record(weightByte, wordBytes) for each complete record, in file order.
template <class Record>
void ForEachCompletionRecord(std::string_view bytes, Record record) {
    const char* const data = bytes.data();
    const std::size_t size = bytes.size();
    std::size_t i = 0;
    while (true) {
        while (i < size && data[i] == '\0')
            ++i;
        if (i == size)
            return;
        const unsigned char weightByte = static_cast<unsigned char>(data[i++]);
        // Zeros right after the weight do not end the record: the weight waits for a word.
        while (i < size && data[i] == '\0')
            ++i;
        if (i == size)
            return;
        const void* terminator = std::memchr(data + i, '\0', size - i);
        if (terminator == nullptr)
            return;  // the last record has no terminator: dropped
        const std::size_t end =
            static_cast<std::size_t>(static_cast<const char*>(terminator) - data);
        record(weightByte, bytes.substr(i, end - i));
        i = end + 1;
    }
}

// Writes the file bytes of count rows whose word and weight texts wordOf(i) and weightOf(i)
// give from out on; returns the end of what it wrote. A row with a word takes its length plus
// two bytes, a row without one none.
template <class WordOf, class WeightOf>
char* FormatRecordsInto(std::size_t count, WordOf wordOf, WeightOf weightOf,
                        const CodePage& codePage, char* out) {
    for (std::size_t i = 0; i < count; ++i) {
        const TextView word = wordOf(i);
        if (word.empty())
            continue;
        *out++ = static_cast<char>(WeightByteFromText(weightOf(i)));
        for (const char16_t unit : word) {
            // A unit without a byte, and U+0000, which would end the record, become '?'.
            const unsigned char byte = codePage.ByteOf(unit);
            *out++ = byte != 0 ? static_cast<char>(byte) : '?';
        }
        *out++ = '\0';
    }
    return out;
}

// The file bytes of count rows, as FormatRecordsInto writes them.
template <class WordOf, class WeightOf>
std::string FormatRecords(std::size_t count, WordOf wordOf, WeightOf weightOf,
                          const CodePage& codePage) {
    std::size_t total = 0;
    for (std::size_t i = 0; i < count; ++i)
        total += TextView(wordOf(i)).size() + 2;
    std::string bytes(total, '\0');
    char* const end = FormatRecordsInto(count, wordOf, weightOf, codePage, bytes.data());
    bytes.resize(static_cast<std::size_t>(end - bytes.data()));
    return bytes;
}

}  // namespace

namespace {

void ParseRecordsInto(std::string_view bytes, const CodePage& codePage, RowStore& out) {
    // A record takes at least three bytes and gives at most as many units as it has bytes plus
    // one (a three-digit weight): room reserved, never touched beyond what the rows use.
    out.Reserve(bytes.size() / 3 + 1, bytes.size() + bytes.size() / 3 + 3);
    const std::array<Text, 256>& weights = WeightTexts();
    ForEachCompletionRecord(bytes, [&](unsigned char weightByte, std::string_view word) {
        const Text& weight = weights[weightByte];
        char16_t* room = out.RowSpace(word.size() + weight.size());
        codePage.ToWideUnits(word, room);
        std::copy(weight.begin(), weight.end(), room + word.size());
        out.CommitRow(word.size(), weight.size());
    });
}

// The first place at or after from where a record surely begins, or bytes.size(): after two
// nonzero bytes and one zero. Two nonzero bytes in a row end inside a word whatever came
// before them (a weight is followed by its word, or by zeros), so the zero ends that word
// and the next nonzero byte is a weight. Around runs of zeros a single nonzero byte may be a
// weight or a word; no record is cut there.
std::size_t RecordStartFrom(std::string_view bytes, std::size_t from) {
    for (std::size_t p = std::max<std::size_t>(from, 3); p < bytes.size(); ++p) {
        if (bytes[p] != '\0' && bytes[p - 1] == '\0' && bytes[p - 2] != '\0' &&
            bytes[p - 3] != '\0')
            return p;
    }
    return bytes.size();
}

}  // namespace

void ParseCompletionRecords(std::string_view bytes, const CodePage& codePage, RowStore& out) {
    // A large list is read in parts side by side, cut where a record surely begins, and the
    // parts' rows joined in file order.
    constexpr std::size_t kBytesPerRecord = 11;
    const unsigned parts = SideBySideParts(bytes.size() / kBytesPerRecord);
    std::vector<std::size_t> starts{0};
    for (unsigned k = 1; k < parts; ++k) {
        const std::size_t start =
            RecordStartFrom(bytes, std::max(PartStart(bytes.size(), parts, k), starts.back() + 1));
        if (start >= bytes.size())
            break;
        starts.push_back(start);
    }
    starts.push_back(bytes.size());
    const auto pieces = static_cast<unsigned>(starts.size() - 1);
    if (pieces == 1) {
        ParseRecordsInto(bytes, codePage, out);
        return;
    }
    std::vector<RowStore> read(pieces);
    RunSideBySide(pieces, [&](unsigned k) {
        ParseRecordsInto(bytes.substr(starts[k], starts[k + 1] - starts[k]), codePage, read[k]);
    });
    std::size_t rows = 0;
    for (const RowStore& piece : read)
        rows += piece.size();
    out.Reserve(rows, 0);
    for (RowStore& piece : read)
        out.AppendStore(std::move(piece));
}

void ParseCompletionRecords(std::string_view bytes, const CodePage& codePage, PairBuffer& out) {
    ForEachCompletionRecord(bytes, [&](unsigned char weightByte, std::string_view word) {
        out.Append(codePage.ToWide(word), WeightFromByte(weightByte));
    });
}

std::string FormatCompletionList(const PairBuffer& buffer, const CodePage& codePage) {
    return FormatRecords(
        buffer.size(), [&](std::size_t i) -> TextView { return buffer.first()[i]; },
        [&](std::size_t i) -> TextView { return buffer.second()[i]; }, codePage);
}

std::string FormatCompletionList(const RowStore& rows, const CodePage& codePage) {
    // The rows' texts lie all over the store once the rows are sorted; the parts are written
    // side by side, each at its place, found from the record lengths alone.
    const std::size_t count = rows.size();
    const unsigned parts = SideBySideParts(count);
    std::vector<std::size_t> start(parts + 1, 0);
    RunSideBySide(parts, [&](unsigned k) {
        std::size_t bytes = 0;
        for (std::size_t i = PartStart(count, parts, k); i < PartStart(count, parts, k + 1); ++i) {
            const std::size_t length = rows.View(static_cast<int>(i), 0).size();
            bytes += length == 0 ? 0 : length + 2;
        }
        start[k + 1] = bytes;
    });
    for (unsigned k = 0; k < parts; ++k)
        start[k + 1] += start[k];
    std::string bytes;
    bytes.reserve(start[parts]);
    AdviseLargeBlock(bytes.data(), start[parts]);
    bytes.resize(start[parts]);
    RunSideBySide(parts, [&](unsigned k) {
        const std::size_t first = PartStart(count, parts, k);
        const std::size_t end = PartStart(count, parts, k + 1);
        FormatRecordsInto(
            end - first, [&](std::size_t i) { return rows.View(static_cast<int>(first + i), 0); },
            [&](std::size_t i) { return rows.View(static_cast<int>(first + i), 1); }, codePage,
            bytes.data() + start[k]);
    });
    return bytes;
}

namespace {

template <class Rows>
LoadResult LoadRows(FileSystem& files, const CodePage& codePage, Rows& rows) {
    std::string bytes;
    const LoadResult load = ReadDeviceFile(files, CompletionListPath, &bytes);
    if (load.outcome == LoadOutcome::found)
        ParseCompletionRecords(bytes, codePage, rows);
    return load;
}

SaveResult SaveBytes(FileSystem& files, const std::string& bytes) {
    // A list with no record is stored as the absence of the file, never as an empty file.
    return WriteOrDeleteDeviceFile(files, CompletionListPath, bytes,
                                   bytes.empty() ? ListContent::empty : ListContent::entries);
}

}  // namespace

LoadResult LoadCompletionList(FileSystem& files, const CodePage& codePage, PairBuffer& buffer) {
    return LoadRows(files, codePage, buffer);
}

LoadResult LoadCompletionList(FileSystem& files, const CodePage& codePage, RowStore& rows) {
    return LoadRows(files, codePage, rows);
}

SaveResult SaveCompletionList(FileSystem& files, const CodePage& codePage,
                              const PairBuffer& buffer) {
    return SaveBytes(files, FormatCompletionList(buffer, codePage));
}

SaveResult SaveCompletionList(FileSystem& files, const CodePage& codePage, const RowStore& rows) {
    return SaveBytes(files, FormatCompletionList(rows, codePage));
}

}  // namespace wordtools
