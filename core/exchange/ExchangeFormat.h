#pragma once
// The exchange word lists (.cpx with weights, .pdl and .dic without) as a FileFormat, read as
// one program reads them: each program imports under its own word rule, and only Complora reads
// weights, so a format here is the list as seen by one reader. Complora's weighted list and
// the plain list of wordtools' pdl kind are instances; each program's Import and Export run
// through its own. The byte layout and the reading rules are written down in
// doc/formats/exchange-word-list.md; the text decoding and the line reader are ExchangeFile's.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/exchange/ExchangeFile.h"
#include "core/format/FileFormat.h"

namespace wordtools {

// What tells one reader's exchange list from another's.
struct ExchangeListRules {
    std::string_view name = {};
    std::string_view description = {};
    LineKind lines = LineKind::plain;
    // The word rule of the reading program, and its text for messages.
    WordRange word = {};
    std::string_view wordRule = {};
    // For a reader that keeps weights: the weight a line without one reads as (every line of
    // a plain list), and what it stores a weight text as: nothing when it keeps it as it
    // stands, else the stored text. A reader without weights leaves both empty.
    TextView defaultWeight = {};
    std::optional<Text> (*storedWeight)(TextView weight) = nullptr;
};

class ExchangeListFormat final : public FileFormat {
public:
    // The file names are those of the programs' dialogs: *.cpx, *.pdl and *.dic, weighted iff
    // the path holds ".cpx" (letter case significant), as IsWeightedListPath tests it.
    explicit ExchangeListFormat(const ExchangeListRules& rules);

    std::string_view Name() const override { return rules_.name; }
    std::string_view Description() const override { return rules_.description; }
    Shape RowShape() const override {
        return rules_.defaultWeight.empty() ? Shape::words : Shape::weighted;
    }
    std::span<const FileNamePattern> FileNames() const override { return names_; }
    bool ReadsWordOnce() const override { return true; }
    std::optional<WordRange> WordRule() const override { return rules_.word; }

    // The entries of the decoded text (DecodeExchangeText) under the rules; findings: a word
    // the rule refuses, a repeat, a weight that would be stored otherwise, and the text after
    // a zero that cuts it short.
    Status Read(std::string bytes, const FormatContext& context, ReadDetail detail,
                FileRows& out) const override;
    // FormatPlainLines or FormatWeightedLines of the rows.
    Status Write(const RowStore& rows, const FormatContext& context,
                 std::string* bytes) const override;
    std::optional<Refusal> Refuse(TextView first, TextView second,
                                  const CodePage& codePage) const override;

private:
    void ReadText(TextView text, ReadDetail detail, FileRows& out) const;

    ExchangeListRules rules_;
    std::array<FileNamePattern, 3> names_;
};

// The plain list as wordtools' pdl kind reads it: the widest rule of the importing programs
// (not empty, no unit up to U+0020).
const ExchangeListFormat& PlainExchangeFormat();

}  // namespace wordtools
