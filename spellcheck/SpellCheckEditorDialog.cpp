#include "spellcheck/SpellCheckEditorDialog.h"

#include "core/shell/SuiteFiles.h"
#include "spellcheck/CustomDictionary.h"
#include "spellcheck/SpellCheckProfile.h"

namespace wordtools {

namespace {

class SpellCheckHooks : public WordListHooks {
public:
    explicit SpellCheckHooks(Platform& platform) : platform_(platform) {}

    // No install check: the spell checker is part of the system.
    LoadResult LoadDeviceFile(RowStore& rows) override {
        // The path is fixed here, once, for every save of the run.
        LocateCustomDictionary(platform_.registry, platform_.codePage, dictionary_);
        if (std::optional<LoadResult> refused =
                RefuseFixedFileOfAnother(platform_.files, dictionary_.path, u"a custom dictionary"))
            return *refused;
        return LoadCustomDictionary(platform_.files, platform_.codePage, dictionary_, rows);
    }
    SaveResult SaveDeviceFile(const RowStore& rows) override {
        return SaveCustomDictionary(platform_.files, platform_.codePage, dictionary_, rows);
    }
    // The spell checker takes the new list up after a restart.
    void AfterSave(WordListDialog& dialog) override { dialog.OfferSoftReset(); }

private:
    Platform& platform_;
    CustomDictionary dictionary_;
};

}  // namespace

SpellCheckEditorDialog::SpellCheckEditorDialog(Platform& platform)
    : WordListDialog(platform, SpellCheckProfile(), std::make_unique<SpellCheckHooks>(platform)) {}

}  // namespace wordtools
