#pragma once
// Glossly's acronym file (acronym.xml) as a read-only format: DecodeAcronymFile and
// ParseAcronymText (acronyms/AcronymFile.h) give the entries; rows hold the acronym in column 0
// and its meaning in column 1, in the order of first appearance. Nothing writes the file.

#include "core/format/FileFormat.h"

namespace wordtools {

const FileFormat& AcronymFormat();

}  // namespace wordtools
