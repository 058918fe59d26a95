// A merge of two tables gives what the plain rule gives, entry by entry: each input entry meets
// the first entry of the merged table that holds its word (letter case folded), which is the
// target's when it has one, else the input's own first entry of the word, appended in input
// order; and the merged table's order is the sorted order of its entries.

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "MergeTables.h"
#include "TableFiles.h"
#include "completion/CompletionList.h"

namespace wordtools {
namespace {

struct Entry {
    Text word;
    Text second;
};

WordTable TableOf(const std::vector<Entry>& entries, Shape shape, TextView emptySecond = {}) {
    WordTable table;
    table.shape = shape;
    table.emptySecond = emptySecond;
    for (std::size_t i = 0; i < entries.size(); ++i)
        table.Append(entries[i].word, entries[i].second, static_cast<std::uint32_t>(i + 1));
    return table;
}

Text Folded(TextView text) {
    Text folded(text);
    for (char16_t& unit : folded)
        unit = FoldCase(unit);
    return folded;
}

// The rule, one input entry after another, with a map of the words held so far.
MergeCounts PlainMerge(WordTable& target, const WordTable& input, Prefer prefer) {
    MergeCounts counts;
    std::map<Text, std::size_t> firstOf;
    for (std::size_t i = 0; i < target.size(); ++i)
        firstOf.emplace(Folded(target.First(i)), i);
    for (std::size_t i = 0; i < input.size(); ++i) {
        const auto [at, isNew] = firstOf.emplace(Folded(input.First(i)), target.size());
        if (isNew) {
            target.Append(input.First(i), input.Second(i), input.lines[i]);
            ++counts.added;
            continue;
        }
        const Text value(target.Second(at->second));
        const TextView offered = input.Second(i);
        const bool take = prefer == Prefer::newEntry ||
                          (prefer == Prefer::rule &&
                           (target.shape == Shape::weighted
                                ? WeightByteFromText(offered) > WeightByteFromText(value)
                                : !offered.empty()));
        if (take && value != offered) {
            target.rows.SetText(static_cast<int>(at->second), 1, offered);
            ++counts.updated;
        } else {
            ++counts.unchanged;
        }
    }
    SortTable(target);
    return counts;
}

struct Row {
    Text first;
    Text second;
    std::uint32_t line;
    bool operator==(const Row&) const = default;
};

std::vector<Row> RowsOf(const WordTable& table) {
    std::vector<Row> rows;
    for (std::size_t i = 0; i < table.size(); ++i)
        rows.push_back({Text(table.First(i)), Text(table.Second(i)), table.lines[i]});
    return rows;
}

// Words in a few letter cases of a few stems (ASCII, Latin-1, and a Greek letter, which is
// not folded), of lengths on both sides of what the sort's keys hold.
std::vector<Entry> RandomEntries(std::mt19937& random, std::size_t count, std::size_t stems) {
    const std::u16string letters = u"ab\u00E4\u03C9AB\u00C4\u03A9";
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t stem = random() % stems;
        Text word = DecimalText(static_cast<long long>(stem));
        if (stem % 7 == 0)
            word += u"longer-than-the-key";
        for (std::size_t k = 0; k < stem % 4; ++k)
            word += letters[(stem + k) % 4 + (random() % 2 == 0 ? 0 : 4)];
        const long long second = static_cast<long long>(random() % 6);
        entries.push_back({word, second == 5 ? Text() : DecimalText(second)});
    }
    return entries;
}

struct Case {
    const char* name;
    std::vector<Entry> target;
    std::vector<std::vector<Entry>> inputs;  // merged one after another
};

std::vector<Case> Cases() {
    std::mt19937 random(11);
    std::vector<Case> cases = {
        {"empty target", {}, {{{u"new", u"3"}, {u"NEW", u"9"}, {u"New", u""}, {u"a", u"5"}}}},
        {"empty input", {{u"b", u"4"}, {u"a", u"3"}}, {{}}},
        {"repeats in the target",
         {{u"Kiwi", u"3"}, {u"kiwi", u"4"}, {u"KIWI", u"5"}},
         {{{u"kiwI", u"9"}, {u"kiwi", u"2"}, {u"KiWi", u""}}}},
        {"Latin-1 folds, Greek does not",
         {{u"\u00C4pfel", u"3"}, {u"\u03A9", u"3"}},
         {{{u"\u00E4PFEL", u"7"}, {u"\u03C9", u"8"}, {u"\u03A9", u"9"}}}},
        {"empty words and texts",
         {{u"", u"3"}, {u"x", u""}},
         {{{u"", u"4"}, {u"", u""}, {u"X", u"6"}, {u"y", u""}}}},
        {"long words alike up to the key's end",
         {{u"abcdefghijklmnopqA", u"3"}, {u"abcdefghijklmnopqC", u"3"}},
         {{{u"ABCDEFGHIJKLMNOPQB", u"5"},
           {u"abcdefghijklmnopqa", u"6"},
           {u"abcdefghijklmnopq", u"7"}}}},
        {"three inputs in turn",
         {{u"m", u"3"}},
         {{{u"z", u"4"}, {u"a", u"4"}},
          {{u"Z", u"8"}, {u"b", u"1"}},
          {{u"A", u"9"}, {u"m", u"9"}}}},
    };
    // Large enough to be merged in several parts side by side, each word many times.
    cases.push_back({"large, many repeats",
                     RandomEntries(random, 40000, 10000),
                     {RandomEntries(random, 30000, 15000), RandomEntries(random, 25000, 20000)}});
    cases.push_back({"large, few repeats",
                     RandomEntries(random, 30000, 1000000),
                     {RandomEntries(random, 30000, 1000000)}});
    return cases;
}

TEST(MergeTables, AMergeGivesWhatThePlainRuleGivesEntryByEntry) {
    for (const Case& c : Cases()) {
        for (const Shape shape : {Shape::weighted, Shape::pairs}) {
            for (const Prefer prefer : {Prefer::rule, Prefer::oldEntry, Prefer::newEntry}) {
                SCOPED_TRACE(std::string(c.name) + ", shape " +
                             std::to_string(static_cast<int>(shape)) + ", prefer " +
                             std::to_string(static_cast<int>(prefer)));
                // The target reads an empty second column as a text of its own.
                WordTable merged = TableOf(c.target, shape, u"2");
                WordTable plain = TableOf(c.target, shape, u"2");
                for (const std::vector<Entry>& entries : c.inputs) {
                    const WordTable input = TableOf(entries, shape);
                    const MergeCounts got = MergeInto(merged, input, prefer);
                    WordTable sorted = std::move(plain);
                    sorted.order.clear();
                    const MergeCounts want = PlainMerge(sorted, input, prefer);
                    plain = std::move(sorted);
                    EXPECT_EQ(got.added, want.added);
                    EXPECT_EQ(got.updated, want.updated);
                    EXPECT_EQ(got.unchanged, want.unchanged);
                }
                ASSERT_EQ(RowsOf(merged), RowsOf(plain));
                EXPECT_EQ(merged.order, plain.order);
            }
        }
    }
}

}  // namespace
}  // namespace wordtools
