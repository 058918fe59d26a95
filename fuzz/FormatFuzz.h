#pragma once
// The checks every fuzz target of a file format runs on arbitrary bytes, through the format the
// programs and wordtools read and write with: a read with findings gives the same rows as the
// programs' read, one line per row in file order and findings that say where and why; every
// row read is one the format holds as it is; and, for a kind that is written, the rows written
// read back as the same rows, written again as the same bytes.

#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>

#include "core/format/FileFormat.h"

namespace wordtools {

// One of the code pages a device may use, picked by a byte of the input.
inline const CodePage& FuzzCodePage(unsigned byte) {
    static constexpr int kCodePages[] = {1252, 1250, 1251, 1253, 1254, 1257};
    const CodePage* codePage = CodePage::ByNumber(kCodePages[byte % std::size(kCodePages)]);
    if (codePage == nullptr)
        std::abort();
    return *codePage;
}

inline bool SameRows(const RowStore& a, const RowStore& b) {
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.Count(); ++i) {
        if (a.View(i, 0) != b.View(i, 0) || a.View(i, 1) != b.View(i, 1))
            return false;
    }
    return true;
}

// Whether every row a read gives is one the format writes as it is: so for the device files;
// an exchange list reads UTF-16 text but is written in the code page.
enum class RowsRead { heldAsRead, mayNotBeHeld };

// Runs the checks; aborts on a broken one. Returns the rows the programs' read gives.
inline FileRows FuzzFormat(const FileFormat& format, std::string_view bytes,
                           const CodePage& codePage, RowsRead held = RowsRead::heldAsRead) {
    const FormatContext context{codePage};
    FileRows rows;
    FileRows reported;
    if (format.Read(std::string(bytes), context, ReadDetail::rows, rows).ok() !=
        format.Read(std::string(bytes), context, ReadDetail::findings, reported).ok()) {
        std::abort();
    }
    if (!SameRows(rows.rows, reported.rows) || rows.mark != reported.mark)
        std::abort();
    if (!rows.lines.empty() || !rows.findings.empty())
        std::abort();
    if (reported.lines.size() != reported.rows.size())
        std::abort();
    for (std::size_t i = 0; i < reported.lines.size(); ++i) {
        if (reported.lines[i] == 0 || (i > 0 && reported.lines[i] < reported.lines[i - 1]))
            std::abort();
    }
    for (const Finding& finding : reported.findings) {
        if (finding.number == 0 || finding.rule.empty())
            std::abort();
    }
    for (int i = 0; i < rows.rows.Count(); ++i) {
        if (format.Refuse(rows.rows.View(i, 0), rows.rows.View(i, 1), codePage) &&
            format.CanWrite()) {
            if (held == RowsRead::heldAsRead)
                std::abort();
            return rows;  // what a write would change, Refuse has said
        }
    }
    if (!format.CanWrite())
        return rows;
    FormatContext write = context;
    write.mark = rows.mark;
    write.rowShape = format.RowShape();
    std::string written;
    if (!format.Write(rows.rows, write, &written).ok())
        std::abort();
    // Code-page text whose first word begins with the bytes of a byte-order mark reads back as
    // that encoding (the exchange lists' rule): no round trip to compare.
    if (held == RowsRead::mayNotBeHeld &&
        (written.starts_with("\xFF\xFE") || written.starts_with("\xFE\xFF") ||
         written.starts_with("\xEF\xBB\xBF"))) {
        return rows;
    }
    FileRows again;
    if (!format.Read(written, context, ReadDetail::rows, again).ok())
        std::abort();
    if (!SameRows(again.rows, rows.rows))
        std::abort();
    std::string rewritten;
    if (!format.Write(again.rows, write, &rewritten).ok() || rewritten != written)
        std::abort();
    return rows;
}

}  // namespace wordtools
