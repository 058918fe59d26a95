/*
 * Decides whether a path reaches one of the suite's fixed files and, if so, builds the load result
 * that refuses it. RefuseFixedFileOfAnother asks OwnerOfFixedFile, which walks the table and
 * compares each entry first as path text, then by file identity. The table is constant and nothing
 * is cached, so each call looks at the file system afresh.
 */
#include "core/shell/SuiteFiles.h"

#include <vector>

namespace wordtools {

namespace {

struct FixedFile {
    const char16_t* path;
    const char16_t* program;
    const char16_t* what;
};

// Searched from the top, and the first match names the owner. The program and what texts end up in
// the refusal message.
constexpr FixedFile kFixedFiles[] = {
    {kCompletionListFile, u"Complora", u"word completion list"},
    {kAutoCorrectFile, u"Rectina", u"auto-correction dictionary"},
    {kAutoCorrectWorkingCopy, u"Rectina", u"auto-correction working copy"},
    {kAutoCorrectBackup, u"Rectina", u"auto-correction backup"},
    {kAutoCorrectStaged, u"Rectina", u"auto-correction staged dictionary"},
    {kAutoCorrectVariantFile, u"Rectina", u"auto-correction dictionary"},
    {kAutoCorrectVariantWorkingCopy, u"Rectina", u"auto-correction working copy"},
    {kAutoCorrectVariantBackup, u"Rectina", u"auto-correction backup"},
    {kAutoCorrectVariantStaged, u"Rectina", u"auto-correction staged dictionary"},
    {kPhonePadDictionaryFile, u"Padlore", u"Phone Pad dictionary"},
    {kPhonePadMarkerFile, u"Padlore", u"Phone Pad install marker"},
    {kRegistryFile, u"the device", u"registry"},
    {kProfileFile, u"the device", u"profile"},
};

// The components of a device path, empty ones left out.
std::vector<TextView> Components(TextView path) {
    // The views point into path's characters, so they must not outlive them.
    std::vector<TextView> parts;
    std::size_t start = 0;
    // A trailing backslash leaves start equal to size(), which yields one empty component that is
    // skipped; after the last component start becomes size() + 1 and the loop ends.
    // "\Windows\\a.txt" gives "Windows" and "a.txt".
    while (start <= path.size()) {
        std::size_t end = path.find(u'\\', start);
        if (end == TextView::npos)
            end = path.size();
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

bool SamePathText(TextView a, TextView b) {
    const std::vector<TextView> first = Components(a);
    const std::vector<TextView> second = Components(b);
    if (first.size() != second.size())
        return false;
    for (std::size_t i = 0; i < first.size(); ++i) {
        if (!EqualsIgnoreCase(first[i], second[i]))
            return false;
    }
    return true;
}

}  // namespace

std::optional<FixedFileOwner> OwnerOfFixedFile(FileSystem& files, const Text& path) {
    // Without a stamp, as when no regular file is there yet, only the path text can match.
    const std::optional<FileStamp> stamp = files.Stamp(path);
    for (const FixedFile& file : kFixedFiles) {
        bool same = SamePathText(path, file.path);
        // The entry is stamped only when the text differs, which catches a link or another route
        // to the same file.
        if (!same && stamp) {
            const std::optional<FileStamp> other = files.Stamp(file.path);
            // Size and modification time are left out on purpose: device and inode alone identify
            // the file, even if it is written between the two stamps.
            same = other && other->device == stamp->device && other->inode == stamp->inode;
        }
        if (same)
            return FixedFileOwner{file.program, file.what};
    }
    return std::nullopt;
}

std::optional<LoadResult> RefuseFixedFileOfAnother(FileSystem& files, const Text& path,
                                                   TextView ownFile) {
    const std::optional<FixedFileOwner> owner = OwnerOfFixedFile(files, path);
    if (!owner)
        return std::nullopt;
    // The comparison relies on the exact program text used in the table; other owners become, for
    // example, "Rectina's ".
    const Text whose =
        owner->program == u"the device" ? Text(u"the device's ") : owner->program + u"'s ";
    LoadResult refused;
    refused.outcome = LoadOutcome::unreadable;
    refused.status = Status::InvalidArgument(ToUtf8(u"The registry names " + path + u", which is " +
                                                    whose + owner->what + u", not " +
                                                    Text(ownFile) + u"; it is left as it is."));
    return refused;
}

}  // namespace wordtools
