#pragma once
// Rectina's auto-correction text as a format: the device dictionary (autocorrect*.txt) and the
// ".rtn" exchange file are the same bytes, UTF-16LE lines of an original word, a TAB and the
// correct word (doc/formats/auto-correction-text.md). Rows: column 0 the original word,
// column 1 the correct word.
//
// Read: a leading FF FE is dropped; every line (ended by LF, the last one by the end of the
// text) that holds a TAB is one entry: the original word is the units before the first TAB as
// they stand, the correct word the units after it with every CR and TAB removed; lines without
// a TAB are skipped (a finding). The text ends at the first U+0000 unit; an odd last byte is
// ignored. Write: FF FE, then per row original TAB correct CR LF.

#include "core/format/FileFormat.h"

namespace wordtools {

const FileFormat& AutoCorrectFormat();

}  // namespace wordtools
