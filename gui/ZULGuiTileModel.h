#pragma once
/// \file
/// The tiles of the immersive panel as a Qt list, one item per tile in the
/// tile view's order; the view flows them to its width. A tile shows its
/// name as its title, then each other field with its column's title, and
/// its first icon.

#include <QAbstractListModel>

class ZULHUXTreeViewFrame;

class ZULGuiTileModel : public QAbstractListModel {
  Q_OBJECT
public:
  static constexpr int SelectedRole = Qt::UserRole + 1;
  static constexpr int IconNameRole = Qt::UserRole + 2;

  explicit ZULGuiTileModel(ZULHUXTreeViewFrame *tiles, QObject *parent = nullptr);

  int rowCount(const QModelIndex &parent = QModelIndex()) const override;
  QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex &index) const override;

  /// The 1-based tile position of an item, 0 for none.
  int TileOf(const QModelIndex &index) const;
  /// Reads the tiles again. The tile view announces only the user's
  /// selections, so the window calls this after each gesture. While the
  /// number of tiles stays, the views keep their current tile.
  void Reload();

private:
  ZULHUXTreeViewFrame *_Tiles;
  int _Count = 0;
};
