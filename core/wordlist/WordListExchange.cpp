/*
 * Converts exchange files to words and back. For import, DecodeExchangeText picks the encoding
 * from the leading mark, and ParseImportedWords splits, filters and appends the words.
 * FormatExportedWords goes the other way through the code page alone, counting the words it cannot
 * represent.
 */
#include "core/wordlist/WordListExchange.h"

#include <algorithm>
#include <unordered_set>

#include "core/exchange/ExchangeFile.h"
#include "core/text/Utf16Le.h"

namespace wordtools {

namespace {

bool StartsWithBytes(std::string_view bytes, std::string_view mark) {
    return bytes.substr(0, mark.size()) == mark;
}

}  // namespace

Text DecodeExchangeText(std::string_view bytes, const CodePage& codePage) {
    if (StartsWithBytes(bytes, "\xFF\xFE"))
        return DecodeUtf16Le(bytes).text;
    if (StartsWithBytes(bytes, "\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
        // Without a zero byte find gives npos, and substr then keeps the whole rest.
        return FromUtf8(bytes.substr(0, bytes.find('\0')));
    }
    return codePage.ToWide(bytes);
}

void ParseImportedWords(TextView text, bool weighted, const WordListProfile& profile,
                        WordList& words) {
    const std::vector<TextView> lines = SplitExchangeLines(text);
    // First occurrence wins; the views point into text.
    std::unordered_set<TextView> taken;
    taken.reserve(lines.size());
    words.reserve(words.size() + lines.size());
    for (TextView line : lines) {
        // A weighted line "word (5)" yields "word"; one that starts with " (" yields an empty
        // word, which AcceptsWord refuses.
        const std::size_t cut = weighted ? line.find(u" (") : TextView::npos;
        const TextView word = cut == TextView::npos ? line : line.substr(0, cut);
        // The set starts empty on each call, so words already in the caller's list are not
        // compared.
        if (taken.insert(word).second && AcceptsWord(profile, word))
            words.emplace_back(word);
    }
}

ExportedWords FormatExportedWords(const WordList& words, const CodePage& codePage) {
    ExportedWords out;
    std::size_t total = 0;
    for (const Text& word : words)
        total += word.size() + 2;
    out.bytes.reserve(total);
    for (const Text& word : words) {
        if (!codePage.CanRepresent(word))
            ++out.changedWords;
        // Remembering the start limits the replacement to this word's bytes.
        const std::size_t start = out.bytes.size();
        out.bytes += codePage.ToAnsi(word);
        // A zero byte would end the text for every reader of the file.
        std::replace(out.bytes.begin() + static_cast<std::ptrdiff_t>(start), out.bytes.end(), '\0',
                     '?');
        out.bytes += "\r\n";
    }
    return out;
}

}  // namespace wordtools
