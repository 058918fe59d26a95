/*
 * Converts between rows of word pairs and the XML block list inside a LibreOffice autocorrect
 * archive. Read takes the document out of the archive and gives it to ReadBlockList, which parses
 * it in place, refuses a document type declaration and then turns each block into a row or a
 * finding. Write builds a new document from the rows and puts it into the previous archive. Line
 * numbers come from a LineCounter that must be filled before parsing and asked in document order.
 */
#include "tools/formats/LibreOfficeAutoCorrectFormat.h"

#include <pugixml.hpp>

#include <algorithm>
#include <vector>

#include "tools/formats/DesktopText.h"
#include "tools/formats/ZipArchive.h"

namespace wordtools {

namespace {

constexpr char kNamespace[] = "http://openoffice.org/2001/block-list";
constexpr FileNamePattern kNames[] = {{"acor_*.dat"}};

// The part of a qualified name after its prefix.
std::string_view LocalName(const char* name) {
    const std::string_view qualified(name);
    const std::size_t colon = qualified.find(':');
    return colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
}

// The attribute whose local name is local, or an empty one.
pugi::xml_attribute AttributeOf(const pugi::xml_node& node, std::string_view local) {
    for (pugi::xml_attribute attribute : node.attributes()) {
        if (LocalName(attribute.name()) == local)
            return attribute;
    }
    return {};
}

// The lines of offsets into a document, asked in rising order. The line ends are found before
// pugixml parses the document in place (and changes its bytes).
class LineCounter {
public:
    explicit LineCounter(std::string_view text) {
        for (std::size_t at = text.find('\n'); at != std::string_view::npos;
             at = text.find('\n', at + 1))
            ends_.push_back(at);
    }
    std::uint32_t LineAt(std::ptrdiff_t offset) {
        // A negative offset would become a huge number in the cast and run past every line end, so
        // it counts as 0.
        const auto to = static_cast<std::size_t>(std::max<std::ptrdiff_t>(offset, 0));
        while (next_ < ends_.size() && ends_[next_] < to)
            ++next_;
        return static_cast<std::uint32_t>(next_ + 1);
    }

private:
    std::vector<std::size_t> ends_;
    std::size_t next_ = 0;
};

// Collects what pugixml saves, piece by piece, in a string. It does not own the string, which must
// outlive it.
struct StringWriter final : pugi::xml_writer {
    explicit StringWriter(std::string* to) : out(to) {}
    void write(const void* data, size_t size) override {
        out->append(static_cast<const char*>(data), size);
    }
    std::string* out;
};

class LibreOfficeAutoCorrect final : public DesktopFileFormat {
public:
    std::string_view Name() const override { return "libreoffice-autocorrect"; }
    std::string_view Description() const override {
        return "LibreOffice replacement table (acor_LL-CC.dat): original and correct words";
    }
    Shape RowShape() const override { return Shape::pairs; }
    std::span<const FileNamePattern> FileNames() const override { return kNames; }
    FirstBytes TestFirstBytes(std::string_view head) const override {
        if (head.empty())
            return FirstBytes::tellNothing;  // a file yet to be written: its name tells
        // Only the signature of a zip archive is tested; whether the archive holds the document
        // shows when Read looks for the member.
        return head.starts_with(std::string_view("PK\x03\x04", 4)) ? FirstBytes::match
                                                                   : FirstBytes::mismatch;
    }

    Status Read(std::string bytes, const FormatContext&, ReadDetail detail,
                FileRows& out) const override {
        out = FileRows();
        std::string document;
        if (Status status = ReadZipMember(bytes, kAutoCorrectMember, &document); !status.ok())
            return status;
        bytes = std::string();
        // The document is moved, not copied: ReadBlockList needs a buffer of its own that the
        // parser may overwrite.
        if (Status status = ReadBlockList(std::move(document), out); !status.ok())
            return Status::Corrupt(std::string(kAutoCorrectMember) + ": " + status.message());
        KeepDetail(detail, out);
        return Status::Ok();
    }

    Status Write(const RowStore& rows, const FormatContext& context,
                 std::string* bytes) const override {
        pugi::xml_document document;
        pugi::xml_node declaration = document.append_child(pugi::node_declaration);
        declaration.append_attribute("version") = "1.0";
        declaration.append_attribute("encoding") = "UTF-8";
        pugi::xml_node list = document.append_child("block-list:block-list");
        // pugixml treats prefixes as plain parts of names, so the declaration that binds
        // block-list has to be written like any other attribute.
        list.append_attribute("xmlns:block-list") = kNamespace;
        std::string text;
        for (int i = 0; i < rows.Count(); ++i) {
            pugi::xml_node block = list.append_child("block-list:block");
            text.clear();
            AppendUtf8(rows.View(i, 0), text);
            // set_value copies the characters into the document, which is why text can be cleared
            // and used again for the correct word. Characters such as & and < are escaped on
            // saving.
            block.append_attribute("block-list:abbreviated-name").set_value(text.c_str());
            text.clear();
            AppendUtf8(rows.View(i, 1), text);
            block.append_attribute("block-list:name").set_value(text.c_str());
        }
        std::string xml;
        xml.reserve(rows.liveUnits() * 2 + rows.size() * 64 + 256);
        StringWriter writer(&xml);
        document.save(writer, " ", pugi::format_indent, pugi::encoding_utf8);
        // Passing the previous archive lets its other members be kept.
        return WriteZipMember(context.previous, kAutoCorrectMember, xml, bytes);
    }

    std::optional<Refusal> Refuse(TextView original, TextView correct,
                                  const CodePage&) const override {
        // ReadBlockList drops a block in which either name is empty, so such a pair would not come
        // back.
        if (original.empty() || correct.empty())
            return Refusal{Refusal::Effect::dropped,
                           "an original word and its correct word are both not empty"};
        if (HasControl(original) || HasControl(correct))
            return Refusal{Refusal::Effect::dropped,
                           "an XML document cannot hold control characters"};
        return std::nullopt;
    }
};

}  // namespace

// text is taken by value because the parsed document points into it; it has to stay alive and
// unmoved until the last block is read.
Status ReadBlockList(std::string text, FileRows& out) {
    LineCounter lines(text);
    pugi::xml_document document;
    // parse_default alone would skip a document type declaration silently; parse_doctype makes it
    // a node that the loop below can refuse. Fixing the encoding to UTF-8 avoids a conversion, so
    // offsets remain those of the original bytes.
    const pugi::xml_parse_result parsed = document.load_buffer_inplace(
        text.data(), text.size(), pugi::parse_default | pugi::parse_doctype, pugi::encoding_utf8);
    if (!parsed) {
        return Status::Corrupt("line " + std::to_string(lines.LineAt(parsed.offset)) + ": " +
                               parsed.description());
    }
    pugi::xml_node list;
    for (pugi::xml_node node : document.children()) {
        // This runs before any block is read, so a refused document adds no rows.
        if (node.type() == pugi::node_doctype) {
            return Status::Corrupt("line " + std::to_string(lines.LineAt(node.offset_debug())) +
                                   ": a document type declaration is refused (its entities "
                                   "could expand without bound)");
        }
        if (node.type() == pugi::node_element)
            list = node;
    }
    if (!list || LocalName(list.name()) != "block-list")
        return Status::Corrupt("not a block list (its element is block-list:block-list)");
    for (pugi::xml_node block : list.children()) {
        if (block.type() != pugi::node_element)
            continue;
        // Taken for each element, also for one dropped below, and in document order, as LineAt
        // requires.
        const std::uint32_t line = lines.LineAt(block.offset_debug());
        const pugi::xml_attribute original = AttributeOf(block, "abbreviated-name");
        const pugi::xml_attribute correct = AttributeOf(block, "name");
        // A bad entry costs only its own row: it is reported with its element's name and the loop
        // goes on. An attribute that is present but empty counts as missing.
        if (LocalName(block.name()) != "block" || !original || !correct || *original.value() == 0 ||
            *correct.value() == 0) {
            out.findings.push_back(Finding{Finding::Effect::dropped, Finding::Place::line, line,
                                           std::string("<") + block.name() + ">",
                                           "an entry is a block with an abbreviated-name and a "
                                           "name, neither empty"});
            continue;
        }
        // The row is still added below; the finding only tells that its formatting is not carried
        // over.
        if (AttributeOf(block, "package-name")) {
            out.findings.push_back(Finding{Finding::Effect::changed, Finding::Place::line, line,
                                           QuoteForMessage(FromUtf8(original.value())),
                                           "a formatted replacement is read as its plain text"});
        }
        // pugixml passes bytes through: one that is not UTF-8 reads as U+FFFD (FromUtf8).
        AppendUtf8Row(out, original.value(), correct.value(), line);
    }
    return Status::Ok();
}

const FileFormat& LibreOfficeAutoCorrectFormat() {
    static const LibreOfficeAutoCorrect format;
    return format;
}

}  // namespace wordtools
