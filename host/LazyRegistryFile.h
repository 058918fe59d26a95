#pragma once
// The device registry, read from its registry-export file when a program first queries it, so
// a program that never reads the registry never minds that file. A file that cannot be read
// or is malformed is reported once, when first needed, in a message box captioned with the
// program's name; from then on the registry is empty (every query gives no value). A missing
// file is an empty registry and is not reported.

#include <filesystem>
#include <optional>

#include "core/shell/Prompter.h"
#include "host/RegistryFile.h"

namespace wordtools {

class LazyRegistryFile : public Registry {
public:
    LazyRegistryFile(std::filesystem::path file, Prompter& prompter, Text caption)
        : file_(std::move(file)), prompter_(prompter), caption_(std::move(caption)) {}

    std::optional<RegistryValue> QueryValue(const Text& keyPath, const Text& valueName) override;

private:
    std::filesystem::path file_;
    Prompter& prompter_;
    Text caption_;
    std::optional<RegistryFile> registry_;  // set at the first query
};

}  // namespace wordtools
