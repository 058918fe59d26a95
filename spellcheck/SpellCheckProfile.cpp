#include "spellcheck/SpellCheckProfile.h"

#include "core/shell/ShellOperations.h"

namespace wordtools {

Text SpellCheckAboutText() {
    return EditorAboutText(kSpellCheckVersion);
}

}  // namespace wordtools
