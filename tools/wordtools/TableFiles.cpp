#include "TableFiles.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "TextTables.h"
#include "acronyms/AcronymFile.h"
#include "autocorrect/DictionaryFiles.h"
#include "completion/CompletionExchange.h"
#include "completion/CompletionList.h"
#include "core/controls/RowStore.h"
#include "core/controls/SortOrder.h"
#include "core/exchange/ExchangeFile.h"
#include "core/exchange/PlainWordFile.h"
#include "core/text/Utf16Le.h"
#include "core/text/WhiteSpaceWords.h"
#include "phonepad/PhonePadDictionary.h"
#include "spellcheck/CustomDictionary.h"
#include "touchpal/TouchPalDictionary.h"

namespace wordtools {

namespace {

WordTable FromWords(const WordList& words) {
    WordTable table;
    table.shape = Shape::words;
    std::size_t units = 0;
    for (const Text& word : words)
        units += word.size();
    table.Reserve(words.size(), units);
    for (std::size_t i = 0; i < words.size(); ++i)
        table.Append(words[i], TextView(), static_cast<std::uint32_t>(i + 1));
    return table;
}

// The line of each word of a UTF-16 file of one word a line. The reader keeps words in line
// order, each the first time a line gives it, so each word's line is the first line after the
// previous word's that gives it. wordOf is the reader's word of a line.
template <class WordOf>
void NumberWordLines(std::string_view bytes, WordOf wordOf, WordTable& table) {
    std::size_t entry = 0;
    ForEachExchangeLine(DecodeUtf16Le(bytes).text, [&](TextView line, std::uint64_t number) {
        if (entry < table.size() && wordOf(line) == table.First(entry))
            table.lines[entry++] = static_cast<std::uint32_t>(number);
    });
}

// The line of each word of a plain word file: every run of bytes without white space or 0x00 is
// a word, so the runs and the words correspond one to one.
void NumberPlainWordLines(std::string_view bytes, WordTable& table) {
    std::uint32_t line = 1;
    std::size_t entry = 0;
    bool inWord = false;
    for (const char byte : bytes) {
        const bool separator = byte == '\0' || IsWhiteSpaceByte(static_cast<unsigned char>(byte));
        if (!separator && !inWord && entry < table.size())
            table.lines[entry++] = line;
        inWord = !separator;
        if (byte == '\n')
            ++line;
    }
}

// Numbers the entries 1..n, for formats whose entries are records rather than lines.
void NumberEntries(WordTable& table) {
    table.lines.resize(table.size());
    for (std::size_t i = 0; i < table.lines.size(); ++i)
        table.lines[i] = static_cast<std::uint32_t>(i + 1);
}

// The writers' carriers, in the table's order. A sorted table is gathered once; the rows some
// entries ahead are fetched early, since a million scattered texts miss the caches.
constexpr std::size_t kAhead = 16;

WordList TakeWords(const WordTable& table) {
    WordList words;
    words.reserve(table.size());
    for (std::size_t k = 0; k < table.size(); ++k) {
        if (k + kAhead < table.size())
            __builtin_prefetch(table.First(table.At(k + kAhead)).data());
        words.emplace_back(table.First(table.At(k)));
    }
    return words;
}

// The rows in the table's order, for the writers that take a RowStore.
RowStore& RowsInOrder(WordTable& table) {
    if (!table.order.empty()) {
        table.rows.Permute(table.order);
        table.order.clear();
    }
    return table.rows;
}

// The line of each entry of an auto-correction text: the lines that hold a TAB, in order.
void NumberCorrectionLines(TextView text, WordTable& table) {
    std::uint32_t line = 0;
    std::size_t entry = 0;
    std::size_t start = 0;
    while (start < text.size() && entry < table.size()) {
        ++line;
        std::size_t end = text.find(u'\n', start);
        if (end == TextView::npos)
            end = text.size();
        if (text.substr(start, end - start).find(u'\t') != TextView::npos)
            table.lines[entry++] = line;
        start = end + 1;
    }
}

std::optional<Refusal> Dropped(std::string rule) {
    return Refusal{Refusal::Effect::dropped, std::move(rule)};
}

// The first unit of text that codePage has no byte for (U+0000 included), or nothing.
std::optional<char16_t> UnitWithoutByte(TextView text, const CodePage& codePage) {
    for (char16_t c : text) {
        if (c == 0 || !codePage.CanRepresent(TextView(&c, 1)))
            return c;
    }
    return std::nullopt;
}

std::optional<Refusal> CodePageRefusal(TextView text, const CodePage& codePage) {
    if (const std::optional<char16_t> c = UnitWithoutByte(text, codePage)) {
        return Refusal{Refusal::Effect::changed,
                       Quote(TextView(&*c, 1)) + " has no byte in code page " +
                           std::to_string(codePage.number()) + "; it would be written as ?"};
    }
    return std::nullopt;
}

// True iff weight is the decimal text of a weight a completion list stores as it is: 3..127,
// no sign, space or leading zero. The common case of RefusalOf, without making a text.
bool IsStoredWeightText(TextView weight) {
    if (weight.empty() || weight.size() > 3 || weight[0] == u'0')
        return false;
    int value = 0;
    for (const char16_t c : weight) {
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c - u'0');
    }
    return value >= kMinWeight && value <= kMaxWeight;
}

bool HasUnit(TextView text, std::u16string_view units) {
    return text.find_first_of(units) != TextView::npos;
}

}  // namespace

bool IsExchangeWord(TextView word) {
    return !word.empty() &&
           std::none_of(word.begin(), word.end(), [](char16_t c) { return c <= 0x20; });
}

ExchangeWordRule ExchangeRuleOf(FileKind kind) {
    if (kind == FileKind::cpx)
        return {IsValidCompletionWord,
                "a completion word is not empty and every letter is U+0021..U+007F"};
    return {IsExchangeWord,
            "an exchange word is not empty and holds no space or control "
            "character"};
}

std::string Quote(TextView text) {
    std::string out = "\"";
    std::size_t run = 0;  // the start of the units not yet converted, whole, so pairs stay pairs
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= 0x20 && c != 0x7F)
            continue;
        out += ToUtf8(text.substr(run, i - run));
        static const char hex[] = "0123456789ABCDEF";
        out += "\\x";
        out += hex[(c >> 4) & 0xF];
        out += hex[c & 0xF];
        run = i + 1;
    }
    return out + ToUtf8(text.substr(run)) + "\"";
}

Status ReadTable(std::string_view bytes, FileKind kind, const CodePage& codePage,
                 WordTable* table) {
    switch (kind) {
        case FileKind::completion: {
            *table = WordTable();
            table->shape = Shape::weighted;
            ParseCompletionRecords(bytes, codePage, table->rows);
            NumberEntries(*table);
            return Status::Ok();
        }
        case FileKind::autocorrect: {
            *table = WordTable();
            table->shape = Shape::pairs;
            ParseCorrectionBytes(std::string(bytes), table->rows);
            NumberEntries(*table);
            NumberCorrectionLines(DecodeCorrectionText(bytes), *table);
            return Status::Ok();
        }
        case FileKind::cpx:
        case FileKind::pdl: {
            const Text text = DecodeExchangeText(bytes, codePage);
            const LineKind lineKind = kind == FileKind::cpx ? LineKind::weighted : LineKind::plain;
            const std::vector<ExchangeEntry> entries =
                ReadExchangeEntries(text, lineKind, ExchangeRuleOf(kind).accepts);
            *table = WordTable();
            table->shape = kind == FileKind::cpx ? Shape::weighted : Shape::words;
            table->Reserve(entries.size(), text.size());
            std::uint32_t line = 1;
            std::size_t counted = 0;
            for (const ExchangeEntry& entry : entries) {
                const auto offset = static_cast<std::size_t>(entry.word.data() - text.data());
                line += static_cast<std::uint32_t>(
                    std::count(text.begin() + static_cast<std::ptrdiff_t>(counted),
                               text.begin() + static_cast<std::ptrdiff_t>(offset), u'\n'));
                counted = offset;
                TextView weight;
                if (kind == FileKind::cpx)
                    weight = entry.hasWeight ? entry.weight : TextView(kImportDefaultWeight);
                table->Append(entry.word, weight, line);
            }
            return Status::Ok();
        }
        case FileKind::touchpal: {
            WordList words;
            const ByteOrderMark mark = ParseUnicodeWeightedWords(bytes, words);
            *table = FromWords(words);
            table->mark = mark;
            NumberWordLines(bytes, TouchPalWordOfLine, *table);
            return Status::Ok();
        }
        case FileKind::phonepad: {
            WordList words;
            const ByteOrderMark mark = ParsePhonePadDictionary(bytes, words);
            *table = FromWords(words);
            table->mark = mark;
            NumberWordLines(
                bytes, [](TextView line) { return line; }, *table);
            return Status::Ok();
        }
        case FileKind::touchpalPlain:
        case FileKind::custom: {
            WordList words;
            ParsePlainWordFile(bytes, codePage, words);
            *table = FromWords(words);
            NumberPlainWordLines(bytes, *table);
            return Status::Ok();
        }
        case FileKind::acronyms: {
            AcronymTable acronyms;
            ParseAcronymText(DecodeAcronymFile(bytes, codePage), acronyms);
            *table = WordTable();
            table->shape = Shape::pairs;
            for (std::size_t i = 0; i < acronyms.count(); ++i) {
                table->Append(acronyms.acronym(i), acronyms.meaning(i),
                              static_cast<std::uint32_t>(i + 1));
            }
            return Status::Ok();
        }
        case FileKind::text:
        case FileKind::tsv:
        case FileKind::csv:
            *table = WordTable();
            return ReadTextBytes(bytes, kind, table);
    }
    return Status::InvalidArgument("unknown kind");
}

std::string FormatTable(WordTable& table, FileKind kind, const CodePage& codePage) {
    switch (kind) {
        case FileKind::completion:
            return FormatCompletionList(RowsInOrder(table), codePage);
        case FileKind::autocorrect:
            return FormatCorrectionFile(RowsInOrder(table));
        case FileKind::cpx:
        case FileKind::pdl: {
            const WordList words = TakeWords(table);
            if (kind == FileKind::pdl)
                return FormatPlainLines(words, codePage);
            std::vector<Text> weights;
            weights.reserve(table.size());
            for (std::size_t k = 0; k < table.size(); ++k)
                weights.emplace_back(table.Second(table.At(k)));
            return FormatWeightedLines(words, weights, codePage);
        }
        case FileKind::touchpal:
            return FormatUnicodeWeightedWords(TakeWords(table), table.mark);
        case FileKind::phonepad:
            return FormatPhonePadDictionary(TakeWords(table), table.mark);
        case FileKind::touchpalPlain:
            return FormatPlainWords(TakeWords(table), codePage);
        case FileKind::custom:
            return FormatCustomDictionary(TakeWords(table), codePage);
        case FileKind::acronyms:
            return {};
        case FileKind::text:
        case FileKind::tsv:
        case FileKind::csv:
            return FormatTextTable(table, kind);
    }
    return {};
}

Status FitToShape(WordTable& table, FileKind target, bool* dropped) {
    *dropped = false;
    const Shape want = InfoOf(target).shape;
    if (target == FileKind::tsv || target == FileKind::csv || table.shape == want)
        return Status::Ok();
    const auto anySecond = [&] {
        for (std::size_t i = 0; i < table.size(); ++i) {
            if (!table.Second(i).empty())
                return true;
        }
        return false;
    };
    const std::string name = InfoOf(target).name;
    switch (want) {
        case Shape::words:
            if (table.shape == Shape::pairs) {
                return Status::InvalidArgument("the kind " + name +
                                               " holds words only: the second words would be "
                                               "lost (convert to tsv or csv to keep both).");
            }
            *dropped = anySecond() && table.shape == Shape::columns;
            if (anySecond()) {
                WordTable words = table.EmptyCopy();
                words.Reserve(table.size(), table.rows.liveUnits());
                for (std::size_t i = 0; i < table.size(); ++i)
                    words.Append(table.First(i), TextView(), table.lines[i]);
                table = std::move(words);
            }
            break;
        case Shape::weighted:
            if (table.shape == Shape::pairs) {
                return Status::InvalidArgument("the kind " + name +
                                               " holds words and weights, not pairs of words.");
            }
            // A line without a weight gets the default one.
            table.emptySecond = kImportDefaultWeight;
            break;
        case Shape::pairs:
            if (table.shape != Shape::columns) {
                return Status::InvalidArgument("the kind " + name +
                                               " holds pairs of words: give a second column "
                                               "(tsv or csv) with the correct words.");
            }
            break;
        case Shape::columns:
            break;
    }
    table.shape = want;
    return Status::Ok();
}

std::optional<Refusal> RefusalOf(FileKind target, TextView first, TextView second,
                                 const CodePage& codePage) {
    switch (target) {
        case FileKind::completion: {
            if (!IsValidCompletionWord(first))
                return Dropped("a completion word is not empty and every letter is U+0021..U+007F");
            if (IsStoredWeightText(second))
                return std::nullopt;
            const long long weight = ReadLeadingInteger(second);
            if (DecimalText(weight) != second || weight < kMinWeight || weight > kMaxWeight) {
                return Refusal{Refusal::Effect::changed,
                               "the weight " + Quote(second) + " is stored as " +
                                   std::to_string(WeightByteFromText(second)) + " (3..127)"};
            }
            return std::nullopt;
        }
        case FileKind::autocorrect:
            if (HasUnit(first, std::u16string_view(u"\t\n\0", 3)))
                return Dropped("an original word cannot hold a TAB, a line feed or U+0000");
            if (HasUnit(second, std::u16string_view(u"\t\r\n\0", 4))) {
                return Refusal{Refusal::Effect::changed,
                               "a correct word loses its TABs and CRs and cannot hold a line feed "
                               "or U+0000"};
            }
            return std::nullopt;
        case FileKind::cpx:
        case FileKind::pdl:
            if (!ExchangeRuleOf(target).accepts(first))
                return Dropped(ExchangeRuleOf(target).rule);
            if (auto refusal = CodePageRefusal(first, codePage))
                return refusal;
            if (target == FileKind::cpx && HasUnit(second, u")\r\n"))
                return Refusal{Refusal::Effect::changed, "a weight cannot hold ')' or a line end"};
            // The reader ends the weight at the line's first ')': one in the word comes before
            // the weight, which then reads as the default.
            if (target == FileKind::cpx && HasUnit(first, u")") &&
                second != TextView(kImportDefaultWeight)) {
                return Refusal{Refusal::Effect::changed,
                               "a word holding ')' is read back with the weight 3"};
            }
            return std::nullopt;
        case FileKind::touchpal:
            if (!AcceptsTouchPalWord(first))
                return Dropped("a TouchPal word is not empty and every letter is U+0021..U+007F");
            return std::nullopt;
        case FileKind::phonepad:
            if (!AcceptsPhonePadWord(first))
                return Dropped("a Phone Pad word has 2 letters or more, each U+0021..U+00FF");
            return std::nullopt;
        case FileKind::touchpalPlain:
        case FileKind::custom:
            if (first.empty() || HasUnit(first, std::u16string_view(u"\t\n\v\f\r \0", 7)))
                return Dropped("a word of this file is not empty and holds no white space");
            return CodePageRefusal(first, codePage);
        case FileKind::acronyms:
            return Dropped("acronym files are read only");
        case FileKind::text:
            if (first.empty())
                return Dropped("an empty line is skipped");
            if (HasUnit(first, u"\r\n"))
                return Dropped("a line cannot hold a line end");
            return std::nullopt;
        case FileKind::tsv:
            if (first.empty() && second.empty())
                return Dropped("an empty line is skipped");
            if (HasUnit(first, u"\t\r\n") || HasUnit(second, u"\t\r\n"))
                return Dropped("a TSV column cannot hold a TAB or a line end (use --csv)");
            return std::nullopt;
        case FileKind::csv:
            return std::nullopt;
    }
    return std::nullopt;
}

void SortTable(WordTable& table) {
    table.order = SortOrderIgnoreCase(table.size(), [&](std::size_t i) { return table.First(i); });
}

void DropExactRepeats(WordTable& table) {
    std::unordered_set<TextView> seen;
    seen.reserve(table.size() * 2);
    WordTable kept = table.EmptyCopy();
    kept.Reserve(table.size(), table.rows.liveUnits());
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (seen.insert(table.First(i)).second)
            kept.Append(table.First(i), table.Second(i), table.lines[i]);
    }
    table = std::move(kept);
}

std::vector<std::pair<std::size_t, std::size_t>> ConflictingRepeats(const WordTable& table) {
    std::vector<std::pair<std::size_t, std::size_t>> conflicts;
    std::unordered_map<TextView, std::size_t> first;
    first.reserve(table.size() * 2);
    for (std::size_t i = 0; i < table.size(); ++i) {
        const auto [at, inserted] = first.emplace(table.First(i), i);
        if (!inserted && table.Second(at->second) != table.Second(i))
            conflicts.emplace_back(i, at->second);
    }
    return conflicts;
}

}  // namespace wordtools
