#pragma once
// The four subcommands of wordtools over real files. Each returns the exit code: 0 done,
// 1 a data problem (unreadable, malformed or lossy input; nothing was written), 2 a usage
// problem. Messages go to standard error, naming the file and line; results to standard output
// or to the files named.

#include <optional>
#include <string>
#include <vector>

#include "MergeTables.h"

namespace wordtools {

// Exit codes.
inline constexpr int kExitOk = 0;
inline constexpr int kExitData = 1;
inline constexpr int kExitUsage = 2;

struct CommonOptions {
    std::string deviceProfile;
    std::optional<int> codePage;  // none: from the profile
    std::string kind;             // of the file (show, check, convert's input, merge's target)
    std::string output;
    bool dryRun = false;
    // The first line of a text, TSV or CSV input names the columns: it is not an entry.
    bool header = false;
    bool asStored = false;
    bool force = false;
    // The language a desktop kind is written for (convert, merge); empty: the replaced file's.
    std::string locale;
    // Errors only: no notices, summaries or progress bar (check: nothing at all).
    bool quiet = false;
};

enum class OutputFormat { tsv, csv, json };
enum class MarkChoice { keep, yes, no };

int RunShow(const CommonOptions& options, const std::string& file, OutputFormat format);
int RunConvert(const CommonOptions& options, const std::string& in, const std::string& out,
               const std::string& to, MarkChoice mark);
int RunMerge(const CommonOptions& options, const std::string& target,
             const std::vector<std::string>& inputs, const std::string& from, Prefer prefer,
             bool backup, bool create);
int RunCheck(const CommonOptions& options, const std::vector<std::string>& files);

}  // namespace wordtools
