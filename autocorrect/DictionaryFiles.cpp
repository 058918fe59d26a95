#include "autocorrect/DictionaryFiles.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <utility>

#include "core/controls/LargeBlocks.h"
#include "core/controls/SideBySide.h"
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

LoadResult ReadCorrectionPath(FileSystem& files, const Text& path, RowStore& rows, bool* parsed) {
    std::string bytes;
    const LoadResult load = ReadDeviceFile(files, path, &bytes);
    *parsed = load.outcome == LoadOutcome::found && ParseCorrectionBytes(std::move(bytes), rows);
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

namespace {

// The start-up load for either carrier of the pairs.
template <class Pairs>
DictionaryLoad LoadInto(FileSystem& files, const DictionaryPaths& paths, Pairs& pairs) {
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

}  // namespace

DictionaryLoad LoadDictionary(FileSystem& files, const DictionaryPaths& paths, PairBuffer& pairs) {
    return LoadInto(files, paths, pairs);
}

DictionaryLoad LoadDictionary(FileSystem& files, const DictionaryPaths& paths, RowStore& rows) {
    return LoadInto(files, paths, rows);
}

bool ReadCorrectionFile(FileSystem& files, const DictionaryPaths& paths, PairBuffer& pairs) {
    bool parsed = false;
    ReadCorrectionPath(files, paths.workingCopyPath, pairs, &parsed);
    return parsed;
}

bool ReadCorrectionFile(FileSystem& files, const DictionaryPaths& paths, RowStore& rows) {
    bool parsed = false;
    ReadCorrectionPath(files, paths.workingCopyPath, rows, &parsed);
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

namespace {

// One entry read in place: where its texts start in the block, and their lengths.
struct PlacedEntry {
    std::size_t offset;
    std::size_t originalLength;
    std::size_t correctLength;
};

// Reads the lines of units [start, end) of the block in place, writing their entries' texts
// from unit `written` on (at or before where they are read) and appending the entries to
// placed. Returns true iff a U+0000 unit ended the text there.
bool ReadLinesInPlace(char16_t* block, std::size_t start, std::size_t end, std::size_t written,
                      std::vector<PlacedEntry>& placed) {
    const char* const in = reinterpret_cast<const char*>(block);
    const auto unitAt = [in](std::size_t i) {
        return static_cast<char16_t>(static_cast<unsigned char>(in[2 * i]) |
                                     (static_cast<unsigned char>(in[2 * i + 1]) << 8));
    };
    const auto put = [block, &written](char16_t unit) {
        std::memcpy(block + written, &unit, sizeof unit);
        ++written;
    };
    // Units moved as they stand: bytes in the host's order are the units themselves.
    const auto move = [block, in, &written](std::size_t from, std::size_t count) {
        std::memmove(block + written, in + 2 * from, 2 * count);
        written += count;
    };
    constexpr bool kUnitsAsBytes = std::endian::native == std::endian::little;
    while (start < end) {
        // One line: up to LF, or up to the U+0000 that ends the text, or the end.
        std::size_t lineEnd = start;
        std::size_t tab = TextView::npos;
        std::size_t dropped = 0;  // CRs and TABs after the first TAB
        bool ended = false;
        for (; lineEnd < end; ++lineEnd) {
            const char16_t unit = unitAt(lineEnd);
            if (unit > kCarriageReturn)
                continue;
            if (unit == kLineFeed)
                break;
            if (unit == u'\0') {
                ended = true;
                break;
            }
            if (unit == kTab || unit == kCarriageReturn) {
                if (tab != TextView::npos) {
                    ++dropped;
                } else if (unit == kTab) {
                    tab = lineEnd;
                }
            }
        }
        if (tab != TextView::npos) {
            const std::size_t offset = written;
            const std::size_t correctFrom = tab + 1;
            // The CR of a CR LF line end goes with the other CRs and TABs of the correct word.
            const bool onlyALastCr = dropped == 1 && unitAt(lineEnd - 1) == kCarriageReturn;
            if (kUnitsAsBytes && (dropped == 0 || onlyALastCr)) {
                move(start, tab - start);
                move(correctFrom, lineEnd - correctFrom - dropped);
            } else {
                for (std::size_t i = start; i < tab; ++i)
                    put(unitAt(i));
                for (std::size_t i = correctFrom; i < lineEnd; ++i) {
                    const char16_t unit = unitAt(i);
                    if (unit != kCarriageReturn && unit != kTab)
                        put(unit);
                }
            }
            placed.push_back({offset, tab - start, written - offset - (tab - start)});
        }
        if (ended)
            return true;
        start = lineEnd + 1;
    }
    return false;
}

}  // namespace

bool ParseCorrectionBytes(std::string bytes, RowStore& rows) {
    const std::size_t units = bytes.size() / 2;  // an odd last byte is ignored
    RowStore read;
    // The texts are written over the bytes they come from, each unit at or before the place
    // it was read from, so the file's buffer becomes the rows' text block.
    char16_t* const block = read.AdoptBlock(std::move(bytes));
    const char* const in = reinterpret_cast<const char*>(block);
    const auto isLineFeed = [in](std::size_t i) { return in[2 * i] == '\n' && in[2 * i + 1] == 0; };
    const std::size_t first = units > 0 && static_cast<unsigned char>(in[0]) == 0xFF &&
                                      static_cast<unsigned char>(in[1]) == 0xFE
                                  ? 1
                                  : 0;

    // A large file is read in parts side by side, each from the start of a line; every part
    // writes within its own units. A part that meets the U+0000 ending the text ends the
    // entries there.
    constexpr std::size_t kUnitsPerLine = 16;
    const unsigned parts = SideBySideParts(units / kUnitsPerLine);
    std::vector<std::size_t> starts{first};
    for (unsigned k = 1; k < parts; ++k) {
        std::size_t start = std::max(PartStart(units, parts, k), starts.back() + 1);
        while (start < units && !isLineFeed(start - 1))
            ++start;
        if (start >= units)
            break;
        starts.push_back(start);
    }
    starts.push_back(units);
    const auto pieces = static_cast<unsigned>(starts.size() - 1);
    std::vector<std::vector<PlacedEntry>> placed(pieces);
    std::vector<char> ended(pieces, 0);
    RunSideBySide(pieces, [&](unsigned k) {
        // A line of an entry takes a few units at least.
        placed[k].reserve((starts[k + 1] - starts[k]) / 8 + 1);
        ended[k] =
            ReadLinesInPlace(block, starts[k], starts[k + 1], k == 0 ? 0 : starts[k], placed[k]);
    });
    std::size_t entries = 0;
    for (unsigned k = 0; k < pieces; ++k) {
        entries += placed[k].size();
        if (ended[k])
            break;
    }
    read.Reserve(entries, 0);
    for (unsigned k = 0; k < pieces; ++k) {
        for (const PlacedEntry& entry : placed[k])
            read.CommitAdoptedRow(entry.offset, entry.originalLength, entry.correctLength);
        if (ended[k])
            break;
    }
    if (read.empty())
        return false;
    rows = std::move(read);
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

std::string FormatCorrectionFile(const RowStore& rows) {
    // The rows' texts lie all over the store once the rows are sorted; the parts are written
    // side by side, each at its place, found from the record lengths alone.
    const std::size_t count = rows.size();
    const unsigned parts = SideBySideParts(count);
    std::vector<std::size_t> start(parts + 1, 0);
    start[0] = 2;  // the byte-order mark
    RunSideBySide(parts, [&](unsigned k) {
        std::size_t units = 0;
        for (std::size_t i = PartStart(count, parts, k); i < PartStart(count, parts, k + 1); ++i) {
            const int row = static_cast<int>(i);
            units += rows.View(row, 0).size() + rows.View(row, 1).size() + 3;
        }
        start[k + 1] = 2 * units;
    });
    for (unsigned k = 0; k < parts; ++k)
        start[k + 1] += start[k];
    std::string bytes;
    bytes.reserve(start[parts]);
    AdviseLargeBlock(bytes.data(), start[parts]);
    bytes.resize(start[parts]);
    bytes[0] = static_cast<char>(kByteOrderMark & 0xFF);
    bytes[1] = static_cast<char>(kByteOrderMark >> 8);
    RunSideBySide(parts, [&](unsigned k) {
        char* out = bytes.data() + start[k];
        const auto put = [&out](char16_t unit) {
            *out++ = static_cast<char>(unit & 0xFF);
            *out++ = static_cast<char>(unit >> 8);
        };
        // Units copied as they stand where the host's order is the file's.
        const auto putText = [&](TextView text) {
            if constexpr (std::endian::native == std::endian::little) {
                std::memcpy(out, text.data(), 2 * text.size());
                out += 2 * text.size();
            } else {
                for (const char16_t unit : text)
                    put(unit);
            }
        };
        for (std::size_t i = PartStart(count, parts, k); i < PartStart(count, parts, k + 1); ++i) {
            const int row = static_cast<int>(i);
            putText(rows.View(row, 0));
            put(kTab);
            putText(rows.View(row, 1));
            put(kCarriageReturn);
            put(kLineFeed);
        }
    });
    return bytes;
}

namespace {

template <class Pairs>
SaveResult WriteFrom(FileSystem& files, const DictionaryPaths& paths, const Pairs& pairs) {
    return WriteOrDeleteDeviceFile(files, paths.dictionaryPath,
                                   pairs.empty() ? std::string() : FormatCorrectionFile(pairs),
                                   pairs.empty() ? ListContent::empty : ListContent::entries);
}

// The save with its move-aside, for either carrier of the pairs.
template <class Pairs>
SaveResult SaveFrom(FileSystem& files, const DictionaryPaths& paths, const Pairs& pairs) {
    if (pairs.empty()) {
        // A backup left by an earlier move-aside would be read back at the next start, which
        // finds no dictionary: the emptied list would come back. It goes first, so that a
        // failure leaves the dictionary as it was.
        (void)files.ResetAttributes(paths.backupPath);
        SaveResult backup =
            WriteOrDeleteDeviceFile(files, paths.backupPath, std::string(), ListContent::empty);
        if (backup.outcome == SaveOutcome::failed)
            return backup;
    }
    const SaveResult first = WriteFrom(files, paths, pairs);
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
    const Status staged = files.WriteScratchFile(paths.stagingPath, FormatCorrectionFile(pairs));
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

}  // namespace

SaveResult WriteDictionary(FileSystem& files, const DictionaryPaths& paths,
                           const PairBuffer& pairs) {
    return WriteFrom(files, paths, pairs);
}

SaveResult SaveDictionary(FileSystem& files, const DictionaryPaths& paths,
                          const PairBuffer& pairs) {
    return SaveFrom(files, paths, pairs);
}

SaveResult SaveDictionary(FileSystem& files, const DictionaryPaths& paths, const RowStore& rows) {
    return SaveFrom(files, paths, rows);
}

void DeleteWorkingCopy(FileSystem& files, const DictionaryPaths& paths) {
    files.ResetAttributes(paths.workingCopyPath);
    files.DeleteFile(paths.workingCopyPath);
}

}  // namespace wordtools
