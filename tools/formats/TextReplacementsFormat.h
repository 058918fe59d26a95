#pragma once
// The text replacements that Apple's systems export ("Text Substitutions.plist"): a property
// list whose root is an array of dictionaries, each with the strings "phrase" (the text put in)
// and "shortcut" (what is typed). Read in its XML or binary form and written as XML, through
// libplist. An entry is a pair (original: the shortcut, correct: the phrase); its record is its
// place in the array, from 1. See doc/formats/text-replacements.md.

#include "core/format/FileFormat.h"

namespace wordtools {

const FileFormat& TextReplacementsFormat();

}  // namespace wordtools
