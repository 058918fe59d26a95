#pragma once
// The rows of a list control in compact form: the texts of all rows live in a few large blocks
// of code units, and each row is one small fixed record of 8 bytes (where its texts start, and
// the length of each column's text). A bulk fill appends rows one after another with no allocation
// per row; a million rows cost little more than their text and free at once.
//
// Texts are append-only: a changed or removed text leaves its units behind as garbage, which
// is reclaimed by one compaction once it outweighs the live text. The store keeps rows in the
// order it is given; it neither sorts nor compares (the controls do).
//
// A TextView read from the store stays valid until the store next changes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/text/Text.h"

namespace wordtools {

class RowStore {
public:
    static constexpr int kMaxColumns = 2;

    RowStore() = default;
    RowStore(RowStore&&) noexcept = default;
    RowStore& operator=(RowStore&&) noexcept = default;
    RowStore(const RowStore&) = delete;
    RowStore& operator=(const RowStore&) = delete;

    int Count() const { return static_cast<int>(records_.size()); }
    std::size_t size() const { return records_.size(); }
    bool empty() const { return records_.empty(); }

    // REQUIRES: 0 <= row < Count(), 0 <= column < kMaxColumns.
    TextView View(int row, int column) const {
        const Record& r = records_[static_cast<std::size_t>(row)];
        if (r.packed == kWide) {
            const Place& w = wide_[r.offset];
            const char16_t* start = blocks_[w.block].Data() + w.offset;
            return column == 0 ? TextView(start, w.length[0])
                               : TextView(start + w.length[0], w.length[1]);
        }
        const char16_t* start = blocks_[r.packed >> kBlockShift].Data() + r.offset;
        const std::size_t length0 = (r.packed >> kLength0Shift) & kMaxLength0;
        return column == 0 ? TextView(start, length0)
                           : TextView(start + length0, r.packed & kMaxLength1);
    }

    // Asks for row's record ahead of a View of it, for a walk over rows in no order in memory.
    void Prefetch(int row) const { __builtin_prefetch(&records_[static_cast<std::size_t>(row)]); }

    // Room for about this many more rows and code units, so a fill that knows its size
    // allocates once.
    void Reserve(std::size_t rows, std::size_t units);

    // Appends a row with these texts.
    void AppendRow(TextView first, TextView second = TextView());
    // The two-step append for readers that convert as they copy: RowSpace gives room for up to
    // units code units at the end of the text; write column 0 and then column 1 there without
    // a gap, and CommitRow appends the row with their lengths (length0 + length1 <= units).
    // Nothing is appended until CommitRow; the room is valid until the next call on the store.
    // Both are called once a row by the readers: the common case is inline.
    char16_t* RowSpace(std::size_t units) {
        if (!blocks_.empty() && blocks_.back().capacity - blocks_.back().used >= units)
            return blocks_.back().Data() + blocks_.back().used;
        return NewRowSpace(units);
    }
    void CommitRow(std::size_t length0, std::size_t length1) {
        Block& block = blocks_.back();
        const Place place{
            static_cast<std::uint32_t>(blocks_.size() - 1),
            static_cast<std::uint32_t>(block.used),
            {static_cast<std::uint32_t>(length0), static_cast<std::uint32_t>(length1)}};
        block.used += length0 + length1;
        liveUnits_ += length0 + length1;
        records_.push_back(Packs(place) ? Packed(place) : RecordOf(place));
    }

    // Takes bytes as a block of its own, for a reader that turns a file's bytes into the rows'
    // texts where they lie: the block holds bytes.size() / 2 units, starting at the returned
    // address. Write the texts there, in place (column 0, then column 1 of each row), and
    // append each row with CommitAdoptedRow. Later appends go to other blocks.
    char16_t* AdoptBlock(std::string bytes);
    // REQUIRES: offset + length0 + length1 lies within the block AdoptBlock last returned.
    void CommitAdoptedRow(std::size_t offset, std::size_t length0, std::size_t length1);
    // The same for a reader that finds its rows side by side: appends count rows of units code
    // units in all, left unset, and returns the first's index. Set each of them once with
    // SetAdoptedRow (from any thread, each row by one) before the store is used otherwise.
    std::size_t AppendAdoptedRows(std::size_t count, std::size_t units);
    // REQUIRES: row was appended by AppendAdoptedRows, and the texts lie as for CommitAdoptedRow.
    void SetAdoptedRow(std::size_t row, std::size_t offset, std::size_t length0,
                       std::size_t length1) {
        const Place place{
            static_cast<std::uint32_t>(blocks_.size() - 1),
            static_cast<std::uint32_t>(offset),
            {static_cast<std::uint32_t>(length0), static_cast<std::uint32_t>(length1)}};
        records_[row] = Packs(place) ? Packed(place) : SharedWideRecord(place);
    }

    // Appends the rows of other after these, taking its blocks; other is left empty.
    void AppendStore(RowStore&& other);
    // Appends the rows of each of parts in turn, as AppendStore does, the records copied side
    // by side; the parts are left empty.
    void AppendStores(std::vector<RowStore>& parts);

    // Inserts a row at index (clamped to 0..Count()).
    void InsertRow(int index, TextView first, TextView second = TextView());
    // REQUIRES: 0 <= row < Count().
    void SetText(int row, int column, TextView text);
    void RemoveRow(int row);
    // Moves row from to index to, the rows between moving up or down by one; costs the rows
    // between, not all rows. REQUIRES: both within 0..Count()-1.
    void MoveRow(int from, int to);
    void Clear();

    // Reorders the rows: row i becomes the old row order[i]. Rows that order does not name are
    // removed, their texts left behind as garbage. REQUIRES: order names distinct rows of
    // 0..Count()-1.
    void Permute(const std::vector<std::uint32_t>& order);

    // Code units held by the rows, and units left behind by changed or removed rows.
    std::size_t liveUnits() const { return liveUnits_; }
    std::size_t garbageUnits() const { return garbageUnits_; }

private:
    // Where a row's texts lie: its block, the offset of column 0 in it, and each column's
    // length (column 1 follows column 0).
    struct Place {
        std::uint32_t block;
        std::uint32_t offset;
        std::uint32_t length[kMaxColumns];
    };
    // A row's place in 8 bytes: the offset, and the block and both lengths packed in 32 bits.
    // A row whose block or lengths do not fit (a long text, a store of very many blocks) is
    // wide: packed is kWide and offset the index of its place in wide_. Wide places of rows
    // changed or removed stay until the next compaction, which their texts' garbage (at least
    // as many units as a packed length holds) soon brings.
    struct Record {
        std::uint32_t offset;
        std::uint32_t packed;  // block << kBlockShift | length0 << kLength0Shift | length1
    };
    static_assert(sizeof(Record) == 8);
    static constexpr unsigned kLength0Shift = 6;
    static constexpr unsigned kBlockShift = 18;
    static constexpr std::uint32_t kMaxLength1 = (1u << kLength0Shift) - 1;
    static constexpr std::uint32_t kMaxLength0 = (1u << (kBlockShift - kLength0Shift)) - 1;
    static constexpr std::uint32_t kWide = 0xFFFFFFFF;
    // The last block number a packed record holds (the next one would make kWide).
    static constexpr std::uint32_t kMaxPackedBlock = (kWide >> kBlockShift) - 1;

    struct Block {
        std::unique_ptr<char16_t[]> units;
        // An adopted block keeps the bytes it was given; its units are those bytes in place.
        // Held apart from the block, so that the units stay where they are when blocks_ grows
        // (a short string keeps its bytes inside itself, and would move with it).
        std::unique_ptr<std::string> adopted;
        std::size_t used = 0;
        std::size_t capacity = 0;
        char16_t* Data() {
            return units ? units.get() : reinterpret_cast<char16_t*>(adopted->data());
        }
        const char16_t* Data() const {
            return units ? units.get() : reinterpret_cast<const char16_t*>(adopted->data());
        }
    };

    // Room for units at the end of the last block, opening a new block when needed.
    char16_t* Room(std::size_t units);
    char16_t* NewRowSpace(std::size_t units);
    Place Append(TextView first, TextView second);
    Place PlaceOf(const Record& record) const;
    static bool Packs(const Place& place) {
        return place.block <= kMaxPackedBlock && place.length[0] <= kMaxLength0 &&
               place.length[1] <= kMaxLength1;
    }
    static Record Packed(const Place& place) {
        return Record{place.offset, place.block << kBlockShift | place.length[0] << kLength0Shift |
                                        place.length[1]};
    }
    // A record of a store joined after blocks and wide places of this one, where a packed
    // record's block stays packable.
    static Record Shifted(Record record, std::uint32_t blocks, std::uint32_t wide) {
        if (record.packed == kWide) {
            record.offset += wide;
        } else {
            record.packed += blocks << kBlockShift;
        }
        return record;
    }
    // The record of place, packed when it fits, else wide.
    Record RecordOf(const Place& place);
    Record SharedWideRecord(const Place& place);
    void Release(const Record& record);
    void CompactIfWasteful();

    // Makes a new record without setting it: every record is written before it is read, so
    // a large fill faults its pages on the threads that write them, not in a zeroing pass.
    template <class T>
    struct UnsetAllocator : std::allocator<T> {
        template <class U>
        struct rebind {
            using other = UnsetAllocator<U>;
        };
        template <class U, class... Args>
        void construct(U* at, Args&&... args) {
            ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
        }
        template <class U>
        void construct(U* at) noexcept {
            ::new (static_cast<void*>(at)) U;
        }
    };
    using Records = std::vector<Record, UnsetAllocator<Record>>;

    std::vector<Block> blocks_;
    Records records_;
    std::vector<Place> wide_;
    // Taken to add a wide place from the threads that set adopted rows side by side.
    std::unique_ptr<std::mutex> wideLock_;
    std::size_t liveUnits_ = 0;
    std::size_t garbageUnits_ = 0;
};

}  // namespace wordtools
