/*
 * Turns the two TouchPal layouts into format objects that are handed out by reference. In the
 * UTF-16 layout, a line is first cut down to its word and the word is then tested against one
 * range; full reads, list-order reads and the check on single rows all end in that same test.
 * Weights are discarded on the way in, and writing puts a fixed one after every word.
 */
#include "touchpal/TouchPalFormat.h"

#include <array>
#include <string>

#include "core/wordlist/PlainWordFile.h"
#include "core/wordlist/WordLines.h"

namespace wordtools {

namespace {

const std::string kWordRule =
    "a TouchPal word is not empty and every letter is " + kTouchPalWordRange.RangeText();

// The line end the writer puts after every word: the weight, then LF.
constexpr TextView kWeightedLineEnd = u" 4\n";
// Position 1 of the line end, just after the space, must be the written weight, so changing only
// one of the two constants stops the build.
static_assert(kWeightedLineEnd.substr(1, 1) == TextView(kTouchPalWrittenWeight));

// The length of a line's word when the word rule takes it, else 0.
std::size_t TouchPalWordLength(TextView line) {
    const TextView word = TouchPalWordOfLine(line);
    return AcceptsTouchPalWord(word) ? word.size() : 0;
}

// True iff the line carries a weight other than the one the save writes.
bool WeightChangesOnSave(TextView line, std::size_t wordLength) {
    // The size test keeps wordLength + 1 within the line. "abc 7" has word length 3, leaving "7",
    // which differs from "4", so the result is true; plain "abc" has nothing after the word and
    // gives false.
    return wordLength < line.size() &&
           line.substr(wordLength + 1) != TextView(kTouchPalWrittenWeight);
}

class TouchPalUnicode final : public FileFormat {
public:
    std::string_view Name() const override { return "touchpal"; }
    std::string_view Description() const override { return "TouchPal user_dic.txt (UTF-16)"; }
    Shape RowShape() const override { return Shape::words; }
    std::span<const FileNamePattern> FileNames() const override { return names_; }
    bool ReadsWordOnce() const override { return true; }
    bool HasOptionalMark() const override { return true; }
    std::optional<WordRange> WordRule() const override { return kTouchPalWordRange; }

    Status Read(std::string bytes, const FormatContext&, ReadDetail detail,
                FileRows& out) const override {
        ReadWordLines(std::move(bytes),
                      {TouchPalWordLength, kWordRule, WeightChangesOnSave,
                       "every word is saved with the weight 4"},
                      detail, out);
        return Status::Ok();
    }

    Status Write(const RowStore& rows, const FormatContext& context,
                 std::string* bytes) const override {
        *bytes = FormatWordLines(rows, kWeightedLineEnd, context.mark);
        return Status::Ok();
    }

    std::optional<Refusal> Refuse(TextView first, TextView, const CodePage&) const override {
        if (!AcceptsTouchPalWord(first))
            return Refusal{Refusal::Effect::dropped, kWordRule};
        return std::nullopt;
    }

private:
    std::array<FileNamePattern, 1> names_ = {{{"user_dic.txt"}}};
};

}  // namespace

bool AcceptsTouchPalWord(TextView word) {
    return kTouchPalWordRange.Accepts(word);
}

TextView TouchPalWordOfLine(TextView line) {
    const std::size_t space = line.rfind(u' ');
    // "ab 4" gives "ab". "a b 4" gives "a b", which the word rule then rejects for its inner
    // space. A space at position 0 does not cut, so " 4" stays whole and is rejected too, instead
    // of becoming an empty word.
    return space != TextView::npos && space >= 1 ? line.substr(0, space) : line;
}

ByteOrderMark ReadTouchPalWordsInListOrder(std::string bytes, RowStore& rows) {
    return ReadWordLinesInListOrder(std::move(bytes), TouchPalWordLength, rows);
}

const FileFormat& TouchPalUnicodeFormat() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const TouchPalUnicode format;
    return format;
}

const FileFormat& TouchPalPlainFormat() {
    static const PlainWordFileFormat format({
        .name = "touchpal-plain",
        .description = "TouchPal engdict_usr.txt (ANSI words)",
        .fileName = "engdict_usr.txt",
        .typed = kTouchPalWordRange,
    });
    return format;
}

}  // namespace wordtools
