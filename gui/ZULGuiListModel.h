#pragma once
/// \file
/// The frame's list as a Qt item model: a flat table over the platform's
/// ZULListView, read lazily. Only the cells a view asks for are read, from
/// the headless list model through the list view, so a scope of a million
/// objects costs no Qt object per row.
///
/// The adapter listens to the frame's view model: a fill or a clear resets
/// the Qt model, a sort is a layout change (persistent indexes follow their
/// rows), and any other update of the model repaints every cell. The
/// columns are those of the list view's column model, in display order.

#include "ZULBaseUnknown_var.h"
#include "ZULString.h"

#include <QAbstractTableModel>

#include <memory>

class ZULListView;
class ZULPLMListFrameViewModel;

class ZULGuiListModel : public QAbstractTableModel {
  Q_OBJECT
public:
  /// Whether the row is selected in the headless view (bool).
  static constexpr int SelectedRole = Qt::UserRole + 1;
  /// The name of the cell's icon (QString, empty when it has none).
  static constexpr int IconNameRole = Qt::UserRole + 2;

  /// `view` shows `model`; both must outlive the adapter (or be given up
  /// with Detach first).
  ZULGuiListModel(ZULListView *view, ZULPLMListFrameViewModel *model, QObject *parent = nullptr);
  ~ZULGuiListModel() override;

  int rowCount(const QModelIndex &parent = QModelIndex()) const override;
  int columnCount(const QModelIndex &parent = QModelIndex()) const override;
  QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex &index) const override;

  /// Identifier of the column at display position `column` (empty outside).
  ZULString ColumnId(int column) const;
  /// Position of the column `id`, or -1.
  int ColumnOf(const ZULString &id) const;
  /// The tooltip the headless view shows with its mouse over the cell, in
  /// plain text; the headless mouse is left where it was.
  QString CellTooltip(int row, const ZULString &id) const;
  /// What the icons of column `id` mean (empty for a column of texts).
  static QString IconsMeaning(const ZULString &id);
  /// The identifier-table index of the object that 0-based `row` shows, 0
  /// for none: what stays the same about a row when a refill rebuilds the
  /// rows.
  int ObjectOfRow(int row) const;
  /// The 0-based row that shows the object of index `object`, -1 for none.
  int RowOfObject(int object) const;
  /// Stops listening and shows nothing; the headless tree may then go.
  void Detach();

  ZULListView *View() const { return _View; }
  /// The frame's view model behind the list, or null once detached.
  ZULPLMListFrameViewModel *FrameModel() const { return _Model; }

private:
  class Listener;
  friend class Listener;
  void _RowsChanged();
  void _AboutToSort();
  void _Sorted();
  void _Updated();
  void _Reread();
  QString _IconName(int row, const ZULString &id) const;
  /// The row's item, asked for once for all the cells of a row.
  const ZULBaseUnknown_var &_ItemOf(int row) const;

  ZULListView *_View;
  ZULPLMListFrameViewModel *_Model;
  Listener *_Listener = nullptr;
  int _Rows = 0;
  int _Columns = 0;
  mutable int _ItemRow = -1;
  mutable ZULBaseUnknown_var _Item;
  /// The items under the persistent indexes while a sort runs.
  QModelIndexList _Persistent;
  std::vector<ZULBaseUnknown_var> _PersistentItems;
  bool _InLayoutChange = false;
};
