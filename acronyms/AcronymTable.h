#pragma once
// The acronyms of the acronym file and their meanings, as two lists kept in step: entry i of
// one belongs to entry i of the other, in the order the file first names them. The reader
// keeps the acronyms unique with letter case ignored; the table itself only stores. It is
// filled once at start-up and then only read.

#include <cstddef>
#include <vector>

#include "core/text/Text.h"

namespace wordtools {

class AcronymTable {
public:
    std::size_t count() const { return acronyms_.size(); }
    bool empty() const { return acronyms_.empty(); }
    const Text& acronym(std::size_t i) const { return acronyms_[i]; }
    const Text& meaning(std::size_t i) const { return meanings_[i]; }
    const std::vector<Text>& acronyms() const { return acronyms_; }
    const std::vector<Text>& meanings() const { return meanings_; }

    void Append(Text acronym, Text meaning) {
        acronyms_.push_back(std::move(acronym));
        meanings_.push_back(std::move(meaning));
    }
    // Takes the last entry back out. REQUIRES: not empty.
    void RemoveLast() {
        acronyms_.pop_back();
        meanings_.pop_back();
    }
    void Clear() {
        acronyms_.clear();
        meanings_.clear();
    }
    bool operator==(const AcronymTable&) const = default;

private:
    std::vector<Text> acronyms_;
    std::vector<Text> meanings_;
};

}  // namespace wordtools
