#include "acronyms/AcronymFile.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "acronyms/CharacterReferences.h"
#include "core/controls/LargeBlocks.h"
#include "core/controls/SideBySide.h"
#include "core/controls/SortOrder.h"
#include "core/shell/ShellOperations.h"
#include "core/text/FirstOccurrenceSet.h"
#include "core/text/Utf16Le.h"

namespace wordtools {

namespace {

constexpr std::size_t Length(const char16_t* tag) {
    return std::char_traits<char16_t>::length(tag);
}

enum class Tag {
    none,
    entryOpen,
    entryClose,
    acronymOpen,
    acronymClose,
    definitionOpen,
    definitionClose
};

// Whether rest begins with tag (whose units are ASCII, as are the units of every tag in a
// code-page or UTF-16 text).
template <class Unit>
bool StartsWithTag(std::basic_string_view<Unit> rest, const char16_t* tag) {
    const std::size_t length = Length(tag);
    if (rest.size() < length)
        return false;
    for (std::size_t i = 0; i < length; ++i) {
        if (static_cast<char16_t>(rest[i]) != tag[i])
            return false;
    }
    return true;
}

// The tag that starts at text[at], a '<'. Every tag holds one '<', its first unit, so no two
// tags overlap and the first tag found at or after a position is the first of its kind there.
template <class Unit>
Tag TagAt(std::basic_string_view<Unit> text, std::size_t at) {
    const std::basic_string_view<Unit> rest = text.substr(at);
    const auto is = [&rest](const char16_t* tag) { return StartsWithTag(rest, tag); };
    if (rest.size() < 3)
        return Tag::none;
    switch (rest[1]) {
        case 'e':
            return is(kEntryOpen) ? Tag::entryOpen : Tag::none;
        case 'a':
            return is(kAcronymOpen) ? Tag::acronymOpen : Tag::none;
        case 'd':
            return is(kDefinitionOpen) ? Tag::definitionOpen : Tag::none;
        case '/':
            switch (rest[2]) {
                case 'e':
                    return is(kEntryClose) ? Tag::entryClose : Tag::none;
                case 'a':
                    return is(kAcronymClose) ? Tag::acronymClose : Tag::none;
                case 'd':
                    return is(kDefinitionClose) ? Tag::definitionClose : Tag::none;
                default:
                    return Tag::none;
            }
        default:
            return Tag::none;
    }
}

struct FoundTag {
    std::size_t at = TextView::npos;
    Tag tag = Tag::none;
};

// The first '<' in [p, end), or end.
inline const char* FindOpenBracket(const char* p, const char* end) {
    const void* found = std::memchr(p, '<', static_cast<std::size_t>(end - p));
    return found != nullptr ? static_cast<const char*>(found) : end;
}
inline const char16_t* FindOpenBracket(const char16_t* p, const char16_t* end) {
    return std::find(p, end, u'<');
}

// The first tag at or after from; Tag::none at the end of the text.
template <class Unit>
FoundTag NextTag(std::basic_string_view<Unit> text, std::size_t from) {
    const Unit* const begin = text.data();
    const Unit* const end = begin + text.size();
    for (const Unit* p = begin + std::min(from, text.size());; ++p) {
        p = FindOpenBracket(p, end);
        if (p == end)
            return {};
        const auto at = static_cast<std::size_t>(p - begin);
        const Tag tag = TagAt(text, at);
        if (tag != Tag::none)
            return {at, tag};
    }
}

// The text between an open tag at open and a close tag at close; nothing when either is
// missing or the close tag does not come after the open tag.
template <class Unit>
std::optional<std::basic_string_view<Unit>> Element(std::basic_string_view<Unit> text,
                                                    std::size_t open, std::size_t openLength,
                                                    std::size_t close) {
    if (open == TextView::npos || close == TextView::npos || close <= open)
        return std::nullopt;
    // A close tag after its open tag starts after the open tag's end (tags do not overlap).
    return text.substr(open + openLength, close - open - openLength);
}

// Whether a field may hold a character reference: its units hold an '&'.
template <class Unit>
bool HasAmpersand(std::basic_string_view<Unit> field) {
    return field.find(static_cast<Unit>('&')) != std::basic_string_view<Unit>::npos;
}

// Appends the entry of these fields: their units (through codePage for 8-bit text) with the
// character references decoded. Fields without an '&' (most; references says whether either
// has one) are converted straight into the table's blocks.
void AppendEntry(TextView acronym, TextView meaning, bool references, const CodePage*,
                 AcronymTable& table) {
    if (!references) {
        table.Append(acronym, meaning);
        return;
    }
    table.Append(DecodeCharacterReferences(acronym), DecodeCharacterReferences(meaning));
}
void AppendEntry(std::string_view acronym, std::string_view meaning, bool references,
                 const CodePage* codePage, AcronymTable& table) {
    if (!references) {
        char16_t* out = table.EntrySpace(acronym.size() + meaning.size());
        codePage->ToWideUnits(acronym, out);
        codePage->ToWideUnits(meaning, out + acronym.size());
        table.CommitEntry(acronym.size(), meaning.size());
        return;
    }
    const auto decoded = [codePage](std::string_view field) {
        Text units(field.size(), u'\0');
        codePage->ToWideUnits(field, units.data());
        return DecodeCharacterReferences(units);
    };
    table.Append(decoded(acronym), decoded(meaning));
}

// The first '<' in [p, end), or end, and whether an '&' comes before it: eight bytes at a time,
// for the short fields of an entry, where a call to memchr costs more than the search.
template <class Unit>
const Unit* FindOpenBracketNotingAmpersand(const Unit* p, const Unit* end, bool& ampersand) {
    if constexpr (std::endian::native == std::endian::little) {
        constexpr unsigned kBits = 8 * sizeof(Unit);
        constexpr std::uint64_t kOnes = ~std::uint64_t{0} / ((std::uint64_t{1} << kBits) - 1);
        constexpr std::uint64_t kHigh = kOnes << (kBits - 1);
        // The lowest set bit marks the first unit equal to c; bits above it may be false.
        const auto units = [](std::uint64_t word, Unit c) {
            const std::uint64_t x = word ^ (kOnes * static_cast<std::uint64_t>(c));
            return (x - kOnes) & ~x & kHigh;
        };
        constexpr std::size_t kUnits = sizeof(std::uint64_t) / sizeof(Unit);
        for (; end - p >= static_cast<std::ptrdiff_t>(kUnits); p += kUnits) {
            std::uint64_t word;
            std::memcpy(&word, p, sizeof word);
            const std::uint64_t open = units(word, static_cast<Unit>('<'));
            const std::uint64_t amp = units(word, static_cast<Unit>('&'));
            if (open != 0) {
                ampersand = ampersand || (amp & ((open & (~open + 1)) - 1)) != 0;
                return p + std::countr_zero(open) / kBits;
            }
            ampersand = ampersand || amp != 0;
        }
    }
    for (; p != end; ++p) {
        if (*p == static_cast<Unit>('<'))
            return p;
        ampersand = ampersand || *p == static_cast<Unit>('&');
    }
    return end;
}

// Whether the units at p, up to end, begin with tag (of ASCII units); its length known here,
// the comparison is unrolled.
template <class Unit, std::size_t N>
bool HasTagAt(const Unit* p, const Unit* end, const char16_t (&tag)[N]) {
    constexpr std::size_t kLength = N - 1;
    if (end - p < static_cast<std::ptrdiff_t>(kLength))
        return false;
    bool same = true;
    for (std::size_t i = 0; i < kLength; ++i)
        same &= static_cast<char16_t>(p[i]) == tag[i];
    return same;
}

// An entry as nearly every file writes it, "<entry><acronym>A</acronym><definition>D
// </definition></entry>" with no '<' in A or D: its fields, and where it ends.
template <class Unit>
struct PlainEntry {
    std::basic_string_view<Unit> acronym;
    std::basic_string_view<Unit> meaning;
    bool references = false;  // an '&' in either field
    std::size_t end = 0;
};

// The plain entry whose "<entry>" starts at text[at], if it is one. Its '<'s are those of its
// six tags, so the first of each tag inside it, and its fields, are the ones the tag-by-tag
// reading finds; any other entry is left to that reading.
template <class Unit>
std::optional<PlainEntry<Unit>> ReadPlainEntry(std::basic_string_view<Unit> text, std::size_t at) {
    const Unit* const begin = text.data();
    const Unit* const end = begin + text.size();
    const Unit* p = begin + at + Length(kEntryOpen);
    if (!HasTagAt(p, end, kAcronymOpen))
        return std::nullopt;
    PlainEntry<Unit> entry;
    const Unit* const acronym = p + Length(kAcronymOpen);
    p = FindOpenBracketNotingAmpersand(acronym, end, entry.references);
    if (!HasTagAt(p, end, kAcronymClose) ||
        !HasTagAt(p + Length(kAcronymClose), end, kDefinitionOpen))
        return std::nullopt;
    const Unit* const meaning = p + Length(kAcronymClose) + Length(kDefinitionOpen);
    entry.acronym = {acronym, static_cast<std::size_t>(p - acronym)};
    p = FindOpenBracketNotingAmpersand(meaning, end, entry.references);
    if (!HasTagAt(p, end, kDefinitionClose) ||
        !HasTagAt(p + Length(kDefinitionClose), end, kEntryClose))
        return std::nullopt;
    entry.meaning = {meaning, static_cast<std::size_t>(p - meaning)};
    entry.end =
        static_cast<std::size_t>(p - begin) + Length(kDefinitionClose) + Length(kEntryClose);
    return entry;
}

// Takes out of order (rows of table) the later of each case-insensitive pair of acronyms: the
// first one wins. The hashes are made side by side; the repeats are looked for in one pass,
// which asks for the set's slots ahead (a large file's set is larger than the caches). The set
// names rows, so order is kept in place as it is read.
void KeepFirstOfEachAcronym(const AcronymTable& table, std::vector<std::uint32_t>& order) {
    using Set = FirstOccurrenceSet<LetterCase::folded>;
    const std::size_t count = order.size();
    std::vector<std::uint64_t> hashes(count);
    FillSideBySide(hashes, [&](std::size_t i) { return Set::Hash(table.acronym(order[i])); });
    const auto keyOf = [&table](std::size_t row) -> TextView { return table.acronym(row); };
    constexpr std::size_t kAhead = 16;
    Set seen(count);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kAhead < count)
            seen.Prefetch(hashes[i + kAhead]);
        const std::uint32_t row = order[i];
        if (seen.Insert(table.acronym(row), hashes[i], row, keyOf))
            order[kept++] = row;
    }
    order.resize(kept);
}

// As KeepFirstOfEachAcronym, for the sorted list's order: table's rows are put in that order,
// repeats still in, and order names the rows to keep. The sort keeps rows that compare equal in
// the order given, and rows equal with letter case folded compare equal, so each acronym's
// repeats follow its first appearance: every row equal to the one before it goes, and no set is
// needed. Neighbours are compared once the rows are in order, where most differ in length and
// their texts are not read.
void KeepFirstOfEachAcronymSorted(AcronymTable& table, std::vector<std::uint32_t>& order) {
    std::vector<std::uint32_t> sorted =
        SortOrderIgnoreCase(order.size(), [&](std::size_t i) { return table.acronym(order[i]); });
    for (std::uint32_t& row : sorted)
        row = order[row];
    table.Reorder(sorted);
    std::vector<std::uint8_t> repeat(sorted.size());
    FillSideBySide(repeat, [&](std::size_t i) -> std::uint8_t {
        return i > 0 && EqualsIgnoreCase(table.acronym(i), table.acronym(i - 1));
    });
    order.clear();
    for (std::size_t i = 0; i < repeat.size(); ++i) {
        if (!repeat[i])
            order.push_back(static_cast<std::uint32_t>(i));
    }
}

// What reading a stretch of the text gave: its entries, rows [begin, end) of one of the
// reading's tables; whether it held an entry pair; and whether the reading ended in it (at a
// close tag first, an entry left open or the end).
struct Stretch {
    std::size_t table = 0;
    std::size_t begin = 0;
    std::size_t end = 0;
    bool entries = false;
    bool ended = false;
};

// A text's entries, repeats left in: one table per thread that read it, and the stretches of
// the text in order, up to the one where the reading ended.
struct Reading {
    std::vector<AcronymTable> tables;
    std::vector<Stretch> stretches;
    // The units each table is made for when first read into, and which have been.
    std::size_t share = 0;
    std::vector<std::uint8_t> made;
};

// An entry takes at least its six tags' units, so a stretch of this many units holds at most
// this many entries: a table is made that large at once, rather than moved as it grows.
constexpr std::size_t MostEntries(std::size_t units) {
    return units / (Length(kEntryOpen) + Length(kEntryClose) + Length(kAcronymOpen) +
                    Length(kAcronymClose) + Length(kDefinitionOpen) + Length(kDefinitionClose));
}

// Reads the entries from from on into table, one tag at a time in order, until the end of an
// entry that reaches until (or the reading ends).
template <class Unit>
void ReadEntries(std::basic_string_view<Unit> text, const CodePage* codePage, std::size_t from,
                 std::size_t until, AcronymTable& table, Stretch& out) {
    while (from < until) {
        // The next entry opens before any "</entry>"; a close tag first ends the reading.
        FoundTag open = NextTag(text, from);
        while (open.tag != Tag::none && open.tag != Tag::entryOpen && open.tag != Tag::entryClose)
            open = NextTag(text, open.at + 1);
        if (open.tag != Tag::entryOpen) {
            out.ended = true;
            return;
        }
        if (const auto plain = ReadPlainEntry(text, open.at)) {
            out.entries = true;
            AppendEntry(plain->acronym, plain->meaning, plain->references, codePage, table);
            from = plain->end;
            continue;
        }
        // Inside it, the first of each tag up to the first "</entry>".
        std::size_t first[7];
        std::fill(std::begin(first), std::end(first), TextView::npos);
        FoundTag tag = NextTag(text, open.at + Length(kEntryOpen));
        for (; tag.tag != Tag::none && tag.tag != Tag::entryClose;
             tag = NextTag(text, tag.at + 1)) {
            std::size_t& at = first[static_cast<int>(tag.tag)];
            if (at == TextView::npos)
                at = tag.at;
        }
        if (tag.tag != Tag::entryClose) {
            out.ended = true;  // an entry without its close tag, to the end: nothing more is read
            return;
        }
        out.entries = true;
        const auto at = [&first](Tag t) { return first[static_cast<int>(t)]; };
        const auto acronym =
            Element(text, at(Tag::acronymOpen), Length(kAcronymOpen), at(Tag::acronymClose));
        const auto meaning = Element(text, at(Tag::definitionOpen), Length(kDefinitionOpen),
                                     at(Tag::definitionClose));
        if (acronym && meaning) {
            AppendEntry(*acronym, *meaning, HasAmpersand(*acronym) || HasAmpersand(*meaning),
                        codePage, table);
        }
        from = tag.at + Length(kEntryClose);
    }
}

// The end of the first "</entry>" at or after at, or npos. Up to the reading's end every
// "</entry>" ends an entry (inside one the first close tag ends it, and one outside ends the
// reading), so a stretch that starts there starts where a reading of the whole text goes on.
template <class Unit>
std::size_t EndOfFirstClose(std::basic_string_view<Unit> text, std::size_t at) {
    FoundTag tag = NextTag(text, at);
    while (tag.tag != Tag::none && tag.tag != Tag::entryClose)
        tag = NextTag(text, tag.at + 1);
    return tag.tag == Tag::entryClose ? tag.at + Length(kEntryClose) : TextView::npos;
}

// A text read while its memory is given back goes in windows of about this many bytes, one
// after another, each in parts side by side.
constexpr std::size_t kWindowBytes = std::size_t{8} << 20;

// Reads parts first to first + n - 1 of total of text side by side, thread k into table k of
// read, part p from startOf(p) to startOf(p + 1), the last part of all to end; appends their
// stretches to read. True when the reading ended in one of them: the stretches after it are
// dropped.
template <class Unit, class StartOf>
bool ReadPartsSideBySide(std::basic_string_view<Unit> text, const CodePage* codePage,
                         unsigned first, unsigned n, unsigned total, StartOf startOf,
                         std::size_t end, Reading& read) {
    const std::size_t base = read.stretches.size();
    read.stretches.resize(base + n);
    RunSideBySide(n, [&](unsigned k) {
        // The thread's table and stretch are its own while it reads: side by side in read's
        // vectors they would share cache lines, written at every entry.
        AcronymTable table = std::move(read.tables[k]);
        if (!read.made[k]) {
            table.Reserve(MostEntries(read.share), read.share);
            read.made[k] = 1;
        }
        const unsigned part = first + k;
        Stretch stretch;
        stretch.table = k;
        stretch.begin = table.count();
        const std::size_t from = startOf(part);
        if (from != TextView::npos)
            ReadEntries(text, codePage, from, part + 1 < total ? startOf(part + 1) : end, table,
                        stretch);
        stretch.end = table.count();
        read.stretches[base + k] = stretch;
        read.tables[k] = std::move(table);
    });
    for (std::size_t i = base; i < base + n; ++i) {
        if (read.stretches[i].ended) {
            read.stretches.resize(i + 1);
            return true;
        }
    }
    return false;
}

// ParseAcronymText over 16-bit text, or over 8-bit code-page text whose fields are converted
// through codePage (the tags and '&' are the same bytes in every code page), repeats left in.
// With parts > 1 the text is cut into stretches read side by side, each from the end of the
// first "</entry>" after its cut to the end of the first one after the next cut; the stretches
// after one where the reading ended are dropped.
// With spent, the text lies in memory the caller gives up: it is read window by window, and
// what lies before the next window's first cut (which no later stretch reads) is given back,
// so the text and its table are not held whole at once.
template <class Unit>
Reading ReadText(std::basic_string_view<Unit> text, const CodePage* codePage, unsigned parts,
                 bool spent) {
    parts = std::max(parts, 1u);
    const std::size_t windows =
        spent ? std::max<std::size_t>(text.size() * sizeof(Unit) / kWindowBytes, 1) : 1;
    const auto total = static_cast<unsigned>(
        std::clamp<std::size_t>(parts * windows, 1, std::max<std::size_t>(text.size(), 1)));
    const auto cut = [&](unsigned part) { return PartStart(text.size(), total, part); };
    const auto startOf = [&](unsigned part) {
        return part == 0 ? 0 : EndOfFirstClose(text, cut(part));
    };
    // Thread k reads stretches k, k + parts, ... into table k, made once for its share.
    Reading read;
    read.tables.resize(std::min(parts, total));
    read.made.resize(read.tables.size());
    read.share = text.size() / read.tables.size() + 1;
    std::size_t given = 0;  // the units before this are given back
    for (unsigned first = 0; first < total; first += parts) {
        const unsigned n = std::min(parts, total - first);
        if (ReadPartsSideBySide(text, codePage, first, n, total, startOf, TextView::npos, read))
            return read;
        if (spent && first + n < total) {
            const std::size_t next = cut(first + n);
            ReleaseSpentBlock(const_cast<Unit*>(text.data()) + given,
                              (next - given) * sizeof(Unit));
            given = next;
        }
    }
    return read;
}

// How many parts a text of this many units is read in.
unsigned ReadingParts(std::size_t units) {
    return SideBySideParts(MostEntries(units));
}

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";
constexpr char kUtf16Mark[] = "\xFF\xFE";

// The UTF-8 of a file that begins with the UTF-8 mark: after the mark, up to the first zero
// byte.
std::string_view Utf8Body(std::string_view bytes) {
    bytes.remove_prefix(std::char_traits<char>::length(kUtf8Mark));
    return bytes.substr(0, bytes.find('\0'));
}

// FromUtf8(utf8), decoded in slices of about a window each, every slice's bytes given back once
// decoded (the caller gives utf8's memory up). A slice ends after four ASCII bytes: no sequence
// of up to four bytes runs over its end or is cut short there, so the slices decode as the
// whole does, malformed sequences included.
Text DecodeUtf8GivingBack(std::string_view utf8) {
    const auto ascii = [&](std::size_t at) { return static_cast<unsigned char>(utf8[at]) < 0x80; };
    Text text;
    text.reserve(utf8.size());
    std::size_t done = 0;
    while (done < utf8.size()) {
        std::size_t end = std::min(utf8.size(), done + kWindowBytes);
        while (end < utf8.size() &&
               !(ascii(end - 1) && ascii(end - 2) && ascii(end - 3) && ascii(end - 4)))
            ++end;
        text += FromUtf8(utf8.substr(done, end - done));
        ReleaseSpentBlock(const_cast<char*>(utf8.data()) + done, end - done);
        done = end;
    }
    return text;
}

// A UTF-16 file's text where it lies (DecodeUtf16Le's units, without a copy), when the
// machine keeps its units low byte first and the bytes start on a unit's boundary.
std::optional<TextView> Utf16InPlace(std::string_view bytes) {
    const char* body = bytes.data() + std::char_traits<char>::length(kUtf16Mark);
    if (std::endian::native != std::endian::little ||
        reinterpret_cast<std::uintptr_t>(body) % alignof(char16_t) != 0)
        return std::nullopt;
    const TextView units(reinterpret_cast<const char16_t*>(body),
                         (bytes.size() - std::char_traits<char>::length(kUtf16Mark)) / 2);
    return units.substr(0, units.find(u'\0'));
}

// The file's entries, repeats left in: a UTF-8 file is decoded first, a UTF-16 one read where
// it lies (decoded first where it cannot be); code-page text is read where it lies, only the
// fields converted, each on its own, as the whole text converted first would give them (one
// unit per byte).
// With spent, as ReadText: bytes lie in memory the caller gives up. A UTF-8 file's bytes then go
// back as they are decoded, and its text as it is read; a UTF-16 file's as they are read.
Reading ReadFile(std::string_view bytes, const CodePage& codePage, unsigned parts, bool spent) {
    if (bytes.starts_with(kUtf16Mark)) {
        if (const std::optional<TextView> units = Utf16InPlace(bytes))
            return ReadText(*units, nullptr, parts, spent);
        return ReadText(TextView(DecodeAcronymFile(bytes, codePage)), nullptr, parts, false);
    }
    if (spent && bytes.starts_with(kUtf8Mark)) {
        Text text = DecodeUtf8GivingBack(Utf8Body(bytes));
        return ReadText(TextView(text), nullptr, parts, true);
    }
    if (bytes.starts_with(kUtf8Mark))
        return ReadText(TextView(DecodeAcronymFile(bytes, codePage)), nullptr, parts, false);
    return ReadText(bytes.substr(0, bytes.find('\0')), &codePage, parts, spent);
}

// A file read as it comes is read in pieces of this many bytes for each part it is read in.
constexpr std::size_t kPieceBytesPerPart = std::size_t{1} << 20;

// A file's entries, repeats left in, as its bytes come in pieces. Code-page text is read where
// it lies in each piece, up to the end of the piece's last "</entry>", in parts side by side;
// the bytes after it wait, and are read with the next piece's bytes up to its first
// "</entry>". Every "</entry>" before the reading's end ends an entry, so each span read starts
// where a reading of the whole text goes on, and the bytes after the file's last "</entry>"
// hold no entry the reading keeps: the table is the whole text's, and the file is never held
// whole. A file that begins with a mark is gathered whole and read as ReadFile reads bytes
// given up.
class PieceReading {
public:
    // sizeHint: about the file's size, for the tables made at the first span.
    PieceReading(const CodePage& codePage, std::size_t sizeHint)
        : codePage_(codePage), parts_(ReadingParts(sizeHint)), sizeHint_(sizeHint) {
        Restart();
    }

    // The pieces to read the file in: enough for every part to have its share of each.
    std::size_t pieceBytes() const { return parts_ * kPieceBytesPerPart; }

    void Restart() {
        kind_ = Kind::undecided;
        done_ = false;
        pending_.clear();
        whole_.clear();
        read_ = Reading();
        read_.tables.resize(parts_);
        read_.made.resize(parts_);
        read_.share = sizeHint_ / parts_ + 1;
    }

    void Take(std::string_view piece) {
        if (done_)
            return;
        if (kind_ == Kind::marked) {
            whole_.append(piece);
            return;
        }
        if (kind_ == Kind::undecided) {
            pending_.append(piece);
            if (pending_.size() < std::char_traits<char>::length(kUtf8Mark))
                return;
            Decide();
            return;
        }
        ReadPiece(piece);
    }

    Reading Finish() {
        if (kind_ == Kind::undecided)
            Decide();
        if (kind_ == Kind::marked)
            return ReadFile(whole_, codePage_, ReadingParts(whole_.size()), true);
        return std::move(read_);
    }

private:
    enum class Kind { undecided, codePage, marked };

    // Decides the kind from the first bytes, waiting in pending_, and takes them as it says.
    void Decide() {
        if (pending_.starts_with(kUtf8Mark) || pending_.starts_with(kUtf16Mark)) {
            kind_ = Kind::marked;
            whole_ = std::move(pending_);
            pending_.clear();
            // Made once for the whole file: grown as it comes, the old and new buffers would
            // be held at once.
            whole_.reserve(sizeHint_);
            return;
        }
        kind_ = Kind::codePage;
        // The first bytes are read as a piece of their own, from the text's start.
        const std::string first = std::move(pending_);
        pending_.clear();
        ReadPiece(first);
    }

    void ReadPiece(std::string_view piece) {
        static const std::string close(std::begin(kEntryClose), std::end(kEntryClose) - 1);
        // The text ends at its first zero byte.
        const std::size_t zero = piece.find('\0');
        if (zero != std::string_view::npos) {
            piece = piece.substr(0, zero);
            done_ = true;
        }
        if (!pending_.empty()) {
            // The waiting bytes, with the piece up to its first "</entry>", up to the last one
            // there: one may start among the waiting bytes and end in the piece. No whole one
            // waits, so the search goes back no further than that.
            const std::size_t first = piece.find(close);
            const std::size_t head =
                first == std::string_view::npos ? piece.size() : first + close.size();
            const std::size_t from = pending_.size() - std::min(pending_.size(), close.size() - 1);
            pending_.append(piece.substr(0, head));
            piece.remove_prefix(head);
            const std::size_t last = std::string_view(pending_).substr(from).rfind(close);
            if (last == std::string_view::npos)
                return;
            const std::size_t end = from + last + close.size();
            const bool ended = ReadSpan(std::string_view(pending_).substr(0, end));
            pending_.erase(0, end);
            if (ended) {
                done_ = true;
                return;
            }
            if (piece.empty())
                return;
        }
        const std::size_t last = piece.rfind(close);
        if (last == std::string_view::npos) {
            pending_.assign(piece);
            return;
        }
        if (ReadSpan(piece.substr(0, last + close.size()))) {
            done_ = true;
            return;
        }
        pending_.assign(piece.substr(last + close.size()));
    }

    // Reads span, which starts where the reading goes on and ends at the end of a "</entry>",
    // in parts side by side; whether the reading ended in it.
    bool ReadSpan(std::string_view span) {
        const auto n = static_cast<unsigned>(
            std::clamp<std::size_t>(ReadingParts(span.size()), 1, read_.tables.size()));
        const auto startOf = [&](unsigned part) {
            return part == 0 ? 0 : EndOfFirstClose(span, PartStart(span.size(), n, part));
        };
        return ReadPartsSideBySide(span, &codePage_, 0, n, n, startOf, span.size(), read_);
    }

    const CodePage& codePage_;
    const unsigned parts_;
    const std::size_t sizeHint_;
    Kind kind_ = Kind::undecided;
    bool done_ = false;  // the text or the reading has ended
    std::string pending_;
    std::string whole_;
    Reading read_;
};

// The table of a reading, without repeats and in the given order, when its stretches held an
// entry pair; otherwise table is left as it was.
void TakeEntries(Reading&& read, AcronymTable& table, AcronymOrder rowOrder) {
    const std::vector<Stretch>& stretches = read.stretches;
    if (std::none_of(stretches.begin(), stretches.end(),
                     [](const Stretch& s) { return s.entries; }))
        return;
    // The tables one after another, their rows taken in the order of the stretches (a stretch
    // after the one where the reading ended may have been read beside it: it is left out) and
    // without repeats, in one gather.
    std::vector<std::size_t> base{0};
    for (const AcronymTable& part : read.tables)
        base.push_back(base.back() + part.count());
    std::vector<std::uint32_t> order;
    order.reserve(base.back());
    for (const Stretch& stretch : stretches) {
        for (std::size_t i = stretch.begin; i < stretch.end; ++i)
            order.push_back(static_cast<std::uint32_t>(base[stretch.table] + i));
    }
    table = AcronymTable();
    table.AppendTables(read.tables);
    if (rowOrder == AcronymOrder::sorted) {
        KeepFirstOfEachAcronymSorted(table, order);
    } else {
        KeepFirstOfEachAcronym(table, order);
    }
    bool inOrder = order.size() == table.count();
    for (std::size_t i = 0; inOrder && i < order.size(); ++i)
        inOrder = order[i] == i;
    if (!inOrder)
        table.Reorder(order);
}

}  // namespace

Text AcronymFilePath(TextView programFolder) {
    Text path(programFolder);
    if (path.empty() || path.back() != u'\\')
        path += u'\\';
    path += kAcronymFileName;
    return path;
}

Text DecodeAcronymFile(std::string_view bytes, const CodePage& codePage) {
    if (bytes.starts_with(kUtf16Mark))
        return DecodeUtf16Le(bytes).text;
    if (bytes.starts_with(kUtf8Mark))
        return FromUtf8(Utf8Body(bytes));
    return FromAnsi(codePage, bytes);
}

void ParseAcronymText(TextView text, AcronymTable& table) {
    ParseAcronymTextInParts(text, ReadingParts(text.size()), table);
}

void ParseAcronymTextInParts(TextView text, unsigned parts, AcronymTable& table) {
    TakeEntries(ReadText(text, nullptr, parts, false), table, AcronymOrder::file);
}

void ParseAcronymFile(std::string_view bytes, const CodePage& codePage, AcronymTable& table) {
    ParseAcronymFileInParts(bytes, codePage, ReadingParts(bytes.size()), table);
}

void ParseAcronymFileInParts(std::string_view bytes, const CodePage& codePage, unsigned parts,
                             AcronymTable& table, AcronymOrder order) {
    TakeEntries(ReadFile(bytes, codePage, parts, false), table, order);
}

void ParseAcronymFile(std::string&& bytes, const CodePage& codePage, AcronymTable& table,
                      AcronymOrder order) {
    // The bytes are this reading's alone: their memory goes back as they are read, and the
    // rest before the parts are joined, the repeats looked for and the rows sorted.
    Reading read = ReadFile(bytes, codePage, ReadingParts(bytes.size()), true);
    bytes = std::string();
    TakeEntries(std::move(read), table, order);
}

LoadResult LoadAcronymFile(Platform& platform, AcronymTable& table, AcronymOrder order) {
    const Text path = AcronymFilePath(ProgramFolder(platform.system));
    // The file's size only shapes the reading; a file of another size is read all the same.
    PieceReading reading(platform.codePage,
                         static_cast<std::size_t>(platform.files.Length(path).value_or(0)));
    LoadResult result = ReadDeviceFileInPieces(
        platform.files, path, reading.pieceBytes(), [&reading] { reading.Restart(); },
        [&reading](std::string_view piece) { reading.Take(piece); });
    if (result.outcome == LoadOutcome::found)
        TakeEntries(reading.Finish(), table, order);
    return result;
}

}  // namespace wordtools
