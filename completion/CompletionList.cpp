#include "completion/CompletionList.h"

#include <algorithm>
#include <cstring>

#include "core/shell/ShellOperations.h"

namespace wordtools {

Text WeightFromByte(unsigned char byte) {
    // The byte is a signed 8-bit value on the device, so 0x80..0xFF are below the range too.
    const int value = byte;
    return DecimalText(value < kMinWeight || value > kMaxWeight ? kMinWeight : value);
}

unsigned char WeightByteFromText(TextView weight) {
    const long long value = ReadLeadingInteger(weight);
    return static_cast<unsigned char>(std::clamp<long long>(value, kMinWeight, kMaxWeight));
}

bool IsValidCompletionWord(TextView word) {
    if (word.empty())
        return false;
    return std::all_of(word.begin(), word.end(),
                       [](char16_t c) { return c >= 0x0021 && c <= 0x007F; });
}

void ParseCompletionRecords(std::string_view bytes, const CodePage& codePage, PairBuffer& out) {
    // Each record needs a weight byte, a word byte and a terminator: a bound on the count that
    // a file of zeros cannot inflate.
    const std::size_t zeros =
        static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\0'));
    out.Reserve(out.size() + std::min(zeros, (bytes.size() - zeros) / 2));

    const char* const data = bytes.data();
    const std::size_t size = bytes.size();
    std::size_t i = 0;
    while (true) {
        while (i < size && data[i] == '\0')
            ++i;
        if (i == size)
            return;
        const unsigned char weightByte = static_cast<unsigned char>(data[i++]);
        // Zeros right after the weight do not end the record: the weight waits for a word.
        while (i < size && data[i] == '\0')
            ++i;
        if (i == size)
            return;
        const void* terminator = std::memchr(data + i, '\0', size - i);
        if (terminator == nullptr)
            return;  // the last record has no terminator: dropped
        const std::size_t end =
            static_cast<std::size_t>(static_cast<const char*>(terminator) - data);
        out.Append(codePage.ToWide(bytes.substr(i, end - i)), WeightFromByte(weightByte));
        i = end + 1;
    }
}

std::string FormatCompletionList(const PairBuffer& buffer, const CodePage& codePage) {
    const std::vector<Text>& words = buffer.first();
    const std::vector<Text>& weights = buffer.second();
    std::size_t total = 0;
    for (const Text& word : words)
        total += word.size() + 2;
    std::string bytes;
    bytes.reserve(total);
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i].empty())
            continue;
        bytes += static_cast<char>(WeightByteFromText(weights[i]));
        const std::size_t wordStart = bytes.size();
        bytes += codePage.ToAnsi(words[i]);
        std::replace(bytes.begin() + static_cast<std::ptrdiff_t>(wordStart), bytes.end(), '\0',
                     '?');
        bytes += '\0';
    }
    return bytes;
}

LoadResult LoadCompletionList(FileSystem& files, const CodePage& codePage, PairBuffer& buffer) {
    std::string bytes;
    const LoadResult load = ReadDeviceFile(files, CompletionListPath, &bytes);
    if (load.outcome == LoadOutcome::found)
        ParseCompletionRecords(bytes, codePage, buffer);
    return load;
}

SaveResult SaveCompletionList(FileSystem& files, const CodePage& codePage,
                              const PairBuffer& buffer) {
    // A list with no record is stored as the absence of the file, never as an empty file.
    const std::string bytes = FormatCompletionList(buffer, codePage);
    return WriteOrDeleteDeviceFile(files, CompletionListPath, bytes,
                                   bytes.empty() ? ListContent::empty : ListContent::entries);
}

}  // namespace wordtools
