#pragma once
/// \file
/// The tiles of the immersive panel as a Qt table: the headless tile view
/// lays its tiles out left to right, four to a row of its grid, and so does
/// this model. A cell shows its tile's label lines and its first icon.

#include <QAbstractTableModel>

class ZULHUXTreeViewFrame;

class ZULGuiTileModel : public QAbstractTableModel {
  Q_OBJECT
public:
  static constexpr int TilesPerGridRow = 4;
  static constexpr int SelectedRole = Qt::UserRole + 1;
  static constexpr int IconNameRole = Qt::UserRole + 2;

  explicit ZULGuiTileModel(ZULHUXTreeViewFrame *tiles, QObject *parent = nullptr);

  int rowCount(const QModelIndex &parent = QModelIndex()) const override;
  int columnCount(const QModelIndex &parent = QModelIndex()) const override;
  QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex &index) const override;

  /// The 1-based tile position of a cell, 0 for an empty cell.
  int TileOf(const QModelIndex &index) const;
  /// Reads the tiles again. The tile view announces only the user's
  /// selections, so the window calls this after each gesture.
  void Reload();

private:
  ZULHUXTreeViewFrame *_Tiles;
  int _Count = 0;
};
