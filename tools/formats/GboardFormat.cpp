/*
 * Turns the entries of a Gboard export into rows and back, with the archive work left to
 * ReadZipMember and WriteZipMember. Read unpacks the text and ReadGboardText parses it line by
 * line. A word without a shortcut sits in the first column, and Write and KeepGboardWords rely on
 * that. Rows carry no locale, so Write has to take it from its context or from the file replaced.
 */
#include "tools/formats/GboardFormat.h"

#include "tools/formats/DesktopText.h"
#include "tools/formats/ZipArchive.h"

namespace wordtools {

namespace {

constexpr char kHeader[] = "# Gboard Dictionary version:1";
constexpr FileNamePattern kNames[] = {{"*.zip"}};

// The locale of the first entry of a Gboard export, or empty.
std::string FirstLocaleOf(std::string_view archive) {
    std::string text;
    FileRows rows;
    // A replaced file that is empty or cannot be read as such an archive only means that no locale
    // is known; it does not make Write fail.
    if (archive.empty() || !ReadZipMember(archive, kGboardMember, &text).ok())
        return {};
    for (std::size_t start = 0; start < text.size();) {
        // Without a last LF, find gives npos and min turns it into the text's end; start then
        // passes size() and the loop stops.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = std::string_view(text).substr(start, end - start);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        const std::size_t tab = line.find('\t');
        const std::size_t tab2 = tab == std::string_view::npos ? tab : line.find('\t', tab + 1);
        // In "a<TAB>b<TAB>en-US" the TABs are at 1 and 3, so the locale starts at 4. A line with
        // fewer than two TABs has no locale column, and the search goes on.
        if (!line.empty() && line.front() != '#' && tab2 != std::string_view::npos)
            return std::string(line.substr(tab2 + 1));
        start = end + 1;
    }
    return {};
}

class Gboard final : public DesktopFileFormat {
public:
    std::string_view Name() const override { return "gboard"; }
    std::string_view Description() const override {
        return "Gboard dictionary export (zip of dictionary.txt): shortcut and word, or a word";
    }
    Shape RowShape() const override { return Shape::columns; }
    std::span<const FileNamePattern> FileNames() const override { return kNames; }
    FirstBytes TestFirstBytes(std::string_view head) const override {
        if (head.empty())
            return FirstBytes::tellNothing;  // a file yet to be written: its name tells
        // The first member's name follows its local header.
        return head.starts_with(std::string_view("PK\x03\x04", 4)) &&
                       head.find(kGboardMember) != std::string_view::npos
                   ? FirstBytes::match
                   : FirstBytes::mismatch;
    }

    Status Read(std::string bytes, const FormatContext&, ReadDetail detail,
                FileRows& out) const override {
        out = FileRows();
        std::string text;
        if (Status status = ReadZipMember(bytes, kGboardMember, &text); !status.ok())
            return status;
        // Lets the archive go before the rows are built, so that both need not be in memory
        // together.
        bytes = std::string();
        // Rows are appended while the text is parsed, so after a failure out may already hold
        // some; the status decides whether they count.
        if (Status status = ReadGboardText(text, out); !status.ok())
            return Status::Corrupt(std::string(kGboardMember) + ": " + status.message());
        KeepDetail(detail, out);
        return Status::Ok();
    }

    Status Write(const RowStore& rows, const FormatContext& context,
                 std::string* bytes) const override {
        if (Status status = CheckLanguageTag(context.locale); !status.ok())
            return status;
        std::string locale =
            context.locale.empty() ? FirstLocaleOf(context.previous) : std::string(context.locale);
        // context.locale has passed the check above, so this concerns the locale of the replaced
        // file: one that is not a tag is left out instead of stopping the write.
        if (!IsLanguageTag(locale))
            locale.clear();
        std::string text;
        // Each row adds two TABs and an LF, hence 3, besides its locale; 64 leaves room for the
        // header line. Text beyond ASCII can need more bytes than units, and the string then
        // grows.
        text.reserve(rows.liveUnits() + rows.size() * (3 + locale.size()) + 64);
        text += kHeader;
        text += '\n';
        for (int i = 0; i < rows.Count(); ++i) {
            const TextView second = rows.View(i, 1);
            // With locale en-US the row (omw, on my way) becomes "omw<TAB>on my way<TAB>en-US",
            // and the row (word) becomes "<TAB>word<TAB>en-US".
            if (!second.empty()) {
                AppendUtf8(rows.View(i, 0), text);
                text += '\t';
                AppendUtf8(second, text);
            } else {
                text += '\t';
                AppendUtf8(rows.View(i, 0), text);
            }
            text += '\t';
            text += locale;
            text += '\n';
        }
        // The previous archive is not passed on: of the file replaced, only the locale is carried
        // over.
        return WriteZipMember(std::string_view(), kGboardMember, text, bytes);
    }

    std::optional<Refusal> Refuse(TextView first, TextView second, const CodePage&) const override {
        if (first.empty() || first.front() == u'\uFEFF')
            return Refusal{Refusal::Effect::dropped,
                           "a Gboard word is not empty and does not begin with U+FEFF"};
        // A TAB inside a word would shift the columns, and a line end would split the entry in two
        // when it is read back.
        if (HasControl(first) || HasControl(second))
            return Refusal{Refusal::Effect::dropped,
                           "a Gboard word or shortcut holds no TAB, line end or other control "
                           "character"};
        return std::nullopt;
    }
};

}  // namespace

Status ReadGboardText(std::string_view bytes, FileRows& out) {
    // The whole text is checked before it is cut. The cuts fall at TABs and line ends, which are
    // single bytes in UTF-8, so the pieces stay valid for FromUtf8 and AppendUtf8Row.
    if (Status status = CheckDesktopUtf8(bytes); !status.ok())
        return status;
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    using View = std::string_view;
    bool headed = false;
    bool first = true;
    View locale;
    // One row per 16 bytes is a guess; the byte count is an upper bound for the units, since UTF-8
    // text never has more UTF-16 units than bytes.
    out.rows.Reserve(bytes.size() / 16 + 1, bytes.size());
    ForEachDesktopByteLine(bytes, [&](View line, std::uint32_t number) {
        // front() is valid because empty lines are not passed to this function. A line starting
        // with # makes no row and no finding.
        if (line.front() == '#') {
            headed = headed || line == kHeader;
            return;
        }
        const std::size_t tab1 = line.find('\t');
        const std::size_t tab2 = tab1 == View::npos ? tab1 : line.find('\t', tab1 + 1);
        // One TAB (no locale column) or two make an entry; none, or three and more, drop the line
        // with a finding.
        if (tab1 == View::npos || (tab2 != View::npos && line.find('\t', tab2 + 1) != View::npos)) {
            out.findings.push_back(LineFinding(Finding::Effect::dropped, number, FromUtf8(line),
                                               "an entry is shortcut, word and locale parted "
                                               "by TABs"));
            return;
        }
        const View shortcut = line.substr(0, tab1);
        // In "a<TAB>bc<TAB>en" the TABs are at 1 and 4, so the word has 4 - 1 - 1 = 2 bytes from
        // offset 2. Without a second TAB it runs to the end of the line.
        const View word =
            line.substr(tab1 + 1, (tab2 == View::npos ? line.size() : tab2) - tab1 - 1);
        const View entryLocale = tab2 == View::npos ? View() : line.substr(tab2 + 1);
        if (word.empty()) {
            out.findings.push_back(LineFinding(Finding::Effect::dropped, number, FromUtf8(line),
                                               "an entry has a word"));
            return;
        }
        // The first entry that is kept sets the locale; lines dropped above do not. An entry with
        // another locale is reported but still becomes a row.
        if (first) {
            locale = entryLocale;
            first = false;
        } else if (entryLocale != locale) {
            out.findings.push_back(LineFinding(Finding::Effect::changed, number, FromUtf8(line),
                                               "every entry is written with one locale, \"" +
                                                   std::string(locale) + "\" (the first entry's)"));
        }
        if (shortcut.empty())
            AppendUtf8Row(out, word, View(), number);
        else
            AppendUtf8Row(out, shortcut, word, number);
    });
    if (!headed)
        return Status::Corrupt(std::string("not a Gboard dictionary (it begins \"") + kHeader +
                               "\")");
    return Status::Ok();
}

// The row (omw, on my way) becomes (on my way), and (word) stays as it is. Each row yields one row
// in the same order, so line numbers kept beside the rows still fit.
void KeepGboardWords(RowStore& rows) {
    RowStore words;
    words.Reserve(rows.size(), rows.liveUnits());
    for (int i = 0; i < rows.Count(); ++i) {
        const TextView second = rows.View(i, 1);
        words.AppendRow(second.empty() ? rows.View(i, 0) : second);
    }
    rows = std::move(words);
}

// The one instance is built at the first call and lasts until the program ends, so callers may
// keep the reference.
const FileFormat& GboardFormat() {
    static const Gboard format;
    return format;
}

}  // namespace wordtools
