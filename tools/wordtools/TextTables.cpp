#include "TextTables.h"

#include <algorithm>

#include "core/exchange/ExchangeFile.h"

namespace wordtools {

namespace {

// The length of the UTF-8 sequence at bytes[i], or 0 when it is not one.
std::size_t Utf8SequenceLength(std::string_view bytes, std::size_t i) {
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = at(i);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned int min = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        min = 0x10000;
    } else {
        return 0;
    }
    if (i + length > bytes.size())
        return 0;
    unsigned int value = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((at(i + k) & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (at(i + k) & 0x3F);
    }
    if (value < min || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    return length;
}

// Calls f(line, lineNumber) for each line as SplitExchangeLines gives them.
template <class F>
void ForEachNumberedLine(TextView text, F&& f) {
    std::uint32_t number = 1;
    std::size_t counted = 0;  // LFs before this offset are counted in number
    for (const TextView line : SplitExchangeLines(text)) {
        const auto offset = static_cast<std::size_t>(line.data() - text.data());
        number += static_cast<std::uint32_t>(
            std::count(text.begin() + static_cast<std::ptrdiff_t>(counted),
                       text.begin() + static_cast<std::ptrdiff_t>(offset), u'\n'));
        counted = offset;
        f(line, number);
    }
}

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
        while (i < n) {
            const char16_t c = text[i];
            if (c == u'"') {
                any = true;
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
            fields.back() += c;
            ++i;
        }
        if (!any)
            continue;  // an empty line
        if (fields.size() > 2)
            return TooManyColumns(recordLine);
        table->Append(std::move(fields[0]), fields.size() == 2 ? std::move(fields[1]) : Text(),
                      recordLine);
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
        out += ToUtf8(field);
        return;
    }
    out += '"';
    for (char16_t c : field) {
        if (c == u'"')
            out += '"';
        out += ToUtf8(TextView(&c, 1));
    }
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

bool HasSecondColumn(const WordTable& table) {
    if (table.shape == Shape::weighted || table.shape == Shape::pairs)
        return true;
    if (table.shape == Shape::words)
        return false;
    return std::any_of(table.second.begin(), table.second.end(),
                       [](const Text& t) { return !t.empty(); });
}

}  // namespace

Status DecodeUtf8Text(std::string_view bytes, Text* text) {
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    std::uint32_t line = 1;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = Utf8SequenceLength(bytes, i);
        if (length == 0) {
            return Status::Corrupt("line " + std::to_string(line) +
                                   ": not UTF-8 text (save it as UTF-8, or read it as a device "
                                   "list with --kind pdl and --code-page).");
        }
        if (bytes[i] == '\n')
            ++line;
        i += length;
    }
    *text = FromUtf8(bytes);
    return Status::Ok();
}

Status ReadTextTable(TextView text, FileKind kind, WordTable* table) {
    table->shape = kind == FileKind::text ? Shape::words : Shape::columns;
    if (kind == FileKind::csv)
        return ReadCsv(text, table);
    Status status;
    ForEachNumberedLine(text, [&](TextView line, std::uint32_t number) {
        if (!status.ok())
            return;
        if (kind == FileKind::text) {
            table->Append(Text(line), Text(), number);
            return;
        }
        const std::size_t tab = line.find(u'\t');
        if (tab == TextView::npos) {
            table->Append(Text(line), Text(), number);
            return;
        }
        if (line.find(u'\t', tab + 1) != TextView::npos) {
            status = TooManyColumns(number);
            return;
        }
        table->Append(Text(line.substr(0, tab)), Text(line.substr(tab + 1)), number);
    });
    return status;
}

std::string FormatTextTable(const WordTable& table, FileKind kind) {
    const bool two = kind != FileKind::text && HasSecondColumn(table);
    std::string out;
    out.reserve(table.size() * 12);
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (kind == FileKind::csv) {
            // An entry of two empty columns is written as "" so it is not an empty line.
            if (table.first[i].empty() && (!two || table.second[i].empty()))
                out += "\"\"";
            else
                AppendCsvField(out, table.first[i]);
            if (two) {
                out += ',';
                AppendCsvField(out, table.second[i]);
            }
        } else {
            out += ToUtf8(table.first[i]);
            if (two) {
                out += '\t';
                out += ToUtf8(table.second[i]);
            }
        }
        out += '\n';
    }
    return out;
}

std::string FormatJson(const WordTable& table, FileKind source) {
    const char* firstName = "word";
    const char* secondName = nullptr;
    switch (table.shape) {
        case Shape::words:
            break;
        case Shape::weighted:
            secondName = "weight";
            break;
        case Shape::pairs:
            firstName = source == FileKind::acronyms ? "acronym" : "original";
            secondName = source == FileKind::acronyms ? "meaning" : "correct";
            break;
        case Shape::columns:
            firstName = "first";
            secondName = HasSecondColumn(table) ? "second" : nullptr;
            break;
    }
    std::string out = "[";
    for (std::size_t i = 0; i < table.size(); ++i) {
        out += i == 0 ? "\n  {\"" : ",\n  {\"";
        out += firstName;
        out += "\": ";
        AppendJsonString(out, table.first[i]);
        if (secondName != nullptr) {
            out += ", \"";
            out += secondName;
            out += "\": ";
            if (table.shape == Shape::weighted && IsDecimal(table.second[i]))
                out += ToUtf8(table.second[i]);
            else
                AppendJsonString(out, table.second[i]);
        }
        out += '}';
    }
    out += table.size() == 0 ? "]\n" : "\n]\n";
    return out;
}

}  // namespace wordtools
