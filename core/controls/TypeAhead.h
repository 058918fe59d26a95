#pragma once
// Find by typing in a list, as list controls do it: the letters typed within a second of each
// other make one prefix, and the list moves to the first row that begins with it; a pause or
// Backspace starts over. This keeps the prefix and the time of the last letter only; the list
// control finds the row (ListView::FindPrefix, ListBox::FindPrefix).

#include <cstdint>

#include "core/text/Text.h"

namespace wordtools {

class TypeAhead {
public:
    static constexpr std::int64_t kPauseMilliseconds = 1000;

    // Adds the units typed at nowMs (milliseconds of a steady clock) and returns the prefix to
    // look for: what was typed since the last pause or Backspace.
    TextView Type(TextView typed, std::int64_t nowMs) {
        if (prefix_.empty() || nowMs - lastMs_ > kPauseMilliseconds || nowMs < lastMs_)
            prefix_.clear();
        prefix_ += typed;
        lastMs_ = nowMs;
        return prefix_;
    }
    void Reset() { prefix_.clear(); }
    TextView prefix() const { return prefix_; }

private:
    Text prefix_;
    std::int64_t lastMs_ = 0;
};

}  // namespace wordtools
