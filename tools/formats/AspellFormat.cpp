/*
 * Reads and writes Aspell personal word lists as rows holding one word each. ReadHeader parses the
 * first line for both directions: Read takes the encoding and count from it, and Write may take
 * the old file's language. Read decodes the whole file before splitting it into lines, while Write
 * emits UTF-8 whatever the earlier file used. Refuse tests single words against Aspell's rules.
 * The format object has no fields, so calls share no state through it.
 */
#include "tools/formats/AspellFormat.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "tools/formats/DesktopText.h"

namespace wordtools {

namespace {

constexpr std::string_view kMagic = "personal_ws-1.1";
constexpr char kDefaultLanguage[] = "en";
constexpr FileNamePattern kNames[] = {{"*.pws"}};

struct Header {
    std::string language;
    // Kept as text, so a missing or malformed count does not stop a read; Read only compares it
    // with the real number.
    std::string count;
    std::string encoding;  // in small letters; empty when the line names none
};

// The fields of the first line; false when it is not an Aspell list's.
bool ReadHeader(std::string_view bytes, Header* header) {
    // Without a newline, find gives npos and min cuts it to the size, so the whole input counts as
    // the first line.
    std::string first(bytes.substr(0, std::min(bytes.find('\n'), bytes.size())));
    if (!first.empty() && first.back() == '\r')
        first.pop_back();
    // Missing fields stay empty: "personal_ws-1.1 en 2" leaves encoding empty and still passes. A
    // fifth word lands in extra and makes the line fail.
    std::istringstream fields(first);
    std::string magic, extra;
    fields >> magic >> header->language >> header->count >> header->encoding >> extra;
    std::transform(header->encoding.begin(), header->encoding.end(), header->encoding.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return magic == kMagic && IsLanguageTag(header->language) && extra.empty();
}

// True iff c is a letter of Latin-1 (ASCII letters, U+00C0..U+00FF but the two signs).
bool IsLatin1Letter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
           (c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7);
}

class Aspell final : public DesktopFileFormat {
public:
    std::string_view Name() const override { return "aspell"; }
    std::string_view Description() const override {
        return "Aspell personal word list (.pws): personal_ws-1.1 line, one word a line";
    }
    Shape RowShape() const override { return Shape::words; }
    std::span<const FileNamePattern> FileNames() const override { return kNames; }
    FirstBytes TestFirstBytes(std::string_view head) const override {
        if (head.empty())
            return FirstBytes::tellNothing;  // a file yet to be written: its name tells
        // Only a prefix test; ReadHeader checks the rest of the line when the file is read.
        return head.starts_with(kMagic) ? FirstBytes::match : FirstBytes::mismatch;
    }

    Status Read(std::string bytes, const FormatContext&, ReadDetail detail,
                FileRows& out) const override {
        out = FileRows();
        Header header;
        // The header is parsed from the raw bytes, since it names the encoding needed to decode
        // them.
        if (!ReadHeader(bytes, &header)) {
            return Status::Corrupt(
                "line 1: not an Aspell word list (it begins "
                "\"personal_ws-1.1 LANG COUNT ENCODING\")");
        }
        Text text;
        const std::string& encoding = header.encoding;
        if (encoding == "utf-8" || encoding == "utf8") {
            if (Status status = DecodeDesktopText(bytes, &text); !status.ok())
                return status;
        } else if (encoding.empty() || encoding == "iso-8859-1" || encoding == "iso8859-1" ||
                   encoding == "latin1") {
            text.resize(bytes.size());
            // Latin-1 byte values equal their code points. The unsigned char step keeps byte 0xE9
            // as U+00E9; a signed char would widen to U+FFE9.
            std::transform(bytes.begin(), bytes.end(), text.begin(),
                           [](char c) { return static_cast<unsigned char>(c); });
        } else {
            return Status::Corrupt("line 1: the encoding " + encoding +
                                   " is not read (UTF-8 and ISO-8859-1 are)");
        }
        // Frees the raw bytes before the rows are reserved, so that both need not be in memory
        // together.
        bytes = std::string();
        out.rows.Reserve(text.size() / 8 + 1, text.size());
        ForEachDesktopLine(text, [&](TextView line, std::uint32_t number) {
            if (number > 1)
                AppendRow(out, line, TextView(), number);
        });
        // A text comparison: "07" for seven words also gives the note. The read still succeeds.
        if (header.count != std::to_string(out.rows.size())) {
            out.findings.push_back(Finding{Finding::Effect::note, Finding::Place::line, 1,
                                           "\"" + header.count + "\"",
                                           "the list holds " + std::to_string(out.rows.size()) +
                                               " words; the count is written right"});
        }
        KeepDetail(detail, out);
        return Status::Ok();
    }

    Status Write(const RowStore& rows, const FormatContext& context,
                 std::string* bytes) const override {
        if (Status status = CheckLanguageTag(context.locale); !status.ok())
            return status;
        Header old;
        // The context's locale wins, then the language in the previous file's header, then "en".
        // An unreadable previous header is no error here.
        const std::string language = !context.locale.empty() ? std::string(context.locale)
                                     : ReadHeader(context.previous, &old)
                                         ? old.language
                                         : std::string(kDefaultLanguage);
        bytes->clear();
        // Room for the text, a newline per row and the header. Non-ASCII text takes more bytes in
        // UTF-8, and the string then grows as needed.
        bytes->reserve(rows.liveUnits() + rows.size() + 64);
        *bytes +=
            std::string(kMagic) + " " + language + " " + std::to_string(rows.size()) + " utf-8\n";
        for (int i = 0; i < rows.Count(); ++i)
            AppendLine(*bytes, rows.View(i, 0));
        return Status::Ok();
    }

    // Aspell refuses a whole list for one word it does not take: below U+0100 only letters,
    // and an apostrophe between two of them. Letters beyond Latin-1 are the language's to take.
    std::optional<Refusal> Refuse(TextView word, TextView, const CodePage&) const override {
        // U+FEFF would pass the c >= 0x100 test below, so a leading one is caught here.
        bool fine = !word.empty() && word.front() != u'\uFEFF';
        for (std::size_t i = 0; fine && i < word.size(); ++i) {
            const char16_t c = word[i];
            // "don't" passes; "'tis", "dogs'" and "o''k" fail. Only the next character is checked
            // for a second apostrophe, because the earlier ones have already passed.
            fine = c >= 0x100 || IsLatin1Letter(c) ||
                   (c == u'\'' && i > 0 && i + 1 < word.size() && word[i + 1] != u'\'');
        }
        if (fine)
            return std::nullopt;
        return Refusal{Refusal::Effect::dropped,
                       "an Aspell word is letters only, with an apostrophe only between two "
                       "(Aspell refuses the whole list for one that is not)"};
    }
};

}  // namespace

const FileFormat& AspellFormat() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const Aspell format;
    return format;
}

}  // namespace wordtools
