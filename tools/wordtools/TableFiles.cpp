#include "TableFiles.h"

#include <algorithm>
#include <cassert>
#include <iterator>
#include <numeric>

#include "TextTables.h"
#include "completion/CompletionFormat.h"
#include "core/controls/RowStore.h"
#include "core/controls/SideBySide.h"
#include "core/controls/SortOrder.h"
#include "core/text/FirstOccurrenceSet.h"

namespace wordtools {

namespace {

// The rows in the table's order, for the writers.
RowStore& RowsInOrder(WordTable& table) {
    if (!table.order.empty()) {
        table.rows.Permute(table.order);
        // Its memory goes too: the writer's bytes are made next.
        table.order = std::vector<std::uint32_t>();
    }
    return table.rows;
}

}  // namespace

Status ReadTable(std::string bytes, const FileKind& kind, const CodePage& codePage,
                 WordTable* table, std::vector<Finding>* findings) {
    FileRows read;
    const Status status =
        kind.format->Read(std::move(bytes), FormatContext{codePage}, ReadDetail::findings, read);
    *table = WordTable();
    table->shape = kind.format->RowShape();
    table->rows = std::move(read.rows);
    table->lines = std::move(read.lines);
    table->mark = read.mark;
    assert(table->lines.size() == table->rows.size());
    if (findings != nullptr)
        *findings = std::move(read.findings);
    return status;
}

std::string FormatTable(WordTable& table, const FileKind& kind, const CodePage& codePage) {
    std::string bytes;
    (void)WriteTable(table, kind, codePage, WriteSettings(), &bytes);
    return bytes;
}

Status WriteTable(WordTable& table, const FileKind& kind, const CodePage& codePage,
                  const WriteSettings& settings, std::string* bytes) {
    FormatContext context{codePage};
    context.emptySecond = table.emptySecond;
    context.rowShape = table.shape;
    context.mark = table.mark;
    context.previous = settings.previous;
    context.locale = settings.locale;
    return kind.format->Write(RowsInOrder(table), context, bytes);
}

Status WriteTableParts(WordTable& table, const FileKind& kind, const CodePage& codePage,
                       const WriteSettings& settings, std::vector<std::string>* parts) {
    const FileFormat* text[] = {&TextFormat(), &TsvFormat(), &CsvFormat()};
    const TextKind kinds[] = {TextKind::text, TextKind::tsv, TextKind::csv};
    for (std::size_t k = 0; k < std::size(text); ++k) {
        if (kind.format == text[k]) {
            *parts =
                FormatTextRowParts(RowsInOrder(table), table.shape, table.emptySecond, kinds[k]);
            return Status::Ok();
        }
    }
    parts->assign(1, std::string());
    return WriteTable(table, kind, codePage, settings, &parts->front());
}

std::optional<Refusal> RefusalOf(const FileKind& target, TextView first, TextView second,
                                 const CodePage& codePage) {
    return target.format->Refuse(first, second, codePage);
}

Status FitToShape(WordTable& table, const FileKind& target, bool* dropped) {
    *dropped = false;
    const Shape want = target.format->RowShape();
    if (want == Shape::columns && table.shape == Shape::weighted && !IsTextTable(target)) {
        // A keyboard's words have no weights: they are dropped, as by every kind of words.
        WordTable words = table.EmptyCopy();
        words.shape = Shape::words;
        words.emptySecond = TextView();
        words.Reserve(table.size(), table.rows.liveUnits());
        for (std::size_t i = 0; i < table.size(); ++i)
            words.Append(table.First(i), TextView(), table.lines[i]);
        table = std::move(words);
        return Status::Ok();
    }
    if (want == Shape::columns || table.shape == want)
        return Status::Ok();
    const auto anySecond = [&] {
        for (std::size_t i = 0; i < table.size(); ++i) {
            if (!table.Second(i).empty())
                return true;
        }
        return false;
    };
    const std::string name(target.name);
    switch (want) {
        case Shape::words:
            if (table.shape == Shape::pairs) {
                return Status::InvalidArgument("the kind " + name +
                                               " holds words only: the second words would be "
                                               "lost (convert to tsv or csv to keep both).");
            }
            *dropped = anySecond() && table.shape == Shape::columns;
            if (anySecond()) {
                WordTable words = table.EmptyCopy();
                words.Reserve(table.size(), table.rows.liveUnits());
                for (std::size_t i = 0; i < table.size(); ++i)
                    words.Append(table.First(i), TextView(), table.lines[i]);
                table = std::move(words);
            }
            break;
        case Shape::weighted:
            if (table.shape == Shape::pairs) {
                return Status::InvalidArgument("the kind " + name +
                                               " holds words and weights, not pairs of words.");
            }
            // A line without a weight gets the default one.
            table.emptySecond = kImportDefaultWeight;
            break;
        case Shape::pairs:
            if (table.shape != Shape::columns) {
                return Status::InvalidArgument("the kind " + name +
                                               " holds pairs of words: give a second column "
                                               "(tsv or csv) with the correct words.");
            }
            break;
        case Shape::columns:
            break;
    }
    table.shape = want;
    return Status::Ok();
}

std::vector<std::uint32_t> SortedOrder(const WordTable& table) {
    return SortOrderIgnoreCase(table.size(), [&](std::size_t i) { return table.First(i); });
}

void SortTable(WordTable& table) {
    table.order = SortedOrder(table);
}

namespace {

// FirstOfEachEntry of a sorted table. Texts that are equal exactly are equal with letter case
// folded, so they stand in one run of the order, in entry order (the sort keeps equal texts
// in their order): each entry is compared with the earlier ones of its run only.
std::vector<std::uint32_t> FirstOfEachInOrder(const WordTable& table) {
    const std::vector<std::uint32_t>& order = table.order;
    const std::size_t count = order.size();
    // Each entry its own first, but the repeats found below: most runs hold one entry.
    std::vector<std::uint32_t> first(count);
    std::iota(first.begin(), first.end(), 0u);
    const auto word = [&](std::size_t k) { return table.First(order[k]); };
    // The words' lengths in the order, gathered first: the words of a run have one length, so
    // most neighbours are told apart without their texts, and the gather's loads overlap
    // where a walk over the words would wait for each.
    std::vector<std::uint32_t> length(count);
    FillSideBySide(length,
                   [&](std::size_t k) { return static_cast<std::uint32_t>(word(k).size()); });
    const unsigned parts = SideBySideParts(count);
    // True iff the entry at k of the order is in the run of the one before it.
    const auto inRun = [&](std::size_t k) {
        return length[k] == length[k - 1] && EqualsIgnoreCase(word(k - 1), word(k));
    };
    // A run longer than this (a word in many letter cases) is sorted by its exact texts.
    constexpr std::size_t kShortRun = 8;
    const std::vector<std::size_t> bounds =
        CutIntoParts(0, count, parts, [&](std::size_t k) { return !inRun(k); });
    RunSideBySide(static_cast<unsigned>(bounds.size() - 1), [&](unsigned part) {
        std::vector<std::uint32_t> run;
        const std::size_t last = bounds[part + 1];
        for (std::size_t k = bounds[part]; k < last;) {
            std::size_t end = k + 1;
            while (end < last && inRun(end))
                ++end;
            if (end - k <= kShortRun) {
                for (std::size_t j = k + 1; j < end; ++j) {
                    for (std::size_t m = k; m < j; ++m) {
                        if (word(m) == word(j)) {
                            first[order[j]] = order[m];
                            break;
                        }
                    }
                }
            } else {
                run.assign(order.begin() + static_cast<std::ptrdiff_t>(k),
                           order.begin() + static_cast<std::ptrdiff_t>(end));
                std::sort(run.begin(), run.end(), [&](std::uint32_t a, std::uint32_t b) {
                    const TextView x = table.First(a);
                    const TextView y = table.First(b);
                    return x != y ? x < y : a < b;
                });
                for (std::size_t j = 0; j < run.size(); ++j) {
                    const bool repeat = j > 0 && table.First(run[j - 1]) == table.First(run[j]);
                    first[run[j]] = repeat ? first[run[j - 1]] : run[j];
                }
            }
            k = end;
        }
    });
    return first;
}

}  // namespace

std::vector<std::uint32_t> FirstOfEachEntry(const WordTable& table) {
    if (!table.order.empty())
        return FirstOfEachInOrder(table);
    using Set = FirstOccurrenceSet<LetterCase::exact>;
    const std::size_t count = table.size();
    std::vector<std::uint64_t> hashes(count);
    FillSideBySide(hashes, [&](std::size_t i) { return Set::Hash(table.First(i)); });
    const unsigned parts = SideBySideParts(count);
    // Each core takes the entries of its share of the hashes (by their high half; the set
    // places them by the low half), in order, into a flat table of its own: every entry is
    // compared with the earlier entries of its hash, as one table would compare it.
    std::vector<std::uint32_t> first(count);
    const auto keyOf = [&](std::size_t i) { return table.First(i); };
    RunSideBySide(parts, [&](unsigned share) {
        const auto mine = [&](std::uint64_t hash) {
            return static_cast<unsigned>(((hash >> 32) * parts) >> 32) == share;
        };
        Set seen(count / parts + count / (4 * parts) + 16);
        constexpr std::size_t kAhead = 16;
        for (std::size_t i = 0; i < count; ++i) {
            if (i + kAhead < count && mine(hashes[i + kAhead]))
                seen.Prefetch(hashes[i + kAhead]);
            if (!mine(hashes[i]))
                continue;
            const std::uint32_t earlier =
                seen.FindOrInsert(table.First(i), hashes[i], static_cast<std::uint32_t>(i), keyOf);
            first[i] = earlier == Set::kNone ? static_cast<std::uint32_t>(i) : earlier;
        }
    });
    return first;
}

void KeepEntries(WordTable& table, const std::vector<bool>& keep) {
    if (!table.order.empty()) {
        std::vector<std::uint32_t> order;
        order.reserve(table.order.size());
        std::copy_if(table.order.begin(), table.order.end(), std::back_inserter(order),
                     [&](std::uint32_t i) { return keep[i]; });
        std::vector<std::uint32_t> lines(order.size());
        for (std::size_t k = 0; k < order.size(); ++k)
            lines[k] = table.lines[order[k]];
        table.rows.Permute(order);
        table.lines = std::move(lines);
        table.order = std::vector<std::uint32_t>();
        return;
    }
    const auto kept = static_cast<std::size_t>(std::count(keep.begin(), keep.end(), true));
    WordTable copy = table.EmptyCopy();
    copy.Reserve(kept, table.rows.liveUnits());
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (keep[i])
            copy.Append(table.First(i), table.Second(i), table.lines[i]);
    }
    table = std::move(copy);
}

std::vector<bool> FirstsOf(const std::vector<std::uint32_t>& first) {
    std::vector<bool> firsts(first.size());
    for (std::size_t i = 0; i < first.size(); ++i)
        firsts[i] = first[i] == i;
    return firsts;
}

std::vector<std::pair<std::size_t, std::size_t>> ConflictingRepeats(
    const WordTable& table, const std::vector<std::uint32_t>& first) {
    std::vector<std::pair<std::size_t, std::size_t>> conflicts;
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (first[i] != i && table.Second(first[i]) != table.Second(i))
            conflicts.emplace_back(i, first[i]);
    }
    return conflicts;
}

}  // namespace wordtools
