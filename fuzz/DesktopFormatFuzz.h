#pragma once
// What every fuzz target of a desktop program's format checks on arbitrary bytes: the read
// ends with rows or a message, never a crash, a hang or a leak; its lines match its rows; and
// rows that the kind's rule takes as they are, once written (into the input as the file being
// replaced, for an archive), read back as the same rows.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/format/FileFormat.h"

namespace wordtools {

inline void FuzzDesktopFormat(const FileFormat& format, const std::uint8_t* data,
                              std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    FormatContext context{CodePage::Windows1252()};
    FileRows read;
    if (!format.Read(bytes, context, ReadDetail::findings, read).ok())
        return;
    if (read.lines.size() != read.rows.size())
        std::abort();
    for (int i = 0; i < read.rows.Count(); ++i) {
        if (format.Refuse(read.rows.View(i, 0), read.rows.View(i, 1), context.codePage))
            return;
    }
    context.previous = bytes;
    std::string written;
    if (!format.Write(read.rows, context, &written).ok())
        return;
    FileRows again;
    if (!format.Read(written, FormatContext{CodePage::Windows1252()}, ReadDetail::rows, again)
             .ok() ||
        again.rows.size() != read.rows.size())
        std::abort();
    for (int i = 0; i < read.rows.Count(); ++i) {
        if (again.rows.View(i, 0) != read.rows.View(i, 0) ||
            again.rows.View(i, 1) != read.rows.View(i, 1))
            std::abort();
    }
}

}  // namespace wordtools
