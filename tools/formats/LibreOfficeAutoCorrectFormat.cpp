#include "tools/formats/LibreOfficeAutoCorrectFormat.h"

#include <pugixml.hpp>

#include <algorithm>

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

// The lines of offsets into a document, asked in rising order: one pass over it in all.
class LineCounter {
public:
    explicit LineCounter(std::string_view text) : text_(text) {}
    std::uint32_t LineAt(std::ptrdiff_t offset) {
        const std::size_t to =
            std::min(static_cast<std::size_t>(std::max<std::ptrdiff_t>(offset, 0)), text_.size());
        if (to > at_) {
            line_ += static_cast<std::uint32_t>(
                std::count(text_.begin() + static_cast<std::ptrdiff_t>(at_),
                           text_.begin() + static_cast<std::ptrdiff_t>(to), '\n'));
            at_ = to;
        }
        return line_;
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
    std::uint32_t line_ = 1;
};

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
        if (Status status = ReadBlockList(document, out); !status.ok())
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
        list.append_attribute("xmlns:block-list") = kNamespace;
        std::string text;
        for (int i = 0; i < rows.Count(); ++i) {
            pugi::xml_node block = list.append_child("block-list:block");
            text.clear();
            AppendUtf8(rows.View(i, 0), text);
            block.append_attribute("block-list:abbreviated-name").set_value(text.c_str());
            text.clear();
            AppendUtf8(rows.View(i, 1), text);
            block.append_attribute("block-list:name").set_value(text.c_str());
        }
        std::string xml;
        xml.reserve(rows.liveUnits() * 2 + rows.size() * 64 + 256);
        StringWriter writer(&xml);
        document.save(writer, " ", pugi::format_indent, pugi::encoding_utf8);
        return WriteZipMember(context.previous, kAutoCorrectMember, xml, bytes);
    }

    std::optional<Refusal> Refuse(TextView original, TextView correct,
                                  const CodePage&) const override {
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

Status ReadBlockList(std::string_view text, FileRows& out) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(
        text.data(), text.size(), pugi::parse_default | pugi::parse_doctype, pugi::encoding_utf8);
    LineCounter lines(text);
    if (!parsed) {
        return Status::Corrupt("line " + std::to_string(lines.LineAt(parsed.offset)) + ": " +
                               parsed.description());
    }
    pugi::xml_node list;
    for (pugi::xml_node node : document.children()) {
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
        const std::uint32_t line = lines.LineAt(block.offset_debug());
        const pugi::xml_attribute original = AttributeOf(block, "abbreviated-name");
        const pugi::xml_attribute correct = AttributeOf(block, "name");
        if (LocalName(block.name()) != "block" || !original || !correct || *original.value() == 0 ||
            *correct.value() == 0) {
            out.findings.push_back(Finding{Finding::Effect::dropped, Finding::Place::line, line,
                                           std::string("<") + block.name() + ">",
                                           "an entry is a block with an abbreviated-name and a "
                                           "name, neither empty"});
            continue;
        }
        const Text first = FromUtf8(original.value());
        if (AttributeOf(block, "package-name")) {
            out.findings.push_back(Finding{Finding::Effect::changed, Finding::Place::line, line,
                                           QuoteForMessage(first),
                                           "a formatted replacement is read as its plain text"});
        }
        AppendRow(out, first, FromUtf8(correct.value()), line);
    }
    return Status::Ok();
}

const FileFormat& LibreOfficeAutoCorrectFormat() {
    static const LibreOfficeAutoCorrect format;
    return format;
}

}  // namespace wordtools
