/*
 * Connects the shared word list dialog to the TouchPal dictionary through a set of hooks that the
 * dialog owns. IsInstalled has to run before a load or a save, because it fills the dictionary
 * record that both pass on. Both load hooks share one guarded path and differ only in the row
 * order they ask for.
 */
#include "touchpal/TouchPalEditorDialog.h"

#include "core/shell/SuiteFiles.h"
#include "touchpal/TouchPalDictionary.h"
#include "touchpal/TouchPalProfile.h"

namespace wordtools {

namespace {

class TouchPalHooks : public WordListHooks {
public:
    explicit TouchPalHooks(Platform& platform) : platform_(platform) {}

    // Also fixes where the dictionary is, and in which layout, for the whole run.
    bool IsInstalled() override {
        return IsTouchPalInstalled(platform_.registry, platform_.codePage, dictionary_);
    }
    LoadResult LoadDeviceFile(RowStore& rows) override { return Load(rows, RowOrder::file); }
    LoadResult LoadDeviceFileForList(RowStore& rows, bool& sorted) override {
        // Set before the load runs, so it is true even when Load refuses; it relies on
        // RowOrder::list giving sorted rows.
        sorted = true;
        return Load(rows, RowOrder::list);
    }
    SaveResult SaveDeviceFile(const RowStore& rows) override {
        return SaveTouchPalDictionary(platform_.files, platform_.codePage, dictionary_, rows);
    }

private:
    LoadResult Load(RowStore& rows, RowOrder order) {
        if (std::optional<LoadResult> refused = RefuseFixedFileOfAnother(
                platform_.files, dictionary_.location.path, u"a TouchPal dictionary"))
            return *refused;
        return LoadTouchPalDictionary(platform_.files, platform_.codePage, dictionary_, rows,
                                      order);
    }

    // Held by reference, so the platform must outlive the dialog and its hooks.
    Platform& platform_;
    TouchPalDictionary dictionary_;
};

}  // namespace

TouchPalEditorDialog::TouchPalEditorDialog(Platform& platform)
    : WordListDialog(platform, TouchPalProfile(), std::make_unique<TouchPalHooks>(platform)) {}

}  // namespace wordtools
