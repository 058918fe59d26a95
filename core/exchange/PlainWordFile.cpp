#include "core/exchange/PlainWordFile.h"

#include <algorithm>

#include "core/text/WhiteSpaceWords.h"

namespace wordtools {

void ParsePlainWordFile(std::string_view bytes, const CodePage& codePage, WordList& words) {
    ForEachWhiteSpaceWord(bytes, [&](std::string_view run) {
        // Text never holds 0x00; where a file does, it parts words, so that no word is empty
        // and nothing after it is lost.
        std::size_t start = 0;
        while (start < run.size()) {
            std::size_t end = run.find('\0', start);
            if (end == std::string_view::npos)
                end = run.size();
            if (end > start)
                words.push_back(codePage.ToWide(run.substr(start, end - start)));
            start = end + 1;
        }
    });
}

std::string FormatPlainWordFile(const WordList& words, const CodePage& codePage) {
    // One conversion of the whole text: the code page gives one byte per unit, and CR LF stay
    // CR LF.
    std::size_t total = 0;
    for (const Text& word : words)
        total += word.size() + 2;
    Text text;
    text.reserve(total);
    for (const Text& word : words) {
        text += word;
        text += u"\r\n";
    }
    std::string bytes = codePage.ToAnsi(text);
    // 0x00 would part a word on reading.
    std::replace(bytes.begin(), bytes.end(), '\0', '?');
    return bytes;
}

}  // namespace wordtools
