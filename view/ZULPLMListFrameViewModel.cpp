#include "ZULPLMListFrameViewModel.h"

#include "PLMMngtListFrameObjectServices.h"
#include "ZULIListViewModel.h"
#include "ZULIPLMListFrameObjectServices.h"
#include "ZULMsgCatalog.h"
#include "ZULPLMListFrameViewNode.h"
#include "ZULPLMListFrameVocabulary.h"
#include "ZULPLMMngtSaveOptions.h"
#include "ZULTIE.h"
#include "ZULTIEDictionary.h"

ZUL_IMPLEMENT_CLASS(ZULPLMListFrameViewModel, ZULListViewModel, "ZULNull", ZULPLMListFrameFramework)

namespace {

const char *const SingleRevisionOption = "Save_SingleRevisionColumn";
const char *const NothingToOperateOnKey = "NothingToOperateOn";
const ZULUnicodeString ChildRowPrefix("   ");

// Cell-style codes of the list-view toolkit.
constexpr int SeverityCellStyle = 512;
constexpr int TextCellStyle = 256;

ZULUnicodeString TextOf(const ZULUnicodeString *text) { return text ? *text : ZULUnicodeString(); }

ZULPLMListFrameViewNode *NodeOf(const ZULBaseUnknown_var &item) {
  return ZULPLMListFrameViewNode::FromItem(item.get());
}

} // namespace

ZULPLMListFrameViewModel::ZULPLMListFrameViewModel(const char *name, ZULPLMIDHashTable *table)
    : _Name(name), _SortOrder(0), _NothingToOperateOn(1), _HashTable(table) {}

ZULPLMListFrameViewModel::ZULPLMListFrameViewModel(const ZULPLMListFrameViewModel &other)
    : ZULListViewModel(other), _Nodes(other._Nodes), _IndexList(other._IndexList),
      _Name(other._Name), _SortColumn(other._SortColumn), _SortOrder(other._SortOrder),
      _NothingToOperateOn(other._NothingToOperateOn), _HashTable(other._HashTable),
      _KeyMap(other._KeyMap ? std::make_unique<KeyMap>(*other._KeyMap) : nullptr),
      _FirstIndexPosition(other._FirstIndexPosition), _RowOfComponent(other._RowOfComponent) {}

ZULPLMListFrameViewModel &
ZULPLMListFrameViewModel::operator=(const ZULPLMListFrameViewModel &other) {
  if (this == &other)
    return *this;
  ZULListViewModel::operator=(other);
  _Nodes = other._Nodes;
  _IndexList = other._IndexList;
  _Name = other._Name;
  _SortColumn = other._SortColumn;
  _SortOrder = other._SortOrder;
  _NothingToOperateOn = other._NothingToOperateOn;
  _HashTable = other._HashTable;
  _KeyMap = other._KeyMap ? std::make_unique<KeyMap>(*other._KeyMap) : nullptr;
  _FirstIndexPosition = other._FirstIndexPosition;
  _RowOfComponent = other._RowOfComponent;
  return *this;
}

ZULPLMListFrameViewModel::~ZULPLMListFrameViewModel() {
  _Nodes.RemoveAll();
  _IndexList.RemoveAll();
  _KeyMap.reset();
  _HashTable = nullptr;
}

ZULBaseUnknown *ZULPLMListFrameViewModel::CreateItself() { return nullptr; }

long ZULPLMListFrameViewModel::AddObjectToSave(
    ZULIPLMListFrameObject *object, const ZULUnicodeString &severityLabel,
    const ZULString &severityIcon, const ZULString &modificationIcon,
    const ZULUnicodeString &lockLabel, const ZULString &lockIcon, const ZULString &versionIcon,
    const ZULString &minorVersionIcon, const ZULUnicodeString &collabSpace,
    const ZULUnicodeString &comment, const unsigned char &childRow) {
  if (!object)
    return E_FAIL;
  ZULBaseUnknown *component = object->GetComponent();
  const int index =
      PLMMngtListFrameObjectServices::RetrieveIndexObjectInHashTable(component, _HashTable);
  const auto key = reinterpret_cast<ZULPointerHashMap::Key>(component);
  if (_KeyMap && _KeyMap->Contains(key))
    return S_OK;

  auto *node = new ZULPLMListFrameViewNode(object);
  node->SetSeverityLabel(severityLabel);
  node->SetSeverityIcon(severityIcon);
  node->SetModificationIcon(modificationIcon);
  node->SetLock(lockLabel, lockIcon);
  node->SetVersionIcon(versionIcon);
  node->SetMinorVersionIcon(minorVersionIcon);
  node->SetCollabSpace(collabSpace);
  node->SetComment(comment);
  node->SetNamePrefix(childRow ? ChildRowPrefix : ZULUnicodeString());
  _Nodes.Append(ZULBaseUnknown_var::Adopt(node));

  const int row = _Nodes.Size();
  if (!_KeyMap)
    _KeyMap = std::make_unique<KeyMap>();
  _KeyMap->Set(key, row);
  _IndexList.Append(index);
  // Both lookups keep the first position: a later row never hides an
  // earlier one.
  _FirstIndexPosition.InsertIfAbsent(static_cast<ZULPointerHashMap::Key>(index), _IndexList.Size());
  _RowOfComponent.InsertIfAbsent(key, row);
  _NothingToOperateOn = 0;
  return S_OK;
}

void ZULPLMListFrameViewModel::RemoveAllNodes() {
  _Nodes.RemoveAll();
  _IndexList.RemoveAll();
  _KeyMap.reset();
  _FirstIndexPosition.Clear();
  _RowOfComponent.Clear();
}

void ZULPLMListFrameViewModel::UpdateModel() { Update(); }

ZULPLMListFrameViewNode *ZULPLMListFrameViewModel::GetNode(const ZULBaseUnknown_var &item) const {
  ZULPLMListFrameViewNode *node = NodeOf(item);
  if (node)
    node->AddRef();
  return node;
}

ZULBaseUnknown_var
ZULPLMListFrameViewModel::RetrieveSaveNodeHandler(ZULIPLMListFrameObject *object) const {
  if (!object)
    return ZULBaseUnknown_var();
  ZULBaseUnknown *component = object->GetComponent();

  // The identifier table's index leads to a row only when that row shows
  // the same component: the index list loses its alignment with the rows
  // when a sort drops rows or when objects are missing from the table, and
  // index 0 stands for every such object at once.
  if (_HashTable && component) {
    const int index =
        PLMMngtListFrameObjectServices::RetrieveIndexObjectInHashTable(component, _HashTable);
    if (index > 0) {
      if (const ZULPointerHashMap::Value *position =
              _FirstIndexPosition.Find(static_cast<ZULPointerHashMap::Key>(index))) {
        ZULBaseUnknown_var item = _Nodes[static_cast<int>(*position)];
        ZULPLMListFrameViewNode *node = NodeOf(item);
        if (node && node->GetComponent() == component)
          return item;
      }
    }
  }

  const ZULPointerHashMap::Value *row =
      _RowOfComponent.Find(reinterpret_cast<ZULPointerHashMap::Key>(component));
  if (!row)
    return ZULBaseUnknown_var();
  ZULBaseUnknown_var item = _Nodes[static_cast<int>(*row)];
  ZULPLMListFrameViewNode *node = NodeOf(item);
  if (!node || node->GetComponent() != component)
    return ZULBaseUnknown_var();
  // Without a component nothing identifies the row but its object.
  if (!component && node->GetListFrameObject() != object)
    return ZULBaseUnknown_var();
  return item;
}

int ZULPLMListFrameViewModel::GetItemCount(const ZULBaseUnknown_var &) {
  return _NothingToOperateOn ? 1 : _Nodes.Size();
}

void ZULPLMListFrameViewModel::GetItems(const ZULBaseUnknown_var &, int first, int count,
                                        ZULListValZULBaseUnknown_var &items) {
  items.RemoveAll();
  if (count <= 0)
    return;
  const int rows = _Nodes.Size();
  // Only what the rows can fill: a huge count is the caller's, not ours.
  items.Reserve(count < rows ? count : rows);
  // Computed in a wide type: first + count may lie beyond int.
  const long long end = static_cast<long long>(first) + count;
  for (long long i = first; i < end; ++i) {
    if (_NothingToOperateOn || i < 0 || i >= rows)
      items.Append(ZULBaseUnknown_var());
    else
      items.Append(_Nodes[static_cast<int>(i) + 1]);
  }
}

ZULUnicodeString ZULPLMListFrameViewModel::GetLabel(const ZULBaseUnknown_var &item,
                                                    const ZULString &column) {
  if (_NothingToOperateOn) {
    if (column == ZULPLMColumnName)
      return ZULMsgCatalog::BuildMessage(_Name.CastToCharPtr(), NothingToOperateOnKey, nullptr, 0,
                                         ZULUnicodeString());
    return ZULUnicodeString();
  }
  ZULPLMListFrameViewNode *node = NodeOf(item);
  ZULIPLMListFrameObject *object = node ? node->GetListFrameObject() : nullptr;
  if (!object)
    return ZULUnicodeString();

  if (column == ZULPLMColumnTooltip)
    return node->GetTooltip();
  if (column == ZULPLMColumnModificationTooltip)
    return node->GetModificationTooltip(ZULString());
  if (column == ZULPLMColumnSeverity)
    return node->GetSeverityLabel();
  if (column == ZULPLMColumnLock)
    return node->GetLockLabel();
  if (column == ZULPLMColumnName) {
    const ZULUnicodeString *name = object->GetName();
    return name ? node->GetNamePrefix() + *name : ZULUnicodeString();
  }
  if (column == ZULPLMColumnVersion)
    return TextOf(ZULPLMMngtSaveOptions::IsActive(SingleRevisionOption, 0) ? object->GetRevision()
                                                                           : object->GetVersion());
  if (column == ZULPLMColumnMinorVersion)
    return TextOf(object->GetMinorVersion());
  if (column == ZULPLMColumnMaturity)
    return TextOf(object->GetMaturity());
  if (column == ZULPLMColumnType)
    return TextOf(object->GetTypeLabel());
  if (column == ZULPLMColumnComment)
    return node->GetCommentFirstLine();
  if (column == ZULPLMColumnGel)
    return TextOf(object->GetGel());
  if (column == ZULPLMColumnCollabSpace)
    return TextOf(object->GetCollabSpace());
  return ZULUnicodeString();
}

ZULUnicodeString ZULPLMListFrameViewModel::GetIcon(const ZULBaseUnknown_var &item,
                                                   const ZULString &column) {
  if (_NothingToOperateOn)
    return column == ZULPLMColumnSeverity ? ZULUnicodeString(ZULPLMIconWarning)
                                          : ZULUnicodeString();
  ZULPLMListFrameViewNode *node = NodeOf(item);
  ZULIPLMListFrameObject *object = node ? node->GetListFrameObject() : nullptr;
  if (!object)
    return ZULUnicodeString();

  if (column == ZULPLMColumnSeverity)
    return ZULUnicodeString(node->GetSeverityIcon());
  if (column == ZULPLMColumnLock)
    return ZULUnicodeString(node->GetLockIcon());
  if (column == ZULPLMColumnModification)
    return ZULUnicodeString(node->GetModificationIcon());
  if (column == ZULPLMColumnVersion)
    return ZULUnicodeString(node->GetVersionIcon());
  if (column == ZULPLMColumnMinorVersion)
    return ZULUnicodeString(node->GetMinorVersionIcon());
  if (column == ZULPLMColumnName)
    return TextOf(object->GetIconName());
  return ZULUnicodeString();
}

int ZULPLMListFrameViewModel::GetStyle(const ZULBaseUnknown_var &, const ZULString &column) {
  return column == ZULPLMColumnSeverity ? SeverityCellStyle : TextCellStyle;
}

int ZULPLMListFrameViewModel::GetIconMask(const ZULBaseUnknown_var &, int, ZULUnicodeString &,
                                          int &, int &) {
  return 0;
}

void ZULPLMListFrameViewModel::Sort(const ZULString &column, int order) {
  if (_NothingToOperateOn)
    return;
  ZULString sortColumn = column;
  int sortOrder = order;
  if (order == -1) {
    if (_SortColumn.empty())
      return;
    sortColumn = _SortColumn;
    sortOrder = _SortOrder;
  }

  // The rows are read through the model's own list interface, as a view
  // would read them.
  ZULListValZULBaseUnknown_var rows;
  GetItems(ZULBaseUnknown_var(), 0, GetItemCount(ZULBaseUnknown_var()), rows);
  ZULListValZULBaseUnknown_var sorted;
  ZULIPLMListFrameObjectServices::SortList(
      2, rows, sortColumn, sortOrder, ZULListPtrZULIPLMListFrameObject(), _HashTable, sorted, this);

  // One pass over the sorted rows rebuilds the index list and both lookups.
  ZULRawCollint indexes;
  const std::vector<ZULBaseUnknown_var> &items = sorted.Items();
  _FirstIndexPosition.Clear();
  _RowOfComponent.Clear();
  _RowOfComponent.Reserve(items.size());
  if (_HashTable) {
    indexes.Reserve(static_cast<int>(items.size()));
    _FirstIndexPosition.Reserve(items.size());
  }
  for (size_t k = 0; k < items.size(); ++k) {
    ZULPLMListFrameViewNode *node = NodeOf(items[k]);
    if (!node)
      continue;
    _RowOfComponent.InsertIfAbsent(reinterpret_cast<ZULPointerHashMap::Key>(node->GetComponent()),
                                   static_cast<ZULPointerHashMap::Value>(k + 1));
    ZULIPLMListFrameObject *object = node->GetListFrameObject();
    if (!_HashTable || !object)
      continue;
    const int index = PLMMngtListFrameObjectServices::RetrieveIndexObjectInHashTable(
        object->GetComponent(), _HashTable);
    if (index > 0) {
      indexes.Append(index);
      _FirstIndexPosition.InsertIfAbsent(static_cast<ZULPointerHashMap::Key>(index), indexes.Size());
    }
  }
  _Nodes = std::move(sorted);
  _IndexList = std::move(indexes);

  if (order != -1) {
    _SortColumn = sortColumn;
    _SortOrder = sortOrder;
  }
  Update();
}

// The model's ZULIListViewModel: each operation goes to the model's virtual
// of the same name, so a derived model's override is the one that answers.
class TIEZULIListViewModelZULPLMListFrameViewModel : public ZULTIE<ZULIListViewModel> {
public:
  using ZULTIE::ZULTIE;

  ZULUnicodeString GetLabel(const ZULBaseUnknown_var &item, const ZULString &column) override {
    return Model()->GetLabel(item, column);
  }
  ZULUnicodeString GetIcon(const ZULBaseUnknown_var &item, const ZULString &column) override {
    return Model()->GetIcon(item, column);
  }
  int GetStyle(const ZULBaseUnknown_var &item, const ZULString &column) override {
    return Model()->GetStyle(item, column);
  }
  int GetItemCount(const ZULBaseUnknown_var &parent) override {
    return Model()->GetItemCount(parent);
  }
  void GetItems(const ZULBaseUnknown_var &parent, int first, int count,
                ZULListValZULBaseUnknown_var &items) override {
    Model()->GetItems(parent, first, count, items);
  }
  void Sort(const ZULString &column, int order) override { Model()->Sort(column, order); }

private:
  ZULPLMListFrameViewModel *Model() const { return static_cast<ZULPLMListFrameViewModel *>(_Impl); }
};

ZULBaseUnknown *CreateTIEZULIListViewModelZULPLMListFrameViewModel(ZULBaseUnknown *impl) {
  if (!dynamic_cast<ZULPLMListFrameViewModel *>(impl))
    return nullptr;
  return new TIEZULIListViewModelZULPLMListFrameViewModel(impl);
}

namespace {
const ZULTIERegistration ListViewModelTIE(ZULPLMListFrameViewModel::ClassName(),
                                          ZULIListViewModel::IID().Name,
                                          &CreateTIEZULIListViewModelZULPLMListFrameViewModel);
} // namespace
