#include "core/pairlist/PairBuffer.h"

namespace wordtools {

void PairBuffer::Append(Text first, Text second) {
    first_.push_back(std::move(first));
    second_.push_back(std::move(second));
}

void PairBuffer::Clear() {
    first_.clear();
    second_.clear();
}

void PairBuffer::Reserve(std::size_t count) {
    first_.reserve(count);
    second_.reserve(count);
}

}  // namespace wordtools
