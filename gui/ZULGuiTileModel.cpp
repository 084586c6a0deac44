#include "ZULGuiTileModel.h"

#include "ZULGuiIcons.h"
#include "ZULHUXTreeViewFrame.h"

namespace {

QString qt(const ZULUnicodeString &text) { return QString::fromStdString(text.Str()); }

} // namespace

ZULGuiTileModel::ZULGuiTileModel(ZULHUXTreeViewFrame *tiles, QObject *parent)
    : QAbstractTableModel(parent), _Tiles(tiles) {
  _Count = _Tiles ? _Tiles->GetItemCount() : 0;
}

int ZULGuiTileModel::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : (_Count + TilesPerGridRow - 1) / TilesPerGridRow;
}

int ZULGuiTileModel::columnCount(const QModelIndex &parent) const {
  return parent.isValid() || _Count == 0 ? 0 : TilesPerGridRow;
}

int ZULGuiTileModel::TileOf(const QModelIndex &index) const {
  if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid))
    return 0;
  const int tile = index.row() * TilesPerGridRow + index.column() + 1;
  return tile <= _Count ? tile : 0;
}

Qt::ItemFlags ZULGuiTileModel::flags(const QModelIndex &index) const {
  return TileOf(index) ? Qt::ItemIsEnabled | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}

QVariant ZULGuiTileModel::data(const QModelIndex &index, int role) const {
  const int tile = TileOf(index);
  if (!tile || tile > _Tiles->GetItemCount())
    return {};
  ZULListValZULString ids, extraIds;
  ZULListValZULUnicodeString titles;
  _Tiles->GetColumns(ids, titles, extraIds);
  switch (role) {
  case Qt::DisplayRole: {
    // One line per column in which the tile has a label, as the tile shows.
    QStringList lines;
    for (int c = 1; c <= ids.Size(); ++c) {
      const QString label = qt(_Tiles->GetTileLabel(tile, ids[c]));
      if (!label.isEmpty())
        lines << label;
    }
    return lines.join('\n');
  }
  case Qt::DecorationRole:
  case IconNameRole:
    for (int c = 1; c <= ids.Size(); ++c) {
      const QString name = qt(_Tiles->GetTileIcon(tile, ids[c]));
      if (!name.isEmpty())
        return role == IconNameRole ? QVariant(name) : QVariant(ZULGuiIcons::Icon(name));
    }
    return {};
  case Qt::ToolTipRole:
    return qt(_Tiles->GetTileTooltip(tile));
  case SelectedRole:
    return _Tiles->IsItemSelected(tile);
  default:
    return {};
  }
}

void ZULGuiTileModel::Reload() {
  beginResetModel();
  _Count = _Tiles ? _Tiles->GetItemCount() : 0;
  endResetModel();
}
