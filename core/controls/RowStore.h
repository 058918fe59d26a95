#pragma once
// The rows of a list control in compact form: the texts of all rows live in a few large blocks
// of code units, and each row is one small fixed record (where its texts start, and the length
// of each column's text). A bulk fill appends rows one after another with no allocation per
// row; a million rows cost little more than their text and free at once.
//
// Texts are append-only: a changed or removed text leaves its units behind as garbage, which
// is reclaimed by one compaction once it outweighs the live text. The store keeps rows in the
// order it is given; it neither sorts nor compares (the controls do).
//
// A TextView read from the store stays valid until the store next changes.

#include <cstddef>
#include <cstdint>
#include <memory>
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
        const char16_t* start = blocks_[r.block].Data() + r.offset;
        return column == 0 ? TextView(start, r.length[0])
                           : TextView(start + r.length[0], r.length[1]);
    }

    // Room for about this many more rows and code units, so a fill that knows its size
    // allocates once.
    void Reserve(std::size_t rows, std::size_t units);

    // Appends a row with these texts.
    void AppendRow(TextView first, TextView second = TextView());
    // The two-step append for readers that convert as they copy: RowSpace gives room for up to
    // units code units at the end of the text; write column 0 and then column 1 there without
    // a gap, and CommitRow appends the row with their lengths (length0 + length1 <= units).
    // Nothing is appended until CommitRow; the room is valid until the next call on the store.
    char16_t* RowSpace(std::size_t units);
    void CommitRow(std::size_t length0, std::size_t length1);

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
        records_[row] =
            Record{static_cast<std::uint32_t>(blocks_.size() - 1),
                   static_cast<std::uint32_t>(offset),
                   {static_cast<std::uint32_t>(length0), static_cast<std::uint32_t>(length1)}};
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
    struct Record {
        std::uint32_t block;
        std::uint32_t offset;
        std::uint32_t length[kMaxColumns];
    };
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
    Record Append(TextView first, TextView second);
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
    std::size_t liveUnits_ = 0;
    std::size_t garbageUnits_ = 0;
};

}  // namespace wordtools
