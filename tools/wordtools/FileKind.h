#pragma once
// The kinds of file wordtools reads and writes, their names on the command line, and the rule
// that tells a file's kind from its name. A kind that the name does not tell must be given.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "WordTable.h"

namespace wordtools {

enum class FileKind {
    completion,     // \Windows\dyncompdict.dat
    autocorrect,    // \Windows\autocorrect*.txt and the .rtn exchange file
    cpx,            // weighted exchange list
    pdl,            // plain exchange list (.pdl, .dic)
    touchpal,       // TouchPal user_dic.txt (UTF-16, word and weight)
    touchpalPlain,  // TouchPal engdict_usr.txt (ANSI words)
    phonepad,       // \Windows\IntelliPad.udb
    custom,         // the spell checker's custom.dic
    acronyms,       // acronym.xml (read only)
    text,           // UTF-8 text, one word a line
    tsv,            // UTF-8, tab-separated columns
    csv,            // UTF-8, comma-separated columns with quotes
};

struct FileKindInfo {
    FileKind kind;
    const char* name;
    Shape shape;
    const char* description;
};

const std::vector<FileKindInfo>& AllFileKinds();
const FileKindInfo& InfoOf(FileKind kind);
// The kind a command-line name (or its alias: rtn, dic) stands for.
std::optional<FileKind> FileKindByName(std::string_view name);
// The kind the file name tells, or nothing. See kFileNameRule.
std::optional<FileKind> FileKindOfPath(const std::string& path);
// The kinds the devices read; the rest are desktop text.
bool IsDeviceKind(FileKind kind);
// Kinds whose reader keeps a word once (exact comparison).
bool ReaderDropsRepeats(FileKind kind);
// Kinds that hold an optional FF FE.
bool HasOptionalMark(FileKind kind);

// The rule, as --help states it.
extern const char kFileNameRule[];

}  // namespace wordtools
