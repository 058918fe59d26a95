#include "spellcheck/CustomDictionary.h"

#include <algorithm>

#include "core/exchange/PlainWordRows.h"
#include "core/shell/RegistryPath.h"
#include "core/text/WhiteSpaceWords.h"

namespace wordtools {

bool LocateCustomDictionary(Registry& registry, const CodePage& codePage,
                            CustomDictionary& dictionary) {
    std::optional<Text> path =
        QueryRegistryPath(registry, codePage, kSpellCheckKey, kUserDictValue);
    if (!path)
        return false;
    // The device has no working folder: every path starts at its root. A path written without
    // the leading backslash means the same file there, and never a file of the host.
    if (path->front() != u'\\')
        path->insert(path->begin(), u'\\');
    dictionary.path = std::move(*path);
    return true;
}

void ParseCustomDictionary(std::string_view bytes, const CodePage& codePage, WordList& words) {
    ForEachWhiteSpaceWord(bytes, [&](std::string_view run) {
        // Text never holds 0x00; where a file does, it parts words, so that no word is empty
        // and nothing after it is lost.
        std::size_t start = 0;
        while (start < run.size()) {
            std::size_t end = run.find('\0', start);
            if (end == std::string_view::npos)
                end = run.size();
            if (end > start)
                words.push_back(codePage.ToWide(run.substr(start, end - start)));
            start = end + 1;
        }
    });
}

std::string FormatCustomDictionary(const WordList& words, const CodePage& codePage) {
    // One conversion of the whole text: the code page gives one byte per unit, and CR LF stay
    // CR LF.
    std::size_t total = 0;
    for (const Text& word : words)
        total += word.size() + 2;
    Text text;
    text.reserve(total);
    for (const Text& word : words) {
        text += word;
        text += u"\r\n";
    }
    std::string bytes = codePage.ToAnsi(text);
    // 0x00 would part a word on reading.
    std::replace(bytes.begin(), bytes.end(), '\0', '?');
    return bytes;
}

LoadResult LoadCustomDictionary(FileSystem& files, const CodePage& codePage,
                                const CustomDictionary& dictionary, WordList& words) {
    words.clear();
    std::string bytes;
    const LoadResult result = ReadDeviceFile(files, dictionary.path, &bytes);
    if (result.outcome == LoadOutcome::found)
        ParseCustomDictionary(bytes, codePage, words);
    return result;
}

SaveResult SaveCustomDictionary(FileSystem& files, const CodePage& codePage,
                                const CustomDictionary& dictionary, const WordList& words) {
    if (words.empty())
        return WriteOrDeleteDeviceFile(files, dictionary.path, {}, ListContent::empty);
    return WriteOrDeleteDeviceFile(files, dictionary.path, FormatCustomDictionary(words, codePage),
                                   ListContent::entries);
}

}  // namespace wordtools

namespace wordtools {

LoadResult LoadCustomDictionary(FileSystem& files, const CodePage& codePage,
                                const CustomDictionary& dictionary, RowStore& rows) {
    rows = RowStore();
    std::string bytes;
    const LoadResult result = ReadDeviceFile(files, dictionary.path, &bytes);
    if (result.outcome == LoadOutcome::found)
        ReadPlainWordRows(bytes, codePage, rows);
    return result;
}

SaveResult SaveCustomDictionary(FileSystem& files, const CodePage& codePage,
                                const CustomDictionary& dictionary, const RowStore& rows) {
    if (rows.empty())
        return WriteOrDeleteDeviceFile(files, dictionary.path, {}, ListContent::empty);
    return WriteOrDeleteDeviceFile(files, dictionary.path, FormatPlainWordRows(rows, codePage),
                                   ListContent::entries);
}

}  // namespace wordtools
