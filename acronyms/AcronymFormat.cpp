/*
 * Plugs the acronym reader into the FileFormat interface: a read parses the bytes into a temporary
 * table and hands its rows over, while writing is refused for every row.
 */
#include "acronyms/AcronymFormat.h"

#include <array>
#include <utility>

#include "acronyms/AcronymFile.h"
#include "acronyms/AcronymTable.h"

namespace wordtools {

namespace {

constexpr char kReadOnly[] = "acronym files are read only";

class Acronyms final : public FileFormat {
public:
    std::string_view Name() const override { return "acronyms"; }
    std::string_view Description() const override { return "acronym.xml (read only)"; }
    Shape RowShape() const override { return Shape::pairs; }
    std::span<const FileNamePattern> FileNames() const override { return names_; }
    bool CanWrite() const override { return false; }

    Status Read(std::string bytes, const FormatContext& context, ReadDetail detail,
                FileRows& out) const override {
        // Text without a complete entry leaves the new table empty, so the result is no rows and
        // still Ok.
        out = FileRows();
        AcronymTable table;
        ParseAcronymFile(std::move(bytes), context.codePage, table);
        if (detail == ReadDetail::findings) {
            // Numbers count the entries kept, not lines of the file: three kept entries give 1, 2,
            // 3. This must precede TakeRows, which empties the table.
            for (std::size_t i = 0; i < table.count(); ++i)
                out.lines.push_back(static_cast<std::uint32_t>(i + 1));
        }
        out.rows = table.TakeRows();
        return Status::Ok();
    }

    Status Write(const RowStore&, const FormatContext&, std::string*) const override {
        return Status::InvalidArgument(kReadOnly);
    }

    std::optional<Refusal> Refuse(TextView, TextView, const CodePage&) const override {
        return Refusal{Refusal::Effect::dropped, kReadOnly};
    }

private:
    // A member because FileNames returns a span into it.
    std::array<FileNamePattern, 1> names_ = {{{"acronym.xml"}}};
};

}  // namespace

const FileFormat& AcronymFormat() {
    static const Acronyms format;
    return format;
}

}  // namespace wordtools
