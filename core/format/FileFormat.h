#pragma once
// One kind of file the suite reads or writes (a device file, an exchange list, the acronym
// file, a desktop text table, another program's word list), defined once, behind this small
// interface. A format turns the file's bytes into rows and rows into the file's bytes, holds the
// rule an entry must meet to be stored as it is, and names the files of its kind. The programs'
// load, save, Import and Export hooks, the single-column profiles and every wordtools
// subcommand call the format of the kind; none keeps a reader, a writer or a rule of its own.
//
// A format touches no file (the host reads and writes them, atomically), shows no message and
// sorts nothing. Each lives in the folder of the program whose file it is (tools/ for kinds no
// program opens), as <Kind>Format.h, and gives itself out as one constant object:
//
//     const FileFormat& PhonePadFormat();
//
// Rows: column 0 is the word (or the original word, the acronym), column 1 the second text of
// the entry: the weight as decimal text, the correct word, the meaning; empty for a list of
// words. The shape says which.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/controls/RowStore.h"
#include "core/shell/Status.h"
#include "core/text/CodePage.h"
#include "core/text/Text.h"
#include "core/text/Utf16Le.h"

namespace wordtools {

// What the second column of a kind's rows holds.
enum class Shape {
    words,     // nothing: one word a row
    weighted,  // a weight, as decimal text
    pairs,     // a second word: the correct word, or the meaning of an acronym
    columns,   // one or two columns of a text table, read as the target needs
};

// What a read did to one entry of the file that does not come out as a row as it stands, or
// what a write of the rows would do to it (a note loses nothing).
struct Finding {
    enum class Effect { dropped, changed, note };
    enum class Place { line, record, byte };
    Effect effect = Effect::dropped;
    // Where in the file: the 1-based line, record or byte.
    Place place = Place::line;
    std::uint64_t number = 0;
    // The entry, quoted (QuoteForMessage), or a description ("the odd last byte"). UTF-8.
    std::string what;
    // Why, as a clause a message can end with. UTF-8.
    std::string rule;
};

// "dropped", "changed", "note".
const char* EffectName(Finding::Effect effect);
// "line", "record", "byte".
const char* PlaceName(Finding::Place place);

// What the rows of one read hold besides their texts.
struct FileRows {
    RowStore rows;
    // With ReadDetail::findings: the line (or record) of each row, one per row, in the file.
    std::vector<std::uint32_t> lines;
    // With ReadDetail::findings: every entry the read dropped or changed, and the notes, in
    // file order.
    std::vector<Finding> findings;
    // Whether a UTF-16 file began with FF FE (formats whose mark is optional keep it on save).
    ByteOrderMark mark = ByteOrderMark::absent;
};

// How much a read reports. The programs need the rows only; wordtools' check, convert and
// merge need where each row came from and what was left out, from the same pass.
enum class ReadDetail { rows, findings };

// What a read or a write needs besides the bytes or rows.
struct FormatContext {
    // The code page of ANSI text (the device profile's).
    const CodePage& codePage;
    // What an empty second column of a row stands for when written (a weighted kind's rows made
    // from a list without weights write "3" without a copy of their rows). Empty: as it stands.
    TextView emptySecond = {};
    // Write only: the shape of the rows written (a text table writes a second column when
    // they have one).
    Shape rowShape = Shape::words;
    // Write only: the mark a UTF-16 kind with an optional mark is written with.
    ByteOrderMark mark = ByteOrderMark::absent;
    // Write only: the bytes of the file being replaced, or empty. A kind that keeps parts of
    // the old file it does not carry in rows (the other members of an archive) reads them here.
    std::string_view previous = {};
    // Write only: the language a desktop program's file is written for ("en", "en-US"), as
    // --locale gives it; empty: that of the file being replaced, else the kind's default.
    std::string_view locale = {};
};

// What becomes of one entry that a kind cannot store as it is.
struct Refusal {
    enum class Effect { dropped, changed };
    Effect effect = Effect::dropped;
    // Why, as a clause a message can end with (UTF-8): "a Phone Pad word has 2 letters or
    // more, each U+0021..U+00FF".
    std::string rule;
};

// The rule of a kind whose entries are words of letters from one range: every unit lies in
// first..last (both included, as unsigned 16-bit values) and the word has minLength units or
// more. The single-column profiles take their character range from it.
struct WordRange {
    char16_t first = 0x0021;
    char16_t last = 0x007F;
    std::size_t minLength = 1;

    // True iff word holds minLength units or more, each in first..last. An empty word fails.
    [[nodiscard]] bool Accepts(TextView word) const;
    // "U+0021..U+00FF", for the rule's message.
    [[nodiscard]] std::string RangeText() const;
};

// A file name of a kind: glob is matched against the last component of a path (after its last
// '/' or '\'), letter case ignored, where '*' stands for any run of characters ("dyncompdict.dat",
// "autocorrect*.txt", "*.rtn"). When pathHolds is not empty, the whole path must also hold that
// text, letter case significant (the programs' ".cpx" test).
struct FileNamePattern {
    std::string_view glob;
    std::string_view pathHolds = {};

    [[nodiscard]] bool Matches(std::string_view path) const;
};

// What the first bytes of a file say about its kind.
enum class FirstBytes {
    tellNothing,  // the kind has no signature: its name alone tells it
    match,        // the bytes begin as this kind's files do
    mismatch,     // the bytes cannot begin a file of this kind
};

class FileFormat {
public:
    virtual ~FileFormat() = default;

    // The kind's name on wordtools' command line ("completion", "phonepad") and a line that
    // says what it is, for --help.
    [[nodiscard]] virtual std::string_view Name() const = 0;
    [[nodiscard]] virtual std::string_view Description() const = 0;
    [[nodiscard]] virtual Shape RowShape() const = 0;
    // The names and extensions of the kind's files, in the order they are tried.
    [[nodiscard]] virtual std::span<const FileNamePattern> FileNames() const = 0;
    // Whether head (the first bytes of a file, as many as there are up to 64) begins a file of
    // this kind. A kind whose FileNames match a name that other kinds share, and that has a
    // signature, answers match or mismatch; the others tellNothing.
    [[nodiscard]] virtual FirstBytes TestFirstBytes(std::string_view head) const {
        (void)head;
        return FirstBytes::tellNothing;
    }

    // True for the files the devices hold (a device file is never written empty: the programs
    // delete it); false for the desktop kinds.
    [[nodiscard]] virtual bool IsDeviceKind() const { return true; }
    // False for a kind that is read only (the acronym file).
    [[nodiscard]] virtual bool CanWrite() const { return true; }
    // True iff the reader keeps the first of entries whose column 0 is equal (exact
    // comparison) and drops the rest: a repeat with another second column is lost.
    [[nodiscard]] virtual bool ReadsWordOnce() const { return false; }
    // True iff a file of the kind may begin with FF FE or not, and a save keeps what it found.
    [[nodiscard]] virtual bool HasOptionalMark() const { return false; }

    // Replaces out by the entries of bytes, in file order, as the program that owns the kind
    // reads them. With ReadDetail::findings, out.lines holds the line (or record) of every row
    // and out.findings every entry the read dropped or changed, from this one pass; with
    // ReadDetail::rows both stay empty. A device kind reads any bytes (what it cannot use is
    // dropped, and reported); Corrupt, naming the line, only for a kind whose files can be
    // malformed as a whole (a desktop text table). The bytes may become the rows' text.
    [[nodiscard]] virtual Status Read(std::string bytes, const FormatContext& context,
                                      ReadDetail detail, FileRows& out) const = 0;

    // The bytes of a file that holds rows, in row order. REQUIRES: CanWrite(), and the rows have
    // the kind's shape. Units the file cannot hold are written as the format's rule says (a
    // code page's '?'); which entries are dropped or changed is Refuse's to say beforehand.
    // Fails only for a kind whose writing can fail as a whole (an archive it cannot rebuild).
    [[nodiscard]] virtual Status Write(const RowStore& rows, const FormatContext& context,
                                       std::string* bytes) const = 0;

    // The rule an entry (typed, imported or converted) must meet to be stored as it is: nothing
    // when the kind stores it unchanged, else whether it would be dropped or changed, and why.
    // Called from several threads at once: it must only read.
    [[nodiscard]] virtual std::optional<Refusal> Refuse(TextView first, TextView second,
                                                        const CodePage& codePage) const = 0;

    // For a kind of words whose rule is a range of letters: that range (the single-column
    // profiles and Refuse use it); nothing otherwise.
    [[nodiscard]] virtual std::optional<WordRange> WordRule() const { return std::nullopt; }
};

// The programs' read of bytes through format (ReadDetail::rows), its rows appended to rows;
// returns the mark the bytes began with. For a device kind, whose read cannot fail.
ByteOrderMark ReadRowsInto(const FileFormat& format, std::string bytes,
                           const FormatContext& context, RowStore& rows);
// The bytes format writes for rows. REQUIRES: the kind can be written and the write cannot
// fail (a device kind).
[[nodiscard]] std::string WriteRows(const FileFormat& format, const RowStore& rows,
                                    const FormatContext& context);

// True iff a file at path whose first bytes are head is of format's kind: one of its FileNames
// matches path and its first bytes do not mismatch. A list of kinds tries its formats in order
// and takes the first that claims the file.
[[nodiscard]] bool ClaimsFile(const FileFormat& format, std::string_view path,
                              std::string_view head);

// The refusal of the ANSI kinds: nothing when codePage has a byte for every unit of text;
// otherwise changed, since the first unit without a byte (U+0000 among them, which would end
// the text for a reader) is written as '?'.
[[nodiscard]] std::optional<Refusal> CodePageRefusal(TextView text, const CodePage& codePage);

// A text quoted for messages: in double quotes, as UTF-8, with every unit below U+0020 and
// U+007F written as \xNN.
[[nodiscard]] std::string QuoteForMessage(TextView text);

}  // namespace wordtools
