#pragma once
// The acronym viewer's data file, acronym.xml in the program's own folder: entries of an
// acronym and its meaning between plain tags, found by a tag search rather than an XML parser.
// The grammar, the encodings and what the reader does with malformed text are written down in
// doc/formats/acronym-file.md.
//
// This file reads the table once; nothing here writes a file or shows a message.

#include <string>
#include <string_view>

#include "acronyms/AcronymTable.h"
#include "core/shell/DeviceFile.h"
#include "core/shell/Platform.h"
#include "core/text/CodePage.h"
#include "core/text/Text.h"

namespace wordtools {

inline constexpr char16_t kAcronymFileName[] = u"acronym.xml";

// The tags, all matched with letter case significant.
inline constexpr char16_t kEntryOpen[] = u"<entry>";
inline constexpr char16_t kEntryClose[] = u"</entry>";
inline constexpr char16_t kAcronymOpen[] = u"<acronym>";
inline constexpr char16_t kAcronymClose[] = u"</acronym>";
inline constexpr char16_t kDefinitionOpen[] = u"<definition>";
inline constexpr char16_t kDefinitionClose[] = u"</definition>";

// The file's path in a program folder: "\Program Files\Glossly" gives
// "\Program Files\Glossly\acronym.xml", and the root folder "\" gives "\acronym.xml".
Text AcronymFilePath(TextView programFolder);

// The file's text: after FF FE little-endian UTF-16 up to the first zero unit, after EF BB BF
// UTF-8 up to the first zero byte, otherwise the device's code page up to the first zero byte.
// A byte-order mark is not part of the text.
Text DecodeAcronymFile(std::string_view bytes, const CodePage& codePage);

// The order a reading leaves the table in: the file's (that of first appearance), or the
// sorted list's (ascending by acronym with letter case folded, as SortOrderIgnoreCase gives it).
// Either way an acronym's first appearance is the one kept.
enum class AcronymOrder { file, sorted };

// Fills table from the whole text, in the order of first appearance. Each "<entry>" up to the
// next "</entry>" is one entry; its first acronym pair and first definition pair, in either
// order, give the acronym and the meaning, with nothing trimmed and XML's character references
// decoded. An entry without both is skipped; an acronym equal to an earlier one with letter
// case ignored is dropped, so the first one wins. The search stops at a "</entry>" that comes
// before the next "<entry>". When the text holds no "<entry>" followed by a "</entry>", the
// table is left as it was; otherwise it is emptied first. Linear in the text's length.
void ParseAcronymText(TextView text, AcronymTable& table);

// ParseAcronymText of DecodeAcronymFile(bytes, codePage): the same table, without the whole
// text decoded first when the file is in the code page.
void ParseAcronymFile(std::string_view bytes, const CodePage& codePage, AcronymTable& table);
// The same, giving the bytes' memory back as they are read (bytes is left empty): the file and
// its table are then not held whole at once.
void ParseAcronymFile(std::string&& bytes, const CodePage& codePage, AcronymTable& table,
                      AcronymOrder order = AcronymOrder::file);

// The same two, with the text cut into parts stretches read side by side (1: on the calling
// thread alone). The table is the same for any number of parts; the plain forms pick it by
// the text's size and the usable cores.
void ParseAcronymTextInParts(TextView text, unsigned parts, AcronymTable& table);
void ParseAcronymFileInParts(std::string_view bytes, const CodePage& codePage, unsigned parts,
                             AcronymTable& table, AcronymOrder order = AcronymOrder::file);

// Reads the acronym file of the running program's folder into table. A missing file leaves
// the table as it was and is notFound; a file that is there but cannot be read is unreadable,
// with its error.
LoadResult LoadAcronymFile(Platform& platform, AcronymTable& table,
                           AcronymOrder order = AcronymOrder::file);

}  // namespace wordtools
