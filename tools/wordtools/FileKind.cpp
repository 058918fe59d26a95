#include "FileKind.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "core/exchange/ExchangeFile.h"

namespace wordtools {

const char kFileNameRule[] =
    "The kind of a file is told by its name (letter case ignored): dyncompdict.dat is "
    "completion; autocorrect*.txt and *.rtn are autocorrect; IntelliPad.udb is phonepad; "
    "user_dic.txt is touchpal; engdict_usr.txt is touchpal-plain; custom.dic is custom; "
    "acronym.xml is acronyms; any other *.cpx, *.pdl or *.dic is an exchange list, weighted "
    "(cpx) when the path holds \".cpx\" in small letters as the programs test it, plain (pdl) "
    "otherwise; *.txt is text, *.tsv is tsv, *.csv is csv. Any other name, and standard input "
    "or output (-), needs --kind (or --to, --from). A device path such as "
    "\\Windows\\dyncompdict.dat is found in the device folder of $WORDTOOLS_DEVICE_ROOT (else "
    "the working folder), its names matched without regard to letter case.";

const std::vector<FileKindInfo>& AllFileKinds() {
    static const std::vector<FileKindInfo> kinds = {
        {FileKind::completion, "completion", Shape::weighted,
         "completion list (dyncompdict.dat): words with weights 3..127"},
        {FileKind::autocorrect, "autocorrect", Shape::pairs,
         "auto-correction dictionary or .rtn file: original and correct words"},
        {FileKind::cpx, "cpx", Shape::weighted, "weighted exchange list: word (weight)"},
        {FileKind::pdl, "pdl", Shape::words, "plain exchange list (.pdl, .dic): one word a line"},
        {FileKind::touchpal, "touchpal", Shape::words, "TouchPal user_dic.txt (UTF-16)"},
        {FileKind::touchpalPlain, "touchpal-plain", Shape::words,
         "TouchPal engdict_usr.txt (ANSI words)"},
        {FileKind::phonepad, "phonepad", Shape::words, "Phone Pad IntelliPad.udb (UTF-16)"},
        {FileKind::custom, "custom", Shape::words, "spell checker's custom.dic (ANSI words)"},
        {FileKind::acronyms, "acronyms", Shape::pairs, "acronym.xml (read only)"},
        {FileKind::text, "text", Shape::words, "UTF-8 text, one word a line"},
        {FileKind::tsv, "tsv", Shape::columns, "UTF-8, one or two columns parted by a TAB"},
        {FileKind::csv, "csv", Shape::columns, "UTF-8, one or two comma-separated columns"},
    };
    return kinds;
}

const FileKindInfo& InfoOf(FileKind kind) {
    return AllFileKinds()[static_cast<std::size_t>(kind)];
}

std::optional<FileKind> FileKindByName(std::string_view name) {
    if (name == "rtn")
        return FileKind::autocorrect;
    if (name == "dic")
        return FileKind::pdl;
    for (const FileKindInfo& info : AllFileKinds()) {
        if (name == info.name)
            return info.kind;
    }
    return std::nullopt;
}

std::optional<FileKind> FileKindOfPath(const std::string& path) {
    if (path.empty() || path == "-")
        return std::nullopt;
    // A device path names its folders with backslashes.
    std::string name =
        std::filesystem::path(path.substr(path.find_last_of('\\') + 1)).filename().string();
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto endsWith = [&](std::string_view end) { return name.ends_with(end); };
    if (name == "dyncompdict.dat")
        return FileKind::completion;
    if ((name.starts_with("autocorrect") && endsWith(".txt")) || endsWith(".rtn"))
        return FileKind::autocorrect;
    if (name == "intellipad.udb")
        return FileKind::phonepad;
    if (name == "user_dic.txt")
        return FileKind::touchpal;
    if (name == "engdict_usr.txt")
        return FileKind::touchpalPlain;
    if (name == "custom.dic")
        return FileKind::custom;
    if (name == "acronym.xml")
        return FileKind::acronyms;
    if (endsWith(".cpx") || endsWith(".pdl") || endsWith(".dic")) {
        // The programs' own test: ".cpx" anywhere in the path, letter case significant.
        return IsWeightedListPath(FromUtf8(path)) ? FileKind::cpx : FileKind::pdl;
    }
    if (endsWith(".txt"))
        return FileKind::text;
    if (endsWith(".tsv"))
        return FileKind::tsv;
    if (endsWith(".csv"))
        return FileKind::csv;
    return std::nullopt;
}

bool IsDeviceKind(FileKind kind) {
    return kind != FileKind::text && kind != FileKind::tsv && kind != FileKind::csv;
}

bool ReaderDropsRepeats(FileKind kind) {
    return kind == FileKind::cpx || kind == FileKind::pdl || kind == FileKind::touchpal ||
           kind == FileKind::phonepad;
}

bool HasOptionalMark(FileKind kind) {
    return kind == FileKind::touchpal || kind == FileKind::phonepad;
}

}  // namespace wordtools
