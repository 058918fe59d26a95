#include "core/exchange/PlainWordFile.h"

#include <algorithm>
#include <vector>

#include "core/controls/SideBySide.h"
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

namespace {

// 0x00 parts words as white space does, so that no word is empty and nothing after it is lost.
constexpr bool IsSeparator(char byte) {
    return byte == '\0' || IsWhiteSpaceByte(static_cast<unsigned char>(byte));
}

void ReadPart(std::string_view bytes, const CodePage& codePage, RowStore& rows) {
    // A word and its separator take two bytes at least; most take many more.
    rows.Reserve(bytes.size() / 6 + 1, bytes.size());
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (i < n) {
        while (i < n && IsSeparator(bytes[i]))
            ++i;
        const std::size_t start = i;
        while (i < n && !IsSeparator(bytes[i]))
            ++i;
        if (i > start) {
            const std::string_view word = bytes.substr(start, i - start);
            codePage.ToWideUnits(word, rows.RowSpace(word.size()));
            rows.CommitRow(word.size(), 0);
        }
    }
}

}  // namespace

void ParsePlainWordFile(std::string_view bytes, const CodePage& codePage, RowStore& rows) {
    // Parts cut right after a separator, where no word goes on; joined in file order.
    constexpr std::size_t kBytesPerWord = 10;
    const unsigned parts = SideBySideParts(bytes.size() / kBytesPerWord);
    const std::vector<std::size_t> starts = CutIntoParts(
        0, bytes.size(), parts, [bytes](std::size_t p) { return IsSeparator(bytes[p - 1]); });
    const auto pieces = static_cast<unsigned>(starts.size() - 1);
    std::vector<RowStore> read(pieces);
    RunSideBySide(pieces, [&](unsigned k) {
        ReadPart(bytes.substr(starts[k], starts[k + 1] - starts[k]), codePage, read[k]);
    });
    std::size_t count = 0;
    for (const RowStore& piece : read)
        count += piece.size();
    rows.Reserve(count, 0);
    for (RowStore& piece : read)
        rows.AppendStore(std::move(piece));
}

std::string FormatPlainWordFile(const RowStore& rows, const CodePage& codePage) {
    // The rows' texts lie all over the store once the rows are sorted; the parts are written
    // side by side: one byte per unit, and CR LF after each word.
    const auto word = [&rows](std::size_t i) { return rows.View(static_cast<int>(i), 0); };
    return WriteSideBySide(
        rows.size(), 0, [&](std::size_t i) { return word(i).size() + 2; },
        [&](std::size_t i, char* out) {
            for (const char16_t unit : word(i)) {
                // A unit without a byte, and U+0000, which would part the word, become '?'.
                const unsigned char byte = codePage.ByteOf(unit);
                *out++ = byte != 0 ? static_cast<char>(byte) : '?';
            }
            *out++ = '\r';
            *out++ = '\n';
            return out;
        });
}

}  // namespace wordtools
