/*
 * Serves the list box's rows to a Qt view as one flat column, mapping each view row to a core row
 * and fetching its text only when asked.
 */
#include "qt/ListBoxModel.h"

namespace wordtools {

ListBoxModel::ListBoxModel(const ListBox& list, QObject* parent)
    : CoreRowsModel(parent), list_(list) {
    // Called here and not in the base constructor, where CoreRowCount() would not yet reach this
    // class's override.
    StartCounting();
}

int ListBoxModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ViewRowCount();
}

QVariant ListBoxModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() != 0)
        return QVariant();
    if (!IsTextRole(role))
        return QVariant();
    const int row = CoreRow(index.row());
    if (row < 0)
        return QVariant();
    return CellData(index, role, CellText(list_.GetView(row)));
}

Qt::ItemFlags ListBoxModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

}  // namespace wordtools
