#include "core/exchange/ExchangeFile.h"

#include "core/controls/SideBySide.h"
#include "core/text/Utf16Le.h"

#include <algorithm>
#include <atomic>
#include <optional>

namespace wordtools {

namespace {

// Puts the code-page bytes of text at out (one a unit) and returns their end. U+0000 becomes
// '?' like any other unit without a byte: written as 0x00 it would end the text for every
// reader of the file.
// How far ahead of the row it writes a writer asks for a row's text.
constexpr std::size_t kRowsAhead = 16;

// *lacking is set when a unit had no byte.
char* PutAnsi(char* out, const CodePage& codePage, TextView text, bool* lacking) {
    for (const char16_t unit : text) {
        const unsigned char byte = codePage.ByteOf(unit);
        *out++ = byte != 0 ? static_cast<char>(byte) : '?';
        *lacking |= byte == 0;
    }
    return out;
}

// True iff the units of bytes (unitSize bytes each, an odd last byte ignored) hold a zero unit
// with a unit other than zero after it: the text was cut there rather than ended.
bool CutByZero(std::string_view bytes, std::size_t unitSize) {
    const std::size_t end = bytes.size() - bytes.size() % unitSize;
    const auto isZero = [&](std::size_t i) {
        return bytes[i] == '\0' && (unitSize == 1 || bytes[i + 1] == '\0');
    };
    std::size_t i = 0;
    while (i < end && !isZero(i))
        i += unitSize;
    for (i += unitSize; i < end; i += unitSize) {
        if (!isZero(i))
            return true;
    }
    return false;
}

}  // namespace

bool IsWeightedListPath(TextView path) {
    return path.find(kWeightedListMarker) != TextView::npos;
}

LineKind LineKindOfPath(TextView path) {
    return IsWeightedListPath(path) ? LineKind::weighted : LineKind::plain;
}

Text DecodeExchangeText(std::string_view bytes, const CodePage& codePage) {
    bool cut = false;
    return DecodeExchangeText(bytes, codePage, &cut);
}

Text DecodeExchangeText(std::string_view bytes, const CodePage& codePage, bool* cutOut) {
    Text text;
    bool cut = false;
    if (bytes.starts_with("\xFF\xFE")) {
        text = DecodeUtf16Le(bytes).text;
        cut = CutByZero(bytes.substr(2), 2);
    } else if (bytes.starts_with("\xFE\xFF")) {
        // Big-endian, as some editors save "Unicode": read as code-page text, its mark alone
        // would pass for a word of two letters.
        std::string swapped(bytes.size() & ~std::size_t{1}, '\0');
        for (std::size_t i = 0; i < swapped.size(); i += 2) {
            swapped[i] = bytes[i + 1];
            swapped[i + 1] = bytes[i];
        }
        text = DecodeUtf16Le(swapped).text;
        cut = CutByZero(std::string_view(swapped).substr(2), 2);
    } else if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
        text = FromUtf8(bytes.substr(0, bytes.find('\0')));
        cut = CutByZero(bytes, 1);
    } else {
        text = codePage.ToWide(bytes);
        cut = CutByZero(bytes, 1);
    }
    if (cut) {
        // The line the zero cuts short is a fragment, not a last line without its line end:
        // a UTF-16 file without a mark would otherwise import its first letter as a word.
        const std::size_t lineEnd = text.rfind(u'\n');
        text.resize(lineEnd == Text::npos ? 0 : lineEnd + 1);
    }
    *cutOut = cut;
    return text;
}

std::string FormatPlainLines(std::size_t count, const EntryText& wordOf, const CodePage& codePage,
                             std::size_t* changedWords) {
    std::atomic<std::size_t> changed{0};
    // Each entry's bytes are as many as its units, so the parts know their places at once.
    std::string bytes = WriteSideBySide(
        count, 0, [&](std::size_t i) { return wordOf(i).size() + 2; },
        [&](std::size_t i, char* out) {
            // The rows of a sorted list lie all over their blocks: the text of a row a little
            // ahead is asked for now, so its cache miss overlaps this row's work.
            if (i + kRowsAhead < count)
                __builtin_prefetch(wordOf(i + kRowsAhead).data());
            bool lacking = false;
            out = PutAnsi(out, codePage, wordOf(i), &lacking);
            if (lacking)
                changed.fetch_add(1, std::memory_order_relaxed);
            *out++ = '\r';
            *out++ = '\n';
            return out;
        });
    if (changedWords != nullptr)
        *changedWords = changed.load();
    return bytes;
}

std::string FormatWeightedLines(std::size_t count, const EntryText& wordOf,
                                const EntryText& weightOf, const CodePage& codePage) {
    return WriteSideBySide(
        count, 0, [&](std::size_t i) { return wordOf(i).size() + weightOf(i).size() + 5; },
        [&](std::size_t i, char* out) {
            if (i + kRowsAhead < count) {
                __builtin_prefetch(wordOf(i + kRowsAhead).data());
                __builtin_prefetch(weightOf(i + kRowsAhead).data());
            }
            bool lacking = false;
            out = PutAnsi(out, codePage, wordOf(i), &lacking);
            *out++ = ' ';
            *out++ = '(';
            out = PutAnsi(out, codePage, weightOf(i), &lacking);
            *out++ = ')';
            *out++ = '\r';
            *out++ = '\n';
            return out;
        });
}

}  // namespace wordtools
