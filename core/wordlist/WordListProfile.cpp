#include "core/wordlist/WordListProfile.h"

#include <algorithm>

namespace wordtools {

bool InWordRange(const WordListProfile& profile, TextView text) {
    return std::all_of(text.begin(), text.end(), [&profile](char16_t c) {
        return c >= profile.firstWordChar && c <= profile.lastWordChar;
    });
}

bool AcceptsWord(const WordListProfile& profile, TextView word) {
    return !word.empty() && word.size() >= profile.fileMinWordLength && InWordRange(profile, word);
}

}  // namespace wordtools
