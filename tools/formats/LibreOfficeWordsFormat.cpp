/*
 * Reads and writes LibreOffice's user dictionaries: a first line that identifies the file, a
 * header up to the line "---", then the words. Read walks the lines through these three parts in
 * order and judges the header's type only after the last line, so rows may already stand in out
 * when it fails. Rows carry no language; Write takes it from the context or, through LanguageOf,
 * from the header of the file it replaces.
 */
#include "tools/formats/LibreOfficeWordsFormat.h"

#include "tools/formats/DesktopText.h"

namespace wordtools {

namespace {

constexpr std::string_view kMagic = "OOoUserDict1";
constexpr char kAllLanguages[] = "<none>";
constexpr FileNamePattern kNames[] = {{"*.dic"}};

// The language a dictionary's header names (the "lang: " line), or empty.
std::string LanguageOf(std::string_view bytes) {
    for (std::size_t start = 0; start < bytes.size();) {
        // A last line without an LF ends at the end of the bytes; start then passes size() and the
        // loop stops.
        std::size_t end = std::min(bytes.find('\n', start), bytes.size());
        std::string_view line = bytes.substr(start, end - start);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        // The header ends here; without this stop, a word line such as "lang: x" could be taken
        // for the language.
        if (line == "---")
            break;
        if (line.starts_with("lang: ") && line.substr(6) != kAllLanguages)
            return std::string(line.substr(6));
        start = end + 1;
    }
    return {};
}

class LibreOfficeWords final : public DesktopFileFormat {
public:
    std::string_view Name() const override { return "libreoffice-words"; }
    std::string_view Description() const override {
        return "LibreOffice user dictionary (.dic beginning OOoUserDict1): one word a line";
    }
    Shape RowShape() const override { return Shape::words; }
    std::span<const FileNamePattern> FileNames() const override { return kNames; }
    FirstBytes TestFirstBytes(std::string_view head) const override {
        if (head.starts_with("\xEF\xBB\xBF"))
            head.remove_prefix(3);
        if (!head.starts_with(kMagic))
            return FirstBytes::mismatch;
        // The identifier has to fill its line: "OOoUserDict12" begins with it but is a mismatch.
        // Both LF and CR LF may follow.
        head.remove_prefix(kMagic.size());
        return head.starts_with("\n") || head.starts_with("\r\n") ? FirstBytes::match
                                                                  : FirstBytes::mismatch;
    }

    Status Read(std::string bytes, const FormatContext&, ReadDetail detail,
                FileRows& out) const override {
        out = FileRows();
        Text text;
        if (Status status = DecodeDesktopText(bytes, &text); !status.ok())
            return status;
        bytes = std::string();
        // The parts follow one another and never go back, so each line has one meaning, given by
        // its place.
        enum class Part { magic, header, words } part = Part::magic;
        // A header without a type line counts as positive; if there are several, the last one
        // holds.
        Text type = u"positive";
        Status status = Status::Ok();
        out.rows.Reserve(text.size() / 8 + 1, text.size());
        ForEachDesktopLine(text, [&](TextView line, std::uint32_t number) {
            // The function called per line cannot end the walk, so after an error it passes over
            // the remaining lines and the first error stands.
            if (!status.ok())
                return;
            switch (part) {
                case Part::magic:
                    if (line != FromUtf8(kMagic)) {
                        status = Status::Corrupt("line " + std::to_string(number) +
                                                 ": not a LibreOffice user dictionary (it "
                                                 "begins with OOoUserDict1)");
                    }
                    part = Part::header;
                    return;
                case Part::header:
                    // Only the first "---" ends the header; a later one is a word like any other
                    // line. A lang: line is accepted without a finding, but its value is not kept.
                    if (line == u"---")
                        part = Part::words;
                    else if (line.starts_with(u"type: "))
                        type = line.substr(6);
                    else if (!line.starts_with(u"lang: "))
                        out.findings.push_back(LineFinding(Finding::Effect::dropped, number, line,
                                                           "a header line is lang:, type: or ---"));
                    return;
                case Part::words:
                    AppendRow(out, line, TextView(), number);
                    return;
            }
        });
        // Tested before part, because a wrong first line also leaves the words unreached and would
        // otherwise be reported as a missing "---".
        if (!status.ok())
            return status;
        // A file without any line ends up here too, with part still at magic.
        if (part != Part::words)
            return Status::Corrupt("the line --- that ends the header is missing");
        // A negative list is refused as a whole: read as accepted words, it would turn its meaning
        // round.
        if (type == u"negative") {
            return Status::InvalidArgument(
                "a negative dictionary (type: negative) holds words to be marked wrong, not "
                "words to accept; it is not read as a list of words");
        }
        if (type != u"positive")
            return Status::Corrupt("the type " + ToUtf8(type) +
                                   " is neither positive nor negative");
        KeepDetail(detail, out);
        return Status::Ok();
    }

    Status Write(const RowStore& rows, const FormatContext& context,
                 std::string* bytes) const override {
        if (Status status = CheckLanguageTag(context.locale); !status.ok())
            return status;
        std::string language(context.locale);
        if (language.empty())
            language = LanguageOf(context.previous);
        if (!IsLanguageTag(language))
            language.clear();
        bytes->clear();
        bytes->reserve(rows.liveUnits() + rows.size() + 64);
        *bytes += std::string(kMagic) + "\nlang: " + (language.empty() ? kAllLanguages : language) +
                  "\ntype: positive\n---\n";
        for (int i = 0; i < rows.Count(); ++i)
            AppendLine(*bytes, rows.View(i, 0));
        return Status::Ok();
    }

    std::optional<Refusal> Refuse(TextView word, TextView, const CodePage&) const override {
        // The common rule is enough: the words follow the header, where Read takes each line as it
        // is, so even "---" or "lang: x" comes back as a word.
        if (auto refusal = RefuseLineWord(word, "a LibreOffice word"))
            return refusal;
        return std::nullopt;
    }
};

}  // namespace

const FileFormat& LibreOfficeWordsFormat() {
    static const LibreOfficeWords format;
    return format;
}

}  // namespace wordtools
