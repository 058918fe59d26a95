/*
 * Tests text against a profile's word range, with or without the minimum length.
 */
#include "core/wordlist/WordListProfile.h"

#include <algorithm>

namespace wordtools {

bool InWordRange(const WordListProfile& profile, TextView text) {
    // Empty text passes, since no unit fails the test.
    return std::all_of(text.begin(), text.end(), [&profile](char16_t c) {
        return c >= profile.wordRange.first && c <= profile.wordRange.last;
    });
}

bool AcceptsWord(const WordListProfile& profile, TextView word) {
    return profile.wordRange.Accepts(word);
}

}  // namespace wordtools
