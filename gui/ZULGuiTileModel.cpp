#include "ZULGuiTileModel.h"

#include "ZULGuiIcons.h"
#include "ZULGuiText.h"
#include "ZULHUXTreeViewFrame.h"
#include "ZULPLMListFrameVocabulary.h"

namespace {

QString qt(const ZULUnicodeString &text) { return QString::fromStdString(text.Str()); }

} // namespace

ZULGuiTileModel::ZULGuiTileModel(ZULHUXTreeViewFrame *tiles, QObject *parent)
    : QAbstractListModel(parent), _Tiles(tiles) {
  _Count = _Tiles ? _Tiles->GetItemCount() : 0;
}

int ZULGuiTileModel::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : _Count;
}

int ZULGuiTileModel::TileOf(const QModelIndex &index) const {
  if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid))
    return 0;
  return index.row() + 1;
}

Qt::ItemFlags ZULGuiTileModel::flags(const QModelIndex &index) const {
  return TileOf(index) ? Qt::ItemIsEnabled | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}

QVariant ZULGuiTileModel::data(const QModelIndex &index, int role) const {
  const int tile = TileOf(index);
  if (!tile || !_Tiles || tile > _Tiles->GetItemCount())
    return {};
  ZULListValZULString ids, extraIds;
  ZULListValZULUnicodeString titles;
  _Tiles->GetColumns(ids, titles, extraIds);
  switch (role) {
  case Qt::DisplayRole: {
    // The name heads the tile; each other field that has a label follows
    // with its column's title, so that "2" says what it is.
    QStringList lines;
    QString name;
    for (int c = 1; c <= ids.Size(); ++c) {
      const QString label = ZULGuiText::Shown(_Tiles->GetTileLabel(tile, ids[c]).Str());
      if (label.isEmpty())
        continue;
      if (ids[c] == ZULPLMColumnName) {
        name = label;
        continue;
      }
      const QString title = c <= titles.Size() ? ZULGuiText::Shown(titles[c].Str())
                                               : qt(ZULUnicodeString(ids[c].Str()));
      lines << title + ": " + label;
    }
    if (!name.isEmpty())
      lines.prepend(name);
    return lines.join('\n');
  }
  case Qt::DecorationRole:
  case IconNameRole:
    for (int c = 1; c <= ids.Size(); ++c) {
      const QString name = qt(_Tiles->GetTileIcon(tile, ids[c]));
      if (!name.isEmpty() && name != QString::fromStdString(ZULPLMIconNoLock.Str()))
        return role == IconNameRole ? QVariant(name) : QVariant(ZULGuiIcons::Icon(name));
    }
    return {};
  case Qt::ToolTipRole:
    return ZULGuiText::ToolTip(ZULGuiText::Shown(_Tiles->GetTileTooltip(tile).Str(), true));
  case SelectedRole:
    return _Tiles->IsItemSelected(tile);
  default:
    return {};
  }
}

void ZULGuiTileModel::Reload() {
  const int count = _Tiles ? _Tiles->GetItemCount() : 0;
  if (count != _Count) {
    beginResetModel();
    _Count = count;
    endResetModel();
    return;
  }
  // As many tiles as before: a layout change, which lets the view size
  // them anew and keeps its current tile and its scrolling, where a reset
  // would send the keyboard back to nowhere after every click.
  emit layoutAboutToBeChanged();
  emit layoutChanged();
  if (_Count > 0)
    emit dataChanged(index(0), index(_Count - 1));
}
