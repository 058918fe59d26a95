#pragma once
// A hint for the few large blocks a million-row list is built in (its texts, its records, the
// entries of its sort, a file's bytes). Touching fresh memory costs a fault per page, and at a
// million rows those faults are a good part of the start; a platform that can back a large
// block with large pages takes the hint, the core only gives it. By default nothing happens.
//
// The hint is given before the block is first written; it never changes what the block holds.

#include <cstddef>

namespace wordtools {

using LargeBlockAdvice = void (*)(void* begin, std::size_t bytes);

// Installs the platform's advice (nullptr: none). Called once at start, before any list fills.
void SetLargeBlockAdvice(LargeBlockAdvice advice);

// Gives the advice for [begin, begin + bytes) when the block is large enough to matter.
void AdviseLargeBlock(void* begin, std::size_t bytes);

// The other way: a reader done with part of a large block it owns (a file's bytes whose
// entries are taken) gives that part's memory back while it goes on with the rest, so the
// bytes and what is made of them are not all held at once. Unlike the advice this changes what
// the block holds: the whole pages inside the range are gone (they read as zeros after). The
// block stays the caller's, freed as before. By default nothing happens.
using SpentBlockRelease = void (*)(void* begin, std::size_t bytes);

// Installs the platform's release (nullptr: none). Called once at start, before any list fills.
void SetSpentBlockRelease(SpentBlockRelease release);

// Gives back the whole pages inside [begin, begin + bytes), which the caller never reads again.
void ReleaseSpentBlock(void* begin, std::size_t bytes);

// A block about to be written whole, front to back, by one thread (a string made to its full
// size before its parts are filled side by side): the platform may bring its pages in side by
// side first, so that one thread does not wait for every fresh page in turn. Like the advice
// it never changes what the block holds. By default nothing happens.
using FreshBlockFaultIn = void (*)(void* begin, std::size_t bytes);

// Installs the platform's fault-in (nullptr: none). Called once at start, before any list fills.
void SetFreshBlockFaultIn(FreshBlockFaultIn faultIn);

// Brings in the pages of [begin, begin + bytes), a block not yet written, where it pays.
void FaultInFreshBlock(void* begin, std::size_t bytes);

}  // namespace wordtools
