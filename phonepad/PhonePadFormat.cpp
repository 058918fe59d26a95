/*
 * Describes the Phone Pad file as a FileFormat: one word to a line, with an optional byte-order
 * mark. A single word rule decides what is read, what is refused and what the messages say, so
 * these cannot drift apart.
 */
#include "phonepad/PhonePadFormat.h"

#include <array>
#include <string>

#include "core/wordlist/WordLines.h"

namespace wordtools {

namespace {

// The line break the writer puts after every word (doc/formats/phonepad-user-dictionary.md).
constexpr char16_t kLineEnd[] = u"\r\n";

// "a Phone Pad word has 2 letters or more, each U+0021..U+00FF": the range's own words.
const std::string kWordRule = "a Phone Pad word has " +
                              std::to_string(kPhonePadWordRange.minLength) +
                              " letters or more, each " + kPhonePadWordRange.RangeText();

// The word of a line is the line as it stands, when the word rule takes it.
std::size_t PhonePadWordLength(TextView line) {
    // Zero means that the line holds no word. Nothing is trimmed, so a line such as "co op" is
    // refused whole for its space, U+0020, just below the range.
    return AcceptsPhonePadWord(line) ? line.size() : 0;
}

class PhonePad final : public FileFormat {
public:
    std::string_view Name() const override { return "phonepad"; }
    std::string_view Description() const override { return "Phone Pad IntelliPad.udb (UTF-16)"; }
    Shape RowShape() const override { return Shape::words; }
    std::span<const FileNamePattern> FileNames() const override { return names_; }
    bool ReadsWordOnce() const override { return true; }
    bool HasOptionalMark() const override { return true; }
    std::optional<WordRange> WordRule() const override { return kPhonePadWordRange; }

    Status Read(std::string bytes, const FormatContext&, ReadDetail detail,
                FileRows& out) const override {
        // Lines that break the rule do not fail the read: the status is Ok whatever the bytes
        // hold.
        ReadWordLines(std::move(bytes), {PhonePadWordLength, kWordRule}, detail, out);
        return Status::Ok();
    }

    Status Write(const RowStore& rows, const FormatContext& context,
                 std::string* bytes) const override {
        *bytes = FormatWordLines(rows, kLineEnd, context.mark);
        return Status::Ok();
    }

    // Only the first text is tested, with the same rule the reader uses, so a word that passes
    // here is also taken when the file is read again.
    std::optional<Refusal> Refuse(TextView first, TextView, const CodePage&) const override {
        if (!AcceptsPhonePadWord(first))
            return Refusal{Refusal::Effect::dropped, kWordRule};
        return std::nullopt;
    }

private:
    std::array<FileNamePattern, 1> names_ = {{{"IntelliPad.udb"}}};
};

}  // namespace

bool AcceptsPhonePadWord(TextView word) {
    return kPhonePadWordRange.Accepts(word);
}

// Shares PhonePadWordLength with Read, so both ways of loading accept the same lines.
ByteOrderMark ReadPhonePadWordsInListOrder(std::string bytes, RowStore& rows) {
    return ReadWordLinesInListOrder(std::move(bytes), PhonePadWordLength, rows);
}

// The one instance is made at the first call and lasts until the program ends, so callers may keep
// the reference.
const FileFormat& PhonePadFormat() {
    static const PhonePad format;
    return format;
}

}  // namespace wordtools
