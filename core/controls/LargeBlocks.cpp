/*
 * Keeps three optional platform hooks for large memory blocks and forwards calls to them. Each
 * hook is a function pointer that starts as null, so until one is installed its forwarding call
 * does nothing.
 */
#include "core/controls/LargeBlocks.h"

#include <atomic>

namespace wordtools {
namespace {

// Below this a block holds too few pages for the hint to pay.
constexpr std::size_t kMinAdvisedBytes = std::size_t{4} << 20;

// Relaxed order is enough for these pointers, since no other data is published through them.
std::atomic<LargeBlockAdvice> installed{nullptr};
std::atomic<SpentBlockRelease> installedRelease{nullptr};
std::atomic<FreshBlockFaultIn> installedFaultIn{nullptr};

}  // namespace

void SetLargeBlockAdvice(LargeBlockAdvice advice) {
    installed.store(advice, std::memory_order_relaxed);
}

void AdviseLargeBlock(void* begin, std::size_t bytes) {
    if (bytes < kMinAdvisedBytes || begin == nullptr)
        return;
    // The pointer is loaded once into a local, so the null test and the call use the same value.
    if (const LargeBlockAdvice advice = installed.load(std::memory_order_relaxed))
        advice(begin, bytes);
}

void SetSpentBlockRelease(SpentBlockRelease release) {
    installedRelease.store(release, std::memory_order_relaxed);
}

void ReleaseSpentBlock(void* begin, std::size_t bytes) {
    // There is no minimum size here, unlike the other two calls: a small range is passed on too.
    if (bytes == 0 || begin == nullptr)
        return;
    if (const SpentBlockRelease release = installedRelease.load(std::memory_order_relaxed))
        release(begin, bytes);
}

void SetFreshBlockFaultIn(FreshBlockFaultIn faultIn) {
    installedFaultIn.store(faultIn, std::memory_order_relaxed);
}

void FaultInFreshBlock(void* begin, std::size_t bytes) {
    if (bytes < kMinAdvisedBytes || begin == nullptr)
        return;
    if (const FreshBlockFaultIn faultIn = installedFaultIn.load(std::memory_order_relaxed))
        faultIn(begin, bytes);
}

}  // namespace wordtools
