#include "completion/CompletionFormat.h"

#include "completion/CompletionList.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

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
    return kCompletionWordRange.Accepts(word);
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

// What a read of the records meets besides complete records.
enum class RecordFault {
    weightWithoutWord,  // zeros right after a weight: the weight waits for the next bytes
    unterminated,       // the last record has no 0x00 at its end: dropped
};

// Calls record(weightByte, wordBytes) for each complete record, in file order, and
// fault(what, byte, record) where a record is not as it should be: the byte offset of its
// weight and its 1-based number among the records begun. Returns the records begun.
template <class Record, class Fault>
std::uint64_t ForEachCompletionRecord(std::string_view bytes, Record record, Fault fault) {
    const char* const data = bytes.data();
    const std::size_t size = bytes.size();
    std::size_t i = 0;
    std::uint64_t begun = 0;
    while (true) {
        while (i < size && data[i] == '\0')
            ++i;
        if (i == size)
            return begun;
        const std::size_t weightAt = i;
        ++begun;
        const unsigned char weightByte = static_cast<unsigned char>(data[i++]);
        // Zeros right after the weight do not end the record: the weight waits for a word.
        if (i < size && data[i] == '\0') {
            fault(RecordFault::weightWithoutWord, weightAt, begun, std::string_view());
            while (i < size && data[i] == '\0')
                ++i;
        }
        if (i == size)
            return begun;
        const void* terminator = std::memchr(data + i, '\0', size - i);
        if (terminator == nullptr) {
            fault(RecordFault::unterminated, weightAt, begun, bytes.substr(i));
            return begun;  // the last record has no terminator: dropped
        }
        const std::size_t end =
            static_cast<std::size_t>(static_cast<const char*>(terminator) - data);
        record(weightByte, bytes.substr(i, end - i), begun);
        i = end + 1;
    }
}

// The weight byte of a weight text: WeightByteFromText, with the texts of stored weights read
// without the general reading (an empty text, as a list without weights has, reads as 3).
unsigned char WeightByteOf(TextView weight) {
    if (weight.empty())
        return static_cast<unsigned char>(kMinWeight);
    if (weight.size() <= 3 && weight[0] != u'0') {
        int value = 0;
        for (const char16_t c : weight) {
            if (c < u'0' || c > u'9')
                return WeightByteFromText(weight);
            value = value * 10 + (c - u'0');
        }
        return static_cast<unsigned char>(std::clamp(value, kMinWeight, kMaxWeight));
    }
    return WeightByteFromText(weight);
}

// Writes the file bytes of count rows whose word and weight texts wordOf(i) and weightOf(i)
// give from out on; returns the end of what it wrote. A row with a word takes its length plus
// two bytes, a row without one none.
template <class WordOf, class WeightOf>
char* FormatRecordsInto(std::size_t count, WordOf wordOf, WeightOf weightOf,
                        const CodePage& codePage, char* out) {
    // The rows of a sorted list lie all over their blocks: the texts of a row a little ahead
    // are asked for now, so their cache misses overlap this row's work.
    constexpr std::size_t kAhead = 16;
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kAhead < count) {
            __builtin_prefetch(TextView(wordOf(i + kAhead)).data());
            __builtin_prefetch(TextView(weightOf(i + kAhead)).data());
        }
        const TextView word = wordOf(i);
        if (word.empty())
            continue;
        *out++ = static_cast<char>(WeightByteOf(weightOf(i)));
        for (const char16_t unit : word) {
            // A unit without a byte, and U+0000, which would end the record, become '?'.
            const unsigned char byte = codePage.ByteOf(unit);
            *out++ = byte != 0 ? static_cast<char>(byte) : '?';
        }
        *out++ = '\0';
    }
    return out;
}

}  // namespace

namespace {

void ParseRecordsInto(std::string_view bytes, const CodePage& codePage, RowStore& out) {
    // A record takes at least three bytes and gives at most as many units as it has bytes plus
    // one (a three-digit weight): room reserved, never touched beyond what the rows use.
    out.Reserve(bytes.size() / 3 + 1, bytes.size() + bytes.size() / 3 + 3);
    const std::array<Text, 256>& weights = WeightTexts();
    ForEachCompletionRecord(
        bytes,
        [&](unsigned char weightByte, std::string_view word, std::uint64_t) {
            const Text& weight = weights[weightByte];
            char16_t* room = out.RowSpace(word.size() + weight.size());
            codePage.ToWideUnits(word, room);
            std::copy(weight.begin(), weight.end(), room + word.size());
            out.CommitRow(word.size(), weight.size());
        },
        [](RecordFault, std::size_t, std::uint64_t, std::string_view) {});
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

namespace {

// A record takes eleven bytes or so: the parts of a list read side by side.
unsigned CompletionReadingParts(std::size_t bytes) {
    constexpr std::size_t kBytesPerRecord = 11;
    return SideBySideParts(bytes / kBytesPerRecord);
}

// Where the pieces of a list cut into about pieces of equal size start (and, last, its end):
// cut where a record surely begins, so the pieces hold the records the whole file holds.
std::vector<std::size_t> CompletionCuts(std::string_view bytes, unsigned pieces) {
    std::vector<std::size_t> starts{0};
    for (unsigned k = 1; k < pieces; ++k) {
        const std::size_t start =
            RecordStartFrom(bytes, std::max(PartStart(bytes.size(), pieces, k), starts.back() + 1));
        if (start >= bytes.size())
            break;
        starts.push_back(start);
    }
    starts.push_back(bytes.size());
    return starts;
}

}  // namespace

std::vector<std::size_t> CompletionParts(std::string_view bytes) {
    return CompletionCuts(bytes, CompletionReadingParts(bytes.size()));
}

namespace {

// The records of bytes, a large list in parts side by side, each part's rows in a store of
// its own, in file order; a small one straight into out (nothing is returned then). With
// spent (bytes.data(), given up by the caller) the list is read in windows one after another
// and the bytes given back as they are read.
std::vector<RowStore> ReadCompletionParts(std::string_view bytes, const CodePage& codePage,
                                          RowStore& out, char* spent) {
    const unsigned parts = CompletionReadingParts(bytes.size());
    const std::size_t windows = spent != nullptr ? ReadingWindows(bytes.size(), parts) : 1;
    const std::vector<std::size_t> starts =
        CompletionCuts(bytes, static_cast<unsigned>(parts * windows));
    const auto pieces = static_cast<unsigned>(starts.size() - 1);
    if (pieces == 1) {
        ParseRecordsInto(bytes, codePage, out);
        return {};
    }
    std::vector<RowStore> read(pieces);
    ReadPiecesInWindows(starts, parts, spent, [&](unsigned k) {
        ParseRecordsInto(bytes.substr(starts[k], starts[k + 1] - starts[k]), codePage, read[k]);
    });
    return read;
}

}  // namespace

void ParseCompletionRecords(std::string_view bytes, const CodePage& codePage, RowStore& out) {
    std::vector<RowStore> read = ReadCompletionParts(bytes, codePage, out, nullptr);
    out.AppendStores(read);
}

void ParseCompletionRecords(std::string&& bytes, const CodePage& codePage, RowStore& out) {
    std::vector<RowStore> read = ReadCompletionParts(bytes, codePage, out, bytes.data());
    bytes = std::string();
    out.AppendStores(read);
}

std::string FormatCompletionList(const RowStore& rows, const CodePage& codePage) {
    // The rows' texts lie all over the store once the rows are sorted; the parts are written
    // side by side, each at its place, found from the record lengths alone.
    const std::size_t count = rows.size();
    const unsigned parts = SideBySideParts(count);
    std::vector<std::size_t> start;
    std::string bytes = SizeSideBySide(
        count, parts, 0,
        [&](std::size_t i) {
            const std::size_t length = rows.View(static_cast<int>(i), 0).size();
            return length == 0 ? std::size_t{0} : length + 2;
        },
        start);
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

const std::string kCompletionWordRule =
    "a completion word is not empty and every letter is " + kCompletionWordRange.RangeText();

std::string Hex(unsigned value) {
    static const char digits[] = "0123456789ABCDEF";
    return std::string("0x") + digits[(value >> 4) & 0xF] + digits[value & 0xF];
}

// "3..127".
std::string WeightRangeText() {
    return std::to_string(kMinWeight) + ".." + std::to_string(kMaxWeight);
}

// True iff weight is the decimal text of a weight the list stores as it is: 3..127, no sign,
// space or leading zero. The common case of Refuse, without making a text.
bool IsStoredWeightText(TextView weight) {
    if (weight.empty() || weight.size() > 3 || weight[0] == u'0')
        return false;
    int value = 0;
    for (const char16_t c : weight) {
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c - u'0');
    }
    return value >= kMinWeight && value <= kMaxWeight;
}

// The stored text of a weight text that is not stored as it stands, or nothing.
std::optional<Text> StoredWeight(TextView weight) {
    if (IsStoredWeightText(weight))
        return std::nullopt;
    return DecimalText(WeightByteFromText(weight));
}

// What a reported read of one part gives: its rows, the record of each (from 1 within the
// part), the findings (records within the part, bytes within the file) and the records begun.
struct ReportedPart {
    RowStore rows;
    std::vector<std::uint32_t> records;
    std::vector<Finding> findings;
    std::uint64_t begun = 0;
};

void ReadReportedPart(std::string_view bytes, std::size_t start, std::size_t end,
                      const CodePage& codePage, ReportedPart& out) {
    const std::string_view part = bytes.substr(start, end - start);
    out.rows.Reserve(part.size() / 3 + 1, part.size() + part.size() / 3 + 3);
    out.records.reserve(part.size() / 3 + 1);
    const std::array<Text, 256>& weights = WeightTexts();
    out.begun = ForEachCompletionRecord(
        part,
        [&](unsigned char weightByte, std::string_view word, std::uint64_t record) {
            const Text& weight = weights[weightByte];
            char16_t* room = out.rows.RowSpace(word.size() + weight.size());
            codePage.ToWideUnits(word, room);
            std::copy(weight.begin(), weight.end(), room + word.size());
            out.rows.CommitRow(word.size(), weight.size());
            out.records.push_back(static_cast<std::uint32_t>(record));
            if (weightByte < kMinWeight || weightByte > kMaxWeight) {
                out.findings.push_back({Finding::Effect::changed, Finding::Place::record, record,
                                        "weight " + Hex(weightByte),
                                        "a weight byte outside " + Hex(kMinWeight) + ".." +
                                            Hex(kMaxWeight) + " reads as " +
                                            std::to_string(kMinWeight)});
            }
        },
        [&](RecordFault fault, std::size_t weightAt, std::uint64_t record, std::string_view word) {
            if (fault == RecordFault::weightWithoutWord) {
                out.findings.push_back(
                    {Finding::Effect::changed, Finding::Place::byte, start + weightAt + 1,
                     "weight " + Hex(static_cast<unsigned char>(part[weightAt])),
                     "a weight without a word waits for the next bytes: the next record's "
                     "weight becomes its word's first letter"});
            } else {
                out.findings.push_back({Finding::Effect::dropped, Finding::Place::record, record,
                                        QuoteForMessage(codePage.ToWide(word)),
                                        "the last record has no 0x00 at its end"});
            }
        });
}

class CompletionList final : public FileFormat {
public:
    std::string_view Name() const override { return "completion"; }
    std::string_view Description() const override {
        static const std::string description =
            "completion list (dyncompdict.dat): words with weights " + WeightRangeText();
        return description;
    }
    Shape RowShape() const override { return Shape::weighted; }
    std::span<const FileNamePattern> FileNames() const override { return names_; }

    Status Read(std::string bytes, const FormatContext& context, ReadDetail detail,
                FileRows& out) const override {
        out = FileRows();
        if (detail == ReadDetail::rows) {
            ParseCompletionRecords(std::move(bytes), context.codePage, out.rows);
            return Status::Ok();
        }
        // With findings, the parts are read side by side too, each numbering its records from
        // 1; the counts of the parts before a part number its records in the file.
        const std::vector<std::size_t> starts = CompletionParts(bytes);
        const auto pieces = static_cast<unsigned>(starts.size() - 1);
        std::vector<ReportedPart> parts(pieces);
        RunSideBySide(pieces, [&](unsigned k) {
            ReadReportedPart(bytes, starts[k], starts[k + 1], context.codePage, parts[k]);
        });
        std::size_t rows = 0;
        for (const ReportedPart& part : parts)
            rows += part.rows.size();
        out.rows.Reserve(rows, 0);
        out.lines.reserve(rows);
        std::uint64_t before = 0;
        for (ReportedPart& part : parts) {
            for (const std::uint32_t record : part.records)
                out.lines.push_back(static_cast<std::uint32_t>(before + record));
            for (Finding& finding : part.findings) {
                if (finding.place == Finding::Place::record)
                    finding.number += before;
                out.findings.push_back(std::move(finding));
            }
            out.rows.AppendStore(std::move(part.rows));
            before += part.begun;
        }
        return Status::Ok();
    }

    Status Write(const RowStore& rows, const FormatContext& context,
                 std::string* bytes) const override {
        *bytes = FormatCompletionList(rows, context.codePage);
        return Status::Ok();
    }

    std::optional<Refusal> Refuse(TextView first, TextView second,
                                  const CodePage& codePage) const override {
        // The list's own reader applies no word rule: any word of bytes 0x01..0xFF comes back
        // as it was saved. Only a record without a word cannot be read back.
        if (first.empty()) {
            return Refusal{Refusal::Effect::dropped,
                           "a completion word is not empty (a record without one merges with "
                           "the next)"};
        }
        if (auto refusal = CodePageRefusal(first, codePage))
            return refusal;
        if (const std::optional<Text> stored = StoredWeight(second)) {
            return Refusal{Refusal::Effect::changed, "the weight " + QuoteForMessage(second) +
                                                         " is stored as " + ToUtf8(*stored) + " (" +
                                                         WeightRangeText() + ")"};
        }
        return std::nullopt;
    }

    std::optional<WordRange> WordRule() const override { return kCompletionWordRange; }

private:
    std::array<FileNamePattern, 1> names_ = {{{"dyncompdict.dat"}}};
};

}  // namespace

const FileFormat& CompletionListFormat() {
    static const CompletionList format;
    return format;
}

const ExchangeListFormat& WeightedExchangeFormat() {
    static const ExchangeListFormat format({
        .name = "cpx",
        .description = "weighted exchange list: word (weight)",
        .lines = LineKind::weighted,
        .word = kCompletionWordRange,
        .wordRule = kCompletionWordRule,
        .defaultWeight = kImportDefaultWeight,
        .storedWeight = StoredWeight,
    });
    return format;
}

const ExchangeListFormat& CompletionPlainExchangeFormat() {
    static const ExchangeListFormat format({
        .name = "pdl",
        .description = "plain exchange list as Complora imports it",
        .lines = LineKind::plain,
        .word = kCompletionWordRange,
        .wordRule = kCompletionWordRule,
        .defaultWeight = kImportDefaultWeight,
    });
    return format;
}

}  // namespace wordtools
