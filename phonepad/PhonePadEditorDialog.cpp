/*
 * Connects the general word list dialog to the Phone Pad dictionary by handing it a profile and a
 * set of hooks, which forward to the dictionary's functions.
 */
#include "phonepad/PhonePadEditorDialog.h"

#include "phonepad/PhonePadDictionary.h"
#include "phonepad/PhonePadProfile.h"

namespace wordtools {

namespace {

// Both loads write dictionary_ and every save reads it, so one hooks object must serve the whole
// run; the latest load decides the mark.
class PhonePadHooks : public WordListHooks {
public:
    explicit PhonePadHooks(Platform& platform) : files_(platform.files) {}

    bool IsInstalled() override { return IsPhonePadInstalled(files_); }
    Status WhyNotInstalled() override { return files_.LookFor(kPhonePadInstallMarker); }
    LoadResult LoadDeviceFile(RowStore& rows) override {
        return LoadPhonePadDictionary(files_, dictionary_, rows);
    }
    LoadResult LoadDeviceFileForList(RowStore& rows, bool& sorted) override {
        // Set whatever the outcome: a failed load leaves no rows, which count as sorted.
        sorted = true;
        return LoadPhonePadDictionary(files_, dictionary_, rows, RowOrder::list);
    }
    SaveResult SaveDeviceFile(const RowStore& rows) override {
        return SavePhonePadDictionary(files_, dictionary_, rows);
    }

private:
    FileSystem& files_;
    // Whether the file read at start had its byte-order mark, for every save of the run.
    PhonePadDictionary dictionary_;
};

}  // namespace

PhonePadEditorDialog::PhonePadEditorDialog(Platform& platform)
    : WordListDialog(platform, PhonePadProfile(), std::make_unique<PhonePadHooks>(platform)) {}

}  // namespace wordtools
