#include "Commands.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FileKind.h"
#include "ProgressBar.h"
#include "TableFiles.h"
#include "TextTables.h"
#include "autocorrect/AutoCorrectFormat.h"
#include "autocorrect/DictionaryFiles.h"
#include "core/controls/SideBySide.h"
#include "host/DeviceProfile.h"
#include "host/HostFileSystem.h"
#include "host/HostPlatform.h"
#include "tools/formats/GboardFormat.h"

namespace wordtools {

namespace {

// Inputs at least this large show the progress bar.
constexpr std::size_t kProgressBytes = 1 << 20;

// This run's --quiet: notices and summaries are left out, errors never.
bool quietRun = false;

// Every message of wordtools, on standard error, after the progress bar is cleared.
void Error(const std::string& message) {
    ProgressBar::ClearActive();
    std::cerr << "wordtools: " << message << '\n';
}

// A message that reports no failure (a summary, what a dry run would write): not with --quiet.
void Notice(const std::string& message) {
    if (!quietRun)
        Error(message);
}

// "FILE:LINE: ", the one head of every message about a line of a file; a binary file's record
// or byte is named as such ("FILE:record 3: ").
std::string Located(const std::string& name, Finding::Place place, std::size_t number) {
    if (place == Finding::Place::line)
        return name + ":" + std::to_string(number) + ": ";
    return name + ":" + PlaceName(place) + " " + std::to_string(number) + ": ";
}

// A reader's message about name: one that names its line ("line 4: ...", as the text readers
// say it) gets the FILE:LINE: head, any other the file's name.
std::string LocatedMessage(const std::string& name, const std::string& message) {
    std::size_t digits = 5;
    while (digits < message.size() && message[digits] >= '0' && message[digits] <= '9')
        ++digits;
    if (message.starts_with("line ") && digits > 5 && message.compare(digits, 2, ": ") == 0)
        return name + ":" + message.substr(5, digits - 5) + ": " + message.substr(digits + 2);
    return name + ": " + message;
}

// The device a run works on, as the host layer finds it for the programs: the device folder
// (WORDTOOLS_DEVICE_ROOT, else the working folder), the program folder (the one wordtools is
// installed in, beside the programs) and the profile (--device-profile, else
// WORDTOOLS_DEVICE_PROFILE, else the device folder's).
struct Device {
    HostOptions folders;
    DeviceProfile profile;
};

// One run's files: host paths as they stand, device paths in the device folder, with their
// names matched without regard to letter case; writes are atomic.
class Files {
public:
    explicit Files(const Device& device)
        : root_(device.folders.deviceRoot, device.folders.programFolder),
          files_(root_, "wordtools") {}

    // Reads a file, or standard input for "-".
    Status Read(const std::string& path, std::string* bytes) {
        if (path == "-") {
            bytes->assign(std::istreambuf_iterator<char>(std::cin),
                          std::istreambuf_iterator<char>());
            return std::cin.bad() ? Status::IoError("Cannot read standard input.") : Status::Ok();
        }
        return files_.ReadFile(FromUtf8(path), bytes);
    }

    // Replaces a file as a whole (never in place), or writes standard output for "-".
    Status Write(const std::string& path, const std::string& bytes) {
        if (path == "-") {
            std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            std::cout.flush();
            return std::cout ? Status::Ok() : Status::IoError("Cannot write standard output.");
        }
        return files_.WriteFile(FromUtf8(path), bytes);
    }

    // As Write, for bytes that are the parts one after another (never joined in memory).
    Status Write(const std::string& path, const std::vector<std::string>& parts) {
        if (path == "-") {
            for (const std::string& part : parts)
                std::cout.write(part.data(), static_cast<std::streamsize>(part.size()));
            std::cout.flush();
            return std::cout ? Status::Ok() : Status::IoError("Cannot write standard output.");
        }
        return files_.WriteFileParts(FromUtf8(path), parts);
    }

    // Writes a backup (TARGET.bak) as a whole: the name is wordtools' own, so a link there is
    // replaced by the backup, never written through.
    Status WriteBackup(const std::string& path, const std::string& bytes) {
        return files_.WriteScratchFile(FromUtf8(path), bytes);
    }

    // Holds a file this run is about to write, as the programs hold their device files: a
    // wordtools run that writes it is waited for, so that the runs write one after another,
    // each from what the other wrote. False, after a message, when a program holds it.
    bool Hold(const std::string& path) {
        if (path == "-")
            return true;
        std::string holder;
        if (files_.HoldFile(FromUtf8(path), &holder) == HoldOutcome::held)
            return true;
        Error(path + ": " + holder + " is open on this device; close it first. Nothing was " +
              "written.");
        return false;
    }

    bool Exists(const std::string& path) { return path != "-" && files_.Exists(FromUtf8(path)); }

    // The backup that holds an auto-correction dictionary in its place, as Rectina reads it:
    // when nothing is at path and a file is under the backup name beside it (a save died
    // between moving the old dictionary aside and putting the new one in place). Nothing
    // otherwise, or for another kind.
    std::optional<std::string> StandInBackup(const std::string& path, const FileKind& kind) {
        if (kind.format != &AutoCorrectFormat() || path == "-" || Exists(path))
            return std::nullopt;
        const std::optional<Text> backup = BackupPathOf(FromUtf8(path));
        if (!backup || !files_.Length(*backup))
            return std::nullopt;
        return ToUtf8(*backup);
    }

    // The first bytes of a file (up to 64), for the kinds told by them and the mark of a file
    // replaced; empty for standard input and for what is not there, cannot be read or is not
    // a regular file (a pipe is never opened to wait for a writer).
    std::string Head(const std::string& path) const {
        const std::optional<std::filesystem::path> host =
            path == "-" ? std::nullopt : root_.Resolve(FromUtf8(path));
        struct stat info;
        if (!host || ::stat(host->c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            return {};
        const int fd = ::open(host->c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            return {};
        char head[64];
        ssize_t got = -1;
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
            got = ::read(fd, head, sizeof head);
        ::close(fd);
        return got > 0 ? std::string(head, static_cast<std::size_t>(got)) : std::string();
    }

    Status Delete(const std::string& path) { return files_.DeleteFile(FromUtf8(path)); }

    // Whether path could be written, as a dry run checks it without writing: its folder
    // there and writable, no folder in its place, not a file this user may not write.
    // Standard output always can.
    Status CheckWritable(const std::string& path) const {
        if (path == "-")
            return Status::Ok();
        const std::string head = "Cannot write \"" + path + "\": ";
        const std::optional<std::filesystem::path> host = root_.Resolve(FromUtf8(path));
        if (!host)
            return Status::IoError(head + "it leads out of the device folder.");
        std::error_code error;
        if (std::filesystem::is_directory(*host, error))
            return Status::IoError(head + "a folder is in its place.");
        std::filesystem::path folder = host->parent_path();
        if (folder.empty())
            folder = ".";
        if (!std::filesystem::is_directory(folder, error))
            return Status::NotFound(head + "the folder " + folder.string() + " does not exist.");
        const bool exists = std::filesystem::exists(*host, error);
        if (::access(folder.c_str(), W_OK | X_OK) != 0 ||
            (exists && ::access(host->c_str(), W_OK) != 0))
            return Status::IoError(head + std::strerror(errno) + ".");
        return Status::Ok();
    }

    // True iff both paths name one existing file, as the reads and writes find them (device
    // paths in the device folder, links followed); never for standard input or output.
    bool SameFile(const std::string& a, const std::string& b) const {
        if (a == "-" || b == "-")
            return false;
        const std::optional<std::filesystem::path> first = root_.Resolve(FromUtf8(a));
        const std::optional<std::filesystem::path> second = root_.Resolve(FromUtf8(b));
        std::error_code error;
        return first && second && std::filesystem::equivalent(*first, *second, error);
    }

private:
    DeviceRoot root_;
    HostFileSystem files_;
};

std::string NameOf(const std::string& path) {
    return path == "-" ? "standard input" : path;
}

// Finds the device through the host layer (HostPlatform::Resolve) and the code page of ANSI
// files: --code-page, else the profile's. False after a message.
bool FindDevice(const CommonOptions& options, Device* device, const CodePage** codePage) {
    HostOptions wanted = HostPlatform::OptionsFromEnvironment("wordtools");
    if (!options.deviceProfile.empty())
        wanted.profileFile = options.deviceProfile;
    const Status found = HostPlatform::Resolve(wanted, &device->folders, &device->profile);
    if (!found.ok()) {
        Error(found.message());
        return false;
    }
    *codePage = CodePage::ByNumber(options.codePage ? *options.codePage : device->profile.codePage);
    if (*codePage == nullptr) {
        Error("--code-page " + std::to_string(*options.codePage) +
              ": not a code page of the devices (1250, 1251, 1252, 1253, 1254, 1257).");
    }
    return *codePage != nullptr;
}

// The kind given by name, or told by the file's name (and first bytes); null (after a message)
// otherwise.
const FileKind* KindFor(const Device& device, const std::string& given, const std::string& path,
                        const char* option) {
    if (!given.empty()) {
        const FileKind* kind = FileKindByName(given);
        if (kind == nullptr)
            Error(std::string(option) + " " + given + ": no such kind (see --help).");
        return kind;
    }
    const FileKind* kind = FileKindOfPath(path, Files(device).Head(path));
    if (kind == nullptr)
        Error(NameOf(path) + ": its name does not tell its kind; give " + option + ".");
    return kind;
}

// Reads path as kind into table, with the read's findings; false after a message naming the
// file. bytesOut gets a copy of the file's bytes, sizeOut their number.
bool ReadFileTable(Files& files, const std::string& path, const FileKind& kind,
                   const CodePage& codePage, WordTable* table, std::vector<Finding>* findings,
                   std::string* bytesOut = nullptr, std::size_t* sizeOut = nullptr) {
    std::string bytes;
    const std::optional<std::string> backup = files.StandInBackup(path, kind);
    if (backup)
        Notice(path + " is missing, so its backup " + *backup + " is read, as Rectina reads it.");
    const Status read = files.Read(backup.value_or(path), &bytes);
    if (!read.ok()) {
        Error(read.message());
        return false;
    }
    if (bytesOut != nullptr)
        *bytesOut = bytes;
    if (sizeOut != nullptr)
        *sizeOut = bytes.size();
    const Status parsed = ReadTable(std::move(bytes), kind, codePage, table, findings);
    if (!parsed.ok()) {
        Error(LocatedMessage(NameOf(path), parsed.message()));
        return false;
    }
    return true;
}

// Reads an input of convert or merge: as ReadFileTable, without a text table's header line
// when options.header asks so.
bool ReadInputTable(Files& files, const CommonOptions& options, const std::string& path,
                    const FileKind& kind, const CodePage& codePage, WordTable* table,
                    std::vector<Finding>* findings, std::size_t* sizeOut = nullptr) {
    if (!ReadFileTable(files, path, kind, codePage, table, findings, nullptr, sizeOut))
        return false;
    if (!options.header || !IsTextTable(kind) || table->size() == 0)
        return true;
    WordTable entries = table->EmptyCopy();
    entries.Reserve(table->size() - 1, table->rows.liveUnits());
    for (std::size_t i = 1; i < table->size(); ++i)
        entries.Append(table->First(i), table->Second(i), table->lines[i]);
    *table = std::move(entries);
    return true;
}

// True (after a message) when out would replace one of the inputs: the result is made from
// what it would destroy.
bool WritesOverAnInput(const Files& files, const std::string& out,
                       const std::vector<std::string>& inputs) {
    for (const std::string& input : inputs) {
        if (files.SameFile(out, input)) {
            Error("the output " + out + " is the same file as the input " + input +
                  "; nothing was written (write to another file).");
            return true;
        }
    }
    return false;
}

std::string CountText(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " entry" : " entries");
}

// A finding of a read as a message: the file, where, what and why.
std::string FindingText(const std::string& name, const Finding& finding) {
    return Located(name, finding.place, finding.number) + EffectName(finding.effect) + ": " +
           finding.what + ": " + finding.rule + ".";
}

// Reports each entry of an input that its own reader dropped, as check does; returns how many.
// Without force nothing may then be written: the entries would be lost without a word.
std::size_t ReportReadLosses(const std::string& name, const std::vector<Finding>& findings) {
    std::size_t lost = 0;
    for (const Finding& finding : findings) {
        if (finding.effect != Finding::Effect::dropped)
            continue;
        ++lost;
        Error(FindingText(name, finding));
    }
    return lost;
}

// The closing message of an input whose reader dropped entries, without force.
void RefuseReadLosses(const std::string& name, std::size_t lost) {
    Error(NameOf(name) + ": its reader drops " + CountText(lost) +
          " (listed above); nothing was written (--force writes what it reads).");
}

// How to write what a target can hold when some entries are refused.
constexpr const char* kForceRemedy = "--force writes what it can hold";

// Checks every entry that keep holds (all when it is empty) against what target holds. Prints
// each refusal; with force, entries that would be dropped are removed, with those keep leaves
// out, and true is returned; without, false (nothing may be written).
bool ApplyTargetRules(WordTable& table, const FileKind& target, const CodePage& codePage,
                      const std::string& source, bool force, const char* remedy = kForceRemedy,
                      std::vector<bool> keep = {}) {
    const bool leavesOut = std::find(keep.begin(), keep.end(), false) != keep.end();
    keep.resize(table.size(), true);
    // Checked in parts side by side, in entry order (the texts lie in the order they were
    // read); the refusals are reported in file order.
    const unsigned parts = SideBySideParts(table.size());
    std::vector<std::vector<std::pair<std::size_t, Refusal>>> found(parts);
    RunSideBySide(parts, [&](unsigned k) {
        for (std::size_t i = PartStart(table.size(), parts, k);
             i < PartStart(table.size(), parts, k + 1); ++i) {
            if (!keep[i])
                continue;
            if (std::optional<Refusal> refusal =
                    RefusalOf(target, table.First(i), table.Second(i), codePage))
                found[k].emplace_back(i, std::move(*refusal));
        }
    });
    std::size_t refused = 0;
    for (const auto& part : found) {
        for (const auto& [i, refusal] : part) {
            ++refused;
            const bool dropped = refusal.effect == Refusal::Effect::dropped;
            Error(Located(NameOf(source), Finding::Place::line, table.lines[i]) +
                  (dropped ? "dropped" : "changed") + ": " + QuoteForMessage(table.First(i)) +
                  (table.shape == Shape::words ? "" : " " + QuoteForMessage(table.Second(i))) +
                  ": " + refusal.rule + ".");
            if (dropped)
                keep[i] = false;
        }
    }
    if (refused > 0 && !force) {
        Error(CountText(refused) + " cannot be held as they are by the kind " +
              std::string(target.name) + "; nothing was written (" + remedy + ").");
        return false;
    }
    if (leavesOut || std::find(keep.begin(), keep.end(), false) != keep.end())
        KeepEntries(table, keep);
    return true;
}

// A text table's second column with content is not dropped silently: it may hold the correct
// words. Without force, nothing is written.
bool FitForTarget(WordTable& table, const FileKind& target, const std::string& source, bool force) {
    bool dropped = false;
    const Status fit = FitToShape(table, target, &dropped);
    if (!fit.ok()) {
        Error(NameOf(source) + ": " + fit.message());
        return false;
    }
    if (dropped && !force) {
        Error(NameOf(source) + ": the kind " + std::string(target.name) +
              " holds words only: the second column would be lost; nothing was written "
              "(--force drops it).");
        return false;
    }
    if (dropped)
        Notice(NameOf(source) + ": the second column is dropped: the kind " +
               std::string(target.name) + " holds words only.");
    return true;
}

// A Gboard export gives a list of words the word of every entry (shortcut or not), and a
// dictionary of pairs its shortcuts: a word alone is no pair, so it is reported and, without
// force, nothing is written.
bool FitGboardRows(WordTable& table, const FileKind& source, const FileKind& target,
                   const std::string& name, bool force) {
    const Shape want = target.format->RowShape();
    if (source.format != &GboardFormat() || want == Shape::columns)
        return true;
    if (want == Shape::words || want == Shape::weighted) {
        KeepGboardWords(table.rows);
        table.shape = Shape::words;
        return true;
    }
    if (want != Shape::pairs)
        return true;
    WordTable pairs = table.EmptyCopy();
    std::size_t alone = 0;
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (!table.Second(i).empty()) {
            pairs.Append(table.First(i), table.Second(i), table.lines[i]);
            continue;
        }
        ++alone;
        Error(NameOf(name) + ":" + std::to_string(table.lines[i]) + ": dropped: " +
              QuoteForMessage(table.First(i)) + ": a word without a shortcut is no pair.");
    }
    if (alone > 0 && !force) {
        Error(CountText(alone) + " cannot be held by the kind " + std::string(target.name) +
              "; nothing was written (--force writes the pairs alone).");
        return false;
    }
    pairs.shape = Shape::pairs;
    table = std::move(pairs);
    return true;
}

// The lines of a table's entries only name them in messages, and none come once its entries
// are checked: their memory goes before the output is made.
void ForgetLines(WordTable& table) {
    table.lines = std::vector<std::uint32_t>();
}

}  // namespace

int RunShow(const CommonOptions& options, const std::string& file, OutputFormat format) {
    quietRun = options.quiet;
    if (options.header && format == OutputFormat::json) {
        Error("--header is for TSV and CSV: JSON names the columns in every object.");
        return kExitUsage;
    }
    const CodePage* codePage = nullptr;
    Device device;
    if (!FindDevice(options, &device, &codePage))
        return kExitUsage;
    const FileKind* kind = KindFor(device, options.kind, file, "--kind");
    if (kind == nullptr)
        return kExitUsage;
    Files files(device);
    if (!options.output.empty() && WritesOverAnInput(files, options.output, {file}))
        return kExitUsage;
    WordTable table;
    if (!ReadFileTable(files, file, *kind, *codePage, &table, nullptr))
        return kExitData;
    if (!options.asStored)
        SortTable(table);
    const bool acronyms = kind->name == "acronyms";
    std::vector<std::string> out;
    if (format == OutputFormat::json) {
        out.push_back(FormatJson(table, acronyms));
    } else {
        const FileKind& asKind = format == OutputFormat::csv ? CsvKind() : TsvKind();
        // A TAB or line break in a field would break TSV's table: refused, with its line.
        if (!ApplyTargetRules(table, asKind, *codePage, file, false, "--csv or --json hold it"))
            return kExitData;
        ForgetLines(table);
        std::string header;
        if (options.header) {
            header = FormatHeaderRow(table, acronyms,
                                     format == OutputFormat::csv ? TextKind::csv : TextKind::tsv);
        }
        // A text table's write cannot fail.
        (void)WriteTableParts(table, asKind, *codePage, WriteSettings(), &out);
        out.insert(out.begin(), std::move(header));
    }
    const std::string destination = options.output.empty() ? "-" : options.output;
    const Status written = files.Write(destination, out);
    if (!written.ok()) {
        Error(written.message());
        return kExitData;
    }
    return kExitOk;
}

int RunConvert(const CommonOptions& options, const std::string& in, const std::string& out,
               const std::string& to, MarkChoice markChoice) {
    quietRun = options.quiet;
    const CodePage* codePage = nullptr;
    Device device;
    if (!FindDevice(options, &device, &codePage))
        return kExitUsage;
    const FileKind* source = KindFor(device, options.kind, in, "--kind");
    const FileKind* target = source != nullptr ? KindFor(device, to, out, "--to") : nullptr;
    if (source == nullptr || target == nullptr)
        return kExitUsage;
    if (!target->format->CanWrite()) {
        Error("acronym files are read only.");
        return kExitUsage;
    }
    Files files(device);
    if (WritesOverAnInput(files, out, {in}))
        return kExitUsage;
    if (!options.dryRun && !files.Hold(out))
        return kExitData;
    if (const std::optional<std::string> backup = files.StandInBackup(out, *target)) {
        // Rectina deletes the backup once a dictionary is beside it: the entries only the
        // backup holds would be gone.
        Error(out + " is missing and its backup " + *backup +
              " holds the dictionary; nothing was written (merge into " + out + " instead).");
        return kExitData;
    }
    WordTable table;
    std::size_t size = 0;
    ProgressBar progress(3, !options.quiet);
    progress.Step("reading " + NameOf(in));
    std::vector<Finding> findings;
    if (!ReadInputTable(files, options, in, *source, *codePage, &table, &findings, &size))
        return kExitData;
    const std::size_t readLosses = ReportReadLosses(NameOf(in), findings);
    ProgressBar* bar = size >= kProgressBytes ? &progress : nullptr;
    if (!FitGboardRows(table, *source, *target, in, options.force) ||
        !FitForTarget(table, *target, in, options.force))
        return kExitData;
    // Sorted first: the repeats of a word are then found beside it, and the entries dropped
    // below leave the order without a copy of the table.
    if (bar)
        bar->Step("sorting " + CountText(table.size()));
    if (!options.asStored)
        SortTable(table);
    // Repeats that the target's reader would drop are left out with the entries its rule
    // drops, in one step.
    std::vector<bool> keep;
    if (target->format->ReadsWordOnce()) {
        // The target's reader takes a word once: a repeat with another weight would be lost.
        const std::vector<std::uint32_t> first = FirstOfEachEntry(table);
        const auto conflicts = ConflictingRepeats(table, first);
        for (const auto& [entry, earlier] : conflicts) {
            Error(NameOf(in) + ":" + std::to_string(table.lines[entry]) +
                  ": dropped: " + QuoteForMessage(table.First(entry)) + " " +
                  QuoteForMessage(table.Second(entry)) + ": a repeat of line " +
                  std::to_string(table.lines[earlier]) + " (the reader takes a word once).");
        }
        if (!conflicts.empty() && !options.force) {
            Error(CountText(conflicts.size()) + " cannot be held as they are by the kind " +
                  std::string(target->name) +
                  "; nothing was written (--force writes what it can hold).");
            return kExitData;
        }
        keep = FirstsOf(first);
    }
    if (!ApplyTargetRules(table, *target, *codePage, in, options.force, kForceRemedy,
                          std::move(keep)))
        return kExitData;
    if (readLosses > 0 && !options.force) {
        RefuseReadLosses(in, readLosses);
        return kExitData;
    }
    if (target->format->IsDeviceKind() && table.size() == 0) {
        Error(NameOf(in) +
              ": no entries: a device file is never written empty (the programs "
              "delete it instead); nothing was written.");
        return kExitData;
    }
    if (target->format->HasOptionalMark()) {
        if (markChoice == MarkChoice::yes) {
            table.mark = ByteOrderMark::present;
        } else if (markChoice == MarkChoice::no) {
            table.mark = ByteOrderMark::absent;
        } else if (!source->format->HasOptionalMark()) {
            // As the program does: the mark of the file it replaces, none for a new file.
            table.mark = files.Head(out).starts_with("\xFF\xFE") ? ByteOrderMark::present
                                                                 : ByteOrderMark::absent;
        }
    }
    if (bar)
        bar->Step("writing " + out);
    // A desktop kind's file keeps what the rows do not carry (an archive's other members, a
    // list's language) from the file it replaces.
    std::string previous;
    if (!target->format->IsDeviceKind() && !IsTextTable(*target) && files.Exists(out)) {
        if (const Status read = files.Read(out, &previous); !read.ok()) {
            Error(read.message() + " Nothing was written.");
            return kExitData;
        }
    }
    ForgetLines(table);
    std::vector<std::string> written;
    if (const Status made =
            WriteTableParts(table, *target, *codePage, {previous, options.locale}, &written);
        !made.ok()) {
        Error(out + ": " + made.message() + "; nothing was written.");
        return kExitData;
    }
    if (options.dryRun) {
        // What a write would find first: a missing folder, a folder or a read-only file.
        const Status writable = files.CheckWritable(out);
        if (!writable.ok()) {
            Error(writable.message() + " Nothing would be written.");
            return kExitData;
        }
        std::size_t bytes = 0;
        for (const std::string& part : written)
            bytes += part.size();
        Notice("would write " + CountText(table.size()) + " (" + std::to_string(bytes) +
               " bytes) to " + out + " as " + std::string(target->name) + "; nothing was written.");
        return kExitOk;
    }
    const Status status = files.Write(out, written);
    if (!status.ok()) {
        Error(status.message());
        return kExitData;
    }
    if (bar)
        bar->Finish("written " + out);
    return kExitOk;
}

int RunMerge(const CommonOptions& options, const std::string& targetPath,
             const std::vector<std::string>& inputs, const std::string& from, Prefer prefer,
             bool backup, bool create) {
    quietRun = options.quiet;
    const CodePage* codePage = nullptr;
    Device device;
    if (!FindDevice(options, &device, &codePage))
        return kExitUsage;
    if (targetPath == "-") {
        Error("the target must be a file (write the result elsewhere with -o).");
        return kExitUsage;
    }
    const FileKind* kind = KindFor(device, options.kind, targetPath, "--kind");
    if (kind == nullptr)
        return kExitUsage;
    if (!kind->format->CanWrite()) {
        Error("acronym files are read only.");
        return kExitUsage;
    }
    std::vector<const FileKind*> inputKinds;
    for (const std::string& input : inputs) {
        const FileKind* inputKind = KindFor(device, from, input, "--from");
        if (inputKind == nullptr)
            return kExitUsage;
        inputKinds.push_back(inputKind);
    }

    Files files(device);
    if (!options.output.empty()) {
        // -o leaves TARGET as it is: it may not name TARGET or an input either.
        std::vector<std::string> read = inputs;
        read.insert(read.begin(), targetPath);
        if (WritesOverAnInput(files, options.output, read))
            return kExitUsage;
    }
    const bool exists =
        files.Exists(targetPath) || files.StandInBackup(targetPath, *kind).has_value();
    // A mistyped TARGET is not taken for an empty list.
    if (!exists && !create) {
        Error(targetPath + ": no such file; nothing was written (--create makes it).");
        return kExitData;
    }
    // Held before it is read: a merge that another writer's save overtook would lose that
    // save's words.
    if (!options.dryRun && !files.Hold(options.output.empty() ? targetPath : options.output))
        return kExitData;
    ProgressBar progress(static_cast<int>(inputs.size()) + 3, !options.quiet);
    progress.Step("reading " + targetPath);
    WordTable target;
    target.shape = kind->format->RowShape();
    // The target's bytes are kept only where they are written again: into the backup, and
    // into a desktop kind's file, which keeps what its rows do not carry.
    std::string oldBytes;
    const bool writesTarget = options.output.empty() || options.output == targetPath;
    const bool keepsOldBytes = (backup && writesTarget) || !kind->format->IsDeviceKind();
    if (exists) {
        std::vector<Finding> findings;
        if (!ReadFileTable(files, targetPath, *kind, *codePage, &target, &findings,
                           keepsOldBytes ? &oldBytes : nullptr))
            return kExitData;
        // Rewriting the target drops whatever its reader skipped: refuse that loss.
        std::size_t lost = 0;
        for (const Finding& finding : findings) {
            if (finding.effect == Finding::Effect::note)
                continue;
            ++lost;
            Error(FindingText(targetPath, finding));
        }
        if (lost > 0 && !options.force) {
            Error(targetPath +
                  ": rewriting it would lose what is listed above; nothing was "
                  "written (--force merges anyway).");
            return kExitData;
        }
        if (target.shape == Shape::columns)
            target.shape = kind->format->RowShape();
    }
    MergeCounts total;
    for (std::size_t k = 0; k < inputs.size(); ++k) {
        progress.Step("merging " + NameOf(inputs[k]));
        WordTable input;
        std::vector<Finding> findings;
        if (!ReadInputTable(files, options, inputs[k], *inputKinds[k], *codePage, &input,
                            &findings))
            return kExitData;
        const std::size_t readLosses = ReportReadLosses(NameOf(inputs[k]), findings);
        if (!FitGboardRows(input, *inputKinds[k], *kind, inputs[k], options.force) ||
            !FitForTarget(input, *kind, inputs[k], options.force))
            return kExitData;
        if (!ApplyTargetRules(input, *kind, *codePage, inputs[k], options.force))
            return kExitData;
        if (readLosses > 0 && !options.force) {
            RefuseReadLosses(inputs[k], readLosses);
            return kExitData;
        }
        if (target.shape != input.shape)
            target.shape = input.shape;
        const MergeCounts counts = MergeInto(target, input, prefer);
        total.added += counts.added;
        total.updated += counts.updated;
        total.unchanged += counts.unchanged;
    }
    if (target.size() == 0) {
        Error("no entries: a device file is never written empty; nothing was written.");
        return kExitData;
    }
    progress.Step("sorting " + CountText(target.size()));
    // The merge leaves the table in its sorted order.
    if (options.asStored)
        target.order.clear();
    else if (target.order.size() != target.size())
        SortTable(target);
    const std::string out = options.output.empty() ? targetPath : options.output;
    std::string bytes;
    if (const Status made =
            WriteTable(target, *kind, *codePage, {oldBytes, options.locale}, &bytes);
        !made.ok()) {
        Error(out + ": " + made.message() + "; nothing was written.");
        return kExitData;
    }
    // The summary says what the file now holds, so it comes only after a write that worked.
    const std::string summary = out + ": " + CountText(target.size()) + ": " +
                                std::to_string(total.added) + " added, " +
                                std::to_string(total.updated) + " updated, " +
                                std::to_string(total.unchanged) + " already there";
    if (options.dryRun) {
        const Status writable = files.CheckWritable(out);
        if (!writable.ok()) {
            Error(writable.message() + " Nothing would be written.");
            return kExitData;
        }
        Notice(summary + "; nothing was written.");
        return kExitOk;
    }
    // The backup replaced is kept in memory: when the target then cannot be written, it is
    // put back, so that a failed merge changes nothing.
    const bool backUp = backup && exists && out == targetPath;
    const std::string backupPath = targetPath + ".bak";
    std::optional<std::string> oldBackup;
    if (backUp) {
        if (files.Exists(backupPath)) {
            oldBackup.emplace();
            const Status read = files.Read(backupPath, &*oldBackup);
            if (!read.ok()) {
                Error(read.message() + " Nothing was written.");
                return kExitData;
            }
        }
        const Status saved = files.WriteBackup(backupPath, oldBytes);
        if (!saved.ok()) {
            Error(saved.message() + " Nothing was written.");
            return kExitData;
        }
    }
    progress.Step("writing " + out);
    const Status status = files.Write(out, bytes);
    if (!status.ok()) {
        Error(status.message());
        if (backUp) {
            const Status restored =
                oldBackup ? files.WriteBackup(backupPath, *oldBackup) : files.Delete(backupPath);
            if (!restored.ok())
                Error(restored.message() + " " + backupPath + " holds the old " + targetPath + ".");
        }
        return kExitData;
    }
    progress.Finish("written " + out);
    Notice(summary + ".");
    return kExitOk;
}

int RunCheck(const CommonOptions& options, const std::vector<std::string>& paths) {
    quietRun = options.quiet;
    const CodePage* codePage = nullptr;
    Device device;
    if (!FindDevice(options, &device, &codePage))
        return kExitUsage;
    std::vector<const FileKind*> kinds;
    for (const std::string& path : paths) {
        const FileKind* kind = KindFor(device, options.kind, path, "--kind");
        if (kind == nullptr)
            return kExitUsage;
        if (IsTextTable(*kind) || !kind->format->CanWrite()) {
            Error(NameOf(path) + ": the kind " + std::string(kind->name) +
                  " is not saved by the programs; nothing to check.");
            return kExitUsage;
        }
        kinds.push_back(kind);
    }
    Files files(device);
    bool lossy = false;
    for (std::size_t k = 0; k < paths.size(); ++k) {
        std::string bytes;
        const std::optional<std::string> backup = files.StandInBackup(paths[k], *kinds[k]);
        if (backup) {
            Notice(paths[k] + " is missing, so its backup " + *backup +
                   " is read, as Rectina reads it.");
        }
        const Status read = files.Read(backup.value_or(paths[k]), &bytes);
        if (!read.ok()) {
            Error(read.message());
            lossy = true;
            continue;
        }
        // The findings are the read's own: what the program's reader drops or changes.
        WordTable table;
        std::vector<Finding> findings;
        (void)ReadTable(std::move(bytes), *kinds[k], *codePage, &table, &findings);
        std::size_t dropped = 0;
        std::size_t changed = 0;
        for (const Finding& finding : findings) {
            if (!options.quiet) {
                std::cout << Located(NameOf(paths[k]), finding.place, finding.number)
                          << EffectName(finding.effect) << ": " << finding.what << ": "
                          << finding.rule << '\n';
            }
            dropped += finding.effect == Finding::Effect::dropped;
            changed += finding.effect == Finding::Effect::changed;
        }
        if (!options.quiet) {
            std::cout << NameOf(paths[k]) << ": " << kinds[k]->name << ", "
                      << CountText(table.size()) << " kept, " << dropped << " dropped, " << changed
                      << " changed on the next save\n";
        }
        lossy = lossy || dropped > 0 || changed > 0;
    }
    // A report that did not reach its reader checked nothing for them.
    std::cout.flush();
    if (!std::cout) {
        Error("Cannot write standard output.");
        return kExitData;
    }
    return lossy ? kExitData : kExitOk;
}

}  // namespace wordtools
