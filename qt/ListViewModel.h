#pragma once
// A table model over the core's two-column ListView, for the list's table view. It answers row
// count, cells and column titles from the core and announces the core's changes; it keeps no copy
// of the rows and never re-sorts them (the core defines the order). Read-only: edits go
// through the dialog model, never through this adapter.

#include <QAbstractTableModel>

#include "core/controls/ListView.h"
#include "qt/CoreRowsModel.h"

namespace wordtools {

class ListViewModel : public CoreRowsModel<QAbstractTableModel> {
public:
    explicit ListViewModel(const ListView& list, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Announces a change of rows or columns the list has already made.
    void ApplyChange(const ControlChange& change);

protected:
    int CoreRowCount() const override { return list_.ItemCount(); }

private:
    const ListView& list_;
};

}  // namespace wordtools
