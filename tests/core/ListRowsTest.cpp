// The rows under the list controls: the compact store keeps every text through changes and
// compaction; the sorted controls keep their order, stability and finds on large lists and
// after edits put rows out of place. Each case runs against a plain reference of the rule.

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "core/controls/ListBox.h"
#include "core/controls/ListView.h"
#include "core/controls/RowStore.h"
#include "core/controls/SideBySide.h"
#include "tests/support/Cores.h"

namespace wordtools {
namespace {

using testing::CpusOf;
using testing::FirstCpus;

// Short keys over a few letters in both cases, so equal keys and shared prefixes are common.
Text RandomKey(std::mt19937& random, int maxLength = 3) {
    static constexpr char16_t kLetters[] = u"abAB\u00e9\u00c9";
    Text key(1 + random() % maxLength, u'a');
    for (char16_t& unit : key)
        unit = kLetters[random() % 6];
    return key;
}

int FirstEqual(const std::vector<Text>& keys, TextView key, int except = -1) {
    for (int i = 0; i < static_cast<int>(keys.size()); ++i) {
        if (i != except && EqualsIgnoreCase(keys[i], key))
            return i;
    }
    return -1;
}

int FirstWithPrefix(const std::vector<Text>& keys, TextView prefix) {
    for (int i = 0; i < static_cast<int>(keys.size()); ++i) {
        if (StartsWithIgnoreCase(keys[i], prefix))
            return i;
    }
    return -1;
}

TEST(RowStore, KeepsEveryTextThroughChangesRemovalsAndCompaction) {
    std::mt19937 random(11);
    RowStore store;
    std::vector<std::pair<Text, Text>> reference;
    const Text longText(1'500'000, u'q');  // longer than a block
    for (int i = 0; i < 2000; ++i) {
        const Text first = RandomKey(random, 40);
        const Text second = i % 7 == 0 ? Text() : RandomKey(random, 5);
        store.AppendRow(first, second);
        reference.emplace_back(first, second);
    }
    store.InsertRow(17, longText, u"x");
    reference.insert(reference.begin() + 17, {longText, u"x"});
    bool compacted = false;
    for (int round = 0; round < 20000; ++round) {
        const int row = static_cast<int>(random() % reference.size());
        if (round % 5 == 4) {
            store.RemoveRow(row);
            reference.erase(reference.begin() + row);
            store.AppendRow(u"", u"");
            reference.emplace_back();
            continue;
        }
        const int column = static_cast<int>(random() % 2);
        const Text text = RandomKey(random, 30);
        store.SetText(row, column, text);
        (column == 0 ? reference[row].first : reference[row].second) = text;
        compacted = compacted || store.garbageUnits() == 0;
    }
    // The garbage was reclaimed on the way, and never outgrew the live text by much.
    EXPECT_TRUE(compacted);
    EXPECT_LE(store.garbageUnits(), std::max<std::size_t>(store.liveUnits(), 1u << 16));
    ASSERT_EQ(store.size(), reference.size());
    for (int row = 0; row < store.Count(); ++row) {
        ASSERT_EQ(store.View(row, 0), reference[row].first) << "row " << row;
        ASSERT_EQ(store.View(row, 1), reference[row].second) << "row " << row;
    }
}

// A permutation that leaves rows out removes them: the rest come in its order, and the texts
// left out count as garbage, reclaimed once they outweigh the live text.
TEST(RowStore, PermuteRemovesTheRowsItDoesNotName) {
    RowStore store;
    constexpr std::uint32_t kRows = 20000;
    for (std::uint32_t i = 0; i < kRows; ++i)
        store.AppendRow(u"word" + DecimalText(i), i % 2 == 0 ? u"x" : u"");
    const std::size_t before = store.liveUnits();
    std::vector<std::uint32_t> order;
    for (std::uint32_t i = kRows; i-- > 0;) {
        if (i != 7 && i != 10)
            order.push_back(i);
    }
    store.Permute(order);
    ASSERT_EQ(store.size(), kRows - 2);
    EXPECT_EQ(store.View(0, 0), u"word19999");
    EXPECT_EQ(store.View(kRows - 3, 0), u"word0");
    EXPECT_EQ(store.View(kRows - 3, 1), u"x");
    EXPECT_EQ(store.garbageUnits(), 5u + 7u);  // "word7", and "word10" with "x"
    EXPECT_EQ(store.liveUnits() + store.garbageUnits(), before);

    store.Permute({kRows - 3, 0});
    ASSERT_EQ(store.size(), 2u);
    EXPECT_EQ(store.View(0, 0), u"word0");
    EXPECT_EQ(store.View(0, 1), u"x");
    EXPECT_EQ(store.View(1, 0), u"word19999");
    EXPECT_EQ(store.liveUnits(), 15u);
    EXPECT_EQ(store.garbageUnits(), 0u);
}

// A row whose texts are long, or that lies in a block past the many thousands a small record
// can name, keeps its texts through every change, a join of stores across that limit, a
// permutation and a compaction.
TEST(RowStore, RowsPastWhatASmallRecordHoldsKeepTheirTexts) {
    std::vector<std::pair<Text, Text>> reference;
    const auto expectRows = [&](const RowStore& store, const char* when) {
        ASSERT_EQ(store.Count(), static_cast<int>(reference.size())) << when;
        for (int row = 0; row < store.Count(); ++row) {
            ASSERT_EQ(store.View(row, 0), reference[row].first) << when << ", row " << row;
            ASSERT_EQ(store.View(row, 1), reference[row].second) << when << ", row " << row;
        }
    };
    RowStore store;
    for (const std::size_t length0 : {4095u, 4096u, 70'000u}) {
        for (const std::size_t length1 : {0u, 63u, 64u}) {
            const Text first(length0, static_cast<char16_t>(u'a' + length1 % 26));
            const Text second(length1, u'z');
            store.AppendRow(first, second);
            reference.emplace_back(first, second);
        }
    }
    std::vector<RowStore> parts(2);
    parts[0].AppendRow(u"small", Text(64, u's'));
    parts[1].AppendRow(Text(4096, u'p'), u"p");
    parts[1].AppendRow(u"p2");
    store.AppendStores(parts);
    reference.emplace_back(u"small", Text(64, u's'));
    reference.emplace_back(Text(4096, u'p'), u"p");
    reference.emplace_back(u"p2", Text());
    expectRows(store, "joined side by side");

    const Text adopted = Text(5000, u'd') + u"adopted";
    std::string bytes(adopted.size() * 2, '\0');
    std::memcpy(bytes.data(), adopted.data(), bytes.size());
    store.AdoptBlock(std::move(bytes));
    const std::size_t firstAdopted = store.AppendAdoptedRows(2, adopted.size());
    RunSideBySide(2, [&](unsigned k) {
        if (k == 0) {
            store.SetAdoptedRow(firstAdopted, 0, 5000, 0);
        } else {
            store.SetAdoptedRow(firstAdopted + 1, 5000, 7, 0);
        }
    });
    reference.emplace_back(Text(5000, u'd'), Text());
    reference.emplace_back(u"adopted", Text());
    expectRows(store, "adopted side by side");

    // Blocks of their own, one row each, up to past the limit of a small record.
    RowStore many;
    for (int i = 0; i < 16'400; ++i) {
        const Text word = u"b" + DecimalText(i);
        std::string bytes(word.size() * 2, '\0');
        std::memcpy(bytes.data(), word.data(), bytes.size());
        many.AdoptBlock(std::move(bytes));
        many.CommitAdoptedRow(0, word.size(), 0);
        reference.emplace_back(word, Text());
    }
    many.AppendRow(u"after", u"blocks");
    reference.emplace_back(u"after", u"blocks");
    store.AppendStore(std::move(many));
    expectRows(store, "joined across the limit");

    RowStore tail;
    tail.AppendRow(Text(5000, u'w'), u"long");
    tail.AppendRow(u"short", u"s");
    store.AppendStore(std::move(tail));
    reference.emplace_back(Text(5000, u'w'), u"long");
    reference.emplace_back(u"short", u"s");
    expectRows(store, "joined after the limit");

    store.SetText(1, 1, u"now short");
    reference[1].second = u"now short";
    store.SetText(16'410, 0, Text(300, u'x'));
    reference[16'410].first = Text(300, u'x');
    store.RemoveRow(3);
    reference.erase(reference.begin() + 3);
    store.InsertRow(2, u"inserted", Text(100, u'i'));
    reference.insert(reference.begin() + 2, {u"inserted", Text(100, u'i')});
    expectRows(store, "changed");

    std::vector<std::uint32_t> order(reference.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<std::uint32_t>(order.size() - 1 - i);
    store.Permute(order);
    std::reverse(reference.begin(), reference.end());
    expectRows(store, "reversed");

    // Removing the long rows leaves more garbage than live text: one compaction.
    while (reference.size() > 200) {
        store.RemoveRow(0);
        reference.erase(reference.begin());
    }
    bool compacted = false;
    for (int row = store.Count() - 1; row >= 0; --row) {
        if (reference[row].first.size() > 1000) {
            const std::size_t garbage = store.garbageUnits();
            store.RemoveRow(row);
            reference.erase(reference.begin() + row);
            compacted = compacted || store.garbageUnits() < garbage;
        }
    }
    EXPECT_TRUE(compacted);
    expectRows(store, "compacted");
    store.AppendRow(Text(4096, u'n'), u"new");
    reference.emplace_back(Text(4096, u'n'), u"new");
    expectRows(store, "appended after compaction");
}

TEST(RowStore, RowSpaceAppendsWhatTheReaderWrote) {
    RowStore store;
    char16_t* room = store.RowSpace(10);
    const Text written = u"wordweight";
    std::copy(written.begin(), written.end(), room);
    store.CommitRow(4, 6);
    store.CommitRow(0, 0);
    ASSERT_EQ(store.Count(), 2);
    EXPECT_EQ(store.View(0, 0), u"word");
    EXPECT_EQ(store.View(0, 1), u"weight");
    EXPECT_EQ(store.View(1, 0), u"");
}

// Joining parts, as the readers do, one at a time or all at once (side by side, an empty part
// among them): into an empty store (taken whole), into one with room made for the rows, and
// after rows of its own; the rows end in order and the parts end empty, and all stay usable.
TEST(RowStore, AppendStoreJoinsThePartsInOrderAndEmptiesThem) {
    struct Case {
        int ownRows;
        std::size_t reservedRows;
        int parts;
        bool allAtOnce;
    };
    const Case cases[] = {{0, 0, 2, false}, {0, 10, 2, false}, {3, 0, 2, false}, {3, 1, 2, false},
                          {0, 0, 1, true},  {0, 0, 4, true},   {3, 1, 4, true},  {2, 0, 17, true}};
    for (const Case c : cases) {
        SCOPED_TRACE(::testing::Message() << c.ownRows << " own rows, " << c.parts << " parts, "
                                          << (c.allAtOnce ? "at once" : "one at a time"));
        RowStore store;
        store.Reserve(c.reservedRows, 0);
        std::vector<std::pair<Text, Text>> expected;
        for (int i = 0; i < c.ownRows; ++i) {
            store.AppendRow(u"own" + DecimalText(i), u"o");
            expected.emplace_back(u"own" + DecimalText(i), u"o");
        }
        std::vector<RowStore> pieces(c.parts);
        for (int part = 0; part < c.parts; ++part) {
            // Part 2 is empty; in the others a long second row fills a block of its own.
            const int rows = part == 2 ? 0 : 3 + part;
            for (int i = 0; i < rows; ++i) {
                const Text word = u"p" + DecimalText(part) + u"w" + DecimalText(i) +
                                  (i == 1 ? Text(1500, u'x') : Text());
                if (i % 2 == 0)
                    pieces[part].AppendRow(word, DecimalText(i));
                else
                    pieces[part].InsertRow(pieces[part].Count(), word, DecimalText(i));
                expected.emplace_back(word, DecimalText(i));
            }
        }
        if (c.allAtOnce) {
            store.AppendStores(pieces);
        } else {
            for (RowStore& piece : pieces)
                store.AppendStore(std::move(piece));
        }
        for (RowStore& piece : pieces) {
            EXPECT_EQ(piece.Count(), 0);
            EXPECT_EQ(piece.liveUnits(), 0u);
            piece.AppendRow(u"again");
            EXPECT_EQ(piece.View(0, 0), u"again");
        }
        store.AppendRow(u"last", u"l");
        expected.emplace_back(u"last", u"l");
        ASSERT_EQ(store.Count(), static_cast<int>(expected.size()));
        std::size_t units = 0;
        for (int row = 0; row < store.Count(); ++row) {
            EXPECT_EQ(store.View(row, 0), expected[row].first) << "row " << row;
            EXPECT_EQ(store.View(row, 1), expected[row].second) << "row " << row;
            units += expected[row].first.size() + expected[row].second.size();
        }
        EXPECT_EQ(store.liveUnits(), units);
    }
}

TEST(RowStore, AdoptedBytesHoldTheirRowsAndLaterChangesGoElsewhere) {
    RowStore store;
    const Text texts = u"applepiefig";
    std::string bytes(texts.size() * 2, '\0');
    std::memcpy(bytes.data(), texts.data(), bytes.size());
    store.AdoptBlock(std::move(bytes));
    store.CommitAdoptedRow(0, 5, 3);  // apple, pie
    store.CommitAdoptedRow(8, 3, 0);  // fig
    store.AppendRow(u"kiwi", u"x");
    store.SetText(0, 1, u"tart");
    EXPECT_EQ(store.View(0, 0), u"apple");
    EXPECT_EQ(store.View(0, 1), u"tart");
    EXPECT_EQ(store.View(1, 0), u"fig");
    EXPECT_EQ(store.View(2, 0), u"kiwi");
}

// The first change after adopting rewrites a row while the store opens its first block of its
// own: the untouched cell, still in the adopted bytes, must stay readable. Short buffers are the
// ones a string keeps inside itself (a dictionary of one short pair).
TEST(RowStore, AChangeRightAfterAdoptingKeepsTheOtherCell) {
    const struct {
        const char* what;
        Text texts;
        std::size_t length0;
    } cases[] = {
        {"3 units", u"abc", 2},
        {"4 units", u"a\tb\r", 1},
        {"12 units", u"originalword", 8},
    };
    for (const auto& c : cases) {
        for (const int column : {0, 1}) {
            SCOPED_TRACE(std::string(c.what) + ", column " + std::to_string(column));
            RowStore store;
            std::string bytes(c.texts.size() * 2, '\0');
            std::memcpy(bytes.data(), c.texts.data(), bytes.size());
            store.AdoptBlock(std::move(bytes));
            store.CommitAdoptedRow(0, c.length0, c.texts.size() - c.length0);
            const Text kept(store.View(0, 1 - column));
            store.SetText(0, column, u"changed");
            EXPECT_EQ(store.View(0, column), u"changed");
            EXPECT_EQ(store.View(0, 1 - column), kept);
        }
    }
}

TEST(ListView, LargeBulkFillIsSortedAndStableAcrossItsParts) {
    // Enough rows for the fill to sort in parts on several threads.
    std::mt19937 random(5);
    std::vector<ListView::Cells> rows;
    for (int i = 0; i < 200'000; ++i)
        rows.push_back({RandomKey(random, 8), DecimalText(i)});
    std::vector<ListView::Cells> expected = rows;
    std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
        return CompareIgnoreCase(a[0], b[0]) < 0;
    });
    ListView list(1);
    list.ReplaceAllItems(std::move(rows));
    ASSERT_EQ(list.ItemCount(), static_cast<int>(expected.size()));
    for (int row = 0; row < list.ItemCount(); ++row) {
        ASSERT_EQ(list.ItemView(row, 0), expected[row][0]) << "row " << row;
        ASSERT_EQ(list.ItemView(row, 1), expected[row][1]) << "row " << row;
    }
}

// Inserts, edits that move keys anywhere, and deletes; after each, every find answers as a
// pass over the rows would. Run with few and with many rows out of place.
TEST(ListView, FindsAnswerAsAPassOverTheRowsWouldAfterEditsAndInserts) {
    for (const int edits : {3, 40, 200}) {
        std::mt19937 random(static_cast<unsigned>(edits));
        ListView list(1);
        std::vector<ListView::Cells> fill;
        for (int i = 0; i < 300; ++i)
            fill.push_back({RandomKey(random), u""});
        list.ReplaceAllItems(fill);
        std::vector<Text> keys;
        for (int row = 0; row < list.ItemCount(); ++row)
            keys.emplace_back(list.ItemView(row, 0));

        int editsDone = 0;
        for (int step = 0; step < 1200; ++step) {
            const int row = static_cast<int>(random() % keys.size());
            const int kind = static_cast<int>(random() % 4);
            if (kind == 0 && editsDone < edits) {
                ++editsDone;
                const Text key = RandomKey(random);
                list.SetItemText(row, 0, key);
                keys[row] = key;
            } else if (kind == 1) {
                list.DeleteItem(row);
                keys.erase(keys.begin() + row);
            } else {
                const Text key = RandomKey(random);
                const int at = list.InsertItem(key);
                keys.insert(keys.begin() + at, key);
            }
            ASSERT_EQ(list.ItemView(row % list.ItemCount(), 0), keys[row % keys.size()]);
            const Text probe = RandomKey(random);
            const int except = static_cast<int>(random() % keys.size());
            ASSERT_EQ(list.FindItem(probe), FirstEqual(keys, probe)) << "step " << step;
            ASSERT_EQ(list.FindItemExcept(probe, except), FirstEqual(keys, probe, except))
                << "step " << step;
            const Text prefix = probe.substr(0, 1 + random() % probe.size());
            ASSERT_EQ(list.FindPrefix(prefix), FirstWithPrefix(keys, prefix)) << "step " << step;
        }
    }
}

TEST(ListView, InsertAfterAnEditKeepsTheRowsInLineSorted) {
    ListView list(1);
    list.ReplaceAllItems({{u"apple", u""}, {u"cherry", u""}, {u"melon", u""}});
    list.SetItemText(0, 0, u"zebra");  // stays on top, out of place
    EXPECT_EQ(list.InsertItem(u"banana"), 1);
    EXPECT_EQ(list.InsertItem(u"kiwi"), 3);
    EXPECT_EQ(list.InsertItem(u"zz"), 5);
    EXPECT_EQ(list.FindItem(u"ZEBRA"), 0);
    EXPECT_EQ(list.FindPrefix(u"z"), 0);
    EXPECT_EQ(list.FindPrefix(u"k"), 3);
}

TEST(ListBox, FindsAnswerAsAPassOverTheRowsWould) {
    std::mt19937 random(3);
    ListBox box(1);
    std::vector<Text> rows;
    for (int i = 0; i < 500; ++i)
        rows.push_back(RandomKey(random, 4));
    box.ReplaceAll(rows);
    for (int step = 0; step < 500; ++step) {
        if (step % 3 == 0) {
            box.DeleteString(static_cast<int>(random() % box.Count()));
        } else {
            box.AddString(RandomKey(random, 4));
        }
        std::vector<Text> keys;
        for (int row = 0; row < box.Count(); ++row)
            keys.emplace_back(box.GetView(row));
        ASSERT_TRUE(std::is_sorted(keys.begin(), keys.end(), [](const Text& a, const Text& b) {
            return CompareIgnoreCase(a, b) < 0;
        }));
        const Text probe = RandomKey(random, 4);
        ASSERT_EQ(box.FindStringExact(probe), FirstEqual(keys, probe));
        const Text prefix = probe.substr(0, 1 + random() % probe.size());
        ASSERT_EQ(box.FindPrefix(prefix), FirstWithPrefix(keys, prefix));
    }
}

// Every part of a step runs exactly once and the step waits for all, whether the kept threads
// take it, a step is started from inside another, or two threads start steps at once (the
// second gets threads of its own).
TEST(SideBySide, EveryPartRunsOnceOnKeptOrFreshThreads) {
    const auto step = [](unsigned parts, std::vector<std::atomic<int>>& runs) {
        RunSideBySide(parts, [&](unsigned k) { runs[k].fetch_add(1); });
    };
    const auto once = [](const std::vector<std::atomic<int>>& runs, unsigned parts) {
        for (unsigned k = 0; k < runs.size(); ++k) {
            if (runs[k].load() != (k < parts ? 1 : 0))
                return false;
        }
        return true;
    };
    for (const unsigned parts : {1u, 2u, 16u, 3u, 16u}) {
        std::vector<std::atomic<int>> runs(16);
        step(parts, runs);
        EXPECT_TRUE(once(runs, parts)) << parts << " parts";
    }
    std::vector<std::vector<std::atomic<int>>> inner(4);
    for (auto& runs : inner)
        runs = std::vector<std::atomic<int>>(8);
    RunSideBySide(4, [&](unsigned k) { step(8, inner[k]); });
    for (const auto& runs : inner)
        EXPECT_TRUE(once(runs, 8));
    std::vector<std::vector<std::atomic<int>>> apart(4);
    for (auto& runs : apart)
        runs = std::vector<std::atomic<int>>(16);
    for (int round = 0; round < 200; ++round) {
        for (auto& runs : apart) {
            for (auto& run : runs)
                run = 0;
        }
        std::vector<std::thread> callers;
        for (unsigned c = 0; c < apart.size(); ++c)
            callers.emplace_back([&, c] { step(16, apart[c]); });
        for (std::thread& caller : callers)
            caller.join();
        for (const auto& runs : apart)
            ASSERT_TRUE(once(runs, 16)) << "round " << round;
    }
}

// A child forked from a process that keeps its helper threads has none of them: its steps run
// on threads of its own, and it ends without waiting for the parent's.
TEST(SideBySide, AForkedChildWorksSideBySideAndEnds) {
    std::atomic<int> runs{0};
    RunSideBySide(4, [&](unsigned) { runs.fetch_add(1); });  // the helpers are kept now
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::atomic<int> inChild{0};
        RunSideBySide(4, [&](unsigned) { inChild.fetch_add(1); });
        std::exit(inChild.load() == 4 ? 0 : 1);  // static destructors run, the kept ones too
    }
    int status = -1;
    for (int waited = 0; waited < 1000; ++waited) {
        if (::waitpid(child, &status, WNOHANG) == child)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!WIFEXITED(status) && !WIFSIGNALED(status)) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        FAIL() << "the child hung";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(runs.load(), 4);
}

// The kept threads run where the thread that starts a step may run, also when its cores
// change between steps.
TEST(SideBySide, KeptThreadsRunOnTheCallersCores) {
    cpu_set_t original;
    ASSERT_EQ(::sched_getaffinity(0, sizeof original, &original), 0);
    const auto coresOfParts = [] {
        std::vector<cpu_set_t> seen(4);
        RunSideBySide(4, [&](unsigned k) {
            CPU_ZERO(&seen[k]);
            (void)::sched_getaffinity(0, sizeof seen[k], &seen[k]);
        });
        return seen;
    };
    (void)coresOfParts();  // the kept threads start with every core
    const cpu_set_t one = FirstCpus(CpusOf(original), 1);
    ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
    for (const cpu_set_t& cores : coresOfParts())
        EXPECT_TRUE(CPU_EQUAL(&cores, &one));
    ASSERT_EQ(::sched_setaffinity(0, sizeof original, &original), 0);
    for (const cpu_set_t& cores : coresOfParts())
        EXPECT_TRUE(CPU_EQUAL(&cores, &original));
}

// A process held to a few cores (taskset, a container's limit) cuts a large list into as many
// parts as it may run on, not one per core of the machine; the fill stays sorted and stable.
TEST(SideBySide, PartsFollowTheCoresTheProcessMayRunOn) {
    cpu_set_t original;
    ASSERT_EQ(::sched_getaffinity(0, sizeof original, &original), 0);
    const std::vector<int> allowed = CpusOf(original);
    for (const std::size_t cores : {std::size_t{1}, std::size_t{2}}) {
        if (cores > allowed.size())
            continue;
        const cpu_set_t mask = FirstCpus(allowed, cores);
        ASSERT_EQ(::sched_setaffinity(0, sizeof mask, &mask), 0);
        EXPECT_EQ(UsableCores(), cores);
        EXPECT_EQ(SideBySideParts(std::size_t{1} << 20), cores);
        std::vector<Text> words;
        for (int i = 0; i < 100'000; ++i)
            words.push_back(u"w" + DecimalText(99'999 - i));
        ListBox box(1);
        box.ReplaceAll(words);
        EXPECT_EQ(box.GetView(0), u"w0");
        EXPECT_EQ(box.GetView(99'999), u"w99999");
    }
    ASSERT_EQ(::sched_setaffinity(0, sizeof original, &original), 0);
    EXPECT_EQ(UsableCores(), static_cast<unsigned>(allowed.size()));
}

}  // namespace
}  // namespace wordtools
