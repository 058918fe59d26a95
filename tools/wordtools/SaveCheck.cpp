/*
 * Replays the reading rules of each kind over a file's bytes and records where an entry would not
 * survive as written. CheckSave picks one checker by kind, and the checkers append to the one list
 * it hands them, so the order of the pushes is the order of the result. The exchange kinds and the
 * UTF-16 word kinds share CheckLines, whose callback pulls the word out of a line, may push
 * changed findings of its own, and rejects the line by filling in a rule. What a text loses at its
 * end is looked for after its lines, so those findings come last.
 */
#include "SaveCheck.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "TableFiles.h"
#include "autocorrect/DictionaryFiles.h"
#include "completion/CompletionExchange.h"
#include "completion/CompletionList.h"
#include "core/exchange/ExchangeFile.h"
#include "core/text/Utf16Le.h"
#include "phonepad/PhonePadDictionary.h"
#include "touchpal/TouchPalDictionary.h"

namespace wordtools {

namespace {

using Effect = Finding::Effect;

// Keeps the low eight bits only, as two digits: 5 gives 0x05, and 0x105 would give the same.
std::string Hex(unsigned value) {
    static const char digits[] = "0123456789ABCDEF";
    return std::string("0x") + digits[(value >> 4) & 0xF] + digits[value & 0xF];
}

// A completion list, record by record: what ParseCompletionRecords makes of each stretch of
// bytes between two 0x00 bytes.
void CheckCompletion(std::string_view bytes, std::vector<Finding>& out) {
    std::size_t i = 0;
    std::uint64_t record = 0;
    while (i < bytes.size()) {
        if (bytes[i] == '\0') {
            ++i;
            continue;
        }
        // Counts stretches that begin with a non-zero byte; runs of 0x00 between them take no
        // number.
        ++record;
        const std::size_t weightAt = i;
        const auto weight = static_cast<unsigned char>(bytes[i++]);
        // In 05 00 41 42 00 the weight 05 has no word. The zeros are skipped without starting a
        // new record, so 41, meant as the next weight, is taken as the letter A and the word
        // becomes AB, all under one record number.
        if (i < bytes.size() && bytes[i] == '\0') {
            out.push_back({Effect::changed, "byte", weightAt + 1, "weight " + Hex(weight),
                           "a weight without a word waits for the next bytes: the next record's "
                           "weight becomes its word's first letter"});
            while (i < bytes.size() && bytes[i] == '\0')
                ++i;
        }
        // A weight that is the file's very last byte leaves nothing to search, so it ends up below
        // as a dropped record with an empty word.
        const void* zero = std::memchr(bytes.data() + i, '\0', bytes.size() - i);
        const std::size_t end =
            zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - bytes.data())
                 : bytes.size();
        const std::string_view word = bytes.substr(i, end - i);
        if (zero == nullptr) {
            out.push_back({Effect::dropped, "record", record, Quote(FromUtf8(word)),
                           "the last record has no 0x00 at its end"});
            return;
        }
        if (WeightFromByte(weight) != DecimalText(weight)) {
            out.push_back({Effect::changed, "record", record, "weight " + Hex(weight),
                           "a weight byte outside 0x03..0x7F reads as 3"});
        }
        i = end + 1;
    }
}

// The first line of a UTF-16 text that holds U+0000, and an odd last byte.
void CheckUtf16Ends(std::string_view bytes, TextView text, std::vector<Finding>& out) {
    // The line the zero stands in: the one after the text's last LF.
    const auto lines = 1 + static_cast<std::uint64_t>(std::count(text.begin(), text.end(), u'\n'));
    // The mark is left out of the count, so text must come without it too. With FF FE and 9 bytes
    // in all, 7 remain: 3 whole units and an odd byte, reported as byte 9. When a zero unit has
    // already cut the text short, the odd byte is part of that loss and gets no finding of its
    // own.
    const std::size_t start = bytes.starts_with("\xFF\xFE") ? 2 : 0;
    const std::size_t units = (bytes.size() - start) / 2;
    if (text.size() < units) {
        out.push_back({Effect::dropped, "line", lines, "everything after U+0000",
                       "the text ends at its first zero unit"});
    } else if ((bytes.size() - start) % 2 == 1) {
        out.push_back({Effect::dropped, "byte", bytes.size(), "the odd last byte",
                       "a UTF-16 file is read two bytes at a time"});
    }
}

// Word-per-line files whose reader takes a word once: each line's word, or why it goes.
template <class WordOf>
void CheckLines(TextView text, WordOf wordOf, std::vector<Finding>& out, std::uint64_t* last) {
    // The keys are views, so wordOf has to return a piece of text, or something else that lives
    // until the walk ends.
    std::unordered_map<TextView, std::uint64_t> taken;
    *last = ForEachExchangeLine(text, [&](TextView line, std::uint64_t number) {
        std::string rule;
        const TextView word = wordOf(line, number, &rule);
        if (!rule.empty()) {
            out.push_back({Effect::dropped, "line", number, Quote(line), rule});
            return;
        }
        // emplace leaves an existing entry alone, so a third copy still names the line of the
        // first. Rejected lines never get here and cannot make a later line a repeat.
        const auto [at, inserted] = taken.emplace(word, number);
        if (!inserted) {
            out.push_back({Effect::dropped, "line", number, Quote(line),
                           "a repeat of line " + std::to_string(at->second) +
                               " (the reader takes a word once)"});
        }
    });
}

void CheckAutoCorrect(std::string_view bytes, std::vector<Finding>& out) {
    const Text text = DecodeCorrectionText(bytes);
    TextView body = text;
    if (!body.empty() && body.front() == 0xFEFF)
        body.remove_prefix(1);
    else if (!body.empty())
        out.push_back({Effect::note, "line", 1, "no byte-order mark",
                       "the file is written with FF FE at its start"});
    ForEachExchangeLine(body, [&](TextView line, std::uint64_t number) {
        const std::size_t tab = line.find(u'\t');
        if (tab == TextView::npos) {
            out.push_back({Effect::dropped, "line", number, Quote(line), "a line without a TAB"});
            return;
        }
        // Only what follows the first TAB is searched: in a, TAB, b, TAB, c the second TAB is
        // reported, the first being the separator.
        if (line.substr(tab + 1).find_first_of(u"\t\r") != TextView::npos) {
            out.push_back({Effect::changed, "line", number, Quote(line),
                           "TABs and CRs of a correct word are removed"});
        }
    });
    // Not the text decoded above, which may still begin with the mark: counted as a unit, it would
    // hide the loss of one unit at the end.
    CheckUtf16Ends(bytes, DecodeUtf16Le(bytes).text, out);
}

void CheckExchange(std::string_view bytes, FileKind kind, const CodePage& codePage,
                   std::vector<Finding>& out) {
    const Text text = DecodeExchangeText(bytes, codePage);
    const bool weighted = kind == FileKind::cpx;
    std::uint64_t last = 0;
    CheckLines(
        text,
        [&](TextView line, std::uint64_t number, std::string* rule) {
            const std::size_t s = weighted ? line.find(u" (") : TextView::npos;
            const TextView word = s != TextView::npos ? line.substr(0, s) : line;
            if (!ExchangeRuleOf(kind).accepts(word)) {
                *rule = ExchangeRuleOf(kind).rule;
            } else if (weighted && s != TextView::npos) {
                // This is the first ')' of the whole line, not the first after the bracket. In "ab
                // (5)" s is 2 and p is 5, so the weight is the one unit at 4. In "a)b (7)" p is 1,
                // before s at 3, so the weight falls back to 3 and the written 7 goes into lost.
                const std::size_t p = line.find(u')');
                const TextView weight =
                    p != TextView::npos && p > s ? line.substr(s + 2, p - s - 2) : u"3";
                // A ')' in the word ends the weight before it begins: the weight written after
                // the word is read as 3.
                const std::size_t close = p < s ? line.find(u')', s + 2) : TextView::npos;
                const TextView lost = close != TextView::npos ? line.substr(s + 2, close - s - 2)
                                                              : TextView(kImportDefaultWeight);
                if (lost != TextView(kImportDefaultWeight)) {
                    out.push_back({Effect::changed, "line", number, Quote(line),
                                   "the weight " + Quote(lost) +
                                       " is saved as 3: a ')' in the word ends the weight"});
                }
                const long long value = ReadLeadingInteger(weight);
                // Comparing the text as well as the range catches weights that are in range but
                // written differently, such as 5x, which reads as 5.
                if (DecimalText(value) != weight || value < kMinWeight || value > kMaxWeight) {
                    out.push_back({Effect::changed, "line", number, Quote(line),
                                   "the weight " + Quote(weight) + " is saved as " +
                                       std::to_string(WeightByteFromText(weight))});
                }
            }
            return word;
        },
        out, &last);
    // Ordinary letters in UTF-16 contain zero bytes, so the byte search is for the other encodings
    // only. Zeros that merely pad the end are not reported, as nothing follows them.
    const bool utf16 = bytes.starts_with("\xFF\xFE");
    const std::size_t zero = utf16 ? TextView::npos : bytes.find('\0');
    if (zero != std::string_view::npos &&
        bytes.find_first_not_of('\0', zero) != std::string_view::npos) {
        out.push_back({Effect::dropped, "line", last, "everything after the first zero byte",
                       "the text ends at its first zero"});
    }
}

void CheckUtf16Words(std::string_view bytes, FileKind kind, std::vector<Finding>& out) {
    const DecodedUtf16 decoded = DecodeUtf16Le(bytes);
    std::uint64_t last = 0;
    CheckLines(
        decoded.text,
        [&](TextView line, std::uint64_t number, std::string* rule) -> TextView {
            if (kind == FileKind::phonepad) {
                if (!AcceptsPhonePadWord(line))
                    *rule = "a Phone Pad word has 2 letters or more, each U+0021..U+00FF";
                return line;
            }
            // The word is taken as the start of the line with one separator unit after it, hence
            // the + 1 below. A line that holds the word alone has no weight to change and gets no
            // finding.
            const TextView word = TouchPalWordOfLine(line);
            if (!AcceptsTouchPalWord(word)) {
                *rule = "a TouchPal word is not empty and every letter is U+0021..U+007F";
            } else if (word.size() < line.size() &&
                       line.substr(word.size() + 1) != TextView(kTouchPalWrittenWeight)) {
                out.push_back({Effect::changed, "line", number, Quote(line),
                               "every word is saved with the weight 4"});
            }
            return word;
        },
        out, &last);
    CheckUtf16Ends(bytes, decoded.text, out);
}

void CheckPlainWords(std::string_view bytes, std::vector<Finding>& out) {
    std::uint64_t line = 1;
    std::size_t wordsOnLine = 0;
    bool zeroSeen = false;
    bool inWord = false;
    // Runs at each LF and once more after the loop, for a last line without one. After a final LF
    // the count is 0, so that extra call adds nothing.
    const auto endLine = [&] {
        if (wordsOnLine > 1) {
            out.push_back({Effect::note, "line", line, std::to_string(wordsOnLine) + " words",
                           "each word is saved on a line of its own"});
        }
        wordsOnLine = 0;
    };
    for (const char b : bytes) {
        const auto c = static_cast<unsigned char>(b);
        const bool space = c == 0 || c == 0x20 || (c >= 0x09 && c <= 0x0D);
        // Noted once per file, however many zeros there are; each of them still separates words.
        if (c == 0 && !zeroSeen) {
            zeroSeen = true;
            out.push_back({Effect::note, "line", line, "a 0x00 byte", "it parts two words"});
        }
        // A word is counted at its first byte, where inWord is still false, so "ab  cd" counts 2
        // despite the double space.
        if (!space && !inWord)
            ++wordsOnLine;
        inWord = !space;
        if (c == '\n') {
            endLine();
            ++line;
        }
    }
    endLine();
}

}  // namespace

const char* EffectName(Finding::Effect effect) {
    switch (effect) {
        case Effect::dropped:
            return "dropped";
        case Effect::changed:
            return "changed";
        case Effect::note:
            return "note";
    }
    // Reached only by a value that is none of the enumerators. The results are string literals, so
    // the caller must not free them.
    return "";
}

std::vector<Finding> CheckSave(std::string_view bytes, FileKind kind, const CodePage& codePage) {
    std::vector<Finding> out;
    switch (kind) {
        case FileKind::completion:
            CheckCompletion(bytes, out);
            break;
        case FileKind::autocorrect:
            CheckAutoCorrect(bytes, out);
            break;
        case FileKind::cpx:
        case FileKind::pdl:
            CheckExchange(bytes, kind, codePage, out);
            break;
        case FileKind::touchpal:
        case FileKind::phonepad:
            CheckUtf16Words(bytes, kind, out);
            break;
        case FileKind::touchpalPlain:
        case FileKind::custom:
            CheckPlainWords(bytes, out);
            break;
        // An empty result for a kind not listed above means that nothing was examined, not that
        // every entry is kept.
        default:
            break;
    }
    return out;
}

}  // namespace wordtools
