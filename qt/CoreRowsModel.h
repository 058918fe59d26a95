#pragma once
// The shared part of the item-model adapters over the core's list controls. The core changes
// its rows first and tells its observer afterwards, while Qt wants every change announced
// before it happens. The adapter therefore keeps only the row count the views last heard of;
// between the begin and end calls of one announced change it maps the views' (old) row
// numbers onto the core's (new) ones, so a view or a model tester reading rows in the middle
// of a change sees the rows as they were. It never copies a row.

#include <QAbstractItemModel>
#include <algorithm>

#include "core/controls/Control.h"

namespace wordtools {

// A cell's text as the views get it: a QString made only for a row that is drawn or read.
inline QString CellText(TextView text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

template <class Base>
class CoreRowsModel : public Base {
protected:
    using Base::Base;

    // The number of rows the core holds now.
    virtual int CoreRowCount() const = 0;

    // The number of rows the views know of.
    int ViewRowCount() const { return viewRows_; }

    // The core's row for a row of the views, or -1 when that row is no longer in the core.
    int CoreRow(int viewRow) const {
        int row = viewRow;
        if (pending_ == Pending::insert && viewRow >= pendingFirst_) {
            row = viewRow + pendingCount_;
        } else if (pending_ == Pending::remove && viewRow >= pendingFirst_) {
            if (viewRow < pendingFirst_ + pendingCount_)
                return -1;
            row = viewRow - pendingCount_;
        }
        return row >= 0 && row < CoreRowCount() ? row : -1;
    }

    // Announces a change the core has made. A change that does not fit the counts the views
    // know of (a missed notice) is announced as a reset, so the views never read past the core.
    // lastColumn: the last column a row change repaints.
    void ApplyRowChange(const ControlChange& change, int lastColumn) {
        const int first = change.first;
        const int count = change.count;
        switch (change.kind) {
            case ControlChange::Kind::rowsInserted:
                if (first < 0 || count <= 0 || first > viewRows_ ||
                    viewRows_ + count != CoreRowCount()) {
                    Reset();
                    return;
                }
                pending_ = Pending::insert;
                pendingFirst_ = first;
                pendingCount_ = count;
                this->beginInsertRows(QModelIndex(), first, first + count - 1);
                viewRows_ += count;
                pending_ = Pending::none;
                this->endInsertRows();
                return;
            case ControlChange::Kind::rowsRemoved:
                if (first < 0 || count <= 0 || first + count > viewRows_ ||
                    viewRows_ - count != CoreRowCount()) {
                    Reset();
                    return;
                }
                pending_ = Pending::remove;
                pendingFirst_ = first;
                pendingCount_ = count;
                this->beginRemoveRows(QModelIndex(), first, first + count - 1);
                viewRows_ -= count;
                pending_ = Pending::none;
                this->endRemoveRows();
                return;
            case ControlChange::Kind::rowsReset:
                Reset();
                return;
            case ControlChange::Kind::rowChanged:
                if (viewRows_ != CoreRowCount()) {
                    Reset();
                    return;
                }
                if (first >= 0 && first < viewRows_) {
                    const int last = std::min(viewRows_ - 1, first + std::max(count, 1) - 1);
                    emit this->dataChanged(this->index(first, 0), this->index(last, lastColumn));
                }
                return;
            default:
                return;
        }
    }

    void Reset() {
        this->beginResetModel();
        viewRows_ = CoreRowCount();
        this->endResetModel();
    }

    // Starts the views' count at the core's; called once by the derived constructor.
    void StartCounting() { viewRows_ = CoreRowCount(); }

private:
    enum class Pending { none, insert, remove };

    int viewRows_ = 0;
    Pending pending_ = Pending::none;
    int pendingFirst_ = 0;
    int pendingCount_ = 0;
};

}  // namespace wordtools
