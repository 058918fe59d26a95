#pragma once
// Orthex's one dialog: the single-column list editor over the spell checker's custom
// dictionary, at the path the registry names, with the soft-reset offer after every save that
// worked. It is WordListDialog with Orthex's profile and hooks; it does not draw.

#include "core/wordlist/WordListDialog.h"

namespace wordtools {

class SpellCheckEditorDialog : public WordListDialog {
public:
    explicit SpellCheckEditorDialog(Platform& platform);
};

}  // namespace wordtools
