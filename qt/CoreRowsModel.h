#pragma once
// The shared part of the item-model adapters over the core's list controls. The core changes
// its rows first and tells its observer afterwards, while Qt wants every change announced
// before it happens. The adapter therefore keeps only the row count the views last heard of;
// between the begin and end calls of one announced change it maps the views' (old) row
// numbers onto the core's (new) ones, so a view or a model tester reading rows in the middle
// of a change sees the rows as they were. It never copies a row.

#include <QAbstractItemModel>
#include <QTextDocument>
#include <algorithm>
#include <functional>

#include "core/controls/Control.h"
#include "qt/DrawnTextDelegate.h"

namespace wordtools {

// A cell's text as the views get it: a QString made only for a row that is drawn or read.
inline QString CellText(TextView text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

template <class Base>
class CoreRowsModel : public Base {
public:
    // Tells whether the view cuts a cell's text short (index, its full text). Such a cell
    // answers the tooltip role with its full text (as plain text, however it reads) and the
    // accessible description role with it too; other cells answer neither.
    using CutCellTest = std::function<bool(const QModelIndex&, const QString&)>;
    void SetCutCellTest(CutCellTest test) { cutCellTest_ = std::move(test); }

protected:
    using Base::Base;

    static bool IsTextRole(int role) {
        return role == Qt::DisplayRole || role == Qt::AccessibleTextRole ||
               role == Qt::ToolTipRole || role == Qt::AccessibleDescriptionRole;
    }
    // The cell's data for one of IsTextRole's roles, from its full text.
    QVariant CellData(const QModelIndex& index, int role, const QString& text) const {
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return text;
        if (!cutCellTest_ || !cutCellTest_(index, text))
            return QVariant();
        const QString shown = DrawnText(text);
        return role == Qt::ToolTipRole ? Qt::convertFromPlainText(shown, Qt::WhiteSpaceNormal)
                                       : shown;
    }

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

    CutCellTest cutCellTest_;
    int viewRows_ = 0;
    Pending pending_ = Pending::none;
    int pendingFirst_ = 0;
    int pendingCount_ = 0;
};

}  // namespace wordtools
