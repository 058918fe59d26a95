#pragma once
// The kinds of file wordtools reads and writes: one table of the name on the command line, an
// alias, and the format (core/format/FileFormat.h) that reads, writes and checks the kind and
// names its files. Every subcommand dispatches through the table; a new kind is one row. The
// rows are tried in order to tell a file's kind from its name (and first bytes): a kind that
// shares a file name with another comes before it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/format/FileFormat.h"

namespace wordtools {

struct FileKind {
    // The name on the command line (--kind, --to, --from), and another it answers to.
    std::string_view name;
    std::string_view alias;
    const FileFormat* format;

    bool operator==(const FileKind& other) const { return format == other.format; }
};

// Every kind, in the order a file's name is tried.
const std::vector<FileKind>& FileKinds();
// The kind a command-line name (or its alias: rtn, dic) stands for, or null.
const FileKind* FileKindByName(std::string_view name);
// The kind the file name (and head, the file's first bytes, where there are any) tells, or
// null. See kFileNameRule.
const FileKind* FileKindOfPath(const std::string& path, std::string_view head = {});
// True for wordtools' own text kinds (text, tsv, csv), whose first line may name the columns.
bool IsTextTable(const FileKind& kind);
// The kinds show writes.
const FileKind& TsvKind();
const FileKind& CsvKind();

// The rule, as --help states it.
extern const char kFileNameRule[];

}  // namespace wordtools
