/*
 * Holds what the file formats share: telling a file's kind from its path and first bytes, reading
 * and writing rows in one call, and checking and quoting the texts of entries. ClaimsFile asks the
 * format's name patterns first and then its signature test. ReadRowsInto and WriteRows wrap the
 * format's own Read and Write, and look at the status in an assert alone. WordRange and
 * CodePageRefusal are the tests a format's Refuse is built from, and QuoteForMessage makes entries
 * readable in findings and refusals. No state is kept between calls.
 */
#include "core/format/FileFormat.h"

#include <algorithm>
#include <cassert>
#include <cctype>

namespace wordtools {

namespace {

char Lower(char c) {
    // std::tolower is undefined for negative values other than EOF, so bytes from 0x80 up must go
    // through unsigned char.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// True iff name matches glob, letter case ignored, '*' standing for any run of characters.
// Linear in the name for the one or two stars of a file-name pattern.
bool GlobMatches(std::string_view glob, std::string_view name) {
    std::size_t g = 0;
    std::size_t n = 0;
    std::size_t star = std::string_view::npos;
    std::size_t resume = 0;
    while (n < name.size()) {
        if (g < glob.size() && glob[g] == '*') {
            star = g++;
            resume = n;
        } else if (g < glob.size() && Lower(glob[g]) == Lower(name[n])) {
            ++g;
            ++n;
        } else if (star != std::string_view::npos) {
            // On a mismatch the last star takes one more character and the rest of the glob is
            // tried again. For "*.cpx" and "a.b.cpx", resume moves from 0 to 3, where ".cpx" fits
            // to the end.
            g = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    // A star may stand for nothing, so "a*" matches "a".
    while (g < glob.size() && glob[g] == '*')
        ++g;
    return g == glob.size();
}

}  // namespace

const char* EffectName(Finding::Effect effect) {
    switch (effect) {
        case Finding::Effect::dropped:
            return "dropped";
        case Finding::Effect::changed:
            return "changed";
        case Finding::Effect::note:
            return "note";
    }
    // Reached only by a value that is none of the enumerators.
    return "";
}

const char* PlaceName(Finding::Place place) {
    switch (place) {
        case Finding::Place::line:
            return "line";
        case Finding::Place::record:
            return "record";
        case Finding::Place::byte:
            return "byte";
    }
    return "";
}

bool WordRange::Accepts(TextView word) const {
    // The test for empty matters when minLength is 0, since all_of is true for no units. Units are
    // tested one by one, so each half of a surrogate pair must lie in the range.
    return word.size() >= minLength && !word.empty() &&
           std::all_of(word.begin(), word.end(),
                       [this](char16_t c) { return c >= first && c <= last; });
}

std::string WordRange::RangeText() const {
    const auto code = [](char16_t c) {
        static const char hex[] = "0123456789ABCDEF";
        std::string text = "U+";
        // The shifts 12, 8, 4 and 0 give four digits, leading zeros included: 0x0021 becomes
        // "U+0021".
        for (int shift = 12; shift >= 0; shift -= 4)
            text += hex[(c >> shift) & 0xF];
        return text;
    };
    return code(first) + ".." + code(last);
}

bool FileNamePattern::Matches(std::string_view path) const {
    const std::size_t slash = path.find_last_of("/\\");
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (!GlobMatches(glob, name))
        return false;
    // The whole path is searched here, folders included and case kept, while the glob saw just the
    // last component with case ignored.
    return pathHolds.empty() || path.find(pathHolds) != std::string_view::npos;
}

ByteOrderMark ReadRowsInto(const FileFormat& format, std::string bytes,
                           const FormatContext& context, RowStore& rows) {
    // Read replaces what it is given, so it gets a fresh FileRows and the caller's rows survive to
    // be appended to.
    FileRows read;
    [[maybe_unused]] const Status status =
        format.Read(std::move(bytes), context, ReadDetail::rows, read);
    assert(status.ok());
    if (rows.empty())
        rows = std::move(read.rows);
    else
        rows.AppendStore(std::move(read.rows));
    return read.mark;
}

std::string WriteRows(const FileFormat& format, const RowStore& rows,
                      const FormatContext& context) {
    std::string bytes;
    [[maybe_unused]] const Status status = format.Write(rows, context, &bytes);
    assert(status.ok());
    return bytes;
}

bool ClaimsFile(const FileFormat& format, std::string_view path, std::string_view head) {
    const std::span<const FileNamePattern> names = format.FileNames();
    const bool named = std::any_of(names.begin(), names.end(),
                                   [&](const FileNamePattern& p) { return p.Matches(path); });
    // A format without a signature answers tellNothing, so its name alone claims the file.
    return named && format.TestFirstBytes(head) != FirstBytes::mismatch;
}

std::optional<Refusal> CodePageRefusal(TextView text, const CodePage& codePage) {
    // The common case in one look at the text.
    if (text.find(u'\0') == TextView::npos && codePage.CanRepresent(text))
        return std::nullopt;
    for (const char16_t c : text) {
        // U+0000 is tested apart from the code page, because the writers turn it into '?' whatever
        // the code page says of it.
        if (c == 0 || !codePage.CanRepresent(TextView(&c, 1))) {
            return Refusal{Refusal::Effect::changed,
                           QuoteForMessage(TextView(&c, 1)) + " has no byte in code page " +
                               std::to_string(codePage.number()) + "; it would be written as ?"};
        }
    }
    return std::nullopt;
}

std::string QuoteForMessage(TextView text) {
    std::string out = "\"";
    std::size_t run = 0;  // the start of the units not yet converted, whole, so pairs stay pairs
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // Ordinary units are left to gather into one run. In "a", tab, "b", the tab at 1 converts
        // "a", adds \x09 and sets run to 2; "b" follows after the loop. Two digits are enough, as
        // no escaped unit is above 0x7F.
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

}  // namespace wordtools
