// The table operations of wordtools on tables built in memory: the repeats found from a sorted
// table's order are those the hashes find, and entries dropped from a sorted table leave the
// rows that a copy and a sort would leave.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "TableFiles.h"

namespace wordtools {
namespace {

struct Entry {
    Text word;
    Text second;
};

WordTable TableOf(const std::vector<Entry>& entries) {
    WordTable table;
    table.shape = Shape::weighted;
    for (std::size_t i = 0; i < entries.size(); ++i)
        table.Append(entries[i].word, entries[i].second, static_cast<std::uint32_t>(i + 1));
    return table;
}

// A word in one of the letter cases of a few stems (ASCII and Latin-1), so that runs of
// words equal with letter case folded come in every length, exact repeats among them.
std::vector<Entry> RandomEntries(std::mt19937& random, std::size_t count, std::size_t stems) {
    const std::u16string letters = u"abc\u00E4\u00C4ABC";
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t stem = random() % stems;
        Text word = DecimalText(static_cast<long long>(stem));
        for (std::size_t k = 0; k < 1 + stem % 5; ++k)
            word += letters[(stem + k) % 4 + (random() % 2 == 0 ? 0 : 4) * ((stem + k) % 4 != 3)];
        entries.push_back({word, DecimalText(3 + static_cast<long long>(random() % 3))});
    }
    return entries;
}

std::vector<std::vector<Entry>> Cases() {
    std::mt19937 random(5);
    std::vector<std::vector<Entry>> cases = {
        {},
        {{u"", u"3"}, {u"", u"4"}, {u"a", u"3"}},
        {{u"Kiwi", u"3"}, {u"kiwi", u"4"}, {u"KIWI", u"5"}, {u"kiwi", u"6"}, {u"Kiwi", u"7"}},
        {{u"\u00C4pfel", u"3"}, {u"\u00E4pfel", u"3"}, {u"\u00C4pfel", u"9"}},
    };
    // One word in twenty letter cases, each twice: a run longer than a few entries.
    std::vector<Entry> long_run;
    for (int round = 0; round < 2; ++round) {
        for (int variant = 0; variant < 20; ++variant) {
            Text word = u"abcde";
            for (int bit = 0; bit < 5; ++bit) {
                if ((variant >> bit) & 1)
                    word[static_cast<std::size_t>(bit)] = static_cast<char16_t>(word[bit] - 32);
            }
            long_run.push_back({word, DecimalText(round + 3)});
        }
    }
    cases.push_back(long_run);
    cases.push_back(RandomEntries(random, 200, 40));
    // Large enough to be worked on in parts side by side, with runs across the parts' bounds.
    cases.push_back(RandomEntries(random, 100'000, 30'000));
    cases.push_back(RandomEntries(random, 100'000, 300));
    return cases;
}

TEST(TableFiles, RepeatsFromTheSortedOrderAreThoseTheHashesFind) {
    int number = 0;
    for (const std::vector<Entry>& entries : Cases()) {
        WordTable plain = TableOf(entries);
        const std::vector<std::uint32_t> expected = FirstOfEachEntry(plain);
        WordTable sorted = TableOf(entries);
        SortTable(sorted);
        EXPECT_EQ(FirstOfEachEntry(sorted), expected) << "case " << number;
        ++number;
    }
}

// The texts and lines of a table's entries in its order.
std::vector<std::pair<Text, std::uint32_t>> InOrder(const WordTable& table) {
    std::vector<std::pair<Text, std::uint32_t>> rows;
    for (std::size_t k = 0; k < table.size(); ++k) {
        const std::size_t i = table.At(k);
        rows.emplace_back(Text(table.First(i)) + u"|" + Text(table.Second(i)), table.lines[i]);
    }
    return rows;
}

// What a target's rule would keep: here every entry whose second column is not "4".
std::vector<bool> KeptByRule(const WordTable& table) {
    std::vector<bool> keep(table.size());
    for (std::size_t i = 0; i < table.size(); ++i)
        keep[i] = table.Second(i) != u"4";
    return keep;
}

TEST(TableFiles, DroppingFromASortedTableLeavesWhatACopyAndASortLeave) {
    int number = 0;
    for (const std::vector<Entry>& entries : Cases()) {
        WordTable copied = TableOf(entries);
        KeepEntries(copied, FirstsOf(FirstOfEachEntry(copied)));
        KeepEntries(copied, KeptByRule(copied));
        SortTable(copied);

        WordTable sorted = TableOf(entries);
        SortTable(sorted);
        KeepEntries(sorted, FirstsOf(FirstOfEachEntry(sorted)));
        KeepEntries(sorted, KeptByRule(sorted));
        EXPECT_TRUE(sorted.order.empty());
        EXPECT_EQ(InOrder(sorted), InOrder(copied)) << "case " << number;
        EXPECT_EQ(sorted.rows.liveUnits(), copied.rows.liveUnits()) << "case " << number;
        ++number;
    }
}

}  // namespace
}  // namespace wordtools
