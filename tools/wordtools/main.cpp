// wordtools: the device word files of the suite on the command line. This file only reads the
// arguments; the subcommands are in Commands.cpp.

#include <CLI/CLI.hpp>

#include <algorithm>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Commands.h"
#include "FileKind.h"
#include "completion/CompletionFormat.h"
#include "host/LargePages.h"

namespace {

using namespace wordtools;

// text broken into lines of at most width characters; its own line breaks stay.
std::string Wrapped(const std::string& text, std::size_t width = 78) {
    // Each round copies one word, cut at the next space or line break, and column counts the bytes
    // already on the current output line. Spaces at the start of a line are dropped, because
    // nothing is written for them while column is 0; a run of spaces inside a line stays, each
    // further space read as an empty word.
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
        // The 1 is the space that would part the words: with width 78 and column 70 a word of 7
        // letters still fits (70 + 1 + 7 = 78), one of 8 starts a new line. At column 0 there is
        // no break, so a word longer than width stands whole on its own line.
        if (column > 0 && column + 1 + word.size() > width) {
            out += '\n';
            column = 0;
        } else if (column > 0) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        // One space is used up here, since the next round writes it or puts a break in its place.
        // A line break is left for the test at the top of the loop, which also resets column.
        i = end < text.size() && text[end] == ' ' ? end + 1 : end;
    }
    return out;
}

std::string KindList() {
    std::string text = "Kinds:\n";
    for (const FileKind& kind : FileKinds()) {
        std::string name(kind.name);
        // The description wrapped beside the name, within 80 columns; a name too long for
        // the column stands on a line of its own.
        name = name.size() < 16 ? name + std::string(16 - name.size(), ' ')
                                : name + "\n" + std::string(18, ' ');
        // 60 beside the indent of 18 (two spaces and the 16 of the name) keeps the lines at 78.
        // The indent is put in after the wrap, because Wrapped drops spaces at the start of a
        // line.
        std::string description = Wrapped(std::string(kind.format->Description()), 60);
        for (std::size_t at = description.find('\n'); at != std::string::npos;
             at = description.find('\n', at + 1))
            description.insert(at + 1, std::string(18, ' '));
        text += "  " + name + description + "\n";
    }
    // The other names, from the table: "(rtn is another name for autocorrect, dic for pdl)".
    std::string aliases;
    for (const FileKind& kind : FileKinds()) {
        if (kind.alias.empty())
            continue;
        // The long wording goes to the first alias alone: aliases is still empty at that moment,
        // which is how the choice is made.
        aliases += aliases.empty() ? std::string(kind.alias) + " is another name for "
                                   : ", " + std::string(kind.alias) + " for ";
        aliases += std::string(kind.name);
    }
    // Without any alias the whole sentence is left out, parentheses included. The width 76 leaves
    // room for the two spaces put before the first line.
    if (!aliases.empty())
        text += Wrapped("(" + aliases + ")", 76).insert(0, "  ") + "\n";
    return text + "\n" + Wrapped(kFileNameRule);
}

// The help within 80 columns, in the layout help2man reads (cmake/MakeManPage.cmake): an
// option's names parted by ", ", its value named by the option (KIND, FILE), its description
// wrapped beside it.
class HelpFormatter : public CLI::Formatter {
public:
    // The column where descriptions start. They are wrapped to 79 - 26 = 53 characters, so the
    // constant sets both the layout and the wrap, and the two must change together.
    static constexpr std::size_t kColumn = 26;
    HelpFormatter() { column_width(kColumn); }

    std::string make_option_name(const CLI::Option* option, bool positional) const override {
        std::string names = CLI::Formatter::make_option_name(option, positional);
        // The base class joins the names with a bare comma: -q,--quiet becomes -q, --quiet. The
        // next search starts at at + 2, behind the space just written.
        for (std::size_t at = names.find(','); at != std::string::npos;
             at = names.find(',', at + 2))
            names.replace(at, 1, ", ");
        return names;
    }
    // The value's name (option_text), never CLI11's type names and labels.
    std::string make_option_opts(const CLI::Option* option) const override {
        // The flags and positionals below set no option_text, so they show their names alone; for
        // the other options the text follows after one space.
        return option->get_option_text().empty() ? "" : " " + option->get_option_text();
    }
    std::string make_option_desc(const CLI::Option* option) const override {
        return Wrapped(option->get_description(), 79 - kColumn);
    }
    std::string make_description(const CLI::App* app) const override {
        return app->get_description().empty() ? "" : Wrapped(app->get_description()) + "\n";
    }
    std::string make_subcommand(const CLI::App* sub) const override {
        std::stringstream out;
        CLI::detail::format_help(out, sub->get_name(),
                                 Wrapped(sub->get_description(), 79 - kColumn), kColumn);
        return out.str();
    }
};

// The number of one-letter edits that turn a into b (Levenshtein).
std::size_t EditDistance(const std::string& a, const std::string& b) {
    // One row of the usual table is enough: before round i, row[j] is the distance from the first
    // i - 1 letters of a to the first j of b, and the round overwrites it from left to right.
    // Swapping two neighbouring letters counts as two edits, so mrege is 2 away from merge.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // diagonal carries the previous round's row[j - 1], which has been overwritten by the time
        // row[j] is worked out. row[0] = i stands for deleting the first i letters of a.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            // In order: delete a's letter, insert b's letter, or go along the diagonal, which
            // costs nothing when the letters are equal and 1 for a replacement.
            row[j] =
                std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The usage error for a first word that names no subcommand, with the nearest one when it is
// near enough to be a slip ("mrege"), or nothing when word is a subcommand.
std::optional<std::string> UnknownSubcommand(const CLI::App& app, const std::string& word) {
    std::string nearest;
    std::size_t best = std::string::npos;
    std::string names;
    // The empty filter asks for all defined subcommands; the call without an argument gives those
    // met while parsing, and none are met yet, as main calls this before app.parse.
    for (const CLI::App* sub : app.get_subcommands({})) {
        if (sub->get_name() == word)
            return std::nullopt;
        names += (names.empty() ? "" : ", ") + sub->get_name();
        const std::size_t distance = EditDistance(word, sub->get_name());
        // Strictly less: of two equally near names the one listed first stays. Starting from npos
        // lets the first name in.
        if (distance < best) {
            best = distance;
            nearest = sub->get_name();
        }
    }
    std::string message = "'" + word + "' is not a subcommand";
    // Up to 2 edits count as a slip for a short word, a third of the letters for a longer one:
    // converting (10 letters) is 3 away from convert and 10 / 3 = 3, so convert is suggested; xyz
    // is 4 away from show, its nearest, and gets the list alone.
    if (best <= std::max<std::size_t>(2, word.size() / 3))
        message += "; did you mean '" + nearest + "'?";
    return message + " (the subcommands: " + names + ")";
}

// What TSV output does with text that a TSV field cannot hold.
const char kTsvRule[] =
    "TSV output refuses an entry with a TAB or a line break in a field, naming its line, "
    "and nothing is written (CSV and JSON hold any text).";

const char kOrderText[] =
    "Entries are written in the suite's one sorted order, as the programs save them: by the "
    "first column with letter case ignored (ASCII and Latin-1 letters), entries that compare "
    "equal in the order they were read. --as-stored keeps the order of the input instead.";

const char kLocaleText[] =
    "the language written into a desktop kind that names one (gboard: every entry's locale, "
    "default none, all languages; aspell: default en; libreoffice-words: default <none>); by "
    "default that of the file replaced";

// The options are bound to the fields by reference and written while app.parse runs, so the object
// must outlive the parse. All four subcommands are given the same one: a command line has a single
// subcommand, so they do not overwrite each other's values.
void AddCommonOptions(CLI::App& command, CommonOptions& options) {
    command
        .add_option("--device-profile", options.deviceProfile,
                    "device profile whose codePage the ANSI files use (default: "
                    "$WORDTOOLS_DEVICE_PROFILE, else the device folder's device.profile, "
                    "else code page 1252)")
        ->option_text("FILE");
    command
        .add_option("--code-page", options.codePage,
                    "code page of ANSI files: 1250, 1251, 1252, 1253, 1254 or 1257")
        ->option_text("N");
    command.add_flag("-q,--quiet", options.quiet,
                     "no notices, summaries or progress bar: errors only");
}

}  // namespace

int main(int argc, char** argv) {
    // A million entries fill a few large blocks: fewer faults with large pages, as in the
    // programs.
    UseLargePagesForLargeBlocks();
    CLI::App app{"Show, convert, merge and check the word files of Pocket PC devices.",
                 "wordtools"};
    // Set before the subcommands are added: CLI11 hands the formatter and the help flag down to a
    // subcommand when it is created, so a later call would leave the subcommands with the default
    // layout.
    app.formatter(std::make_shared<HelpFormatter>());
    app.set_help_flag("-h,--help", "print this help and exit");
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
            // CLI::Success is a ParseError with exit code 0. Thrown from the callback, it leaves
            // the parse before the lack of a subcommand is reported, and the catch below turns it
            // into kExitOk.
            throw CLI::Success();
        },
        "print the names of the kinds, one a line, and exit");
    app.footer(KindList() +
               "\n\nExit status:\n"
               "  0  done\n"
               "  1  a data problem: a file that cannot be read or written, or entries that\n"
               "     would be lost or changed; nothing was written\n"
               "  2  a usage problem\n");

    // A field's meaning can depend on the subcommand that fills it: kind is that of the input in
    // show and convert, of TARGET in merge and of every FILE in check.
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
    show->add_option("--kind", options.kind, "the kind of FILE when its name does not tell")
        ->option_text("KIND");
    auto* csvFlag = show->add_flag("--csv", csv, "print comma-separated values");
    // Both flags together are a usage error from the parser, so the choice of format below never
    // has to rank them.
    show->add_flag("--json", json, "print a JSON array of objects")->excludes(csvFlag);
    show->add_flag("--as-stored", options.asStored, "keep the file's order, do not sort");
    show->add_flag("--header", options.header,
                   "begin TSV or CSV with a row that names the columns");
    show->add_option("-o,--output", options.output, "write to this file instead of standard output")
        ->option_text("FILE");
    AddCommonOptions(*show, options);
    show->footer(Wrapped(std::string("Shown in the sorted order of the programs' lists unless "
                                     "--as-stored. ") +
                         kTsvRule + "\n\n" + kFileNameRule));

    // convert
    CLI::App* convert = app.add_subcommand(
        "convert",
        "Write the entries of IN as a file of another kind, exactly as the programs "
        "write that kind.");
    std::string in;
    std::string out;
    std::string to;
    // The value that stays when --byte-order-mark is not given. The IsMember check below lets no
    // other spelling through, so the mapping to MarkChoice can treat whatever is neither yes nor
    // no as keep; prefer in merge works the same way, with rule as its last case.
    std::string mark = "keep";
    convert->add_option("IN", in, "the file to read; - for standard input (with --kind)")
        ->required();
    convert->add_option("OUT", out, "the file to write; - for standard output (with --to)")
        ->required();
    convert->add_option("--kind", options.kind, "the kind of IN when its name does not tell")
        ->option_text("KIND");
    convert->add_option("--to", to, "the kind of OUT when its name does not tell")
        ->option_text("KIND");
    convert->add_option("--locale", options.locale, kLocaleText)->option_text("LOCALE");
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
        ->check(CLI::IsMember({"keep", "yes", "no"}))
        ->option_text("keep|yes|no");
    AddCommonOptions(*convert, options);
    convert->footer(Wrapped(
        std::string(kOrderText) +
        "\n\nWeights: a list without weights gets the weight 3 in a weighted kind; a kind "
        "without weights drops them (touchpal writes 4 on every line). A TSV or CSV second "
        "column is the weight or the correct word, as the target needs. An entry the target "
        "cannot hold as it is (a word its reader would skip, a weight outside " +
        std::to_string(kMinWeight) + ".." + std::to_string(kMaxWeight) +
        ", a letter "
        "the code page lacks, a word repeated with another weight, a second column a list of "
        "words has no room for) is reported with its line and nothing is written, unless "
        "--force. OUT is replaced as a whole through a temporary file beside it, never in "
        "place; a device file is never written empty. " +
        kTsvRule + "\n\n" + kFileNameRule));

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
    bool create = false;
    merge->add_option("TARGET", target, "the file to add to (see --create)")->required();
    // Of the words that belong to no option, the first is TARGET and the rest land here in the
    // order given; required asks for at least one.
    merge->add_option("IN", inputs, "the files whose entries are added")->required();
    merge->add_option("--kind", options.kind, "the kind of TARGET when its name does not tell")
        ->option_text("KIND");
    merge->add_option("--from", from, "the kind of every IN when the names do not tell")
        ->option_text("KIND");
    merge->add_option("--locale", options.locale, kLocaleText)->option_text("LOCALE");
    merge->add_flag("--create", create,
                    "make TARGET when it is not there (else a missing TARGET is an error)");
    merge
        ->add_option("--prefer", prefer,
                     "for an entry already in TARGET: old keeps TARGET's, new takes IN's; by "
                     "default (rule) a word keeps the higher weight and an original the newer "
                     "correction, unless the input line gives none")
        ->check(CLI::IsMember({"old", "new", "rule"}))
        ->option_text("old|new|rule");
    merge->add_flag("--backup", backup, "keep the old TARGET as TARGET.bak");
    merge->add_flag("--header", options.header,
                    "the first line of each text, TSV or CSV IN names the columns: skip it");
    merge
        ->add_option("-o,--output", options.output,
                     "write the result here (- for standard output) and leave TARGET as it is")
        ->option_text("FILE");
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
    check->add_option("--kind", options.kind, "the kind of every FILE when the names do not tell")
        ->option_text("KIND");
    AddCommonOptions(*check, options);
    check->footer(Wrapped(
        std::string("Exits with 1 when a save would lose or change something (or a "
                    "file cannot be read), 0 otherwise; notes lose nothing. With --quiet "
                    "it prints nothing: the exit status tells. Exchange "
                    "lists are read under the word rule of their importers: a weighted list's is "
                    "Complora's, a plain list's the widest (no space or control "
                    "character). ") +
        kFileNameRule));

    // The first word that is not an option names the subcommand (the options before it take
    // no value).
    for (int i = 1; i < argc; ++i) {
        // Done before app.parse, so that a mistyped subcommand is answered with the nearest name
        // and not with the parser's own message. When there are only options, the loop ends
        // without a finding and the parser deals with them.
        const std::string word = argv[i];
        if (word.starts_with("-"))
            continue;
        if (const std::optional<std::string> unknown = UnknownSubcommand(app, word)) {
            std::cerr << "wordtools: " << *unknown << ".\nRun 'wordtools --help' for more.\n";
            return kExitUsage;
        }
        // Just the first such word is tested; the ones after it are file names and option values,
        // which need not match a subcommand.
        break;
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // The help flag, --version and --list-kinds also end the parse by an exception, with code
        // 0; app.exit prints the help or version text it carries.
        if (error.get_exit_code() == 0)
            return app.exit(error) == 0 ? kExitOk : kExitUsage;
        // The parser's own errors read as every other error of wordtools.
        std::string command = "wordtools";
        // Without a filter this gives the subcommands met before the error, so a bad option of
        // merge points to wordtools merge --help; if none was met, the hint stays wordtools
        // --help.
        for (const CLI::App* sub : app.get_subcommands())
            command += " " + sub->get_name();
        std::cerr << "wordtools: " << error.what() << "\nRun '" << command
                  << " --help' for more.\n";
        return kExitUsage;
    }

    // An App tests true when the command line named it. The Run functions are reached only after a
    // parse without errors, and their result is the exit status.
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
        return RunMerge(options, target, inputs, from, preference, backup, create);
    }
    // The remaining case: require_subcommand(1) has made sure that one subcommand was given, so
    // check needs no test.
    return RunCheck(options, checkFiles);
}
