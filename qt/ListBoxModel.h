#pragma once
// A list model over the core's sorted ListBox, for its one-column view. It answers the strings
// from the core and announces the core's changes; it keeps no copy of the rows. Read-only.

#include <QAbstractListModel>

#include "core/controls/ListBox.h"
#include "qt/CoreRowsModel.h"

namespace wordtools {

class ListBoxModel : public CoreRowsModel<QAbstractListModel> {
public:
    explicit ListBoxModel(const ListBox& list, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Announces a change of rows the list box has already made.
    void ApplyChange(const ControlChange& change) { ApplyRowChange(change, 0); }

protected:
    int CoreRowCount() const override { return list_.Count(); }

private:
    const ListBox& list_;
};

}  // namespace wordtools
