/*
 * Reads a Hunspell personal dictionary into one-column rows and writes such rows back, a word to a
 * line. Read sorts each line by its first character and its first slash into a row, a finding or
 * both. Refuse turns away the words that Read would not give back unchanged, and Write itself
 * checks nothing, so words have to pass Refuse before they are written.
 */
#include "tools/formats/HunspellFormat.h"

#include "tools/formats/DesktopText.h"

namespace wordtools {

namespace {

constexpr FileNamePattern kNames[] = {{".hunspell_*"}, {"*.hunspell"}};

class Hunspell final : public DesktopFileFormat {
public:
    std::string_view Name() const override { return "hunspell"; }
    std::string_view Description() const override {
        return "Hunspell personal dictionary (hunspell -p FILE): one word a line";
    }
    Shape RowShape() const override { return Shape::words; }
    std::span<const FileNamePattern> FileNames() const override { return kNames; }

    Status Read(std::string bytes, const FormatContext&, ReadDetail detail,
                FileRows& out) const override {
        out = FileRows();
        Text text;
        // The whole file is decoded before a line is looked at, so bytes that are not UTF-8 leave
        // out without rows.
        if (Status status = DecodeDesktopText(bytes, &text); !status.ok())
            return status;
        bytes = std::string();
        out.rows.Reserve(text.size() / 8 + 1, text.size());
        ForEachDesktopLine(text, [&](TextView line, std::uint32_t number) {
            // Tested before the slash, so "*word/model" gives one finding and no row.
            if (line.front() == u'*') {
                out.findings.push_back(LineFinding(Finding::Effect::dropped, number, line,
                                                   "a line starting with * forbids the word; "
                                                   "it is not a word of the list"));
                return;
            }
            const std::size_t slash = line.find(u'/');
            if (slash == TextView::npos) {
                AppendRow(out, line, TextView(), number);
                return;
            }
            // "walk/talk" has its slash at 4: the row is "walk" and the finding says changed.
            // "/talk" has it at 0, so no word is left and the line is dropped.
            out.findings.push_back(LineFinding(
                slash > 0 ? Finding::Effect::changed : Finding::Effect::dropped, number, line,
                "the part from / on names a model word for the affixes; it is not part of the "
                "word"));
            if (slash > 0)
                AppendRow(out, line.substr(0, slash), TextView(), number);
        });
        KeepDetail(detail, out);
        return Status::Ok();
    }

    Status Write(const RowStore& rows, const FormatContext&, std::string* bytes) const override {
        bytes->clear();
        // One unit per character unit and an LF per row; this is exact for ASCII and a lower bound
        // otherwise.
        bytes->reserve(rows.liveUnits() + rows.size());
        for (int i = 0; i < rows.Count(); ++i)
            AppendLine(*bytes, rows.View(i, 0));
        return Status::Ok();
    }

    std::optional<Refusal> Refuse(TextView word, TextView, const CodePage&) const override {
        // Comes first because it refuses the empty word, for which front() below would be
        // undefined.
        if (auto refusal = RefuseLineWord(word, "a Hunspell word"))
            return refusal;
        if (word.front() == u'*')
            return Refusal{Refusal::Effect::dropped,
                           "a Hunspell word cannot start with * (the line would forbid it)"};
        // Written as it is, "and/or" would be read back as "and".
        if (word.find(u'/') != TextView::npos)
            return Refusal{Refusal::Effect::dropped,
                           "a Hunspell word cannot hold / (the rest would name a model word)"};
        return std::nullopt;
    }
};

}  // namespace

const FileFormat& HunspellFormat() {
    static const Hunspell format;
    return format;
}

}  // namespace wordtools
