#pragma once
// The words of a single-column editor on their way between a file and the list control, in
// order.

#include <vector>

#include "core/text/Text.h"

namespace wordtools {

using WordList = std::vector<Text>;

}  // namespace wordtools
