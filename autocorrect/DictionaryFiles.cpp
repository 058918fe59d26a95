#include "autocorrect/DictionaryFiles.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "core/shell/ShellOperations.h"
#include "core/text/Utf16Le.h"

namespace wordtools {
namespace {

// Code units of the auto-correction text format (doc/formats/auto-correction-text.md).
constexpr char16_t kByteOrderMark = 0xFEFF;
constexpr char16_t kTab = u'\t';
constexpr char16_t kCarriageReturn = u'\r';
constexpr char16_t kLineFeed = u'\n';

// Reads the file at path; when found, its entries replace pairs (if it holds any). *parsed
// tells whether they did.
LoadResult ReadCorrectionPath(FileSystem& files, const Text& path, PairBuffer& pairs,
                              bool* parsed) {
    std::string bytes;
    const LoadResult load = ReadDeviceFile(files, path, &bytes);
    *parsed = load.outcome == LoadOutcome::found &&
              ParseCorrectionText(DecodeCorrectionText(bytes), pairs);
    return load;
}

}  // namespace

DictionaryPaths VariantDictionaryPaths() {
    return {u"\\Windows\\autocorrect.0409.txt", u"\\Temp\\autocorrect.0409.txt",
            u"\\Windows\\autocorrect2.0409.txt", u"\\Windows\\autocorrect.0409.txt.new"};
}

DictionaryPaths ChooseDictionaryPaths(SystemInfo& system, FileSystem& files) {
    if (IsNewerThanWindowsMobile5(system) && FileExists(files, kVariantDictionaryProbe)) {
        return VariantDictionaryPaths();
    }
    return {};
}

DictionaryLoad LoadDictionary(FileSystem& files, const DictionaryPaths& paths, PairBuffer& pairs) {
    bool parsed = false;
    DictionaryLoad load;
    LoadResult read{LoadOutcome::notFound, Status::Ok()};
    const bool copied = files.CopyFile(paths.dictionaryPath, paths.workingCopyPath, false).ok();
    if (copied)
        read = ReadCorrectionPath(files, paths.workingCopyPath, pairs, &parsed);
    if (!copied || read.outcome != LoadOutcome::found) {
        // Without a readable working copy the list would start empty and the next save would
        // replace an existing dictionary by the few entries typed since; read it directly.
        read = ReadCorrectionPath(files, paths.dictionaryPath, pairs, &parsed);
    }
    if (read.outcome == LoadOutcome::notFound && files.Length(paths.backupPath)) {
        // A save died after moving the old dictionary aside: the backup is all there is.
        read = ReadCorrectionPath(files, paths.backupPath, pairs, &parsed);
        if (read.outcome == LoadOutcome::found)
            load.source = DictionarySource::backup;
    }
    static_cast<LoadResult&>(load) = std::move(read);
    DeleteWorkingCopy(files, paths);
    // A staged dictionary is whole, but its save was never confirmed by the rename.
    DeleteFileQuietly(files, paths.stagingPath);
    // A backup without a readable dictionary beside it may be the only copy left; it stays.
    if (load.outcome == LoadOutcome::found && load.source == DictionarySource::dictionary) {
        // A backup moved aside from a read-only dictionary is read-only too; left in place it
        // would block the next move-aside for good.
        (void)files.ResetAttributes(paths.backupPath);
        DeleteFileQuietly(files, paths.backupPath);
    }
    return load;
}

bool ReadCorrectionFile(FileSystem& files, const DictionaryPaths& paths, PairBuffer& pairs) {
    bool parsed = false;
    ReadCorrectionPath(files, paths.workingCopyPath, pairs, &parsed);
    return parsed;
}

Text DecodeCorrectionText(std::string_view bytes) {
    DecodedUtf16 decoded = DecodeUtf16Le(bytes);
    // The mark belongs to the text of this format: ParseCorrectionText drops exactly one.
    if (decoded.byteOrderMark == ByteOrderMark::present)
        decoded.text.insert(decoded.text.begin(), kByteOrderMark);
    return std::move(decoded.text);
}

bool ParseCorrectionText(TextView text, PairBuffer& pairs) {
    if (!text.empty() && text.front() == kByteOrderMark)
        text.remove_prefix(1);

    PairBuffer read;
    read.Reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), kLineFeed)) + 1);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(kLineFeed, start);
        if (end == TextView::npos)
            end = text.size();
        const TextView line = text.substr(start, end - start);
        start = end + 1;

        const std::size_t tab = line.find(kTab);
        if (tab == TextView::npos)
            continue;
        // The CR of a CR LF line end goes with the other CRs and TABs of the correct word.
        const TextView rest = line.substr(tab + 1);
        Text correct;
        correct.reserve(rest.size());
        for (char16_t unit : rest) {
            if (unit != kCarriageReturn && unit != kTab)
                correct.push_back(unit);
        }
        read.Append(Text(line.substr(0, tab)), std::move(correct));
    }
    if (read.empty())
        return false;
    pairs = std::move(read);
    return true;
}

std::string FormatCorrectionFile(const PairBuffer& pairs) {
    const std::vector<Text>& originals = pairs.first();
    const std::vector<Text>& corrects = pairs.second();
    std::size_t units = 1;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        units += originals[i].size() + corrects[i].size() + 3;
    }
    std::string bytes;
    bytes.reserve(units * 2);
    AppendUtf16Le(TextView(&kByteOrderMark, 1), bytes);
    const char16_t tab[] = {kTab};
    const char16_t lineEnd[] = {kCarriageReturn, kLineFeed};
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        AppendUtf16Le(originals[i], bytes);
        AppendUtf16Le(TextView(tab, 1), bytes);
        AppendUtf16Le(corrects[i], bytes);
        AppendUtf16Le(TextView(lineEnd, 2), bytes);
    }
    return bytes;
}

SaveResult WriteDictionary(FileSystem& files, const DictionaryPaths& paths,
                           const PairBuffer& pairs) {
    return WriteOrDeleteDeviceFile(files, paths.dictionaryPath,
                                   pairs.empty() ? std::string() : FormatCorrectionFile(pairs),
                                   pairs.empty() ? ListContent::empty : ListContent::entries);
}

SaveResult SaveDictionary(FileSystem& files, const DictionaryPaths& paths,
                          const PairBuffer& pairs) {
    const SaveResult first = WriteDictionary(files, paths, pairs);
    if (first.outcome != SaveOutcome::failed)
        return first;

    // A dictionary that cannot be replaced in place (read-only, or held by the system) can
    // still be renamed; a fresh file then takes its name. With nothing to move aside, with
    // something there that is not a file (a folder, a pipe: renaming it would hide it for
    // good), or with an empty list that could not be deleted, the first error is the one.
    if (pairs.empty() || !files.Length(paths.dictionaryPath))
        return first;

    // The long write comes first, while the old dictionary still has its name; the two
    // renames after it leave no moment without a whole dictionary under one of the names.
    const Status staged = files.WriteFile(paths.stagingPath, FormatCorrectionFile(pairs));
    if (!staged.ok()) {
        return {SaveOutcome::failed,
                Status::IoError(first.status.message() + " " + staged.message())};
    }
    Status moved = files.RenameFile(paths.dictionaryPath, paths.backupPath);
    if (!moved.ok()) {
        DeleteFileQuietly(files, paths.stagingPath);
        return {SaveOutcome::failed, std::move(moved)};
    }
    Status placed = files.RenameFile(paths.stagingPath, paths.dictionaryPath);
    if (placed.ok())
        return {SaveOutcome::written, Status::Ok()};

    // Put the old dictionary back under its name, so a failed save changes nothing.
    DeleteFileQuietly(files, paths.stagingPath);
    if (files.RenameFile(paths.backupPath, paths.dictionaryPath).ok())
        return {SaveOutcome::failed, std::move(placed)};
    return {SaveOutcome::failed,
            Status::IoError(placed.message() + " The old dictionary is kept as " +
                            ToUtf8(paths.backupPath) + ".")};
}

void DeleteWorkingCopy(FileSystem& files, const DictionaryPaths& paths) {
    files.ResetAttributes(paths.workingCopyPath);
    files.DeleteFile(paths.workingCopyPath);
}

}  // namespace wordtools
