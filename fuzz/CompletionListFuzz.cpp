// The completion list reader on arbitrary bytes: whatever it takes from a file must be written
// back as records that read as the same pairs, in every code page a device may use. The first
// byte picks the code page; the rest is the file.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "completion/CompletionList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace wordtools;
    static constexpr int kCodePages[] = {1252, 1250, 1251, 1253, 1254, 1257};
    if (size == 0)
        return 0;
    const CodePage* codePage = CodePage::ByNumber(kCodePages[data[0] % std::size(kCodePages)]);
    if (codePage == nullptr)
        std::abort();
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    PairBuffer loaded;
    ParseCompletionRecords(bytes, *codePage, loaded);
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        // Every word read has a byte, and every weight read is one of "3".."127".
        const Text& weight = loaded.second()[i];
        if (loaded.first()[i].empty() || WeightFromByte(WeightByteFromText(weight)) != weight) {
            std::abort();
        }
    }

    const std::string saved = FormatCompletionList(loaded, *codePage);
    PairBuffer reloaded;
    ParseCompletionRecords(saved, *codePage, reloaded);
    if (!(reloaded == loaded))
        std::abort();
    if (FormatCompletionList(reloaded, *codePage) != saved)
        std::abort();
    return 0;
}
