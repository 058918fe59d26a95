/*
 * Converts an exchange word list between file bytes and rows, under the word rule, line kind and
 * default weight of one reading program. Read decodes the bytes to text and hands it to ReadText,
 * which goes over it twice: first it splits every line into a word and a weight, then it keeps the
 * first line of each word. Write goes the other way, from rows to bytes. Refuse applies the word
 * rule and the ')' rule of ReadText to a single entry before it is stored, so a change to how
 * lines are split must be made in both.
 */
#include "core/exchange/ExchangeFormat.h"

#include <algorithm>
#include <vector>

#include "core/text/FirstOccurrenceSet.h"

namespace wordtools {

namespace {

// A line's word (and weight) before the repeat test.
struct Candidate {
    // The three views point into the text given to ReadText, or for weight into the rules'
    // default, so a candidate must not outlive that text.
    TextView line;
    TextView word;
    TextView weight;
    std::uint32_t number;
};

void AddFinding(FileRows& out, Finding::Effect effect, std::uint64_t line, std::string what,
                std::string rule) {
    out.findings.push_back({effect, Finding::Place::line, line, std::move(what), std::move(rule)});
}

}  // namespace

// The rules are kept as views, not as copies of their texts, so whatever they point to must live
// as long as the format. For a weighted list the path must hold ".cpx" as well: "lists.cpx/a.dic"
// matches, "A.CPX" does not.
ExchangeListFormat::ExchangeListFormat(const ExchangeListRules& rules)
    : rules_(rules),
      names_{{{"*.cpx", rules.lines == LineKind::weighted ? ".cpx" : ""},
              {"*.pdl", rules.lines == LineKind::weighted ? ".cpx" : ""},
              {"*.dic", rules.lines == LineKind::weighted ? ".cpx" : ""}}} {}

void ExchangeListFormat::ReadText(TextView text, ReadDetail detail, FileRows& out) const {
    const bool weighted = rules_.lines == LineKind::weighted;
    const bool report = detail == ReadDetail::findings;
    std::vector<Candidate> candidates;
    // One more than the LFs covers a last line without one; empty lines make this an upper bound.
    candidates.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), u'\n')) + 1);
    // Per line: s = first " (", p = first ")"; the word is the part before s on a weighted
    // list, the weight the part between s + 2 and p when p > s.
    ForEachExchangeLine(text, [&](TextView line, std::uint64_t number) {
        // On a plain list s stays npos and the whole line is the word, so "ab (3)" is tested with
        // its space and bracket.
        const std::size_t s = weighted ? line.find(u" (") : TextView::npos;
        const TextView word = s != TextView::npos ? line.substr(0, s) : line;
        // A line such as " (3)" has s = 0 and an empty word, which WordRange::Accepts refuses.
        // Refused lines never become candidates, so they cannot count as the first use of a word.
        if (!rules_.word.Accepts(word)) {
            if (report)
                AddFinding(out, Finding::Effect::dropped, number, QuoteForMessage(line),
                           std::string(rules_.wordRule));
            return;
        }
        Candidate candidate{line, word, rules_.defaultWeight, static_cast<std::uint32_t>(number)};
        const std::size_t p = s != TextView::npos ? line.find(u')') : TextView::npos;
        // In "ab (12)" s is 2 and p is 6, so the weight is the 2 units from 4. As '(' stands at s
        // + 1, p > s means p >= s + 2 and the length cannot wrap. Without a ')', as in "ab (12",
        // the default stays.
        if (!rules_.defaultWeight.empty() && p != TextView::npos && p > s)
            candidate.weight = line.substr(s + 2, p - (s + 2));
        if (report && !rules_.defaultWeight.empty() && s != TextView::npos) {
            // A ')' in the word ends the weight before it begins: the weight written after
            // the word is read as the default.
            const std::size_t close = p < s ? line.find(u')', s + 2) : TextView::npos;
            // In "a)b (7)" p is 1 and s is 3, so the search from 5 finds the ')' at 6 and the lost
            // weight is "7". It is reported unless it equals the default, when nothing changes.
            if (close != TextView::npos) {
                const TextView lost = line.substr(s + 2, close - s - 2);
                if (lost != rules_.defaultWeight) {
                    AddFinding(out, Finding::Effect::changed, number, QuoteForMessage(line),
                               "the weight " + QuoteForMessage(lost) + " is saved as " +
                                   ToUtf8(rules_.defaultWeight) +
                                   ": a ')' in the word ends the weight");
                }
            }
            if (rules_.storedWeight != nullptr) {
                // This only reports: the row still gets the weight as it was read, not the stored
                // text.
                if (const std::optional<Text> stored = rules_.storedWeight(candidate.weight)) {
                    AddFinding(out, Finding::Effect::changed, number, QuoteForMessage(line),
                               "the weight " + QuoteForMessage(candidate.weight) + " is saved as " +
                                   ToUtf8(*stored));
                }
            }
        }
        candidates.push_back(candidate);
    });

    // Each word once, the first time a line gives it (exact comparison).
    using Taken = FirstOccurrenceSet<LetterCase::exact>;
    // The set is given indexes and gets the words back through keyOf, so candidates must not grow
    // or be reordered from here on.
    Taken taken(candidates.size());
    const auto keyOf = [&](std::size_t i) { return candidates[i].word; };
    out.rows.Reserve(candidates.size(), text.size());
    if (report)
        out.lines.reserve(candidates.size());
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const Candidate& candidate = candidates[i];
        const std::uint32_t earlier = taken.FindOrInsert(
            candidate.word, Taken::Hash(candidate.word), static_cast<std::uint32_t>(i), keyOf);
        if (earlier == Taken::kNone) {
            out.rows.AppendRow(candidate.word, candidate.weight);
            if (report)
                out.lines.push_back(candidate.number);
        } else if (report) {
            AddFinding(out, Finding::Effect::dropped, candidate.number,
                       QuoteForMessage(candidate.line),
                       "a repeat of line " + std::to_string(candidates[earlier].number) +
                           " (the reader takes a word once)");
        }
    }
    if (report) {
        // The two passes each add findings in line order, so together they are out of order. The
        // stable sort puts a changed weight before the repeat found on the same line.
        std::stable_sort(out.findings.begin(), out.findings.end(),
                         [](const Finding& a, const Finding& b) { return a.number < b.number; });
    }
}

Status ExchangeListFormat::Read(std::string bytes, const FormatContext& context, ReadDetail detail,
                                FileRows& out) const {
    // ReadText appends to out, so rows and findings of an earlier read must go first.
    out = FileRows();
    bool cut = false;
    const Text text = DecodeExchangeText(bytes, context.codePage, &cut);
    // The text is decoded by now; this frees the file's bytes before the rows are built.
    bytes = std::string();
    ReadText(text, detail, out);
    if (cut && detail == ReadDetail::findings) {
        // The line the zero cuts short is dropped with everything after it.
        const auto line =
            1 + static_cast<std::uint64_t>(std::count(text.begin(), text.end(), u'\n'));
        AddFinding(out, Finding::Effect::dropped, line, "everything after the first zero",
                   "the text ends at its first zero");
    }
    return Status::Ok();
}

Status ExchangeListFormat::Write(const RowStore& rows, const FormatContext& context,
                                 std::string* bytes) const {
    const auto wordOf = [&](std::size_t i) { return rows.View(static_cast<int>(i), 0); };
    if (rules_.lines == LineKind::weighted) {
        *bytes = FormatWeightedLines(
            rows.size(), wordOf,
            [&](std::size_t i) {
                const TextView weight = rows.View(static_cast<int>(i), 1);
                return weight.empty() && !context.emptySecond.empty() ? context.emptySecond
                                                                      : weight;
            },
            context.codePage);
    } else {
        *bytes = FormatPlainLines(rows.size(), wordOf, context.codePage);
    }
    return Status::Ok();
}

std::optional<Refusal> ExchangeListFormat::Refuse(TextView first, TextView second,
                                                  const CodePage& codePage) const {
    // The first rule that fails is the one told, so a word that would be dropped is never told as
    // merely changed.
    if (!rules_.word.Accepts(first))
        return Refusal{Refusal::Effect::dropped, std::string(rules_.wordRule)};
    if (auto refusal = CodePageRefusal(first, codePage))
        return refusal;
    if (rules_.lines != LineKind::weighted)
        return std::nullopt;
    // A CR is part of the line but for one before its LF, and the weight ends before that.
    if (second.find_first_of(u")\n") != TextView::npos)
        return Refusal{Refusal::Effect::changed, "a weight cannot hold ')' or a line end"};
    if (auto refusal = CodePageRefusal(second, codePage))
        return refusal;
    // The reader ends the weight at the line's first ')': one in the word comes before the
    // weight, which then reads as the default.
    if (first.find(u')') != TextView::npos && second != rules_.defaultWeight) {
        // With the default "3", the word "a)b" is refused with the weight "7" but not with "3",
        // which reads back the same.
        return Refusal{
            Refusal::Effect::changed,
            "a word holding ')' is read back with the weight " + ToUtf8(rules_.defaultWeight)};
    }
    return std::nullopt;
}

const ExchangeListFormat& PlainExchangeFormat() {
    // Built once, on the first call, and kept to the end of the program, so callers may hold the
    // reference. No default weight is set, which makes RowShape answer words.
    static const ExchangeListFormat format({
        .name = "pdl",
        .description = "plain exchange list (.pdl, .dic): one word a line",
        .lines = LineKind::plain,
        .word = {0x0021, 0xFFFF, 1},
        .wordRule = "an exchange word is not empty and holds no space or control character",
    });
    return format;
}

}  // namespace wordtools
