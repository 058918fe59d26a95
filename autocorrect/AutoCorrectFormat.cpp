#include "autocorrect/AutoCorrectFormat.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <limits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// One entry read in place: the lengths of its texts. A part writes its entries' texts one
// after another, so where each starts follows from the lengths before it. The block holds at
// most 2^32 - 1 units (the row records' bound), so each length fits 32 bits, and a million
// entries wait in 8 MB beside the file's bytes until they become records.
struct PlacedEntry {
    std::uint32_t originalLength;
    std::uint32_t correctLength;
};

// What one part of the file gives: its entries, written from unit `first` to unit `written`,
// and where a U+0000 ended the text in it (TextView::npos: nowhere).
struct PartEntries {
    std::vector<PlacedEntry> entries;
    std::size_t first = 0;
    std::size_t written = 0;
    std::size_t zeroAt = TextView::npos;
};

// The unit at index i of the file's bytes, little-endian.
char16_t UnitAt(const char* in, std::size_t i) {
    return static_cast<char16_t>(static_cast<unsigned char>(in[2 * i]) |
                                 (static_cast<unsigned char>(in[2 * i + 1]) << 8));
}

// The index of the first unit of [from, end) at or below CR, or end: the units a reader of
// lines stops at (TAB, LF, CR, U+0000) and the few other controls, which it passes over. The
// letters between, most of the file, are skipped eight at a time where the host can.
std::size_t NextLowUnit(const char* in, std::size_t from, std::size_t end) {
#if defined(__SSE2__)
    const __m128i highest = _mm_set1_epi16(static_cast<short>(kCarriageReturn));
    const __m128i zero = _mm_setzero_si128();
    for (; end - from >= 8; from += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2 * from));
        // A unit at or below CR, and only such a unit, comes to 0 less CR (saturated).
        const auto low = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_subs_epu16(units, highest), zero)));
        if (low != 0)
            return from + static_cast<std::size_t>(std::countr_zero(low)) / 2;
    }
#endif
    while (from < end && UnitAt(in, from) > kCarriageReturn)
        ++from;
    return from;
}

// What a reported read keeps of one part: the line of each entry and the findings, counted
// from 0 within the part, and the line ends the part holds.
struct PartReport {
    std::vector<std::uint32_t> lines;
    std::vector<Finding> findings;
    std::uint32_t lineEnds = 0;
};

// Reads the lines of units [start, end) of the block in place, writing their entries' texts
// from unit part.first on (at or before where they are read) and appending the entries to
// part; with a report, also where each entry is and what the read does to the lines. Every
// unit written is one of a line's own, never U+0000, so the part holds a unit other than
// U+0000 afterwards iff it did before.
void ReadLinesInPlace(char16_t* block, std::size_t start, std::size_t end, PartEntries& part,
                      PartReport* report) {
    std::size_t written = part.first;
    std::vector<PlacedEntry>& placed = part.entries;
    // A line of an entry takes a few units at least.
    placed.reserve((end - start) / 8 + 1);
    const char* const in = reinterpret_cast<const char*>(block);
    const auto unitAt = [in](std::size_t i) { return UnitAt(in, i); };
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
        std::size_t lineEnd = NextLowUnit(in, start, end);
        std::size_t tab = TextView::npos;
        std::size_t dropped = 0;  // CRs and TABs after the first TAB
        bool ended = false;
        for (; lineEnd < end; lineEnd = NextLowUnit(in, lineEnd + 1, end)) {
            const char16_t unit = unitAt(lineEnd);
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
            placed.push_back({static_cast<std::uint32_t>(tab - start),
                              static_cast<std::uint32_t>(written - offset - (tab - start))});
        }
        if (ended) {
            part.zeroAt = lineEnd;
            break;
        }
        if (report != nullptr && lineEnd < end)
            ++report->lineEnds;
        start = lineEnd + 1;
    }
    part.written = written;
}

}  // namespace

namespace {

// ParseCorrectionBytes, with the findings of a reported read into out (its rows too; out->mark
// already set).
bool ReadCorrectionBytes(std::string bytes, RowStore& rows, FileRows* out) {
    const bool report = out != nullptr;
    const std::size_t byteCount = bytes.size();
    // An odd last byte is no unit; a record counts units in 32 bits, so a longer file is read
    // up to there.
    const std::size_t units =
        std::min<std::size_t>(byteCount / 2, std::numeric_limits<std::uint32_t>::max());
    RowStore read;
    // The texts are written over the bytes they come from, each unit at or before the place
    // it was read from, so the file's buffer becomes the rows' text block.
    char16_t* const block = read.AdoptBlock(std::move(bytes));
    const char* const in = reinterpret_cast<const char*>(block);
    const std::size_t first = units > 0 && static_cast<unsigned char>(in[0]) == 0xFF &&
                                      static_cast<unsigned char>(in[1]) == 0xFE
                                  ? 1
                                  : 0;

    // A large file is read in parts side by side, each from the start of a line; every part
    // writes within its own units. A part that meets the U+0000 ending the text ends the
    // entries there.
    constexpr std::size_t kUnitsPerLine = 16;
    const std::vector<std::size_t> starts =
        CutIntoParts(first, units, SideBySideParts(units / kUnitsPerLine),
                     [in](std::size_t p) { return in[2 * p - 2] == '\n' && in[2 * p - 1] == 0; });
    const auto pieces = static_cast<unsigned>(starts.size() - 1);
    std::vector<PartEntries> parts(pieces);
    std::vector<PartReport> reports(report ? pieces : 0);
    RunSideBySide(pieces, [&](unsigned k) {
        parts[k].first = k == 0 ? 0 : starts[k];
        ReadLinesInPlace(block, starts[k], starts[k + 1], parts[k], report ? &reports[k] : nullptr);
    });
    // The parts up to the one whose U+0000 ended the text.
    unsigned used = 1;
    while (used < pieces && parts[used - 1].zeroAt == TextView::npos)
        ++used;
    const std::size_t zeroAt = parts[used - 1].zeroAt;
    const std::size_t textEnd = zeroAt == TextView::npos ? units : zeroAt;
    if (report) {
        if (first == 0 && textEnd > 0) {
            out->findings.push_back({Finding::Effect::note, Finding::Place::line, 1,
                                     "no byte-order mark",
                                     "the file is written with FF FE at its start"});
        }
        // The parts' lines, numbered from the start of the file.
        std::uint32_t firstLine = 1;
        for (unsigned k = 0; k < used; ++k) {
            for (const std::uint32_t line : reports[k].lines)
                out->lines.push_back(firstLine + line);
            for (Finding& finding : reports[k].findings) {
                finding.number += firstLine;
                out->findings.push_back(std::move(finding));
            }
            firstLine += reports[k].lineEnds;
        }
        // What follows the first zero unit, when it is more than zeros, is lost; the parts
        // after it kept such units where they were read.
        const bool lostAfterZero =
            textEnd < units && std::any_of(in + 2 * (textEnd + 1), in + 2 * units,
                                           [](char byte) { return byte != 0; });
        if (lostAfterZero) {
            out->findings.push_back({Finding::Effect::dropped, Finding::Place::line, firstLine,
                                     "everything after U+0000",
                                     "the text ends at its first zero unit"});
        } else if (byteCount % 2 == 1) {
            out->findings.push_back(
                {Finding::Effect::note, Finding::Place::byte, byteCount, "the odd last byte",
                 "a UTF-16 file is read two bytes at a time; the byte is no letter"});
        }
    }
    // The entries become rows side by side, each part's at its place.
    std::vector<std::size_t> firstRow(used + 1, 0);
    std::size_t unitsInAll = 0;
    for (unsigned k = 0; k < used; ++k) {
        firstRow[k + 1] = firstRow[k] + parts[k].entries.size();
        unitsInAll += parts[k].written - parts[k].first;
    }
    if (firstRow[used] == 0)
        return false;
    const std::size_t row0 = read.AppendAdoptedRows(firstRow[used], unitsInAll);
    RunSideBySide(used, [&](unsigned k) {
        std::size_t offset = parts[k].first;
        std::size_t row = row0 + firstRow[k];
        for (const PlacedEntry& entry : parts[k].entries) {
            read.SetAdoptedRow(row++, offset, entry.originalLength, entry.correctLength);
            offset += entry.originalLength + entry.correctLength;
        }
        // The part's entries go as soon as they are records.
        std::vector<PlacedEntry>().swap(parts[k].entries);
    });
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
    // The texts of a row a little ahead are asked for now, so their cache misses overlap.
    constexpr std::size_t kAhead = 16;
    std::string bytes = WriteSideBySide(
        count, 2,  // the byte-order mark
        [&](std::size_t i) {
            const int row = static_cast<int>(i);
            return 2 * (rows.View(row, 0).size() + rows.View(row, 1).size() + 3);
        },
        [&](std::size_t i, char* out) {
            if (i + kAhead < count) {
                const int ahead = static_cast<int>(i + kAhead);
                __builtin_prefetch(rows.View(ahead, 0).data());
                __builtin_prefetch(rows.View(ahead, 1).data());
            }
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

// Whether text holds a unit at or below CR.
bool HoldsLowUnit(TextView text) {
    bool low = false;
    for (const char16_t unit : text)
        low |= unit <= kCarriageReturn;
    return low;
}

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
        (void)ReadCorrectionBytes(std::move(bytes), out.rows,
                                  detail == ReadDetail::findings ? &out : nullptr);
        return Status::Ok();
    }

    Status Write(const RowStore& rows, const FormatContext&, std::string* bytes) const override {
        *bytes = FormatCorrectionFile(rows);
        return Status::Ok();
    }

    std::optional<Refusal> Refuse(TextView first, TextView second, const CodePage&) const override {
        // Most entries hold no control unit at all; that is told without a search per unit.
        if (!HoldsLowUnit(first) && !HoldsLowUnit(second))
            return std::nullopt;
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
