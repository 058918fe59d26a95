#include "TextTables.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "core/controls/SideBySide.h"

namespace wordtools {

namespace {

Status TooManyColumns(std::uint32_t line) {
    return Status::Corrupt("line " + std::to_string(line) +
                           ": more than two columns (wordtools reads one or two).");
}

Status ReadCsv(TextView text, WordTable* table) {
    std::uint32_t line = 1;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const std::uint32_t recordLine = line;
        std::vector<Text> fields(1);
        bool any = false;  // the record has a character or a quote
        // Only a quote that begins a field opens a quoted part, as spreadsheets read it: one
        // inside a field ("12"in") is a character.
        bool fieldStart = true;
        while (i < n) {
            const char16_t c = text[i];
            if (c == u'"' && fieldStart) {
                any = true;
                fieldStart = false;
                const std::uint32_t quoteLine = line;
                ++i;
                while (true) {
                    if (i == n) {
                        return Status::Corrupt("line " + std::to_string(quoteLine) +
                                               ": a quote is not closed.");
                    }
                    if (text[i] == u'"') {
                        if (i + 1 < n && text[i + 1] == u'"') {
                            fields.back() += u'"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    if (text[i] == u'\n')
                        ++line;
                    fields.back() += text[i++];
                }
                continue;
            }
            if (c == u',') {
                any = true;
                fieldStart = true;
                fields.emplace_back();
                ++i;
                continue;
            }
            if (c == u'\n') {
                ++line;
                ++i;
                break;
            }
            if (c == u'\r' && (i + 1 == n || text[i + 1] == u'\n')) {
                ++i;
                continue;
            }
            any = true;
            fieldStart = false;
            fields.back() += c;
            ++i;
        }
        if (!any)
            continue;  // an empty line
        if (fields.size() > 2)
            return TooManyColumns(recordLine);
        table->Append(fields[0], fields.size() == 2 ? TextView(fields[1]) : TextView(), recordLine);
    }
    return Status::Ok();
}

bool NeedsCsvQuotes(TextView field) {
    if (field.empty())
        return false;
    if (field.front() == u' ' || field.back() == u' ')
        return true;
    return field.find_first_of(u",\"\r\n") != TextView::npos;
}

void AppendCsvField(std::string& out, TextView field) {
    if (!NeedsCsvQuotes(field)) {
        AppendUtf8(field, out);
        return;
    }
    // Converted whole, so that a surrogate pair stays one character.
    Text quoted;
    quoted.reserve(field.size() + 2);
    for (char16_t c : field) {
        if (c == u'"')
            quoted += u'"';
        quoted += c;
    }
    out += '"';
    out += ToUtf8(quoted);
    out += '"';
}

void AppendJsonString(std::string& out, TextView text) {
    out += '"';
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        const char16_t c = end ? 0 : text[i];
        if (!end && c >= 0x20 && c != u'"' && c != u'\\')
            continue;
        out += ToUtf8(text.substr(start, i - start));
        if (end)
            break;
        if (c == u'"' || c == u'\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else {
            static const char hex[] = "0123456789abcdef";
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
        start = i + 1;
    }
    out += '"';
}

bool IsDecimal(TextView text) {
    return !text.empty() && text.size() <= 9 &&
           std::all_of(text.begin(), text.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

bool HasSecondColumn(const RowStore& rows, Shape shape) {
    if (shape == Shape::weighted || shape == Shape::pairs)
        return true;
    if (shape == Shape::words)
        return false;
    for (int i = 0; i < rows.Count(); ++i) {
        if (!rows.View(i, 1).empty())
            return true;
    }
    return false;
}

Status NotUtf8(std::uint32_t line) {
    return Status::Corrupt("line " + std::to_string(line) +
                           ": not UTF-8 text (save it as UTF-8, or read it as a device list with "
                           "--kind pdl and --code-page).");
}

// True iff bytes is UTF-8.
bool IsUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = Utf8SequenceLength(bytes, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

bool IsAscii(std::string_view bytes) {
    // One pass without an early exit, which the compiler turns into wide steps.
    unsigned char any = 0;
    for (const char c : bytes)
        any |= static_cast<unsigned char>(c);
    return any < 0x80;
}

// What ended the reading of a part of the lines early.
enum class LineFault { none, notUtf8, tooManyColumns };

// The entries of the lines of bytes, which begins at a line start, into rows and lines,
// numbered from number + 1 on; number ends as the number of the last line read. Stops at the
// first line that is not UTF-8 or holds more than two columns.
LineFault ReadLinesPart(std::string_view bytes, TextKind kind, RowStore& rows,
                        std::vector<std::uint32_t>& lines, std::uint32_t& number) {
    const auto lineCount = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
    rows.Reserve(lineCount + 1, bytes.size());
    lines.reserve(lineCount + 1);
    // Most files are ASCII throughout: then no line needs a look of its own.
    const bool allAscii = IsAscii(bytes);
    std::size_t start = 0;
    while (start < bytes.size()) {
        ++number;
        std::size_t end = bytes.find('\n', start);
        const std::size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
        if (end == std::string_view::npos)
            end = bytes.size();
        if (end > start && bytes[end - 1] == '\r')
            --end;
        const std::string_view line = bytes.substr(start, end - start);
        start = next;
        if (line.empty())
            continue;
        const bool ascii = allAscii || IsAscii(line);
        if (!ascii && !IsUtf8(line))
            return LineFault::notUtf8;
        const std::size_t tab = kind == TextKind::tsv ? line.find('\t') : std::string_view::npos;
        if (tab != std::string_view::npos && line.find('\t', tab + 1) != std::string_view::npos)
            return LineFault::tooManyColumns;
        const std::string_view a = tab == std::string_view::npos ? line : line.substr(0, tab);
        const std::string_view b =
            tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
        if (ascii) {
            // Unit for byte, straight into the store.
            char16_t* room = rows.RowSpace(a.size() + b.size());
            std::copy(a.begin(), a.end(), room);
            std::copy(b.begin(), b.end(), room + a.size());
            rows.CommitRow(a.size(), b.size());
        } else {
            rows.AppendRow(FromUtf8(a), FromUtf8(b));
        }
        lines.push_back(number);
    }
    return LineFault::none;
}

// The text and tsv kinds straight from the bytes, line by line, under the line rule of
// ForEachExchangeLine: no text of the whole file is made. A large file is read in parts side by
// side, each from a line start; the parts' rows are joined in file order, and the first fault
// in file order is the one reported.
Status ReadLinesOfBytes(std::string_view bytes, TextKind kind, WordTable* table) {
    constexpr std::size_t kBytesPerLine = 8;
    const unsigned parts = SideBySideParts(bytes.size() / kBytesPerLine);
    std::vector<std::size_t> starts{0};
    for (unsigned k = 1; k < parts; ++k) {
        const std::size_t from = std::max(PartStart(bytes.size(), parts, k), starts.back());
        const std::size_t feed = bytes.find('\n', from);
        if (feed == std::string_view::npos || feed + 1 >= bytes.size())
            break;
        starts.push_back(feed + 1);
    }
    starts.push_back(bytes.size());
    const auto pieces = static_cast<unsigned>(starts.size() - 1);
    if (pieces == 1) {
        std::uint32_t number = 0;
        switch (ReadLinesPart(bytes, kind, table->rows, table->lines, number)) {
            case LineFault::none:
                return Status::Ok();
            case LineFault::notUtf8:
                return NotUtf8(number);
            case LineFault::tooManyColumns:
                return TooManyColumns(number);
        }
    }
    struct Part {
        RowStore rows;
        std::vector<std::uint32_t> lines;
        std::uint32_t number = 0;  // lines read, counted from the part's start
        LineFault fault = LineFault::none;
    };
    std::vector<Part> read(pieces);
    RunSideBySide(pieces, [&](unsigned k) {
        Part& part = read[k];
        part.fault = ReadLinesPart(bytes.substr(starts[k], starts[k + 1] - starts[k]), kind,
                                   part.rows, part.lines, part.number);
    });
    std::uint32_t before = 0;  // the lines of the parts before
    std::vector<std::uint32_t> bases(pieces);
    std::size_t entries = 0;
    for (unsigned k = 0; k < pieces; ++k) {
        bases[k] = before;
        if (read[k].fault == LineFault::notUtf8)
            return NotUtf8(before + read[k].number);
        if (read[k].fault == LineFault::tooManyColumns)
            return TooManyColumns(before + read[k].number);
        before += read[k].number;
        entries += read[k].rows.size();
    }
    table->rows.Reserve(entries, 0);
    std::vector<std::size_t> lineStarts(pieces + 1, table->lines.size());
    for (unsigned k = 0; k < pieces; ++k)
        lineStarts[k + 1] = lineStarts[k] + read[k].lines.size();
    table->lines.resize(lineStarts[pieces]);
    RunSideBySide(pieces, [&](unsigned k) {
        std::uint32_t* to = table->lines.data() + lineStarts[k];
        for (const std::uint32_t line : read[k].lines)
            *to++ = bases[k] + line;
        read[k].lines = std::vector<std::uint32_t>();
    });
    for (Part& part : read)
        table->rows.AppendStore(std::move(part.rows));
    return Status::Ok();
}

}  // namespace

Status ReadTextBytes(std::string_view bytes, TextKind kind, WordTable* table) {
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    table->shape = kind == TextKind::text ? Shape::words : Shape::columns;
    if (kind != TextKind::csv)
        return ReadLinesOfBytes(bytes, kind, table);
    Text text;
    Status status = DecodeUtf8Text(bytes, &text);
    if (!status.ok())
        return status;
    return ReadCsv(text, table);
}

Status DecodeUtf8Text(std::string_view bytes, Text* text) {
    std::uint32_t line = 1;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = Utf8SequenceLength(bytes, i);
        if (length == 0)
            return NotUtf8(line);
        if (bytes[i] == '\n')
            ++line;
        i += length;
    }
    *text = FromUtf8(bytes);
    return Status::Ok();
}

namespace {

// Puts text at out a byte a unit and returns true iff every unit is ASCII (then the bytes are
// its UTF-8); the bytes are garbage otherwise. One pass without a branch per unit.
bool PutAscii(TextView text, char* out) {
    char16_t all = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        all |= text[i];
        out[i] = static_cast<char>(text[i]);
    }
    return all < 0x80;
}

// Formats rows as kind through format(count, head, about, append), FormatSideBySide or
// FormatPartsSideBySide.
template <class Format>
auto FormatTextRowsBy(const RowStore& rows, Shape shape, TextView emptySecond, TextKind kind,
                      Format format) {
    const bool two = kind != TextKind::text && HasSecondColumn(rows, shape);
    const auto first = [&](int i) { return rows.View(i, 0); };
    const auto second = [&](int i) {
        const TextView text = rows.View(i, 1);
        return text.empty() ? emptySecond : text;
    };
    // A reader drops one byte-order mark at the start: a first entry that begins with U+FEFF
    // gets a mark of its own before it, so that it keeps its own.
    std::string head;
    if (!rows.empty() && first(0).starts_with(u'\uFEFF'))
        head = "\xEF\xBB\xBF";
    // Written side by side: the rows of a sorted table lie all over their blocks.
    // About a byte a unit, with the separators and the empty second columns' text.
    const std::size_t about = rows.liveUnits() + rows.size() * (2 + (two ? emptySecond.size() : 0));
    // The texts of a row a little ahead are asked for now, so their cache misses overlap.
    constexpr std::size_t kAhead = 16;
    return format(rows.size(), std::move(head), about, [&](std::size_t row, std::string& out) {
        if (row + kAhead < rows.size())
            __builtin_prefetch(first(static_cast<int>(row + kAhead)).data());
        const int i = static_cast<int>(row);
        if (kind == TextKind::csv) {
            // An entry of two empty columns is written as "" so it is not an empty line.
            if (first(i).empty() && (!two || second(i).empty()))
                out += "\"\"";
            else
                AppendCsvField(out, first(i));
            if (two) {
                out += ',';
                AppendCsvField(out, second(i));
            }
        } else {
            // Most rows are ASCII: the row's bytes in one step, the units as they are.
            const TextView a = first(i);
            const TextView b = two ? second(i) : TextView();
            const std::size_t at = out.size();
            out.resize(at + a.size() + (two ? 1 + b.size() : 0) + 1);
            char* row = out.data() + at;
            if (PutAscii(a, row) && PutAscii(b, row + a.size() + 1)) {
                if (two)
                    row[a.size()] = '\t';
                out.back() = '\n';
                return;
            }
            out.resize(at);
            AppendUtf8(a, out);
            if (two) {
                out += '\t';
                AppendUtf8(b, out);
            }
        }
        out += '\n';
    });
}

}  // namespace

std::string FormatTextRows(const RowStore& rows, Shape shape, TextView emptySecond, TextKind kind) {
    return FormatTextRowsBy(rows, shape, emptySecond, kind, [](auto&&... args) {
        return FormatSideBySide(std::forward<decltype(args)>(args)...);
    });
}

std::vector<std::string> FormatTextRowParts(const RowStore& rows, Shape shape, TextView emptySecond,
                                            TextKind kind) {
    return FormatTextRowsBy(rows, shape, emptySecond, kind, [](auto&&... args) {
        return FormatPartsSideBySide(std::forward<decltype(args)>(args)...);
    });
}

ColumnNames NamesOfColumns(const WordTable& table, bool acronyms) {
    switch (table.shape) {
        case Shape::words:
            return {"word", nullptr};
        case Shape::weighted:
            return {"word", "weight"};
        case Shape::pairs:
            return acronyms ? ColumnNames{"acronym", "meaning"}
                            : ColumnNames{"original", "correct"};
        case Shape::columns:
            return {"first", HasSecondColumn(table.rows, table.shape) ? "second" : nullptr};
    }
    return {"word", nullptr};
}

std::string FormatHeaderRow(const WordTable& table, bool acronyms, TextKind kind) {
    const ColumnNames names = NamesOfColumns(table, acronyms);
    std::string row = names.first;
    if (kind != TextKind::text && names.second != nullptr &&
        HasSecondColumn(table.rows, table.shape))
        row += (kind == TextKind::csv ? "," : "\t") + std::string(names.second);
    return row + "\n";
}

std::string FormatJson(const WordTable& table, bool acronyms) {
    const auto [firstName, secondName] = NamesOfColumns(table, acronyms);
    std::string out = "[";
    for (std::size_t k = 0; k < table.size(); ++k) {
        const std::size_t i = table.At(k);
        out += k == 0 ? "\n  {\"" : ",\n  {\"";
        out += firstName;
        out += "\": ";
        AppendJsonString(out, table.First(i));
        if (secondName != nullptr) {
            out += ", \"";
            out += secondName;
            out += "\": ";
            if (table.shape == Shape::weighted && IsDecimal(table.Second(i)))
                out += ToUtf8(table.Second(i));
            else
                AppendJsonString(out, table.Second(i));
        }
        out += '}';
    }
    out += table.size() == 0 ? "]\n" : "\n]\n";
    return out;
}

namespace {

class TextTable final : public FileFormat {
public:
    TextTable(TextKind kind, std::string_view name, std::string_view description,
              std::string_view glob)
        : kind_(kind), name_(name), description_(description), names_{{{glob}}} {}

    std::string_view Name() const override { return name_; }
    std::string_view Description() const override { return description_; }
    Shape RowShape() const override {
        return kind_ == TextKind::text ? Shape::words : Shape::columns;
    }
    std::span<const FileNamePattern> FileNames() const override { return names_; }
    bool IsDeviceKind() const override { return false; }

    Status Read(std::string bytes, const FormatContext&, ReadDetail, FileRows& out) const override {
        out = FileRows();
        WordTable table;
        const Status status = ReadTextBytes(bytes, kind_, &table);
        out.rows = std::move(table.rows);
        out.lines = std::move(table.lines);
        return status;
    }

    Status Write(const RowStore& rows, const FormatContext& context,
                 std::string* bytes) const override {
        *bytes = FormatTextRows(rows, context.rowShape, context.emptySecond, kind_);
        return Status::Ok();
    }

    std::optional<Refusal> Refuse(TextView first, TextView second, const CodePage&) const override {
        const auto dropped = [](const char* rule) {
            return Refusal{Refusal::Effect::dropped, rule};
        };
        // Every entry of a table is checked: one pass over the units without a branch each.
        const auto hasUnit = [](TextView text, bool tab) {
            const std::uint32_t units = 1u << '\r' | 1u << '\n' | (tab ? 1u << '\t' : 0u);
            std::uint32_t found = 0;
            for (const char16_t unit : text)
                found |= unit < 32 ? units >> unit & 1u : 0u;
            return found != 0;
        };
        switch (kind_) {
            case TextKind::text:
                if (first.empty())
                    return dropped("an empty line is skipped");
                if (hasUnit(first, false))
                    return dropped("a line cannot hold a line end");
                return std::nullopt;
            case TextKind::tsv:
                if (first.empty() && second.empty())
                    return dropped("an empty line is skipped");
                if (hasUnit(first, true) || hasUnit(second, true))
                    return dropped("a TSV column cannot hold a TAB or a line end (use --csv)");
                return std::nullopt;
            case TextKind::csv:
                return std::nullopt;
        }
        return std::nullopt;
    }

private:
    TextKind kind_;
    std::string_view name_;
    std::string_view description_;
    std::array<FileNamePattern, 1> names_;
};

}  // namespace

const FileFormat& TextFormat() {
    static const TextTable format(TextKind::text, "text", "UTF-8 text, one word a line", "*.txt");
    return format;
}

const FileFormat& TsvFormat() {
    static const TextTable format(TextKind::tsv, "tsv", "UTF-8, one or two columns parted by a TAB",
                                  "*.tsv");
    return format;
}

const FileFormat& CsvFormat() {
    static const TextTable format(TextKind::csv, "csv", "UTF-8, one or two comma-separated columns",
                                  "*.csv");
    return format;
}

}  // namespace wordtools
