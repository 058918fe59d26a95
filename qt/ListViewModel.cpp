/*
 * Serves the core list's cells and column titles to a Qt table view, reading each from the core
 * when asked. View rows pass through CoreRow first, and a negative result gives an empty cell.
 * Changes arrive through ApplyChange, which announces new titles itself and leaves rows to the
 * base class.
 */
#include "qt/ListViewModel.h"

namespace wordtools {

ListViewModel::ListViewModel(const ListView& list, QObject* parent)
    : CoreRowsModel(parent), list_(list) {
    StartCounting();
}

int ListViewModel::rowCount(const QModelIndex& parent) const {
    // Only the invisible root has rows; a cell has none beneath it.
    return parent.isValid() ? 0 : ViewRowCount();
}

int ListViewModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ListView::kColumns;
}

QVariant ListViewModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() < 0 || index.column() >= ListView::kColumns) {
        return QVariant();
    }
    if (!IsTextRole(role))
        return QVariant();
    const int row = CoreRow(index.row());
    if (row < 0)
        return QVariant();
    return CellData(index, role, CellText(list_.ItemView(row, index.column())));
}

QVariant ListViewModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    const auto& columns = list_.columns();
    // The bound is the title vector's own length, since that is what gets indexed.
    if (section < 0 || section >= static_cast<int>(columns.size()))
        return QVariant();
    return QString::fromStdU16String(columns[section].title);
}

Qt::ItemFlags ListViewModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void ListViewModel::ApplyChange(const ControlChange& change) {
    if (change.kind == ControlChange::Kind::columns) {
        emit headerDataChanged(Qt::Horizontal, 0, ListView::kColumns - 1);
        return;
    }
    // Passes the last column's index, not the count: 1 for two columns.
    ApplyRowChange(change, ListView::kColumns - 1);
}

}  // namespace wordtools
