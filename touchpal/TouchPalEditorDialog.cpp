#include "touchpal/TouchPalEditorDialog.h"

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
    LoadResult LoadDeviceFile(RowStore& rows) override {
        return LoadTouchPalDictionary(platform_.files, platform_.codePage, dictionary_, rows);
    }
    SaveResult SaveDeviceFile(const RowStore& rows) override {
        return SaveTouchPalDictionary(platform_.files, platform_.codePage, dictionary_, rows);
    }

private:
    Platform& platform_;
    TouchPalDictionary dictionary_;
};

}  // namespace

TouchPalEditorDialog::TouchPalEditorDialog(Platform& platform)
    : WordListDialog(platform, Profile(), std::make_unique<TouchPalHooks>(platform)) {}

WordListProfile TouchPalEditorDialog::Profile() {
    WordListProfile p;
    p.caption = kTouchPalCaption;
    p.menuBarId = kTouchPalMenuId;
    p.firstWordChar = kTouchPalFirstWordChar;
    p.lastWordChar = kTouchPalLastWordChar;
    p.fileMinWordLength = kTouchPalFileMinWordLength;
    p.minWordLength = kTouchPalMinWordLength;
    p.lengthMessage = kTouchPalLengthMessage;
    p.saveQuestion = kTouchPalSaveQuestion;
    p.notInstalledMessage = kTouchPalNotInstalledMessage;
    p.deviceFileName = u"The TouchPal dictionary";
    p.filter = kTouchPalFilter;
    p.exportDefaultExtension = kTouchPalExportDefaultExtension;
    p.exportDefaultFileName = kTouchPalExportDefaultFileName;
    p.importDefaultExtension = kTouchPalImportDefaultExtension;
    p.version = kTouchPalVersion;
    p.aboutText = TouchPalAboutText;
    return p;
}

}  // namespace wordtools
