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

// The words taken so far from one file, compared exactly. Open addressing in a table at most
// half full, whose slots point at the words already in the buffer: one probe on average and no
// allocation per word, which keeps a million-line import fast.
class TakenWords {
public:
    // words: the buffer's words, which the caller appends to; capacity: the most words taken.
    TakenWords(const std::vector<Text>& words, std::size_t capacity) : words_(words) {
        std::size_t size = 16;
        while (size < capacity * 2)
            size *= 2;
        slots_.resize(size);
        mask_ = size - 1;
    }

    // True iff word was not taken before. Then it counts as taken, as words[index]: the caller
    // appends it there before the next call.
    bool Take(TextView word, std::size_t index) {
        const std::size_t hash = std::hash<TextView>{}(word);
        for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
            Slot& slot = slots_[i];
            if (slot.index == 0) {
                slot = {hash, index + 1};
                return true;
            }
            if (slot.hash == hash && words_[slot.index - 1] == word)
                return false;
        }
    }

private:
    struct Slot {
        std::size_t hash = 0;
        std::size_t index = 0;  // 1 + the word's index; 0 marks a free slot
    };
    const std::vector<Text>& words_;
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
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(u'\n', start);
        const std::size_t next = end == TextView::npos ? text.size() : end + 1;
        if (end == TextView::npos)
            end = text.size();
        if (end > start && text[end - 1] == u'\r')
            --end;
        if (end > start)
            lines.push_back(text.substr(start, end - start));
        start = next;
    }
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
    const std::vector<TextView> lines = SplitExchangeLines(text);
    out.Reserve(out.size() + lines.size());
    TakenWords taken(out.first(), lines.size());
    for (TextView line : lines) {
        const std::size_t s = line.find(u" (");
        const std::size_t p = line.find(u')');
        const TextView word = weighted && s != TextView::npos ? line.substr(0, s) : line;
        if (!IsPrintableAsciiWord(word))
            continue;
        if (!taken.Take(word, out.size()))
            continue;
        const bool hasWeight = s != TextView::npos && p != TextView::npos && p > s;
        Text weight =
            hasWeight ? Text(line.substr(s + 2, p - (s + 2))) : Text(kImportDefaultWeight);
        out.Append(Text(word), std::move(weight));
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
