// The row order of the sorted controls' bulk fill against the plain rule it stands for: a
// stable sort by CompareIgnoreCase. Each list is sorted on one thread and on several, at sizes
// on both sides of the point where the work is shared out and where a bucket is cut into runs.

#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "core/controls/SideBySide.h"
#include "core/controls/SortOrder.h"
#include "core/text/Text.h"
#include "tests/support/Cores.h"

namespace wordtools {
namespace {

using testing::CpusOf;
using testing::FirstCpus;

std::vector<std::uint32_t> PlainOrder(const std::vector<Text>& texts) {
    std::vector<std::uint32_t> order(texts.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return CompareIgnoreCase(texts[a], texts[b]) < 0;
    });
    return order;
}

// Units where the key's code changes width or case folding applies (and their neighbours), the
// ends of the range and U+0000 (which must not read as a text's end).
constexpr char16_t kUnits[] = {0x0000, 0x0001, u'@',   u'A',   u'a',   u'Z',   u'z',   u'[',
                               u'`',   u'{',   0x007D, 0x007E, 0x007F, 0x0080, 0x00C0, 0x00D7,
                               0x00DE, 0x00E0, 0x00F7, 0x0410, 0x0430, 0xD800, 0xFFFF};

Text RandomText(std::mt19937& random, const std::string& kind) {
    if (kind == "ascii") {
        Text text(3 + random() % 10, u'a');
        for (char16_t& unit : text)
            unit = static_cast<char16_t>((random() % 8 == 0 ? u'A' : u'a') + random() % 26);
        return text;
    }
    if (kind == "awkward") {
        // Short texts over awkward units: many equal keys, empty texts, keys that end mid-unit.
        Text text(random() % 8, u'a');
        for (char16_t& unit : text)
            unit = kUnits[random() % std::size(kUnits)];
        return text;
    }
    if (kind == "edges") {
        // Few distinct short texts around the ends of the plain code, so the splitters of a
        // large list fall among them: empty, U+0000, and units on either side of 0x7E.
        static constexpr char16_t kEdgeUnits[] = {0x0000, 0x0001, 0x007D, 0x007E, 0x007F};
        Text text(random() % 3, u'a');
        for (char16_t& unit : text)
            unit = kEdgeUnits[random() % std::size(kEdgeUnits)];
        return text;
    }
    if (kind == "stems") {
        // Plain units, mostly 'a': long shared prefixes that differ at any place up to past the
        // key's reach, in a low bit of a unit, or by a unit as low as the text's end.
        static constexpr char16_t kStemUnits[] = {u'a', u'a', u'a', u'a',   u'a',   u'a',
                                                  u'b', u'B', u'c', 0x0001, 0x000E, u'}'};
        Text text(random() % 17, u'a');
        for (char16_t& unit : text)
            unit = kStemUnits[random() % std::size(kStemUnits)];
        return text;
    }
    // Long texts sharing a long prefix, told apart (or not) far beyond any key.
    Text text(random() % 400 == 0 ? 3000 : 14 + random() % 20, u'q');
    text[random() % 4] = u'Q';
    text.back() = static_cast<char16_t>(u'a' + random() % 3);
    if (random() % 4 == 0)
        text += Text(1, 0x00E9);
    return text;
}

TEST(SortOrder, GivesTheStableOrderOfTheCaseFoldedTextsOnAnyCores) {
    cpu_set_t original;
    ASSERT_EQ(::sched_getaffinity(0, sizeof original, &original), 0);
    const std::vector<int> allowed = CpusOf(original);
    const std::size_t threshold = kSideBySideRows;
    const std::vector<std::size_t> sizes = {
        0,      1,      2,      63, 64, 65, 511, 512, 513, threshold - 1, threshold, threshold + 1,
        65'535, 65'536, 200'000};
    std::mt19937 random(23);
    for (const std::size_t cores : {std::size_t{1}, std::size_t{3}, allowed.size()}) {
        if (cores > allowed.size())
            continue;
        const cpu_set_t mask = FirstCpus(allowed, cores);
        ASSERT_EQ(::sched_setaffinity(0, sizeof mask, &mask), 0);
        for (const std::string kind : {"ascii", "stems", "edges", "awkward", "long", "mixed"}) {
            for (const std::size_t size : sizes) {
                if ((kind == "long" && size > threshold + 1) || (kind == "edges" && size > 65'536))
                    continue;  // these kinds' larger sizes add nothing but time
                std::vector<Text> texts;
                for (std::size_t i = 0; i < size; ++i) {
                    static const char* const kMixed[] = {"ascii", "stems", "awkward", "long"};
                    const std::string pick = kind == "mixed" ? kMixed[i % 4] : kind;
                    texts.push_back(RandomText(random, pick));
                }
                const std::vector<std::uint32_t> order =
                    SortOrderIgnoreCase(texts.size(), [&](std::size_t i) { return texts[i]; });
                ASSERT_EQ(order, PlainOrder(texts))
                    << kind << ", " << size << " texts, " << cores << " cores";
            }
        }
    }
    ASSERT_EQ(::sched_setaffinity(0, sizeof original, &original), 0);
}

// All texts equal with case folded: one bucket, no cut into runs helps, the given order stays.
TEST(SortOrder, EqualTextsKeepTheirGivenOrder) {
    std::vector<Text> texts;
    for (int i = 0; i < 100'000; ++i)
        texts.push_back(i % 2 == 0 ? u"Word" : u"wORD");
    const std::vector<std::uint32_t> order =
        SortOrderIgnoreCase(texts.size(), [&](std::size_t i) { return texts[i]; });
    std::vector<std::uint32_t> given(texts.size());
    std::iota(given.begin(), given.end(), 0u);
    EXPECT_EQ(order, given);
}

}  // namespace
}  // namespace wordtools
