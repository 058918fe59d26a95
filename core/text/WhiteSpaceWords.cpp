/*
 * Gathers the words ForEachWhiteSpaceWord finds; the views stay valid only while the bytes do.
 */
#include "core/text/WhiteSpaceWords.h"

namespace wordtools {

std::vector<std::string_view> SplitWhiteSpaceWords(std::string_view bytes) {
    std::vector<std::string_view> words;
    ForEachWhiteSpaceWord(bytes, [&words](std::string_view word) { words.push_back(word); });
    return words;
}

}  // namespace wordtools
