#pragma once
// The plain word file: ANSI words separated by white space, written one per line with CR LF.
// Two device dictionaries are this format (the TouchPal plainWords layout and the spell
// checker's custom dictionary); each is a PlainWordFileFormat with its own names and the word
// rule of its editor. The byte layout and the reading rules are written down in
// doc/formats/custom-dictionary.md.
//
// This is the format alone: it touches no file, applies no word rule on reading and removes no
// repeat.

#include <string>
#include <string_view>

#include <array>

#include "core/controls/RowStore.h"
#include "core/format/FileFormat.h"
#include "core/text/CodePage.h"

namespace wordtools {

// Appends the words of bytes to rows (column 0), in file order: every run of bytes that are
// neither white space (0x09..0x0D, 0x20) nor 0x00, of any length, converted through codePage.
// A 0x00 byte parts words as white space does. Every run becomes a word, repeats included. A
// large file is read in parts side by side.
void ParsePlainWordFile(std::string_view bytes, const CodePage& codePage, RowStore& rows);
// The same, giving the bytes back as the words are read (bytes is left empty): the file and
// all its rows are then not held at once.
void ParsePlainWordFile(std::string&& bytes, const CodePage& codePage, RowStore& rows);

// The bytes for the rows' words (column 0) in row order, written side by side: each word
// through codePage ('?' for a unit it lacks, and for U+0000), then CR LF.
std::string FormatPlainWordFile(const RowStore& rows, const CodePage& codePage);

// A kind of file in the plain word file format. Read: the words as ParsePlainWordFile gives
// them; findings: notes only (a line of several words, a 0x00 byte), since nothing is lost.
// Write: FormatPlainWordFile. Refuse: a word with white space or none at all is dropped, a
// unit the code page lacks changed.
class PlainWordFileFormat final : public FileFormat {
public:
    struct Names {
        std::string_view name;
        std::string_view description;
        std::string_view fileName;
        // The rule of a word typed or imported into the file's editor.
        WordRange typed;
    };
    explicit PlainWordFileFormat(const Names& names);

    std::string_view Name() const override { return names_.name; }
    std::string_view Description() const override { return names_.description; }
    Shape RowShape() const override { return Shape::words; }
    std::span<const FileNamePattern> FileNames() const override { return patterns_; }
    std::optional<WordRange> WordRule() const override { return names_.typed; }

    Status Read(std::string bytes, const FormatContext& context, ReadDetail detail,
                FileRows& out) const override;
    Status Write(const RowStore& rows, const FormatContext& context,
                 std::string* bytes) const override;
    std::optional<Refusal> Refuse(TextView first, TextView second,
                                  const CodePage& codePage) const override;

private:
    Names names_;
    std::array<FileNamePattern, 1> patterns_;
};

}  // namespace wordtools
