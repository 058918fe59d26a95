#pragma once
// LibreOffice's replacement table (acor_LL-CC.dat): a zip archive whose member
// DocumentList.xml lists the pairs of original and correct word as
// <block-list:block block-list:abbreviated-name="ORIGINAL" block-list:name="CORRECT"/>. The
// archive goes through libzip (ZipArchive) and the document through pugixml; a document with a
// document type declaration is refused, since its entities could expand without bound. Writing
// into an existing archive replaces DocumentList.xml and keeps its other members as they were.
// See doc/formats/libreoffice-autocorrect.md.

#include "core/format/FileFormat.h"

namespace wordtools {

const FileFormat& LibreOfficeAutoCorrectFormat();

inline constexpr char kAutoCorrectMember[] = "DocumentList.xml";

// Appends the entries of a DocumentList.xml document, with their lines and findings, to out.
[[nodiscard]] Status ReadBlockList(std::string document, FileRows& out);

}  // namespace wordtools
