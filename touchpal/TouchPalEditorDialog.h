#pragma once
// Keyweave's one dialog: the single-column list editor over the TouchPal user dictionary, found
// through the registry in one of its two layouts, and refused when neither install entry names
// a folder. It is WordListDialog with Keyweave's profile and hooks; it does not draw.

#include "core/wordlist/WordListDialog.h"

namespace wordtools {

class TouchPalEditorDialog : public WordListDialog {
public:
    explicit TouchPalEditorDialog(Platform& platform);
};

}  // namespace wordtools
