#pragma once
// Everything a program's logic reaches of its platform, handed to each dialog model.

#include "core/shell/FileSystem.h"
#include "core/shell/Prompter.h"
#include "core/shell/Registry.h"
#include "core/shell/SystemInfo.h"
#include "core/text/CodePage.h"

namespace wordtools {

struct Platform {
    FileSystem& files;
    Registry& registry;
    SystemInfo& system;
    Prompter& prompter;
    const CodePage& codePage;
};

}  // namespace wordtools
