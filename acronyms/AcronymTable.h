#pragma once
// The acronyms of the acronym file and their meanings, as the rows of a RowStore: row i holds
// acronym i in column 0 and its meaning in column 1, in the order the file first names them,
// their texts in a few large blocks rather than a string each. The reader keeps the acronyms
// unique with letter case ignored; the table itself only stores. It is filled once at start-up
// and then only read (or handed whole to the list).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/controls/RowStore.h"
#include "core/text/Text.h"

namespace wordtools {

class AcronymTable {
public:
    std::size_t count() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    // Valid until the table next changes.
    TextView acronym(std::size_t i) const { return rows_.View(static_cast<int>(i), 0); }
    TextView meaning(std::size_t i) const { return rows_.View(static_cast<int>(i), 1); }
    const RowStore& rows() const { return rows_; }
    // The rows, taken out: the table is empty afterwards.
    RowStore TakeRows() { return std::move(rows_); }

    // Room for about count entries of units code units in all.
    void Reserve(std::size_t count, std::size_t units) { rows_.Reserve(count, units); }
    void Append(TextView acronym, TextView meaning) { rows_.AppendRow(acronym, meaning); }
    // The two-step append of RowStore (RowSpace, CommitRow), for a reader that converts the
    // texts as it copies them: acronym then meaning without a gap.
    char16_t* EntrySpace(std::size_t units) { return rows_.RowSpace(units); }
    void CommitEntry(std::size_t acronymLength, std::size_t meaningLength) {
        rows_.CommitRow(acronymLength, meaningLength);
    }
    // Takes the last entry back out. REQUIRES: not empty.
    void RemoveLast() { rows_.RemoveRow(rows_.Count() - 1); }
    // Entry i becomes the old entry order[i]; entries order does not name are taken out.
    // REQUIRES: order names distinct entries.
    void Reorder(const std::vector<std::uint32_t>& order) { rows_.Permute(order); }
    void Clear() { rows_.Clear(); }
    // Appends the entries of each of parts in turn, taking their texts; parts are left empty.
    void AppendTables(std::vector<AcronymTable>& parts) {
        std::vector<RowStore> rows;
        rows.reserve(parts.size());
        for (AcronymTable& part : parts)
            rows.push_back(part.TakeRows());
        rows_.AppendStores(rows);
    }

    bool operator==(const AcronymTable& other) const {
        if (count() != other.count())
            return false;
        for (std::size_t i = 0; i < count(); ++i) {
            if (acronym(i) != other.acronym(i) || meaning(i) != other.meaning(i))
                return false;
        }
        return true;
    }

private:
    RowStore rows_;
};

}  // namespace wordtools
