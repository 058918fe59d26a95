#include "core/wordlist/PlainWordFile.h"

#include <algorithm>
#include <vector>

#include "core/controls/SideBySide.h"
#include "core/text/WhiteSpaceWords.h"

namespace wordtools {

namespace {

// 0x00 parts words as white space does, so that no word is empty and nothing after it is lost.
constexpr bool IsSeparator(char byte) {
    return byte == '\0' || IsWhiteSpaceByte(static_cast<unsigned char>(byte));
}

// What a reported read keeps besides the rows: the line of each word and the notes, with lines
// counted from the start of the bytes read; the line ends passed, and where the note of the
// first 0x00 byte is among the notes.
struct PlainReport {
    std::vector<std::uint32_t> lines;
    std::vector<Finding> findings;
    std::uint32_t lineEnds = 0;
    std::size_t zeroNote = kNoZeroNote;
    static constexpr std::size_t kNoZeroNote = ~std::size_t{0};
};

void ReadPart(std::string_view bytes, const CodePage& codePage, RowStore& rows,
              PlainReport* report) {
    // A word and its separator take two bytes at least; most take many more.
    rows.Reserve(bytes.size() / 6 + 1, bytes.size());
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    std::uint32_t line = 1;
    std::size_t wordsOnLine = 0;
    bool zeroSeen = false;
    const auto endLine = [&] {
        if (wordsOnLine > 1) {
            report->findings.push_back({Finding::Effect::note, Finding::Place::line, line,
                                        std::to_string(wordsOnLine) + " words",
                                        "each word is saved on a line of its own"});
        }
        wordsOnLine = 0;
        ++line;
    };
    while (i < n) {
        while (i < n && IsSeparator(bytes[i])) {
            if (report != nullptr && bytes[i] == '\0' && !zeroSeen) {
                zeroSeen = true;
                report->zeroNote = report->findings.size();
                report->findings.push_back({Finding::Effect::note, Finding::Place::line, line,
                                            "a 0x00 byte", "it parts two words"});
            }
            if (report != nullptr && bytes[i] == '\n') {
                endLine();
                ++report->lineEnds;
            }
            ++i;
        }
        const std::size_t start = i;
        while (i < n && !IsSeparator(bytes[i]))
            ++i;
        if (i > start) {
            const std::string_view word = bytes.substr(start, i - start);
            codePage.ToWideUnits(word, rows.RowSpace(word.size()));
            rows.CommitRow(word.size(), 0);
            if (report != nullptr) {
                report->lines.push_back(line);
                ++wordsOnLine;
            }
        }
    }
    if (report != nullptr)
        endLine();
}

// The words of bytes in parts side by side, each part's rows in a store of its own, in file
// order. With spent (bytes.data(), given up by the caller) the file is read in windows one
// after another and the bytes given back as they are read. With reports, each part's report
// is added (its lines counted from the part's start); the parts are then cut after a line
// end, so that no line's words are counted in two parts.
std::vector<RowStore> ReadPlainWordParts(std::string_view bytes, const CodePage& codePage,
                                         char* spent, std::vector<PlainReport>* reports = nullptr) {
    // Parts cut right after a separator, where no word goes on.
    constexpr std::size_t kBytesPerWord = 10;
    const unsigned parts = SideBySideParts(bytes.size() / kBytesPerWord);
    const std::size_t windows = spent != nullptr ? ReadingWindows(bytes.size(), parts) : 1;
    const std::vector<std::size_t> starts =
        CutIntoParts(0, bytes.size(), static_cast<unsigned>(parts * windows), [&](std::size_t p) {
            return reports != nullptr ? bytes[p - 1] == '\n' : IsSeparator(bytes[p - 1]);
        });
    std::vector<RowStore> read(starts.size() - 1);
    if (reports != nullptr)
        reports->resize(read.size());
    ReadPiecesInWindows(starts, parts, spent, [&](unsigned k) {
        ReadPart(bytes.substr(starts[k], starts[k + 1] - starts[k]), codePage, read[k],
                 reports != nullptr ? &(*reports)[k] : nullptr);
    });
    return read;
}

// The parts' reports as one, with lines counted from the start of the file: the first 0x00
// byte of the file is noted, not each part's first.
void JoinReports(std::vector<PlainReport>& reports, FileRows& out) {
    std::size_t lines = 0;
    for (const PlainReport& report : reports)
        lines += report.lines.size();
    out.lines.reserve(lines);
    std::uint32_t before = 0;  // the line ends of the parts before
    bool zeroNoted = false;
    for (PlainReport& report : reports) {
        for (const std::uint32_t line : report.lines)
            out.lines.push_back(line + before);
        for (std::size_t f = 0; f < report.findings.size(); ++f) {
            if (f == report.zeroNote && zeroNoted)
                continue;
            Finding& finding = report.findings[f];
            finding.number += before;
            out.findings.push_back(std::move(finding));
        }
        zeroNoted = zeroNoted || report.zeroNote != PlainReport::kNoZeroNote;
        before += report.lineEnds;
        report = PlainReport();
    }
}

}  // namespace

void ParsePlainWordFile(std::string_view bytes, const CodePage& codePage, RowStore& rows) {
    std::vector<RowStore> read = ReadPlainWordParts(bytes, codePage, nullptr);
    rows.AppendStores(read);
}

void ParsePlainWordFile(std::string&& bytes, const CodePage& codePage, RowStore& rows) {
    std::vector<RowStore> read = ReadPlainWordParts(bytes, codePage, bytes.data());
    bytes = std::string();
    rows.AppendStores(read);
}

std::string FormatPlainWordFile(const RowStore& rows, const CodePage& codePage) {
    // The rows' texts lie all over the store once the rows are sorted; the parts are written
    // side by side: one byte per unit, and CR LF after each word.
    const auto word = [&rows](std::size_t i) { return rows.View(static_cast<int>(i), 0); };
    // The word of a row a little ahead is asked for now, so its cache miss overlaps.
    constexpr std::size_t kAhead = 16;
    return WriteSideBySide(
        rows.size(), 0, [&](std::size_t i) { return word(i).size() + 2; },
        [&](std::size_t i, char* out) {
            if (i + kAhead < rows.size())
                __builtin_prefetch(word(i + kAhead).data());
            for (const char16_t unit : word(i)) {
                // A unit without a byte, and U+0000, which would part the word, become '?'.
                const unsigned char byte = codePage.ByteOf(unit);
                *out++ = byte != 0 ? static_cast<char>(byte) : '?';
            }
            *out++ = '\r';
            *out++ = '\n';
            return out;
        });
}

PlainWordFileFormat::PlainWordFileFormat(const Names& names)
    : names_(names), patterns_{{{names.fileName}}} {}

Status PlainWordFileFormat::Read(std::string bytes, const FormatContext& context, ReadDetail detail,
                                 FileRows& out) const {
    out = FileRows();
    if (detail == ReadDetail::rows) {
        ParsePlainWordFile(std::move(bytes), context.codePage, out.rows);
    } else {
        std::vector<PlainReport> reports;
        std::vector<RowStore> read =
            ReadPlainWordParts(bytes, context.codePage, bytes.data(), &reports);
        bytes = std::string();
        out.rows.AppendStores(read);
        JoinReports(reports, out);
    }
    return Status::Ok();
}

Status PlainWordFileFormat::Write(const RowStore& rows, const FormatContext& context,
                                  std::string* bytes) const {
    *bytes = FormatPlainWordFile(rows, context.codePage);
    return Status::Ok();
}

std::optional<Refusal> PlainWordFileFormat::Refuse(TextView first, TextView,
                                                   const CodePage& codePage) const {
    if (first.empty() ||
        first.find_first_of(std::u16string_view(u"\t\n\v\f\r \0", 7)) != TextView::npos) {
        return Refusal{Refusal::Effect::dropped,
                       "a word of this file is not empty and holds no white space"};
    }
    return CodePageRefusal(first, codePage);
}

}  // namespace wordtools
