/*
 * Turns a property list's root array into rows of shortcut and phrase and back, through libplist's
 * node tree. Read parses the bytes into a tree, checks its root, then copies the two strings of an
 * entry into a row or records a finding for the entry it drops. Write builds the same kind of tree
 * from the rows and prints it as XML. Refuse tells beforehand which pairs may not be written,
 * among them those with an empty string, which Read would drop. In both directions one handle owns
 * the root and the nodes attached to it.
 */
#include "tools/formats/TextReplacementsFormat.h"

#include <plist/plist.h>

#include <memory>

#include "tools/formats/DesktopText.h"
#include "tools/formats/ZipArchive.h"

namespace wordtools {

namespace {

constexpr FileNamePattern kNames[] = {{"*.plist"}};

// plist_t is a plain void pointer, hence a unique_ptr of void. plist_free frees a node with all
// its children, so only a root may be held this way.
struct PlistFree {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistHandle = std::unique_ptr<void, PlistFree>;

// The string value of key in dict, or nothing when it is missing or not a string.
std::optional<std::string_view> StringOf(plist_t dict, const char* key) {
    plist_t node = plist_dict_get_item(dict, key);
    if (node == nullptr || plist_get_node_type(node) != PLIST_STRING)
        return std::nullopt;
    // The view points into the node's own memory: it is good only while the tree that dict belongs
    // to lives.
    std::uint64_t length = 0;
    const char* text = plist_get_string_ptr(node, &length);
    return text == nullptr ? std::string_view() : std::string_view(text, length);
}

class TextReplacements final : public DesktopFileFormat {
public:
    std::string_view Name() const override { return "text-replacements"; }
    std::string_view Description() const override {
        return "Apple text replacements (Text Substitutions.plist): shortcut and phrase";
    }
    Shape RowShape() const override { return Shape::pairs; }
    std::span<const FileNamePattern> FileNames() const override { return kNames; }
    FirstBytes TestFirstBytes(std::string_view head) const override {
        if (head.empty())
            return FirstBytes::tellNothing;  // a file yet to be written: its name tells
        // Only the very first bytes count: a byte order mark or a blank before "<?xml" gives
        // mismatch.
        return head.starts_with("bplist00") || head.starts_with("<?xml") ||
                       head.starts_with("<plist")
                   ? FirstBytes::match
                   : FirstBytes::mismatch;
    }

    Status Read(std::string bytes, const FormatContext&, ReadDetail detail,
                FileRows& out) const override {
        out = FileRows();
        // The same bound as an archive's member: far above a million entries.
        if (bytes.size() > kMaxZipMemberBytes)
            return Status::Corrupt("larger than a list of text replacements may be");
        plist_t root = nullptr;
        // The bound above keeps this cast whole: 256 MiB is 268435456, well below the 4294967296
        // where 32 bits end.
        const auto length = static_cast<std::uint32_t>(bytes.size());
        if (plist_is_binary(bytes.data(), length))
            plist_from_bin(bytes.data(), length, &root);
        else
            plist_from_xml(bytes.data(), length, &root);
        // Held before the checks below, so that each early return frees the tree; unique_ptr does
        // not call its deleter for a null root.
        const PlistHandle held(root);
        // The tree has its own copies of the strings, so the file's bytes are let go before the
        // rows take memory.
        bytes = std::string();
        if (root == nullptr)
            return Status::Corrupt("not a property list");
        if (plist_get_node_type(root) != PLIST_ARRAY)
            return Status::Corrupt("not a list of text replacements (its root is no array)");
        const std::uint32_t count = plist_array_get_size(root);
        out.rows.Reserve(count, 0);
        for (std::uint32_t i = 0; i < count; ++i) {
            plist_t entry = plist_array_get_item(root, i);
            const bool dict = entry != nullptr && plist_get_node_type(entry) == PLIST_DICT;
            const auto phrase = dict ? StringOf(entry, "phrase") : std::nullopt;
            const auto shortcut = dict ? StringOf(entry, "shortcut") : std::nullopt;
            // A dropped entry still counts: of three entries whose second has no phrase, the rows
            // are records 1 and 3 and the finding names record 2.
            if (!phrase || !shortcut || shortcut->empty() || phrase->empty()) {
                out.findings.push_back(Finding{Finding::Effect::dropped, Finding::Place::record,
                                               i + 1, "entry " + std::to_string(i + 1),
                                               "an entry is a dictionary with the strings "
                                               "phrase and shortcut, neither empty"});
                continue;
            }
            AppendRow(out, FromUtf8(*shortcut), FromUtf8(*phrase), i + 1);
        }
        KeepDetail(detail, out);
        return Status::Ok();
    }

    Status Write(const RowStore& rows, const FormatContext&, std::string* bytes) const override {
        const PlistHandle root(plist_new_array());
        for (int i = 0; i < rows.Count(); ++i) {
            plist_t entry = plist_new_dict();
            // Column 1 is the phrase, column 0 the shortcut. The dictionary takes over each new
            // string and the array takes over entry, so neither is freed here.
            plist_dict_set_item(entry, "phrase", plist_new_string(ToUtf8(rows.View(i, 1)).c_str()));
            plist_dict_set_item(entry, "shortcut",
                                plist_new_string(ToUtf8(rows.View(i, 0)).c_str()));
            plist_array_append_item(root.get(), entry);
        }
        char* xml = nullptr;
        std::uint32_t length = 0;
        plist_to_xml(root.get(), &xml, &length);
        if (xml == nullptr)
            return Status::IoError("the property list cannot be made");
        bytes->assign(xml, length);
        // The buffer is libplist's own: it is copied first, then given back through libplist's
        // function.
        plist_to_xml_free(xml);
        return Status::Ok();
    }

    std::optional<Refusal> Refuse(TextView shortcut, TextView phrase,
                                  const CodePage&) const override {
        if (shortcut.empty() || phrase.empty())
            return Refusal{Refusal::Effect::dropped,
                           "a shortcut and its phrase are both not empty"};
        // XML 1.0 cannot hold most control characters, not even as character references.
        if (HasControl(shortcut) || HasControl(phrase))
            return Refusal{Refusal::Effect::dropped,
                           "a property list entry here holds no control character"};
        return std::nullopt;
    }
};

}  // namespace

const FileFormat& TextReplacementsFormat() {
    static const TextReplacements format;
    return format;
}

}  // namespace wordtools
