#pragma once
// Aspell's personal word list (.pws): the first line "personal_ws-1.1 LANG COUNT [ENCODING]",
// then one word a line. A list without an encoding is ISO-8859-1, as Aspell reads it; one is
// written in UTF-8, with the count of its words and the language of --locale, else of the list
// it replaces, else "en". See doc/formats/aspell-personal-word-list.md.

#include "core/format/FileFormat.h"

namespace wordtools {

const FileFormat& AspellFormat();

}  // namespace wordtools
