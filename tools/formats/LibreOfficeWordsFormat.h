#pragma once
// LibreOffice's user dictionary (standard.dic and the other .dic files of its wordbook folder):
// UTF-8, the line "OOoUserDict1", the lines "lang: TAG" ("<none>": all languages) and
// "type: positive" (or "negative"), the line "---", then one word a line. A negative
// dictionary lists words to be flagged, with their replacements: it is refused as a list of
// words. It is told from the device's .dic exchange lists by its first line, so the kind table
// tries it before them. See doc/formats/libreoffice-user-dictionary.md.

#include "core/format/FileFormat.h"

namespace wordtools {

const FileFormat& LibreOfficeWordsFormat();

}  // namespace wordtools
