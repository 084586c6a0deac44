/*
 * Presents a headless list view and its frame view model to Qt as a flat table. Qt pulls cell
 * text, icons, tooltips and selection through data(), which asks the headless view at that moment,
 * while the row and column counts are cached copies that Qt has been told about. Changes arrive
 * the other way: the listener turns each view model event into a model reset, a layout change or a
 * dataChanged signal. The cached counts must therefore change only inside such an announcement,
 * and a sort needs its "about to" event before its "sorted" one. Detach cuts the links to the view
 * and the model, after which queries answer empty.
 */
#include "ZULGuiListModel.h"

#include "ZULGuiIcons.h"
#include "ZULGuiText.h"
#include "ZULListView.h"
#include "ZULPLMListFrameViewModel.h"
#include "ZULPLMListFrameVocabulary.h"
#include "ZULViewModel.h"

namespace {

QString qt(const ZULUnicodeString &text) { return QString::fromStdString(text.Str()); }

} // namespace

/// Subscribes to the view model's events on the adapter's behalf: the
/// adapter is a QObject, the publisher calls back a subscriber.
class ZULGuiListModel::Listener : public ZULEventSubscriber {
public:
  explicit Listener(ZULGuiListModel *owner) : _Owner(owner) {}
  // The handlers are members of the derived class, and a pointer to such a member does not convert
  // to the base class's method type by itself, hence the explicit casts.
  void Listen(ZULEventSubscriber *model) {
    using M = ZULSubscriberMethod;
    AddCallback(model, ZULPLMListFrameViewModel::RowsChangedEvent,
                static_cast<M>(&Listener::OnRowsChanged), nullptr);
    AddCallback(model, ZULPLMListFrameViewModel::RowsAboutToBeSortedEvent,
                static_cast<M>(&Listener::OnAboutToSort), nullptr);
    AddCallback(model, ZULPLMListFrameViewModel::RowsSortedEvent,
                static_cast<M>(&Listener::OnSorted), nullptr);
    AddCallback(model, ZULViewModelUpdateEvent, static_cast<M>(&Listener::OnUpdated), nullptr);
  }
  void OnRowsChanged(ZULCallbackInfo, void *, ZULNotification *, void *, ZULCallback) {
    _Owner->_RowsChanged();
  }
  void OnAboutToSort(ZULCallbackInfo, void *, ZULNotification *, void *, ZULCallback) {
    _Owner->_AboutToSort();
  }
  void OnSorted(ZULCallbackInfo, void *, ZULNotification *, void *, ZULCallback) {
    _Owner->_Sorted();
  }
  void OnUpdated(ZULCallbackInfo, void *, ZULNotification *, void *, ZULCallback) {
    _Owner->_Updated();
  }

private:
  ZULGuiListModel *_Owner;
};

ZULGuiListModel::ZULGuiListModel(ZULListView *view, ZULPLMListFrameViewModel *model,
                                 QObject *parent)
    : QAbstractTableModel(parent), _View(view), _Model(model) {
  if (_Model) {
    _Listener = new Listener(this);
    _Listener->Listen(_Model);
  }
  // No reset is announced here: during construction no Qt view can be attached yet.
  _Reread();
}

ZULGuiListModel::~ZULGuiListModel() { Detach(); }

// Releasing the listener comes first, so that no event can reach the adapter while its pointers
// are being cleared. The reset then tells attached Qt views that the table is empty, 0 rows by 0
// columns. A second call, such as the destructor's after an explicit one, finds no listener and
// only repeats the empty reset.
void ZULGuiListModel::Detach() {
  if (_Listener) {
    // The subscriber leaves no callback behind on the model.
    _Listener->Release();
    _Listener = nullptr;
  }
  beginResetModel();
  _View = nullptr;
  _Model = nullptr;
  _Rows = _Columns = 0;
  _ItemRow = -1;
  _Item = ZULBaseUnknown_var();
  endResetModel();
}

// Takes the counts anew from the headless view and drops the remembered item, whose row may now
// hold another one. It announces nothing itself, so once Qt views are attached the caller must
// wrap it in a reset or a layout change.
void ZULGuiListModel::_Reread() {
  _ItemRow = -1;
  _Item = ZULBaseUnknown_var();
  _Rows = _View ? _View->GetRowCount() : 0;
  ZULColumnModel *columns = _View ? _View->GetColumnModel() : nullptr;
  _Columns = columns ? columns->GetColumnCount() : 0;
}

int ZULGuiListModel::rowCount(const QModelIndex &parent) const {
  // A valid parent is a cell, and cells of a flat table have no children.
  return parent.isValid() ? 0 : _Rows;
}

int ZULGuiListModel::columnCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : _Columns;
}

ZULString ZULGuiListModel::ColumnId(int column) const {
  ZULColumnModel *columns = _View ? _View->GetColumnModel() : nullptr;
  if (!columns || column < 0 || column >= columns->GetColumnCount())
    return ZULString();
  return columns->GetColumn(column).Id;
}

int ZULGuiListModel::ColumnOf(const ZULString &id) const {
  ZULColumnModel *columns = _View ? _View->GetColumnModel() : nullptr;
  return columns ? columns->FindColumn(id) : -1;
}

// Answers 0 when there is no such row, and RowOfObject takes 0 or less as no object and answers
// -1, so a failed lookup can be passed from one to the other.
int ZULGuiListModel::ObjectOfRow(int row) const {
  if (!_Model || !_View || row < 0 || row >= _View->GetRowCount())
    return 0;
  return _Model->GetObjectIndexOfRow(ZULPLMDisplayRow::AtOffset(static_cast<size_t>(row)));
}

int ZULGuiListModel::RowOfObject(int object) const {
  if (!_Model || object <= 0)
    return -1;
  const ZULPLMDisplayRow row = _Model->GetRowOfObjectIndex(object);
  return row ? static_cast<int>(row.Offset()) : -1;
}

// Remembers the item of the last row asked for, since Qt asks for many roles and columns of one
// row in succession: five cells of row 7 cost one GetRowItem call. The caller checks the view and
// the row first, and whatever reorders or updates the rows must set _ItemRow back to -1.
const ZULBaseUnknown_var &ZULGuiListModel::_ItemOf(int row) const {
  if (row != _ItemRow) {
    _Item = _View->GetRowItem(row);
    _ItemRow = row;
  }
  return _Item;
}

QVariant ZULGuiListModel::data(const QModelIndex &index, int role) const {
  // checkIndex compares with the cached counts, not with the live list, which is why the row is
  // tested again below.
  if (!_View || !index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid))
    return {};
  const int row = index.row();
  // Rows the headless list no longer has (between its change and the
  // announcement of it) read as empty.
  if (row >= _View->GetRowCount())
    return {};
  const ZULString id = ColumnId(index.column());
  switch (role) {
  case Qt::DisplayRole:
    return ZULGuiText::Shown(_View->GetItemLabel(_ItemOf(row), id).Str());
  case Qt::DecorationRole: {
    const QString name = _IconName(row, id);
    if (name.isEmpty())
      return {};
    return ZULGuiIcons::Icon(name);
  }
  case IconNameRole:
    // Gives the name as the view has it, including the one for no lock that _IconName turns into
    // an empty string.
    return qt(_View->GetItemIcon(_ItemOf(row), id));
  case Qt::ToolTipRole:
    return ZULGuiText::ToolTip(CellTooltip(row, id));
  case Qt::AccessibleTextRole: {
    // A cell that shows only an icon is read out by what its tooltip says.
    const QString label = ZULGuiText::Shown(_View->GetItemLabel(_ItemOf(row), id).Str());
    return label.isEmpty() && !_IconName(row, id).isEmpty() ? CellTooltip(row, id) : label;
  }
  case SelectedRole:
    return _View->IsRowSelected(row);
  default:
    return {};
  }
}

QString ZULGuiListModel::_IconName(int row, const ZULString &id) const {
  const ZULUnicodeString name = _View->GetItemIcon(_ItemOf(row), id);
  // An empty lock is the absence of a lock: it shows nothing.
  if (name.Str().empty() || name.Str() == ZULPLMIconNoLock.Str())
    return {};
  return qt(name);
}

// Although const, this moves the mouse of the headless view for a moment, so the position is read
// before and put back even when the cell takes no mouse.
QString ZULGuiListModel::CellTooltip(int row, const ZULString &id) const {
  if (!_View || row < 0 || row >= _View->GetRowCount())
    return {};
  // The headless view tells the tooltip of the cell under its mouse. A
  // reader of the text is no gesture: the mouse goes back where it was.
  float x = -1, y = -1;
  _View->GetMousePosition(x, y);
  QString text;
  if (_View->MoveMouseOverCell(row, id))
    text = ZULGuiText::Shown(_View->GetTooltipText().Str(), true);
  _View->MoveMouse(x, y);
  return text;
}

QVariant ZULGuiListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Vertical headers and sections outside the cached columns get Qt's default answer.
  if (orientation != Qt::Horizontal || section < 0 || section >= _Columns)
    return QAbstractTableModel::headerData(section, orientation, role);
  ZULColumnModel *columns = _View ? _View->GetColumnModel() : nullptr;
  if (!columns || section >= columns->GetColumnCount())
    return {};
  const QString title = ZULGuiText::Shown(columns->GetColumn(section).Title.Str());
  if (role == Qt::DisplayRole)
    return title;
  if (role == Qt::ToolTipRole) {
    // How to sort by it, since the header is no stop of the keyboard.
    const QString icons = IconsMeaning(columns->GetColumn(section).Id);
    return ZULGuiText::ToolTip((icons.isEmpty() ? title : title + '\n' + icons) + '\n' +
                               tr("Click, or press Ctrl+Return in the column, to sort by it"));
  }
  return {};
}

QString ZULGuiListModel::IconsMeaning(const ZULString &id) {
  const std::string &c = id.Str();
  if (c == ZULPLMColumnSeverity.Str())
    return tr("Its icon: whether the object is new, modified, unchanged or deleted, and what its "
              "children bring");
  if (c == ZULPLMColumnModification.Str())
    return tr("Its icon: modified, excluded from the save, or excluded with an excluded parent");
  if (c == ZULPLMColumnLock.Str())
    return tr("Its icon: locked by you or by another user; none when nobody holds a lock");
  if (c == ZULPLMColumnVersion.Str())
    return tr("Its icon: saved as new, or saved as a new version");
  if (c == ZULPLMColumnMinorVersion.Str())
    return tr("Its icon: saved as a new minor version");
  return {};
}

Qt::ItemFlags ZULGuiListModel::flags(const QModelIndex &index) const {
  if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid))
    return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void ZULGuiListModel::_RowsChanged() {
  beginResetModel();
  _Reread();
  endResetModel();
}

// Items are noted while the old order still stands, because a row number means nothing after the
// sort. The signal goes out before the persistent indexes are collected, since views may create
// some in answer to it.
void ZULGuiListModel::_AboutToSort() {
  // A sort inside a reset (the rows are already told anew) needs no layout.
  _InLayoutChange = true;
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  _Persistent = persistentIndexList();
  _PersistentItems.clear();
  _PersistentItems.reserve(static_cast<size_t>(_Persistent.size()));
  for (const QModelIndex &index : _Persistent)
    _PersistentItems.push_back(index.row() < _View->GetRowCount() ? _View->GetRowItem(index.row())
                                                                  : ZULBaseUnknown_var());
}

// Moves each persistent index to the row its item now has, keeping its column: an index at row 2,
// column 1 whose item went to row 5 becomes row 5, column 1. Without a preceding _AboutToSort
// there is nothing noted, and the call does nothing.
void ZULGuiListModel::_Sorted() {
  if (!_InLayoutChange)
    return;
  _InLayoutChange = false;
  const int rowsBefore = _Rows;
  _Reread();
  QModelIndexList moved;
  moved.reserve(_Persistent.size());
  for (qsizetype k = 0; k < _Persistent.size(); ++k) {
    const QModelIndex &old = _Persistent[k];
    // The model answers the row of an item in constant time.
    const ZULPLMDisplayRow shown =
        _PersistentItems[static_cast<size_t>(k)]
            ? _Model->GetRowOfItem(_PersistentItems[static_cast<size_t>(k)])
            : ZULPLMDisplayRow();
    const int row = shown ? static_cast<int>(shown.Offset()) : -1;
    // An item no longer shown gets an invalid index rather than being skipped, because
    // changePersistentIndexList pairs the two lists by position.
    moved.append(row >= 0 && row < _Rows && old.column() < _Columns ? index(row, old.column())
                                                                    : QModelIndex());
  }
  changePersistentIndexList(_Persistent, moved);
  _Persistent.clear();
  _PersistentItems.clear();
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
  // A sort never adds or drops a row; should one ever, the views learn it.
  if (_Rows != rowsBefore)
    _RowsChanged();
}

void ZULGuiListModel::_Updated() {
  ZULColumnModel *columns = _View ? _View->GetColumnModel() : nullptr;
  const int live = _View ? _View->GetRowCount() : 0;
  // When the live counts differ from those Qt knows, dataChanged would not do, as it cannot add or
  // remove rows or columns; a full reset is made instead.
  if (live != _Rows || (columns ? columns->GetColumnCount() : 0) != _Columns) {
    _RowsChanged();
    return;
  }
  // The counts may be equal while a row holds another item, so the remembered one is dropped
  // before Qt asks again.
  _ItemRow = -1;
  _Item = ZULBaseUnknown_var();
  // With no rows or no columns there is no last cell to name, so nothing is emitted.
  if (_Rows > 0 && _Columns > 0)
    emit dataChanged(index(0, 0), index(_Rows - 1, _Columns - 1));
}
