#include "core/wordlist/WordLines.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "core/controls/LargeBlocks.h"
#include "core/controls/SideBySide.h"
#include "core/controls/SortOrder.h"
#include "core/text/FirstOccurrenceSet.h"

namespace wordtools {

namespace {

using Taken = FirstOccurrenceSet<LetterCase::exact>;

// A line of a part: where it starts, its length and its line within the part.
struct PartLine {
    std::uint32_t offset;
    std::uint32_t length;
    std::uint32_t line;
};

// The words one part of the text gives: where each starts, its length and the low half of
// its hash (all the repeat tables look at). Each part is filled by a core of its own: a part
// starts a cache line of its own, so no two cores write one line.
struct alignas(64) PartWords {
    std::vector<std::uint32_t> offsets;
    std::vector<std::uint32_t> lengths;
    std::vector<std::uint32_t> hashes;
    // The words of each share of the hashes (ShareOf), by their index here, share after share
    // and in file order within a share: those of share s are [shareStart[s], shareStart[s + 1]).
    std::vector<std::uint32_t> byShare;
    std::vector<std::uint32_t> shareStart;
    // True iff a U+0000 unit ended the text in this part; the line it ends, [fragmentStart,
    // zeroAt), is not taken yet: it is a fragment when more than zeros follow the zero.
    bool ended = false;
    std::uint32_t fragmentStart = 0;
    std::uint32_t zeroAt = 0;
    // Reported reads only: the line of each word, counted from 0 within the part; the lines
    // that gave no word (where they start, their length and line); the lines the next save
    // changes; and the line ends the part holds.
    std::vector<std::uint32_t> lines;
    std::vector<PartLine> refused;
    std::vector<PartLine> changed;
    std::uint32_t lineEnds = 0;
};

// Which of shares tables looks for the repeats of a word of this hash: the top bits decide, as
// a table places words by the low bits.
unsigned ShareOf(std::uint32_t hash, unsigned shares) {
    return static_cast<unsigned>((std::uint64_t{hash} * shares) >> 32);
}

// Files the words of a part under their shares (PartWords::byShare).
void SortIntoShares(unsigned shares, PartWords& words) {
    words.shareStart.assign(shares + 1, 0);
    for (const std::uint32_t hash : words.hashes)
        ++words.shareStart[ShareOf(hash, shares) + 1];
    for (unsigned s = 0; s < shares; ++s)
        words.shareStart[s + 1] += words.shareStart[s];
    std::vector<std::uint32_t> next(words.shareStart.begin(), words.shareStart.end() - 1);
    words.byShare.resize(words.hashes.size());
    for (std::size_t i = 0; i < words.hashes.size(); ++i)
        words.byShare[next[ShareOf(words.hashes[i], shares)]++] = static_cast<std::uint32_t>(i);
}

// Takes the line of units [start, lineEnd) of text, which ends at an LF or at the end of the
// text, into words; with report, also where it is and what the rule does to it.
void TakeLine(const char16_t* text, std::size_t start, std::size_t lineEnd,
              const WordLineRule& rule, bool report, bool hash, PartWords& words) {
    std::size_t last = lineEnd;
    if (last > start && text[last - 1] == u'\r')
        --last;
    if (last == start)
        return;
    const TextView line(text + start, last - start);
    const std::size_t length = std::min(rule.wordLength(line), line.size());
    const PartLine at{static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(line.size()),
                      words.lineEnds};
    if (report && length == 0)
        words.refused.push_back(at);
    if (report && length > 0) {
        words.lines.push_back(words.lineEnds);
        if (rule.changedOnSave != nullptr && rule.changedOnSave(line, length))
            words.changed.push_back(at);
    }
    if (length > 0) {
        words.offsets.push_back(static_cast<std::uint32_t>(start));
        words.lengths.push_back(static_cast<std::uint32_t>(length));
        if (hash)
            words.hashes.push_back(static_cast<std::uint32_t>(Taken::Hash(line.substr(0, length))));
    }
}

// Reads the lines of units [start, end) of text into words, up to a U+0000 unit; the line
// that unit ends is kept aside (fragmentStart, zeroAt) for the caller to judge.
void ReadPart(const char16_t* text, std::size_t start, std::size_t end, const WordLineRule& rule,
              bool report, bool hash, PartWords& words) {
    // A line of a word takes a few units at least.
    const std::size_t expected = (end - start) / 6 + 1;
    words.offsets.reserve(expected);
    words.lengths.reserve(expected);
    if (hash)
        words.hashes.reserve(expected);
    while (start < end) {
        std::size_t lineEnd = start;
        while (lineEnd < end && text[lineEnd] != u'\n' && text[lineEnd] != u'\0')
            ++lineEnd;
        if (lineEnd < end && text[lineEnd] == u'\0') {
            words.ended = true;
            words.fragmentStart = static_cast<std::uint32_t>(start);
            words.zeroAt = static_cast<std::uint32_t>(lineEnd);
            return;
        }
        TakeLine(text, start, lineEnd, rule, report, hash, words);
        words.lineEnds += lineEnd < end ? 1 : 0;
        start = lineEnd + 1;
    }
}

// Whether each word of the parts, in file order, is the first of its text. The words are cut
// into shares by their hashes, several shares a core: each core walks the words of its shares
// one share at a time, in file order, through one table small enough for its caches, used again
// for every share, so every word is compared with the earlier words of equal hash, as one table
// would compare it, and only a table a core is held at once.
// With earlier, each word that is not the first of its text gets the index of the first.
std::vector<char> FirstOccurrences(const char16_t* text, std::vector<PartWords>& words,
                                   unsigned cores, std::vector<std::uint32_t>* earlier) {
    constexpr unsigned kSharesPerCore = 8;
    const unsigned shares = cores * kSharesPerCore;
    RunSideBySide(static_cast<unsigned>(words.size()),
                  [&](unsigned k) { SortIntoShares(shares, words[k]); });
    std::vector<std::size_t> base{0};  // the first word of each part, counted over all parts
    for (const PartWords& part : words)
        base.push_back(base.back() + part.offsets.size());
    const std::size_t count = base.back();
    const auto wordOf = [&](std::size_t candidate) {
        const auto part = static_cast<std::size_t>(
            std::upper_bound(base.begin(), base.end(), candidate) - base.begin() - 1);
        const std::size_t i = candidate - base[part];
        return TextView(text + words[part].offsets[i], words[part].lengths[i]);
    };
    // Each core marks what it finds in share order, where its words lie together (in file
    // order the words of all shares interleave, and the cores would share every cache line):
    // the first word of a text gets kFirst in its entry of byShare, and with earlier, a repeat
    // the index of the first in its place of repeatOf.
    constexpr std::uint32_t kFirst = std::uint32_t{1} << 31;
    std::vector<std::vector<std::uint32_t>> repeatOf(words.size());
    for (std::size_t p = 0; p < words.size(); ++p) {
        // Every word but the last takes a unit and a line end, and a part holds fewer than 2^32
        // units: an index within a part stays below kFirst.
        assert(words[p].byShare.size() <= kFirst);
        if (earlier != nullptr)
            repeatOf[p].resize(words[p].byShare.size());
    }
    RunSideBySide(cores, [&](unsigned core) {
        Taken taken;
        for (unsigned share = core; share < shares; share += cores) {
            std::size_t mine = 0;
            for (const PartWords& part : words)
                mine += part.shareStart[share + 1] - part.shareStart[share];
            taken.Reset(mine);
            constexpr std::size_t kAhead = 8;
            for (std::size_t p = 0; p < words.size(); ++p) {
                PartWords& part = words[p];
                const std::size_t from = part.shareStart[share];
                std::uint32_t* const own = part.byShare.data() + from;
                const std::size_t n = part.shareStart[share + 1] - from;
                for (std::size_t k = 0; k < n; ++k) {
                    if (k + kAhead < n)
                        taken.Prefetch(part.hashes[own[k + kAhead]]);
                    const std::uint32_t i = own[k];
                    const std::uint32_t first = taken.FindOrInsert(
                        TextView(text + part.offsets[i], part.lengths[i]), part.hashes[i],
                        static_cast<std::uint32_t>(base[p] + i), wordOf);
                    if (first == Taken::kNone)
                        own[k] = i | kFirst;
                    else if (earlier != nullptr)
                        repeatOf[p][from + k] = first;
                }
            }
        }
    });
    std::vector<char> kept(count);
    if (earlier != nullptr)
        earlier->assign(count, 0);
    RunSideBySide(static_cast<unsigned>(words.size()), [&](unsigned p) {
        PartWords& part = words[p];
        for (std::size_t at = 0; at < part.byShare.size(); ++at) {
            const std::uint32_t entry = part.byShare[at];
            const std::size_t candidate = base[p] + (entry & ~kFirst);
            kept[candidate] = (entry & kFirst) != 0 ? 1 : 0;
            if (earlier != nullptr && (entry & kFirst) == 0)
                (*earlier)[candidate] = repeatOf[p][at];
        }
        part.byShare = {};
        part.shareStart = {};
        part.hashes = {};
        repeatOf[p] = {};
    });
    return kept;
}

// What a read does with a word that was taken before (exact comparison).
enum class Repeats { dropped, kept };

// ReadWordLines; with Repeats::kept (rows only), every word is a row, repeats too.
void ReadLines(std::string bytes, const WordLineRule& rule, ReadDetail detail, Repeats repeats,
               FileRows& out) {
    out = FileRows();
    const bool report = detail == ReadDetail::findings;
    const bool drop = report || repeats == Repeats::dropped;
    const bool marked = bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
                        static_cast<unsigned char>(bytes[1]) == 0xFE;
    const bool oddByte = bytes.size() % 2 == 1;
    const std::size_t byteCount = bytes.size();
    // An odd last byte is no unit; a record counts units in 32 bits, so a longer file is read
    // up to there.
    const std::size_t units =
        std::min<std::size_t>(bytes.size() / 2, std::numeric_limits<std::uint32_t>::max());
    RowStore read;
    char16_t* const text = read.AdoptBlock(std::move(bytes));
    if constexpr (std::endian::native != std::endian::little) {
        // The units in the host's order, in place, once.
        for (std::size_t i = 0; i < units; ++i)
            text[i] = static_cast<char16_t>((text[i] >> 8) | (text[i] << 8));
    }

    // Parts cut right after an LF: no line spans two parts, and every part writes only its own
    // words. A part that meets the U+0000 ending the text ends the words there.
    constexpr std::size_t kUnitsPerLine = 12;
    const unsigned parts = SideBySideParts(units / kUnitsPerLine);
    const std::vector<std::size_t> starts = CutIntoParts(
        marked ? 1 : 0, units, parts, [text](std::size_t p) { return text[p - 1] == u'\n'; });
    const auto pieces = static_cast<unsigned>(starts.size() - 1);
    std::vector<PartWords> words(pieces);
    RunSideBySide(pieces, [&](unsigned k) {
        ReadPart(text, starts[k], starts[k + 1], rule, report, drop, words[k]);
    });

    std::size_t last = 0;  // the parts up to the one the text ends in
    while (last + 1 < pieces && !words[last].ended)
        ++last;
    words.resize(last + 1);
    // The line that the zero unit ending the text cuts short is a fragment when more than
    // zeros follow it, as Import has it; when only zeros follow, it is a last line without
    // its line end.
    PartWords& ending = words[last];
    bool cut = false;
    if (ending.ended) {
        cut =
            std::any_of(text + ending.zeroAt + 1, text + units, [](char16_t c) { return c != 0; });
        if (!cut)
            TakeLine(text, ending.fragmentStart, ending.zeroAt, rule, report, drop, ending);
    }
    if (!report) {
        // The file's bytes stay as the rows' text for as long as the list is open: a read for
        // the rows alone moves each part's words together at the part's start, leaving out
        // line ends, weights and lines that give no word, and gives back the pages the part no
        // longer uses. A reported read quotes the lines as the file holds them.
        RunSideBySide(static_cast<unsigned>(words.size()), [&](unsigned k) {
            PartWords& part = words[k];
            std::size_t to = starts[k];
            for (std::size_t i = 0; i < part.offsets.size(); ++i) {
                std::memmove(text + to, text + part.offsets[i], part.lengths[i] * sizeof(char16_t));
                part.offsets[i] = static_cast<std::uint32_t>(to);
                to += part.lengths[i];
            }
            ReleaseSpentBlock(text + to, (starts[k + 1] - to) * sizeof(char16_t));
        });
    }
    std::vector<std::uint32_t> earlier;
    std::vector<char> kept;
    if (drop) {
        kept = FirstOccurrences(text, words, pieces, report ? &earlier : nullptr);
    } else {
        std::size_t count = 0;
        for (const PartWords& part : words)
            count += part.offsets.size();
        kept.assign(count, 1);
    }
    // The kept words become rows side by side, each part's at its place: first the rows and
    // units each part keeps, then the rows.
    const auto used = static_cast<unsigned>(words.size());
    std::vector<std::size_t> firstCandidate{0};
    for (const PartWords& part : words)
        firstCandidate.push_back(firstCandidate.back() + part.offsets.size());
    std::vector<std::size_t> keptRows(used + 1, 0);
    std::vector<std::size_t> keptUnits(used, 0);
    RunSideBySide(used, [&](unsigned k) {
        const PartWords& part = words[k];
        const char* const keep = kept.data() + firstCandidate[k];
        // Counted here, not in the arrays, whose neighbours other cores write.
        std::size_t rows = 0;
        std::size_t units = 0;
        for (std::size_t i = 0; i < part.offsets.size(); ++i) {
            rows += keep[i] != 0 ? 1 : 0;
            units += keep[i] != 0 ? part.lengths[i] : 0;
        }
        keptRows[k + 1] = rows;
        keptUnits[k] = units;
    });
    std::size_t keptUnitsInAll = 0;
    for (unsigned k = 0; k < used; ++k) {
        keptRows[k + 1] += keptRows[k];
        keptUnitsInAll += keptUnits[k];
    }
    const std::size_t firstRow = read.AppendAdoptedRows(keptRows[used], keptUnitsInAll);
    RunSideBySide(used, [&](unsigned k) {
        const PartWords& part = words[k];
        const char* const keep = kept.data() + firstCandidate[k];
        std::size_t row = firstRow + keptRows[k];
        for (std::size_t i = 0; i < part.offsets.size(); ++i) {
            if (keep[i] != 0)
                read.SetAdoptedRow(row++, part.offsets[i], part.lengths[i], 0);
        }
    });
    std::vector<std::uint32_t> lineOf;  // reported reads: the file line of every candidate
    std::size_t candidate = 0;
    if (report) {
        out.lines.reserve(keptRows[used]);
        std::uint32_t firstLine = 1;  // of the part at hand
        for (const PartWords& part : words) {
            for (std::size_t i = 0; i < part.offsets.size(); ++i, ++candidate) {
                lineOf.push_back(firstLine + part.lines[i]);
                if (kept[candidate] != 0)
                    out.lines.push_back(lineOf.back());
            }
            firstLine += part.lineEnds;
        }
    }
    if (report) {
        const auto add = [&](Finding::Effect effect, std::uint64_t line, std::string what,
                             std::string_view why) {
            out.findings.push_back(
                {effect, Finding::Place::line, line, std::move(what), std::string(why)});
        };
        std::uint32_t partLine = 1;
        candidate = 0;
        for (const PartWords& part : words) {
            if (cut && &part == &ending) {
                std::size_t end = part.zeroAt;
                if (end > part.fragmentStart && text[end - 1] == u'\r')
                    --end;
                if (end > part.fragmentStart) {
                    add(Finding::Effect::dropped, partLine + part.lineEnds,
                        QuoteForMessage(
                            TextView(text + part.fragmentStart, end - part.fragmentStart)),
                        "a line that a zero unit cuts short is a fragment, not a word");
                }
            }
            for (const PartLine& at : part.refused) {
                add(Finding::Effect::dropped, partLine + at.line,
                    QuoteForMessage(TextView(text + at.offset, at.length)), rule.dropped);
            }
            for (const PartLine& at : part.changed) {
                add(Finding::Effect::changed, partLine + at.line,
                    QuoteForMessage(TextView(text + at.offset, at.length)), rule.changed);
            }
            for (std::size_t i = 0; i < part.offsets.size(); ++i, ++candidate) {
                if (kept[candidate] != 0)
                    continue;
                // The repeat's whole line, as the file holds it, up to its line end.
                std::size_t end = part.offsets[i];
                while (end < units && text[end] != u'\n' && text[end] != u'\0')
                    ++end;
                if (end > part.offsets[i] && text[end - 1] == u'\r')
                    --end;
                add(Finding::Effect::dropped, lineOf[candidate],
                    QuoteForMessage(TextView(text + part.offsets[i], end - part.offsets[i])),
                    "a repeat of line " + std::to_string(lineOf[earlier[candidate]]) +
                        " (the reader takes a word once)");
            }
            partLine += part.lineEnds;
        }
        std::stable_sort(out.findings.begin(), out.findings.end(),
                         [](const Finding& a, const Finding& b) { return a.number < b.number; });
        // A zero unit ends the text; what follows it is lost when it is more than zeros.
        const std::size_t first = marked ? 1 : 0;
        char16_t* const zero = std::find(text + first, text + units, u'\0');
        if (std::any_of(zero, text + units, [](char16_t c) { return c != 0; })) {
            const auto line = 1 + static_cast<std::uint64_t>(std::count(text + first, zero, u'\n'));
            add(Finding::Effect::dropped, line, "everything after U+0000",
                "the text ends at its first zero unit");
        } else if (oddByte) {
            out.findings.push_back(
                {Finding::Effect::note, Finding::Place::byte, byteCount, "the odd last byte",
                 "a UTF-16 file is read two bytes at a time; the byte is no letter"});
        }
    }
    out.rows = std::move(read);
    out.mark = marked ? ByteOrderMark::present : ByteOrderMark::absent;
}

// Keeps in keep those of the rows [first, last) of a run that are the first of their text
// (exact comparison). Rows of a long run are compared in exact order, not each with each.
template <class TextOf>
void KeepFirstsOfRun(std::size_t first, std::size_t last, const TextOf& text, char* keep) {
    constexpr std::size_t kShortRun = 16;
    keep[first] = 1;
    if (last - first <= kShortRun) {
        for (std::size_t i = first + 1; i < last; ++i) {
            const TextView mine = text(i);
            std::size_t j = first;
            while (j < i && text(j) != mine)
                ++j;
            keep[i] = j == i ? 1 : 0;
        }
        return;
    }
    std::vector<std::size_t> byText(last - first);
    for (std::size_t i = 0; i < byText.size(); ++i)
        byText[i] = first + i;
    std::sort(byText.begin(), byText.end(), [&text](std::size_t a, std::size_t b) {
        const int c = text(a).compare(text(b));
        return c < 0 || (c == 0 && a < b);
    });
    keep[byText[0]] = 1;
    for (std::size_t i = 1; i < byText.size(); ++i)
        keep[byText[i]] = text(byText[i]) != text(byText[i - 1]) ? 1 : 0;
}

// Drops from order, rows of the list's order (SortOrderIgnoreCase's), every row whose text
// (exact comparison) an earlier row of order holds. Rows of one text are equal with letter
// case folded, so they lie in one run of such rows, in the order they were given: only
// neighbours are compared, and the rows of a run with each other.
void DropRepeatsAmongNeighbours(const RowStore& rows, std::vector<std::uint32_t>& order) {
    const std::size_t n = order.size();
    const auto text = [&](std::size_t i) { return rows.View(static_cast<int>(order[i]), 0); };
    // Each row's length and folded last unit, made in row order: rows equal with case folded
    // have equal prints, so the walk in sorted order reaches into the records and texts,
    // which lie all over memory, only for the few neighbours whose prints are equal.
    const std::unique_ptr<std::uint16_t[]> print =
        std::make_unique_for_overwrite<std::uint16_t[]>(n);
    const unsigned parts = SideBySideParts(n);
    RunSideBySide(parts, [&](unsigned k) {
        for (std::size_t i = PartStart(n, parts, k); i < PartStart(n, parts, k + 1); ++i) {
            const TextView word = rows.View(static_cast<int>(i), 0);
            print[i] = word.empty() ? 0
                                    : static_cast<std::uint16_t>((word.size() & 0xFF) << 8 |
                                                                 (FoldCase(word.back()) & 0xFF));
        }
    });
    // True iff row i of order equals the one before it with case folded. REQUIRES: i > 0.
    const auto sameAsBefore = [&](std::size_t i) {
        return print[order[i - 1]] == print[order[i]] && EqualsIgnoreCase(text(i - 1), text(i));
    };
    std::vector<char> keep(n);
    RunSideBySide(parts, [&](unsigned k) {
        std::size_t i = PartStart(n, parts, k);
        const std::size_t end = PartStart(n, parts, k + 1);
        // A run that begins in the part before is that part's, to its end.
        while (i > 0 && i < end && sameAsBefore(i))
            ++i;
        if (i >= end)
            return;
        constexpr std::size_t kAhead = 16;
        std::size_t runStart = i;
        for (++i;; ++i) {
            if (i + kAhead < n)
                __builtin_prefetch(&print[order[i + kAhead]]);
            if (i < n && sameAsBefore(i))
                continue;
            KeepFirstsOfRun(runStart, i, text, keep.data());
            if (i == n || i >= end)
                break;
            runStart = i;
        }
    });
    std::size_t to = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (keep[i] != 0)
            order[to++] = order[i];
    }
    order.resize(to);
}

}  // namespace

void ReadWordLines(std::string bytes, const WordLineRule& rule, ReadDetail detail, FileRows& out) {
    ReadLines(std::move(bytes), rule, detail, Repeats::dropped, out);
}

ByteOrderMark ReadWordLinesInListOrder(std::string bytes, LineWordLength wordLength,
                                       RowStore& rows) {
    // The list sorts stably, so the first in the file of a text is the first of it in the
    // sorted rows: the repeats are found among sorted neighbours, with no search by hash.
    FileRows read;
    ReadLines(std::move(bytes), WordLineRule{wordLength}, ReadDetail::rows, Repeats::kept, read);
    std::vector<std::uint32_t> order = SortOrderOfRows(read.rows);
    DropRepeatsAmongNeighbours(read.rows, order);
    read.rows.Permute(order);
    rows = std::move(read.rows);
    return read.mark;
}

ByteOrderMark ReadWordLines(std::string bytes, LineWordLength wordLength, RowStore& rows) {
    FileRows read;
    ReadWordLines(std::move(bytes), WordLineRule{wordLength}, ReadDetail::rows, read);
    if (rows.empty())
        rows = std::move(read.rows);
    else
        rows.AppendStore(std::move(read.rows));
    return read.mark;
}

std::string FormatWordLines(const RowStore& rows, TextView lineEnd, ByteOrderMark mark) {
    // The rows' texts lie all over the store once the rows are sorted; the parts are written
    // side by side.
    const auto word = [&rows](std::size_t i) { return rows.View(static_cast<int>(i), 0); };
    const auto put = [](TextView text, char* out) {
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(out, text.data(), 2 * text.size());
            return out + 2 * text.size();
        } else {
            for (const char16_t unit : text) {
                *out++ = static_cast<char>(unit & 0xFF);
                *out++ = static_cast<char>(unit >> 8);
            }
            return out;
        }
    };
    const bool marked = mark == ByteOrderMark::present;
    // The words of a row a little ahead are asked for now, so their cache misses overlap.
    constexpr std::size_t kAhead = 16;
    std::string bytes = WriteSideBySide(
        rows.size(), marked ? 2 : 0,
        [&](std::size_t i) { return 2 * (word(i).size() + lineEnd.size()); },
        [&](std::size_t i, char* out) {
            if (i + kAhead < rows.size())
                __builtin_prefetch(word(i + kAhead).data());
            return put(lineEnd, put(word(i), out));
        });
    if (marked)
        bytes.replace(0, 2, "\xFF\xFE", 2);
    return bytes;
}

}  // namespace wordtools
