#include "core/controls/RowStore.h"

#include "core/controls/LargeBlocks.h"
#include "core/controls/SideBySide.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace wordtools {

namespace {
// Blocks start small, so a list of a few rows costs little, and double up to this size; a
// text longer than it gets a block of its own.
constexpr std::size_t kFirstBlockUnits = 1024;
constexpr std::size_t kLargeBlockUnits = std::size_t{1} << 20;
// Garbage is reclaimed once it is at least this large and outweighs the live text.
constexpr std::size_t kMinGarbageUnits = std::size_t{1} << 16;
// A record keeps lengths and offsets in 32 bits.
constexpr std::size_t kMaxUnits = std::numeric_limits<std::uint32_t>::max();
}  // namespace

void RowStore::Reserve(std::size_t rows, std::size_t units) {
    if (records_.capacity() < records_.size() + rows) {
        records_.reserve(records_.size() + rows);
        AdviseLargeBlock(records_.data() + records_.size(),
                         (records_.capacity() - records_.size()) * sizeof(Record));
    }
    if (units == 0)
        return;
    units = std::min(units, kMaxUnits);
    if (!blocks_.empty() && blocks_.back().capacity - blocks_.back().used >= units)
        return;
    Block block;
    block.units = std::make_unique_for_overwrite<char16_t[]>(units);
    AdviseLargeBlock(block.units.get(), units * sizeof(char16_t));
    block.capacity = units;
    blocks_.push_back(std::move(block));
}

char16_t* RowStore::Room(std::size_t units) {
    if (!blocks_.empty() && blocks_.back().capacity - blocks_.back().used >= units)
        return blocks_.back().Data() + blocks_.back().used;
    const std::size_t last = blocks_.empty() ? 0 : blocks_.back().capacity;
    const std::size_t grown = std::clamp(2 * last, kFirstBlockUnits, kLargeBlockUnits);
    Block block;
    block.capacity = std::max(grown, units);
    block.units = std::make_unique_for_overwrite<char16_t[]>(block.capacity);
    blocks_.push_back(std::move(block));
    return blocks_.back().Data();
}

char16_t* RowStore::NewRowSpace(std::size_t units) {
    return Room(std::min(units, kMaxUnits));
}

char16_t* RowStore::AdoptBlock(std::string bytes) {
    Block block;
    block.capacity = std::min(bytes.size() / sizeof(char16_t), kMaxUnits);
    block.used = block.capacity;  // filled by the caller; no later append goes here
    block.adopted = std::make_unique<std::string>(std::move(bytes));
    blocks_.push_back(std::move(block));
    return blocks_.back().Data();
}

void RowStore::CommitAdoptedRow(std::size_t offset, std::size_t length0, std::size_t length1) {
    records_.push_back(RecordOf(
        Place{static_cast<std::uint32_t>(blocks_.size() - 1),
              static_cast<std::uint32_t>(offset),
              {static_cast<std::uint32_t>(length0), static_cast<std::uint32_t>(length1)}}));
    liveUnits_ += length0 + length1;
}

std::size_t RowStore::AppendAdoptedRows(std::size_t count, std::size_t units) {
    const std::size_t first = records_.size();
    Reserve(count, 0);
    records_.resize(first + count);
    liveUnits_ += units;
    if (!wideLock_)
        wideLock_ = std::make_unique<std::mutex>();
    return first;
}

RowStore::Place RowStore::PlaceOf(const Record& record) const {
    if (record.packed == kWide)
        return wide_[record.offset];
    return Place{record.packed >> kBlockShift,
                 record.offset,
                 {(record.packed >> kLength0Shift) & kMaxLength0, record.packed & kMaxLength1}};
}

RowStore::Record RowStore::RecordOf(const Place& place) {
    if (Packs(place))
        return Packed(place);
    wide_.push_back(place);
    return Record{static_cast<std::uint32_t>(wide_.size() - 1), kWide};
}

RowStore::Record RowStore::SharedWideRecord(const Place& place) {
    const std::lock_guard<std::mutex> lock(*wideLock_);
    return RecordOf(place);
}

RowStore::Place RowStore::Append(TextView first, TextView second) {
    // Longer texts than a record can hold are cut; no list of this suite comes near that.
    first = first.substr(0, kMaxUnits);
    second = second.substr(0, kMaxUnits - first.size());
    const std::size_t units = first.size() + second.size();
    char16_t* out = Room(units);
    if (!first.empty())
        std::memcpy(out, first.data(), first.size() * sizeof(char16_t));
    if (!second.empty())
        std::memcpy(out + first.size(), second.data(), second.size() * sizeof(char16_t));
    Block& block = blocks_.back();
    const Place place{
        static_cast<std::uint32_t>(blocks_.size() - 1),
        static_cast<std::uint32_t>(block.used),
        {static_cast<std::uint32_t>(first.size()), static_cast<std::uint32_t>(second.size())}};
    block.used += units;
    liveUnits_ += units;
    return place;
}

void RowStore::AppendRow(TextView first, TextView second) {
    records_.push_back(RecordOf(Append(first, second)));
}

void RowStore::AppendStore(RowStore&& other) {
    if (records_.empty() && blocks_.empty() && records_.capacity() < other.records_.size()) {
        // Nothing to join, and no room made for it: the other's rows are taken as they are.
        *this = std::move(other);
        other.Clear();
        return;
    }
    const auto shift = static_cast<std::uint32_t>(blocks_.size());
    if (records_.capacity() - records_.size() < other.records_.size())
        records_.reserve(std::max(records_.size() + other.records_.size(), 2 * records_.size()));
    if (blocks_.size() + other.blocks_.size() <= std::size_t{kMaxPackedBlock} + 1) {
        // Every block number stays packable: the packed ones move by the shift in place, the
        // wide ones by the places already held.
        const auto wideShift = static_cast<std::uint32_t>(wide_.size());
        for (const Record& record : other.records_)
            records_.push_back(Shifted(record, shift, wideShift));
        for (Place place : other.wide_) {
            place.block += shift;
            wide_.push_back(place);
        }
    } else {
        for (const Record& record : other.records_) {
            Place place = other.PlaceOf(record);
            place.block += shift;
            records_.push_back(RecordOf(place));
        }
    }
    for (Block& block : other.blocks_)
        blocks_.push_back(std::move(block));
    liveUnits_ += other.liveUnits_;
    garbageUnits_ += other.garbageUnits_;
    other.Clear();
}

void RowStore::AppendStores(std::vector<RowStore>& parts) {
    std::size_t blocks = blocks_.size();
    for (const RowStore& part : parts)
        blocks += part.blocks_.size();
    if (parts.size() == 1 || blocks > std::size_t{kMaxPackedBlock} + 1) {
        // Past the blocks a packed record names, records are made again: one part at a time.
        for (RowStore& part : parts)
            AppendStore(std::move(part));
        return;
    }
    std::vector<std::size_t> firstRow{records_.size()};
    std::vector<std::uint32_t> firstBlock{static_cast<std::uint32_t>(blocks_.size())};
    std::vector<std::uint32_t> firstWide{static_cast<std::uint32_t>(wide_.size())};
    for (const RowStore& part : parts) {
        firstRow.push_back(firstRow.back() + part.records_.size());
        firstBlock.push_back(firstBlock.back() + static_cast<std::uint32_t>(part.blocks_.size()));
        firstWide.push_back(firstWide.back() + static_cast<std::uint32_t>(part.wide_.size()));
    }
    Reserve(firstRow.back() - records_.size(), 0);
    records_.resize(firstRow.back());
    for (std::size_t k = 0; k < parts.size(); ++k) {
        for (Place place : parts[k].wide_) {
            place.block += firstBlock[k];
            wide_.push_back(place);
        }
    }
    // A reader read in windows hands in many more parts than there are cores: each thread
    // copies a run of them, so no more threads start than the rows are worth.
    const auto count = static_cast<unsigned>(parts.size());
    const unsigned threads = std::min(count, SideBySideParts(firstRow.back() - firstRow.front()));
    RunSideBySide(threads, [&](unsigned t) {
        const auto end = static_cast<unsigned>(PartStart(count, threads, t + 1));
        for (auto k = static_cast<unsigned>(PartStart(count, threads, t)); k < end; ++k) {
            Record* out = records_.data() + firstRow[k];
            for (const Record& record : parts[k].records_)
                *out++ = Shifted(record, firstBlock[k], firstWide[k]);
            parts[k].records_ = Records();
        }
    });
    for (RowStore& part : parts) {
        for (Block& block : part.blocks_)
            blocks_.push_back(std::move(block));
        liveUnits_ += part.liveUnits_;
        garbageUnits_ += part.garbageUnits_;
        part.Clear();
    }
}

void RowStore::InsertRow(int index, TextView first, TextView second) {
    index = std::clamp(index, 0, Count());
    const Record record = RecordOf(Append(first, second));
    records_.insert(records_.begin() + index, record);
}

void RowStore::SetText(int row, int column, TextView text) {
    const Record old = records_[static_cast<std::size_t>(row)];
    // The other column's text is copied beside the new one, so a row's texts stay together.
    const TextView other = View(row, 1 - column);
    const Record fresh = RecordOf(column == 0 ? Append(text, other) : Append(other, text));
    records_[static_cast<std::size_t>(row)] = fresh;
    Release(old);
    CompactIfWasteful();
}

void RowStore::RemoveRow(int row) {
    const Record old = records_[static_cast<std::size_t>(row)];
    records_.erase(records_.begin() + row);
    Release(old);
    CompactIfWasteful();
}

void RowStore::MoveRow(int from, int to) {
    const auto at = [&](int row) { return records_.begin() + row; };
    if (from < to) {
        std::rotate(at(from), at(from + 1), at(to + 1));
    } else if (to < from) {
        std::rotate(at(to), at(from), at(from + 1));
    }
}

void RowStore::Clear() {
    // The records' room goes too: a store emptied by AppendStore gives its memory back while
    // the rows it held live on in the other store.
    records_ = Records();
    wide_ = std::vector<Place>();
    blocks_.clear();
    liveUnits_ = 0;
    garbageUnits_ = 0;
}

void RowStore::Permute(const std::vector<std::uint32_t>& order) {
    // A gather from all over the records: shared out, so the cores wait for memory together.
    Records permuted;
    permuted.reserve(order.size());
    AdviseLargeBlock(permuted.data(), order.size() * sizeof(Record));
    permuted.resize(order.size());
    const unsigned parts = SideBySideParts(order.size());
    RunSideBySide(parts, [&](unsigned k) {
        const std::size_t end = PartStart(order.size(), parts, k + 1);
        for (std::size_t i = PartStart(order.size(), parts, k); i < end; ++i)
            permuted[i] = records_[order[i]];
    });
    const bool removes = permuted.size() != records_.size();
    records_ = std::move(permuted);
    if (removes) {
        std::size_t live = 0;
        for (const Record& record : records_) {
            const Place place = PlaceOf(record);
            live += std::size_t{place.length[0]} + place.length[1];
        }
        garbageUnits_ += liveUnits_ - live;
        liveUnits_ = live;
        CompactIfWasteful();
    }
}

void RowStore::Release(const Record& record) {
    const Place place = PlaceOf(record);
    const std::size_t units = std::size_t{place.length[0]} + place.length[1];
    liveUnits_ -= units;
    garbageUnits_ += units;
}

void RowStore::CompactIfWasteful() {
    if (garbageUnits_ < kMinGarbageUnits || garbageUnits_ <= liveUnits_ || liveUnits_ > kMaxUnits)
        return;
    // One block of the live text, in row order; O(rows), and only after as many units have
    // been dropped as remain, so its cost spreads over the changes that made the garbage.
    Block block;
    block.capacity = std::max<std::size_t>(liveUnits_, 1);
    block.units = std::make_unique_for_overwrite<char16_t[]>(block.capacity);
    std::vector<Place> wide = std::move(wide_);
    wide_.clear();
    for (Record& record : records_) {
        Place place = record.packed == kWide ? wide[record.offset] : PlaceOf(record);
        const std::size_t units = std::size_t{place.length[0]} + place.length[1];
        std::memcpy(block.units.get() + block.used, blocks_[place.block].Data() + place.offset,
                    units * sizeof(char16_t));
        place.block = 0;
        place.offset = static_cast<std::uint32_t>(block.used);
        block.used += units;
        record = RecordOf(place);
    }
    blocks_.clear();
    blocks_.push_back(std::move(block));
    garbageUnits_ = 0;
}

}  // namespace wordtools
