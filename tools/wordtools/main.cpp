// wordtools: the device word files of the suite on the command line. This file only reads the
// arguments; the subcommands are in Commands.cpp.

#include <CLI/CLI.hpp>

#include <algorithm>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "Commands.h"
#include "FileKind.h"
#include "host/LargePages.h"

namespace {

using namespace wordtools;

// text broken into lines of at most 78 characters; its own line breaks stay.
std::string Wrapped(const std::string& text) {
    std::string out;
    std::size_t column = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '\n') {
            out += '\n';
            column = 0;
            ++i;
            continue;
        }
        const std::size_t end = std::min(text.find_first_of(" \n", i), text.size());
        const std::string word = text.substr(i, end - i);
        if (column > 0 && column + 1 + word.size() > 78) {
            out += '\n';
            column = 0;
        } else if (column > 0) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        i = end < text.size() && text[end] == ' ' ? end + 1 : end;
    }
    return out;
}

std::string KindList() {
    std::string text = "Kinds:\n";
    for (const FileKind& kind : FileKinds()) {
        // A name too long for the column stands on a line of its own.
        std::string name(kind.name);
        name = name.size() < 16 ? name + std::string(16 - name.size(), ' ')
                                : name + "\n" + std::string(18, ' ');
        text += "  " + name + std::string(kind.format->Description()) + "\n";
    }
    return text + "  (rtn is another name for autocorrect, dic for pdl)\n\n" +
           Wrapped(kFileNameRule);
}

const char kOrderText[] =
    "Entries are written in the suite's one sorted order, as the programs save them: by the "
    "first column with letter case ignored (ASCII and Latin-1 letters), entries that compare "
    "equal in the order they were read. --as-stored keeps the order of the input instead.";

const char kLocaleText[] =
    "the language written into a desktop kind that names one (gboard: every entry's locale, "
    "default none, all languages; aspell: default en; libreoffice-words: default <none>); by "
    "default that of the file replaced";

void AddCommonOptions(CLI::App& command, CommonOptions& options) {
    command.add_option("--device-profile", options.deviceProfile,
                       "device profile whose codePage the ANSI files use (default: "
                       "$WORDTOOLS_DEVICE_PROFILE, else the device folder's device.profile, "
                       "else code page 1252)");
    command.add_option("--code-page", options.codePage,
                       "code page of ANSI files: 1250, 1251, 1252, 1253, 1254 or 1257");
}

}  // namespace

int main(int argc, char** argv) {
    // A million entries fill a few large blocks: fewer faults with large pages, as in the
    // programs.
    UseLargePagesForLargeBlocks();
    CLI::App app{"Show, convert, merge and check the word files of Pocket PC devices.",
                 "wordtools"};
    app.require_subcommand(1);
    app.set_version_flag("--version", "wordtools " WORDTOOLS_VERSION, "print the version and exit");
    // For completion and scripts: the names --kind, --to and --from take, one a line.
    app.add_flag_callback(
        "--list-kinds",
        [] {
            for (const FileKind& kind : FileKinds()) {
                std::cout << kind.name << '\n';
                if (!kind.alias.empty())
                    std::cout << kind.alias << '\n';
            }
            throw CLI::Success();
        },
        "print the names of the kinds, one a line, and exit");
    app.footer(KindList() +
               "\n\nExit status:\n"
               "  0  done\n"
               "  1  a data problem: a file that cannot be read or written, or entries that\n"
               "     would be lost or changed; nothing was written\n"
               "  2  a usage problem\n");

    CommonOptions options;
    std::map<std::string, OutputFormat> formats;

    // show
    CLI::App* show = app.add_subcommand(
        "show",
        "Print the entries of FILE as UTF-8 lines: TSV (word, or word TAB weight, or "
        "original TAB correct), or --csv, or --json.");
    std::string showFile;
    bool csv = false;
    bool json = false;
    show->add_option("FILE", showFile, "the file; - for standard input (with --kind)")->required();
    show->add_option("--kind", options.kind, "the kind of FILE when its name does not tell");
    auto* csvFlag = show->add_flag("--csv", csv, "print comma-separated values");
    show->add_flag("--json", json, "print a JSON array of objects")->excludes(csvFlag);
    show->add_flag("--as-stored", options.asStored, "keep the file's order, do not sort");
    show->add_option("-o,--output", options.output,
                     "write to this file instead of standard output");
    AddCommonOptions(*show, options);
    show->footer(Wrapped(std::string("Shown in the sorted order of the programs' lists unless "
                                     "--as-stored. ") +
                         kFileNameRule));

    // convert
    CLI::App* convert = app.add_subcommand(
        "convert",
        "Write the entries of IN as a file of another kind, exactly as the programs "
        "write that kind.");
    std::string in;
    std::string out;
    std::string to;
    std::string mark = "keep";
    convert->add_option("IN", in, "the file to read; - for standard input (with --kind)")
        ->required();
    convert->add_option("OUT", out, "the file to write; - for standard output (with --to)")
        ->required();
    convert->add_option("--kind", options.kind, "the kind of IN when its name does not tell");
    convert->add_option("--to", to, "the kind of OUT when its name does not tell");
    convert->add_option("--locale", options.locale, kLocaleText);
    convert->add_flag("--as-stored", options.asStored, "keep the input's order, do not sort");
    convert->add_flag("--header", options.header,
                      "the first line of a text, TSV or CSV IN names the columns: skip it");
    convert->add_flag("--force", options.force,
                      "write what the target can hold, dropping the entries it cannot");
    convert->add_flag("--dry-run", options.dryRun, "say what would be written, write nothing");
    convert
        ->add_option("--byte-order-mark", mark,
                     "FF FE at the start of a UTF-16 word file (touchpal, phonepad): keep "
                     "(that of IN, or of the OUT it replaces; none for a new file), yes, no")
        ->check(CLI::IsMember({"keep", "yes", "no"}));
    AddCommonOptions(*convert, options);
    convert->footer(Wrapped(
        std::string(kOrderText) +
        "\n\nWeights: a list without weights gets the weight 3 in a weighted kind; a kind "
        "without weights drops them (touchpal writes 4 on every line). A TSV or CSV second "
        "column is the weight or the correct word, as the target needs. An entry the target "
        "cannot hold as it is (a word its reader would skip, a weight outside 3..127, a letter "
        "the code page lacks, a word repeated with another weight, a second column a list of "
        "words has no room for) is reported with its line and nothing is written, unless "
        "--force. OUT is replaced as a whole through a temporary file beside it, never in "
        "place; a device file is never written empty.\n\n" +
        kFileNameRule));

    // merge
    CLI::App* merge = app.add_subcommand(
        "merge",
        "Add the entries of IN... to the device file TARGET, without duplicates, and "
        "write TARGET whole.");
    std::string target;
    std::vector<std::string> inputs;
    std::string from;
    std::string prefer = "rule";
    bool backup = false;
    merge->add_option("TARGET", target, "the file to add to; created when it is not there")
        ->required();
    merge->add_option("IN", inputs, "the files whose entries are added")->required();
    merge->add_option("--kind", options.kind, "the kind of TARGET when its name does not tell");
    merge->add_option("--from", from, "the kind of every IN when the names do not tell");
    merge->add_option("--locale", options.locale, kLocaleText);
    merge
        ->add_option("--prefer", prefer,
                     "for an entry already in TARGET: old keeps TARGET's, new takes IN's; by "
                     "default (rule) a word keeps the higher weight and an original the newer "
                     "correction, unless the input line gives none")
        ->check(CLI::IsMember({"old", "new", "rule"}));
    merge->add_flag("--backup", backup, "keep the old TARGET as TARGET.bak");
    merge->add_flag("--header", options.header,
                    "the first line of each text, TSV or CSV IN names the columns: skip it");
    merge->add_option("-o,--output", options.output,
                      "write the result here (- for standard output) and leave TARGET as it is");
    merge->add_flag("--as-stored", options.asStored,
                    "keep TARGET's order and add new entries at the end, do not sort");
    merge->add_flag("--force", options.force,
                    "merge even when entries would be dropped or changed");
    merge->add_flag("--dry-run", options.dryRun, "say what would be written, write nothing");
    AddCommonOptions(*merge, options);
    merge->footer(
        Wrapped(std::string("Two entries are the same when their first columns are equal "
                            "with letter case ignored, as in the programs' editors. TARGET "
                            "is replaced as a whole through a temporary file beside it, "
                            "never in place. A TARGET that holds entries its program would "
                            "drop on saving is refused (see check) unless --force. ") +
                kOrderText + "\n\n" + kFileNameRule));

    // check
    CLI::App* check = app.add_subcommand(
        "check",
        "Report every entry of each FILE that its program would drop or change on its "
        "next save, with the line (or record) and the rule.");
    std::vector<std::string> checkFiles;
    check->add_option("FILE", checkFiles, "the device files")->required();
    check->add_option("--kind", options.kind, "the kind of every FILE when the names do not tell");
    AddCommonOptions(*check, options);
    check->footer(Wrapped(
        std::string("Exits with 1 when a save would lose or change something (or a "
                    "file cannot be read), 0 otherwise; notes lose nothing. Exchange "
                    "lists are read under the word rule of their importers: a weighted list's is "
                    "Complora's, a plain list's the widest (no space or control "
                    "character). ") +
        kFileNameRule));

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int code = app.exit(error);
        return code == 0 ? kExitOk : kExitUsage;
    }

    if (*show) {
        const OutputFormat format =
            json ? OutputFormat::json : (csv ? OutputFormat::csv : OutputFormat::tsv);
        return RunShow(options, showFile, format);
    }
    if (*convert) {
        const MarkChoice choice =
            mark == "yes" ? MarkChoice::yes : (mark == "no" ? MarkChoice::no : MarkChoice::keep);
        return RunConvert(options, in, out, to, choice);
    }
    if (*merge) {
        const Prefer preference = prefer == "old"   ? Prefer::oldEntry
                                  : prefer == "new" ? Prefer::newEntry
                                                    : Prefer::rule;
        return RunMerge(options, target, inputs, from, preference, backup);
    }
    return RunCheck(options, checkFiles);
}
