#pragma once
// Padlore's one dialog: the single-column list editor over the Phone Pad user dictionary
// \Windows\IntelliPad.udb, refused when the input method's marker file is missing. It is
// WordListDialog with Padlore's profile and hooks; it does not draw.

#include "core/wordlist/WordListDialog.h"

namespace wordtools {

class PhonePadEditorDialog : public WordListDialog {
public:
    explicit PhonePadEditorDialog(Platform& platform);
};

}  // namespace wordtools
