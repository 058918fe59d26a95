#include "core/exchange/ExchangeFile.h"

#include "core/text/Utf16Le.h"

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

// A line that passed the word rule, with its word's hash.
struct Candidate {
    ExchangeEntry entry;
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
            if (slot.hash == candidate.hash &&
                candidates_[slot.index - 1].entry.word == candidate.entry.word)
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

LineKind LineKindOfPath(TextView path) {
    return IsWeightedListPath(path) ? LineKind::weighted : LineKind::plain;
}

Text DecodeExchangeText(std::string_view bytes, const CodePage& codePage) {
    if (bytes.starts_with("\xFF\xFE"))
        return DecodeUtf16Le(bytes).text;
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
        return FromUtf8(bytes.substr(0, bytes.find('\0')));
    }
    return codePage.ToWide(bytes);
}

std::vector<TextView> SplitExchangeLines(TextView text) {
    std::vector<TextView> lines;
    lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), u'\n')) + 1);
    ForEachExchangeLine(text, [&](TextView line) { lines.push_back(line); });
    return lines;
}

std::vector<ExchangeEntry> ReadExchangeEntries(TextView text, LineKind kind, const WordRule& rule) {
    const bool weighted = kind == LineKind::weighted;
    std::vector<Candidate> candidates;
    candidates.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), u'\n')) + 1);
    ForEachExchangeLine(text, [&](TextView line) {
        const std::size_t s = weighted ? line.find(u" (") : TextView::npos;
        const TextView word = s != TextView::npos ? line.substr(0, s) : line;
        if (!rule(word))
            return;
        ExchangeEntry entry{word, TextView(), false};
        const std::size_t p = s != TextView::npos ? line.find(u')') : TextView::npos;
        if (p != TextView::npos && p > s) {
            entry.weight = line.substr(s + 2, p - (s + 2));
            entry.hasWeight = true;
        }
        candidates.push_back({entry, std::hash<TextView>{}(word)});
    });

    constexpr std::size_t kPrefetchDistance = 16;
    TakenWords taken(candidates);
    std::vector<ExchangeEntry> entries;
    entries.reserve(candidates.size());
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (i + kPrefetchDistance < candidates.size())
            taken.Prefetch(candidates[i + kPrefetchDistance].hash);
        if (taken.Take(i))
            entries.push_back(candidates[i].entry);
    }
    return entries;
}

std::string FormatPlainLines(std::size_t count, const EntryText& wordOf, const CodePage& codePage) {
    std::size_t total = 0;
    for (std::size_t i = 0; i < count; ++i)
        total += wordOf(i).size() + 2;
    std::string bytes;
    bytes.reserve(total);
    for (std::size_t i = 0; i < count; ++i) {
        AppendAnsi(bytes, codePage, wordOf(i));
        bytes += "\r\n";
    }
    return bytes;
}

std::string FormatWeightedLines(std::size_t count, const EntryText& wordOf,
                                const EntryText& weightOf, const CodePage& codePage) {
    std::size_t total = 0;
    for (std::size_t i = 0; i < count; ++i)
        total += wordOf(i).size() + weightOf(i).size() + 5;
    std::string bytes;
    bytes.reserve(total);
    for (std::size_t i = 0; i < count; ++i) {
        AppendAnsi(bytes, codePage, wordOf(i));
        bytes += " (";
        AppendAnsi(bytes, codePage, weightOf(i));
        bytes += ")\r\n";
    }
    return bytes;
}

std::string FormatPlainLines(const std::vector<Text>& words, const CodePage& codePage) {
    return FormatPlainLines(
        words.size(), [&](std::size_t i) -> TextView { return words[i]; }, codePage);
}

std::string FormatWeightedLines(const std::vector<Text>& words, const std::vector<Text>& weights,
                                const CodePage& codePage) {
    return FormatWeightedLines(
        words.size(), [&](std::size_t i) -> TextView { return words[i]; },
        [&](std::size_t i) -> TextView { return weights[i]; }, codePage);
}

}  // namespace wordtools
