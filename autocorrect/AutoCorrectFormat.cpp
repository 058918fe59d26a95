#include "autocorrect/AutoCorrectFormat.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <utility>

#include "autocorrect/DictionaryFiles.h"
#include "core/controls/LargeBlocks.h"
#include "core/controls/SideBySide.h"
#include "core/text/Utf16Le.h"

namespace wordtools {

namespace {

// Code units of the auto-correction text format (doc/formats/auto-correction-text.md).
constexpr char16_t kByteOrderMark = 0xFEFF;
constexpr char16_t kTab = u'\t';
constexpr char16_t kCarriageReturn = u'\r';
constexpr char16_t kLineFeed = u'\n';

}  // namespace

namespace {

// One entry read in place: where its texts start in the block, and their lengths.
struct PlacedEntry {
    std::size_t offset;
    std::size_t originalLength;
    std::size_t correctLength;
};

// What a reported read keeps of one part: the line of each entry and the findings, counted
// from 0 within the part, and the line ends the part holds.
struct PartReport {
    std::vector<std::uint32_t> lines;
    std::vector<Finding> findings;
    std::uint32_t lineEnds = 0;
};

// Reads the lines of units [start, end) of the block in place, writing their entries' texts
// from unit `written` on (at or before where they are read) and appending the entries to
// placed; with a report, also where each entry is and what the read does to the lines.
// Returns true iff a U+0000 unit ended the text there.
bool ReadLinesInPlace(char16_t* block, std::size_t start, std::size_t end, std::size_t written,
                      std::vector<PlacedEntry>& placed, PartReport* report) {
    const char* const in = reinterpret_cast<const char*>(block);
    const auto unitAt = [in](std::size_t i) {
        return static_cast<char16_t>(static_cast<unsigned char>(in[2 * i]) |
                                     (static_cast<unsigned char>(in[2 * i + 1]) << 8));
    };
    const auto put = [block, &written](char16_t unit) {
        std::memcpy(block + written, &unit, sizeof unit);
        ++written;
    };
    // Units moved as they stand: bytes in the host's order are the units themselves.
    const auto move = [block, in, &written](std::size_t from, std::size_t count) {
        std::memmove(block + written, in + 2 * from, 2 * count);
        written += count;
    };
    constexpr bool kUnitsAsBytes = std::endian::native == std::endian::little;
    while (start < end) {
        // One line: up to LF, or up to the U+0000 that ends the text, or the end.
        std::size_t lineEnd = start;
        std::size_t tab = TextView::npos;
        std::size_t dropped = 0;  // CRs and TABs after the first TAB
        bool ended = false;
        for (; lineEnd < end; ++lineEnd) {
            const char16_t unit = unitAt(lineEnd);
            if (unit > kCarriageReturn)
                continue;
            if (unit == kLineFeed)
                break;
            if (unit == u'\0') {
                ended = true;
                break;
            }
            if (unit == kTab || unit == kCarriageReturn) {
                if (tab != TextView::npos) {
                    ++dropped;
                } else if (unit == kTab) {
                    tab = lineEnd;
                }
            }
        }
        // The line as a reader of lines sees it: without one CR before its end.
        const bool lastCr = lineEnd > start && unitAt(lineEnd - 1) == kCarriageReturn;
        if (report != nullptr) {
            const auto quoted = [&] {
                Text line;
                for (std::size_t i = start; i < lineEnd - (lastCr ? 1 : 0); ++i)
                    line.push_back(unitAt(i));
                return QuoteForMessage(line);
            };
            const std::uint32_t number = report->lineEnds;
            if (tab == TextView::npos && lineEnd - start > (lastCr ? 1u : 0u)) {
                report->findings.push_back({Finding::Effect::dropped, Finding::Place::line, number,
                                            quoted(), "a line without a TAB"});
            } else if (tab != TextView::npos) {
                report->lines.push_back(number);
                if (dropped > (lastCr ? 1u : 0u)) {
                    report->findings.push_back({Finding::Effect::changed, Finding::Place::line,
                                                number, quoted(),
                                                "TABs and CRs of a correct word are removed"});
                }
            }
        }
        if (tab != TextView::npos) {
            const std::size_t offset = written;
            const std::size_t correctFrom = tab + 1;
            // The CR of a CR LF line end goes with the other CRs and TABs of the correct word.
            const bool onlyALastCr = dropped == 1 && lastCr;
            if (kUnitsAsBytes && (dropped == 0 || onlyALastCr)) {
                move(start, tab - start);
                move(correctFrom, lineEnd - correctFrom - dropped);
            } else {
                for (std::size_t i = start; i < tab; ++i)
                    put(unitAt(i));
                for (std::size_t i = correctFrom; i < lineEnd; ++i) {
                    const char16_t unit = unitAt(i);
                    if (unit != kCarriageReturn && unit != kTab)
                        put(unit);
                }
            }
            placed.push_back({offset, tab - start, written - offset - (tab - start)});
        }
        if (ended)
            return true;
        if (report != nullptr && lineEnd < end)
            ++report->lineEnds;
        start = lineEnd + 1;
    }
    return false;
}

}  // namespace

namespace {

// ParseCorrectionBytes, with the findings of a reported read into out (its rows too).
bool ReadCorrectionBytes(std::string bytes, RowStore& rows, FileRows* out) {
    const bool report = out != nullptr;
    const std::size_t units = bytes.size() / 2;  // an odd last byte is ignored
    RowStore read;
    // The texts are written over the bytes they come from, each unit at or before the place
    // it was read from, so the file's buffer becomes the rows' text block.
    char16_t* const block = read.AdoptBlock(std::move(bytes));
    const char* const in = reinterpret_cast<const char*>(block);
    const auto isLineFeed = [in](std::size_t i) { return in[2 * i] == '\n' && in[2 * i + 1] == 0; };
    const std::size_t first = units > 0 && static_cast<unsigned char>(in[0]) == 0xFF &&
                                      static_cast<unsigned char>(in[1]) == 0xFE
                                  ? 1
                                  : 0;

    // A large file is read in parts side by side, each from the start of a line; every part
    // writes within its own units. A part that meets the U+0000 ending the text ends the
    // entries there.
    constexpr std::size_t kUnitsPerLine = 16;
    const unsigned parts = SideBySideParts(units / kUnitsPerLine);
    std::vector<std::size_t> starts{first};
    for (unsigned k = 1; k < parts; ++k) {
        std::size_t start = std::max(PartStart(units, parts, k), starts.back() + 1);
        while (start < units && !isLineFeed(start - 1))
            ++start;
        if (start >= units)
            break;
        starts.push_back(start);
    }
    starts.push_back(units);
    const auto pieces = static_cast<unsigned>(starts.size() - 1);
    std::vector<std::vector<PlacedEntry>> placed(pieces);
    std::vector<char> ended(pieces, 0);
    std::vector<PartReport> reports(report ? pieces : 0);
    RunSideBySide(pieces, [&](unsigned k) {
        // A line of an entry takes a few units at least.
        placed[k].reserve((starts[k + 1] - starts[k]) / 8 + 1);
        ended[k] = ReadLinesInPlace(block, starts[k], starts[k + 1], k == 0 ? 0 : starts[k],
                                    placed[k], report ? &reports[k] : nullptr);
    });
    if (report) {
        // The parts' lines, numbered from the start of the file.
        std::uint32_t firstLine = 1;
        for (unsigned k = 0; k < pieces; ++k) {
            for (const std::uint32_t line : reports[k].lines)
                out->lines.push_back(firstLine + line);
            for (Finding& finding : reports[k].findings) {
                finding.number += firstLine;
                out->findings.push_back(std::move(finding));
            }
            if (ended[k])
                break;
            firstLine += reports[k].lineEnds;
        }
    }
    std::size_t entries = 0;
    for (unsigned k = 0; k < pieces; ++k) {
        entries += placed[k].size();
        if (ended[k])
            break;
    }
    read.Reserve(entries, 0);
    for (unsigned k = 0; k < pieces; ++k) {
        for (const PlacedEntry& entry : placed[k])
            read.CommitAdoptedRow(entry.offset, entry.originalLength, entry.correctLength);
        if (ended[k])
            break;
    }
    if (read.empty())
        return false;
    rows = std::move(read);
    return true;
}

}  // namespace

bool ParseCorrectionBytes(std::string bytes, RowStore& rows) {
    return ReadCorrectionBytes(std::move(bytes), rows, nullptr);
}

std::string FormatCorrectionFile(const RowStore& rows) {
    // The rows' texts lie all over the store once the rows are sorted; the parts are written
    // side by side, each at its place, found from the record lengths alone.
    const std::size_t count = rows.size();
    std::string bytes = WriteSideBySide(
        count, 2,  // the byte-order mark
        [&](std::size_t i) {
            const int row = static_cast<int>(i);
            return 2 * (rows.View(row, 0).size() + rows.View(row, 1).size() + 3);
        },
        [&](std::size_t i, char* out) {
            const auto put = [&out](char16_t unit) {
                *out++ = static_cast<char>(unit & 0xFF);
                *out++ = static_cast<char>(unit >> 8);
            };
            // Units copied as they stand where the host's order is the file's.
            const auto putText = [&](TextView text) {
                if constexpr (std::endian::native == std::endian::little) {
                    std::memcpy(out, text.data(), 2 * text.size());
                    out += 2 * text.size();
                } else {
                    for (const char16_t unit : text)
                        put(unit);
                }
            };
            const int row = static_cast<int>(i);
            putText(rows.View(row, 0));
            put(kTab);
            putText(rows.View(row, 1));
            put(kCarriageReturn);
            put(kLineFeed);
            return out;
        });
    bytes[0] = static_cast<char>(kByteOrderMark & 0xFF);
    bytes[1] = static_cast<char>(kByteOrderMark >> 8);
    return bytes;
}

namespace {

class AutoCorrect final : public FileFormat {
public:
    std::string_view Name() const override { return "autocorrect"; }
    std::string_view Description() const override {
        return "auto-correction dictionary or .rtn file: original and correct words";
    }
    Shape RowShape() const override { return Shape::pairs; }
    std::span<const FileNamePattern> FileNames() const override { return names_; }

    Status Read(std::string bytes, const FormatContext&, ReadDetail detail,
                FileRows& out) const override {
        out = FileRows();
        out.mark = bytes.starts_with("\xFF\xFE") ? ByteOrderMark::present : ByteOrderMark::absent;
        if (detail == ReadDetail::rows) {
            (void)ReadCorrectionBytes(std::move(bytes), out.rows, nullptr);
            return Status::Ok();
        }
        const std::size_t byteCount = bytes.size();
        const DecodedUtf16 decoded = DecodeUtf16Le(bytes);
        const std::size_t first = decoded.byteOrderMark == ByteOrderMark::present ? 2 : 0;
        // What follows the first zero unit, when it is more than zeros, is lost.
        const std::size_t zeroAt = first + 2 * decoded.text.size();
        bool lostAfterZero = false;
        for (std::size_t i = zeroAt + 2; i + 1 < byteCount && !lostAfterZero; i += 2)
            lostAfterZero = bytes[i] != 0 || bytes[i + 1] != 0;
        if (decoded.byteOrderMark == ByteOrderMark::absent && !decoded.text.empty()) {
            out.findings.push_back({Finding::Effect::note, Finding::Place::line, 1,
                                    "no byte-order mark",
                                    "the file is written with FF FE at its start"});
        }
        (void)ReadCorrectionBytes(std::move(bytes), out.rows, &out);
        if (lostAfterZero) {
            const auto line = 1 + static_cast<std::uint64_t>(std::count(
                                      decoded.text.begin(), decoded.text.end(), kLineFeed));
            out.findings.push_back({Finding::Effect::dropped, Finding::Place::line, line,
                                    "everything after U+0000",
                                    "the text ends at its first zero unit"});
        } else if ((byteCount - first) % 2 == 1) {
            out.findings.push_back(
                {Finding::Effect::note, Finding::Place::byte, byteCount, "the odd last byte",
                 "a UTF-16 file is read two bytes at a time; the byte is no letter"});
        }
        return Status::Ok();
    }

    Status Write(const RowStore& rows, const FormatContext&, std::string* bytes) const override {
        *bytes = FormatCorrectionFile(rows);
        return Status::Ok();
    }

    std::optional<Refusal> Refuse(TextView first, TextView second, const CodePage&) const override {
        if (first.find_first_of(std::u16string_view(u"\t\n\0", 3)) != TextView::npos) {
            return Refusal{Refusal::Effect::dropped,
                           "an original word cannot hold a TAB, a line feed or U+0000"};
        }
        if (second.find_first_of(std::u16string_view(u"\t\r\n\0", 4)) != TextView::npos) {
            return Refusal{Refusal::Effect::changed,
                           "a correct word loses its TABs and CRs and cannot hold a line feed "
                           "or U+0000"};
        }
        return std::nullopt;
    }

private:
    std::array<FileNamePattern, 2> names_ = {{{"autocorrect*.txt"}, {"*.rtn"}}};
};

}  // namespace

const FileFormat& AutoCorrectFormat() {
    static const AutoCorrect format;
    return format;
}

}  // namespace wordtools
