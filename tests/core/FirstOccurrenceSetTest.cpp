#include <gtest/gtest.h>

#include <vector>

#include "core/text/FirstOccurrenceSet.h"

namespace wordtools {
namespace {

template <LetterCase kCase>
std::vector<Text> FirstOccurrences(const std::vector<Text>& texts) {
    std::vector<Text> kept;
    ForEachFirstOccurrence<kCase>(
        texts.size(), [&](std::size_t i) -> TextView { return texts[i]; },
        [&](std::size_t i) { kept.push_back(texts[i]); });
    return kept;
}

TEST(FirstOccurrenceSet, KeepsTheFirstOfEachTextInOrder) {
    struct Case {
        std::vector<Text> texts;
        std::vector<Text> exact;
        std::vector<Text> folded;
    };
    const Case cases[] = {
        {{}, {}, {}},
        {{u"b", u"a", u"b", u"a", u"c"}, {u"b", u"a", u"c"}, {u"b", u"a", u"c"}},
        {{u"Word", u"word", u"WORD", u"Word"}, {u"Word", u"word", u"WORD"}, {u"Word"}},
        // Latin-1 letters fold; the multiplication sign and U+00DF stand for themselves.
        {{u"\u00C9t\u00E9", u"\u00E9T\u00C9", u"\u00D7", u"\u00F7", u"\u00DF"},
         {u"\u00C9t\u00E9", u"\u00E9T\u00C9", u"\u00D7", u"\u00F7", u"\u00DF"},
         {u"\u00C9t\u00E9", u"\u00D7", u"\u00F7", u"\u00DF"}},
        // A prefix is another text; an empty text is one like any other.
        {{u"ab", u"a", u"", u"abc", u""}, {u"ab", u"a", u"", u"abc"}, {u"ab", u"a", u"", u"abc"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.texts.size()));
        EXPECT_EQ(FirstOccurrences<LetterCase::exact>(c.texts), c.exact);
        EXPECT_EQ(FirstOccurrences<LetterCase::folded>(c.texts), c.folded);
    }
}

TEST(FirstOccurrenceSet, FindsTheFirstEntryAfterGrowingAndWhenHashesCollide) {
    // Started empty, the set grows many times; every text goes in twice, the second time
    // finding the first.
    std::vector<Text> texts;
    for (int i = 0; i < 5000; ++i)
        texts.push_back(u"w" + DecimalText(i));
    const auto keyOf = [&](std::size_t i) -> TextView { return texts[i % texts.size()]; };
    FirstOccurrenceSet<LetterCase::exact> set;
    for (std::uint32_t i = 0; i < 2 * texts.size(); ++i) {
        const std::uint32_t found = set.FindOrInsert(keyOf(i), set.Hash(keyOf(i)), i, keyOf);
        EXPECT_EQ(found, i < texts.size() ? set.kNone : i - texts.size()) << i;
    }
    EXPECT_EQ(set.size(), texts.size());

    // Texts filed under one hash are still told apart by their letters.
    FirstOccurrenceSet<LetterCase::folded> same;
    const std::vector<Text> words{u"one", u"two", u"ONE", u"three", u"Two"};
    const auto wordOf = [&](std::size_t i) -> TextView { return words[i]; };
    std::vector<std::uint32_t> found;
    for (std::uint32_t i = 0; i < words.size(); ++i)
        found.push_back(same.FindOrInsert(words[i], 42, i, wordOf));
    EXPECT_EQ(found, (std::vector<std::uint32_t>{same.kNone, same.kNone, 0, same.kNone, 1}));
}

TEST(FirstOccurrenceSet, AResetSetForgetsItsEntries) {
    // A set used again for other texts, with room for fewer and for more entries than it had:
    // nothing of the earlier round is found, and the texts of the new round are.
    std::vector<Text> texts;
    for (int i = 0; i < 3000; ++i)
        texts.push_back(u"w" + DecimalText(i % 1000));
    const auto keyOf = [&](std::size_t i) -> TextView { return texts[i]; };
    FirstOccurrenceSet<LetterCase::exact> set(1000);
    for (const std::size_t expected : {std::size_t{1000}, std::size_t{10}, std::size_t{5000}}) {
        SCOPED_TRACE(expected);
        set.Reset(expected);
        EXPECT_EQ(set.size(), 0u);
        for (std::uint32_t i = 0; i < texts.size(); ++i) {
            const std::uint32_t found = set.FindOrInsert(keyOf(i), set.Hash(keyOf(i)), i, keyOf);
            ASSERT_EQ(found, i < 1000 ? set.kNone : i % 1000) << i;
        }
        EXPECT_EQ(set.size(), 1000u);
    }
}

}  // namespace
}  // namespace wordtools
