#include "core/exchange/ExchangeFile.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace wordtools {

namespace {

// Appends the code-page bytes of text. U+0000 becomes '?' like any other unit without a
// byte: written as 0x00 it would end the text for every reader of the file.
void AppendAnsi(std::string& out, const CodePage& codePage, TextView text) {
    const std::size_t start = out.size();
    out += codePage.ToAnsi(text);
    std::replace(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), '\0', '?');
}

// Calls f with each line of text as SplitExchangeLines gives them, without collecting them.
template <typename F>
void ForEachExchangeLine(TextView text, F&& f) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(u'\n', start);
        const std::size_t next = end == TextView::npos ? text.size() : end + 1;
        if (end == TextView::npos)
            end = text.size();
        if (end > start && text[end - 1] == u'\r')
            --end;
        if (end > start)
            f(text.substr(start, end - start));
        start = next;
    }
}

// A line that passed the word rule, with what the pair is made of. weight has no data when
// the line carries no weight.
struct Candidate {
    TextView word;
    TextView weight;
    std::size_t hash;
};

// The words taken so far from one file, compared exactly: open addressing in a table at most
// half full, whose slots name candidates. A million-line file makes the table larger than the
// caches, so the caller prefetches the slot of a word some candidates ahead.
class TakenWords {
public:
    explicit TakenWords(const std::vector<Candidate>& candidates) : candidates_(candidates) {
        std::size_t size = 16;
        while (size < candidates.size() * 2)
            size *= 2;
        slots_.resize(size);
        mask_ = size - 1;
    }

    void Prefetch(std::size_t hash) const { __builtin_prefetch(&slots_[hash & mask_]); }

    // True iff no candidate before candidates[index] had its word; it counts as taken now.
    bool Take(std::size_t index) {
        const Candidate& candidate = candidates_[index];
        for (std::size_t i = candidate.hash & mask_;; i = (i + 1) & mask_) {
            Slot& slot = slots_[i];
            if (slot.index == 0) {
                slot = {candidate.hash, index + 1};
                return true;
            }
            if (slot.hash == candidate.hash && candidates_[slot.index - 1].word == candidate.word)
                return false;
        }
    }

private:
    struct Slot {
        std::size_t hash = 0;
        std::size_t index = 0;  // 1 + the candidate's index; 0 marks a free slot
    };
    const std::vector<Candidate>& candidates_;
    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
};

}  // namespace

bool IsWeightedListPath(TextView path) {
    return path.find(kWeightedListMarker) != TextView::npos;
}

bool IsPrintableAsciiWord(TextView word) {
    if (word.empty())
        return false;
    return std::all_of(word.begin(), word.end(),
                       [](char16_t c) { return c >= 0x0021 && c <= 0x007F; });
}

std::vector<TextView> SplitExchangeLines(TextView text) {
    std::vector<TextView> lines;
    lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), u'\n')) + 1);
    ForEachExchangeLine(text, [&](TextView line) { lines.push_back(line); });
    return lines;
}

std::string FormatWordListFile(const PairBuffer& buffer, bool weighted, const CodePage& codePage) {
    const std::vector<Text>& words = buffer.first();
    const std::vector<Text>& weights = buffer.second();
    std::size_t total = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        total += words[i].size() + 2 + (weighted ? weights[i].size() + 3 : 0);
    }
    std::string bytes;
    bytes.reserve(total);
    for (std::size_t i = 0; i < words.size(); ++i) {
        AppendAnsi(bytes, codePage, words[i]);
        if (weighted) {
            bytes += " (";
            AppendAnsi(bytes, codePage, weights[i]);
            bytes += ')';
        }
        bytes += "\r\n";
    }
    return bytes;
}

void ParseWordListText(TextView text, bool weighted, PairBuffer& out) {
    std::vector<Candidate> candidates;
    candidates.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), u'\n')) + 1);
    ForEachExchangeLine(text, [&](TextView line) {
        const std::size_t s = line.find(u" (");
        const std::size_t p = line.find(u')');
        const TextView word = weighted && s != TextView::npos ? line.substr(0, s) : line;
        if (!IsPrintableAsciiWord(word))
            return;
        const bool hasWeight = s != TextView::npos && p != TextView::npos && p > s;
        const TextView weight = hasWeight ? line.substr(s + 2, p - (s + 2)) : TextView();
        candidates.push_back({word, weight, std::hash<TextView>{}(word)});
    });

    constexpr std::size_t kPrefetchDistance = 16;
    TakenWords taken(candidates);
    out.Reserve(out.size() + candidates.size());
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (i + kPrefetchDistance < candidates.size()) {
            taken.Prefetch(candidates[i + kPrefetchDistance].hash);
        }
        if (!taken.Take(i))
            continue;
        const Candidate& candidate = candidates[i];
        out.Append(Text(candidate.word), candidate.weight.data() != nullptr
                                             ? Text(candidate.weight)
                                             : Text(kImportDefaultWeight));
    }
}

ExportResult ExportWordList(Platform& platform, const PairBuffer& buffer) {
    FileDialogRequest request;
    request.kind = FileDialogKind::save;
    request.filter = kCompletionFilter;
    request.defaultExtension = kExchangeDefaultExtension;
    request.defaultFileName = kExportDefaultFileName;
    request.overwritePrompt = true;
    const std::optional<Text> chosen = platform.prompter.ShowFileDialog(request);

    ExportResult result;
    if (!chosen || chosen->empty())
        return result;
    result.path = *chosen;
    const std::string bytes =
        FormatWordListFile(buffer, IsWeightedListPath(result.path), platform.codePage);
    result.status = platform.files.WriteFile(result.path, bytes);
    result.outcome = result.status.ok() ? ExportOutcome::written : ExportOutcome::failed;
    return result;
}

ImportResult ImportWordList(Platform& platform, PairBuffer& buffer) {
    FileDialogRequest request;
    request.kind = FileDialogKind::open;
    request.filter = kCompletionFilter;
    request.defaultExtension = kExchangeDefaultExtension;
    request.hideReadOnly = true;
    const std::optional<Text> chosen = platform.prompter.ShowFileDialog(request);

    ImportResult result;
    if (!chosen || chosen->empty())
        return result;
    result.path = *chosen;
    std::string bytes;
    result.status = platform.files.ReadFile(result.path, &bytes);
    if (!result.status.ok()) {
        result.outcome = ImportOutcome::unreadable;
        return result;
    }
    const Text text = platform.codePage.ToWide(bytes);
    buffer.Clear();
    ParseWordListText(text, IsWeightedListPath(result.path), buffer);
    result.outcome = ImportOutcome::imported;
    return result;
}

}  // namespace wordtools
