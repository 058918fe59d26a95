#pragma once
// Work on a large list shared out among the cores this process may run on, with standard
// threads: the list is cut into parts of about equal size, one thread per part. Small lists
// stay on the calling thread, where starting threads would cost more than they save.

#include <algorithm>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

#include "core/controls/LargeBlocks.h"

namespace wordtools {

// The most parts a list is cut into.
inline constexpr std::size_t kMaxSideBySideParts = 16;

// Below this many rows one thread does the work.
inline constexpr std::size_t kSideBySideRows = std::size_t{1} << 15;

// The number of cores the calling thread may run on: those of its CPU affinity mask (as
// `taskset` or a container's limit sets it), not all the machine's, so a process held to two
// cores starts two threads rather than one per core of the machine. At least 1.
unsigned UsableCores();

// How many parts to cut count rows into: at most the usable cores (and 16), 1 for small lists.
inline unsigned SideBySideParts(std::size_t count) {
    const std::size_t cores = UsableCores();
    return static_cast<unsigned>(std::clamp<std::size_t>(count / (kSideBySideRows / 2), 1,
                                                         std::min(cores, kMaxSideBySideParts)));
}

// The first row of part k of count rows cut into parts.
inline std::size_t PartStart(std::size_t count, unsigned parts, unsigned k) {
    return count * k / parts;
}

// The bounds of [first, size) cut into at most parts pieces of about equal size: first, each
// cut moved on to the first place p where cutsBefore(p) holds (a safe place to start a piece,
// first < p < size), and size. A piece whose cut finds no such place is joined to the one
// before it.
template <class CutsBefore>
std::vector<std::size_t> CutIntoParts(std::size_t first, std::size_t size, unsigned parts,
                                      CutsBefore cutsBefore) {
    std::vector<std::size_t> bounds{first};
    for (unsigned k = 1; k < parts; ++k) {
        std::size_t cut = std::max(PartStart(size, parts, k), bounds.back() + 1);
        while (cut < size && !cutsBefore(cut))
            ++cut;
        if (cut >= size)
            break;
        bounds.push_back(cut);
    }
    bounds.push_back(std::max(size, first));
    return bounds;
}

// Runs call(context, k) for k in 0..n-1 on n threads (the calling one among them) and waits
// for all. The other threads are kept from one call to the next: a large list is worked on in
// several steps, and starting a thread (a new stack each time) costs more than a step's share.
void RunOnThreads(unsigned n, void (*call)(void* context, unsigned k), void* context);

// Runs work(k) for k in 0..n-1 on n threads (the calling one among them) and waits for all.
template <class Work>
void RunSideBySide(unsigned n, Work work) {
    if (n <= 1) {
        if (n == 1)
            work(0u);
        return;
    }
    RunOnThreads(
        n, [](void* context, unsigned k) { (*static_cast<Work*>(context))(k); }, &work);
}

// Sets values[i] = valueOf(i) for every i, the parts of values side by side (a hash or key of
// each row of a large list, say). valueOf is called from several threads at once.
template <class Value, class ValueOf>
void FillSideBySide(std::vector<Value>& values, ValueOf valueOf) {
    const std::size_t count = values.size();
    const unsigned parts = SideBySideParts(count);
    RunSideBySide(parts, [&](unsigned k) {
        for (std::size_t i = PartStart(count, parts, k); i < PartStart(count, parts, k + 1); ++i)
            values[i] = valueOf(i);
    });
}

// A block read in windows one after another gives its memory back as it goes, so that the
// block and what is made of it are not held whole at once. The windows are about a megabyte,
// larger where more cores would cut one into parts under a quarter of a megabyte, where a
// part's start and end would cost more than its reading.
inline std::size_t ReadingWindows(std::size_t bytes, unsigned parts) {
    constexpr std::size_t kWindowBytes = std::size_t{1} << 20;
    constexpr std::size_t kPartBytes = std::size_t{1} << 18;
    return std::max<std::size_t>(bytes / std::max(kWindowBytes, kPartBytes * parts), 1);
}

// Runs read(k) for the pieces k of bounds (piece k holding [bounds[k], bounds[k + 1])), parts
// of them side by side at a time, in order. With spent (the start of the block the bounds are
// in, which the caller gives up) what lies before the next pieces' first bound, which they do
// not read, is given back after each step.
template <class Read>
void ReadPiecesInWindows(const std::vector<std::size_t>& bounds, unsigned parts, char* spent,
                         Read read) {
    const auto pieces = static_cast<unsigned>(bounds.size() - 1);
    parts = std::max(parts, 1u);
    std::size_t given = bounds[0];  // the bytes before this are given back
    for (unsigned first = 0; first < pieces; first += parts) {
        const unsigned n = std::min(parts, pieces - first);
        RunSideBySide(n, [&](unsigned k) { read(first + k); });
        if (spent != nullptr && first + n < pieces) {
            ReleaseSpentBlock(spent + given, bounds[first + n] - given);
            given = bounds[first + n];
        }
    }
}

}  // namespace wordtools

namespace wordtools {

// The room for count rows written in parts side by side, after a head of head bytes: row i
// takes sizeOf(i) bytes. The rows' sizes are summed part by part; start (parts + 1 places) gets
// where each part's bytes begin, start[parts] being the total. Returns a string of that size,
// left zero.
template <class SizeOf>
std::string SizeSideBySide(std::size_t count, unsigned parts, std::size_t head, SizeOf sizeOf,
                           std::vector<std::size_t>& start) {
    start.assign(parts + 1, 0);
    start[0] = head;
    RunSideBySide(parts, [&](unsigned k) {
        std::size_t bytes = 0;
        for (std::size_t i = PartStart(count, parts, k); i < PartStart(count, parts, k + 1); ++i)
            bytes += sizeOf(i);
        start[k + 1] = bytes;
    });
    for (unsigned k = 0; k < parts; ++k)
        start[k + 1] += start[k];
    std::string bytes;
    bytes.reserve(start[parts]);
    AdviseLargeBlock(bytes.data(), start[parts]);
    // The resize zeroes the whole string on this thread: its fresh pages are brought in side
    // by side first.
    FaultInFreshBlock(bytes.data(), start[parts]);
    bytes.resize(start[parts]);
    return bytes;
}

// The bytes of count rows written side by side, after a head of head bytes (left zero for the
// caller): row i takes sizeOf(i) bytes, which write(i, out) puts at out and returns the end
// of. The rows' sizes are summed first, part by part, so each part writes at its own place.
template <class SizeOf, class Write>
std::string WriteSideBySide(std::size_t count, std::size_t head, SizeOf sizeOf, Write write) {
    const unsigned parts = SideBySideParts(count);
    std::vector<std::size_t> start;
    std::string bytes = SizeSideBySide(count, parts, head, sizeOf, start);
    RunSideBySide(parts, [&](unsigned k) {
        char* out = bytes.data() + start[k];
        for (std::size_t i = PartStart(count, parts, k); i < PartStart(count, parts, k + 1); ++i)
            out = write(i, out);
    });
    return bytes;
}

// The bytes of count rows formatted side by side when their sizes are not known before they
// are written, in parts: head and the first part's rows, then each further part's rows, in
// order, as append(i, out) appends row i to the string of its part. Written one after another
// (straight into a file), the parts are the bytes; no joined copy is made. about: the bytes
// expected in all, so each part makes room for its share once.
template <class Append>
std::vector<std::string> FormatPartsSideBySide(std::size_t count, std::string head,
                                               std::size_t about, Append append) {
    const unsigned parts = SideBySideParts(count);
    std::vector<std::string> written(parts);
    written[0] = std::move(head);
    RunSideBySide(parts, [&](unsigned k) {
        written[k].reserve(written[k].size() +
                           (parts == 1 ? about : about / parts + about / (8 * parts)));
        for (std::size_t i = PartStart(count, parts, k); i < PartStart(count, parts, k + 1); ++i)
            append(i, written[k]);
    });
    return written;
}

// As FormatPartsSideBySide, with the parts joined in place order.
template <class Append>
std::string FormatSideBySide(std::size_t count, std::string head, std::size_t about,
                             Append append) {
    std::vector<std::string> written = FormatPartsSideBySide(count, std::move(head), about, append);
    const auto parts = static_cast<unsigned>(written.size());
    if (parts == 1)
        return std::move(written[0]);
    std::vector<std::size_t> start(parts + 1, 0);
    for (unsigned k = 0; k < parts; ++k)
        start[k + 1] = start[k] + written[k].size();
    std::string bytes = std::move(written[0]);
    bytes.resize(start[parts]);
    RunSideBySide(parts - 1, [&](unsigned k) {
        std::copy(written[k + 1].begin(), written[k + 1].end(), bytes.begin() + start[k + 1]);
        written[k + 1] = std::string();
    });
    return bytes;
}

}  // namespace wordtools
