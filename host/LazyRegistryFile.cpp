/*
 * Loads the registry export at the first query and answers from the copy kept in registry_.
 */
#include "host/LazyRegistryFile.h"

namespace wordtools {

std::optional<RegistryValue> LazyRegistryFile::QueryValue(const Text& keyPath,
                                                          const Text& valueName) {
    if (!registry_) {
        RegistryFile loaded;
        const Status status = RegistryFile::Load(file_, &loaded);
        if (status.ok()) {
            registry_ = std::move(loaded);
        } else {
            // Set before the message is shown, so a query made meanwhile finds an empty registry
            // instead of loading the file and reporting again.
            registry_ = RegistryFile();
            if (status.kind() != Status::Kind::notFound) {
                prompter_.ShowMessage({caption_, FromUtf8(status.message()), MessageStyle::ok});
            }
        }
    }
    return registry_->QueryValue(keyPath, valueName);
}

}  // namespace wordtools
