#pragma once
/// \file
/// The model from which the frame's list view draws the save scope: one
/// ZULPLMListFrameViewNode per row, filled by the save command through
/// AddObjectToSave, answering the list-view toolkit's questions per column.
///
/// A caller may rely on: one row per PLM component (the first one added
/// wins); a placeholder row until the first object is added; a sort that
/// reorders the rows and never drops one; finding the row of an object, a
/// node, a component or an object index in constant time on average, and
/// never getting the row of another object. The model's ZULIListViewModel
/// is a TIE registered for the class at load.
///
/// Besides the views' update event (ZULViewModelUpdateEvent, sent by Sort
/// and UpdateModel), the model publishes RowsChangedEvent when its rows were
/// emptied or a fill was declared over, and RowsAboutToBeSortedEvent and
/// RowsSortedEvent around every sort, so that observers of the rows learn of
/// every change.

#include "ZULBaseUnknown_var.h"
#include "ZULComponentLists.h"
#include "ZULIPLMListFrameObject.h"
#include "ZULListViewModel.h"
#include "ZULLists.h"
#include "ZULPLMIDHashTable.h"
#include "ZULPLMListFrameDisplayOrder.h"
#include "ZULPLMListFrameExport.h"
#include "ZULPLMListFrameRowNumber.h"
#include "ZULPointerHashMap.h"
#include "ZULString.h"
#include "ZULUnicodeString.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

class ZULPLMListFrameViewNode;
/// What the model's sorts keep from one to the next (internal).
struct ZULPLMListFrameSortRoom;
struct ZULPLMListFrameSortRoomDeleter {
  void operator()(ZULPLMListFrameSortRoom *room) const;
};

class ZULPLMLISTFRAME_API ZULPLMListFrameViewModel : public ZULListViewModel {
  ZUL_DECLARE_CLASS
public:
  /// `name` names the catalog of the placeholder text; `table` is the save
  /// scope's identifier table, kept but not owned (may be null).
  explicit ZULPLMListFrameViewModel(const char *name = nullptr, ZULPLMIDHashTable *table = nullptr);
  /// Shares the rows (one more reference each) and copies every lookup, so
  /// that either model stays usable once the other is gone.
  ZULPLMListFrameViewModel(const ZULPLMListFrameViewModel &other);
  ZULPLMListFrameViewModel &operator=(const ZULPLMListFrameViewModel &other);
  /// Releases the rows; the table is forgotten, not deleted.
  ~ZULPLMListFrameViewModel() override;

  /// Published, with no notification object, after RemoveAllNodes and
  /// EndFill.
  static constexpr const char *RowsChangedEvent = "ZULPLMListFrameViewModelRowsChanged";
  /// Published when a sort is about to reorder the rows (the rows it is
  /// given are still in place), and once it has, before the views are told.
  static constexpr const char *RowsAboutToBeSortedEvent =
      "ZULPLMListFrameViewModelRowsAboutToBeSorted";
  static constexpr const char *RowsSortedEvent = "ZULPLMListFrameViewModelRowsSorted";

  /// Appends a row for `object`. E_FAIL for a null object; S_OK, with
  /// nothing changed, when a row already shows the object's component. A
  /// non-zero `childRow` prefixes the row's name with three blanks. The views
  /// are not notified.
  long AddObjectToSave(ZULIPLMListFrameObject *object, const ZULUnicodeString &severityLabel,
                       const ZULString &severityIcon, const ZULString &modificationIcon,
                       const ZULUnicodeString &lockLabel, const ZULString &lockIcon,
                       const ZULString &versionIcon, const ZULString &minorVersionIcon,
                       const ZULUnicodeString &collabSpace, const ZULUnicodeString &comment,
                       const unsigned char &childRow);
  /// Texts whose owner keeps them, unchanged, for as long as any row may
  /// show them. While one lives, a row that AddObjectToSave (or a setter of
  /// a row) is given one of its texts, that very object, told by its
  /// address, on the same thread views it instead of copying it: a save
  /// command passes the lock texts, spaces and comments that its scope keeps
  /// once for many objects, and a million rows hold no copy of them. Every
  /// other text, a copy of a lasting one included, is copied as before, and
  /// so is every text once the guard is gone. Guards nest: the innermost
  /// holds. UI thread, like the rows.
  class ZULPLMLISTFRAME_API LastingTexts {
  public:
    static constexpr size_t MaxTexts = 4;
    /// Null entries are ignored; entries past MaxTexts are not lasting (an
    /// assertion in checked builds).
    explicit LastingTexts(std::initializer_list<const ZULUnicodeString *> texts);
    ~LastingTexts();
    LastingTexts(const LastingTexts &) = delete;
    LastingTexts &operator=(const LastingTexts &) = delete;
    /// Whether the innermost guard of this thread holds `text`.
    static bool Holds(const ZULUnicodeString *text);

  private:
    const ZULUnicodeString *_Texts[MaxTexts] = {};
    size_t _Count = 0;
    LastingTexts *_Outer;
  };
  /// Asks the memory for what AddObjectToSave(object, ...) and a probe of
  /// the identifier table for each of its children will look up; changes
  /// nothing. A fill calls it some objects ahead.
  void PrefetchRowOf(ZULIPLMListFrameObject *object) const;
  /// Drops every row. The placeholder does not come back and the last sort
  /// is kept, so that a refill can sort again with order -1. The views are
  /// not notified; RowsChangedEvent is published.
  void RemoveAllNodes();
  /// Makes room for `rows` more rows, so that a fill of that many rows
  /// allocates its row index once.
  void Reserve(int rows);
  /// Says that a fill is over: publishes RowsChangedEvent. The views are not
  /// notified.
  void EndFill();
  /// Tells the views to read the model again.
  void UpdateModel();

  /// The node behind a list item, with one reference for the caller; null
  /// for a null item or an item that is not a node.
  ZULPLMListFrameViewNode *GetNode(const ZULBaseUnknown_var &item) const;
  /// The item (node) of the row that shows `object`, or a null item for a
  /// null object or one without a row. The row returned always shows the
  /// object's component (for an object without component, the object
  /// itself).
  ZULBaseUnknown_var RetrieveSaveNodeHandler(ZULIPLMListFrameObject *object) const;

  /// The slot the next row added takes (the placeholder takes none).
  ZULPLMModelSlot NextSlot() const { return ZULPLMModelSlot(_Nodes.Size() + 1); }
  /// How many times the rows were cleared: the slots given out since the
  /// last clear hold while it stays the same.
  unsigned long GetClearCount() const { return _ClearCount; }
  /// The node added at `slot` since the last clear, wherever a sort shows
  /// it, without a reference of its own; null outside the slots.
  ZULBaseUnknown *ItemOfSlot(ZULPLMModelSlot slot) const {
    const ZULPLMDisplayRow row = _Order.RowOfSlot(slot);
    return row ? _Nodes.Items()[row.Offset()].get() : nullptr;
  }

  /// The identifier-table index that the model found for the node at
  /// `slot` when it was added, when `table` is the model's own table; -1
  /// otherwise or outside the slots.
  int GetIndexOfSlot(ZULPLMModelSlot slot, const ZULPLMIDHashTable *table) const {
    const ZULPLMDisplayRow row = _Order.RowOfSlot(slot);
    if (!table || table != _HashTable || !row)
      return -1;
    return _IndexList[row.Value()];
  }

  // The row index. Rows are display rows, as GetItems shows them from 0 at
  // their Offset(); every answer is the empty row for "no row".
  /// The row showing `component` (a null component has at most one row).
  ZULPLMDisplayRow GetRowOfComponent(const ZULBaseUnknown *component) const;
  /// The row of `item`: none unless it is the item of one of this model's
  /// rows.
  ZULPLMDisplayRow GetRowOfItem(const ZULBaseUnknown_var &item) const;
  /// The first row whose object has index `index` in the identifier table.
  ZULPLMDisplayRow GetRowOfObjectIndex(int index) const;
  /// The identifier-table index of the object of `row`; 0 outside the rows
  /// or for an object the table does not know.
  int GetObjectIndexOfRow(ZULPLMDisplayRow row) const;
  /// The object that the node of `row` shows, read from the node itself:
  /// a reader of many rows in display order that brings the nodes in
  /// anyway needs no other lookup for it. Null outside the rows and for a
  /// row without object.
  ZULIPLMListFrameObject *GetObjectOfRow(ZULPLMDisplayRow row) const;
  /// Asks the memory for the node of `row`, which a reader of many rows in
  /// display order (a sorted list) is about to read; changes nothing, and
  /// does nothing outside the rows.
  void PrefetchRow(ZULPLMDisplayRow row) const;
  /// The same for the row's own long texts, once PrefetchRow brought its
  /// node in: a reader calls the two some rows apart.
  void PrefetchRowTexts(ZULPLMDisplayRow row) const;

  /// The identifier-table index found for `row` when it was added, when
  /// `item` is that row's item and `table` the model's own table; else -1.
  /// A sort of the model's own rows reads these instead of probing the
  /// table again.
  int GetKnownObjectIndex(ZULPLMDisplayRow row, const ZULBaseUnknown *item,
                          const ZULPLMIDHashTable *table) const {
    if (!_IndexesHold(table) || !row || row.Value() > _Nodes.Size() ||
        _Nodes.Items()[row.Offset()].get() != item)
      return -1;
    return _IndexList.Items()[row.Offset()];
  }

  /// When `items` are this model's rows in display order and `table` is its
  /// own (non-null) table: the display order of the slots, and the table
  /// index of each display row, at the row's offset, as the fill found
  /// them. A sort visits the rows through them in the order they were
  /// made, which is their order in memory; each item is then a node the
  /// model made itself. False, with the outputs untouched, otherwise.
  bool GetRowsInFillOrder(const ZULListValZULBaseUnknown_var &items, const ZULPLMIDHashTable *table,
                          const ZULPLMListFrameDisplayOrder *&order,
                          const std::vector<int> *&indexOfRow) const;
  /// How many rows the table gave no index (0 or less) when they were
  /// added: while none, a reader of the rows knows every row's index is
  /// positive without reading it.
  int GetRowsWithoutIndex() const { return _RowsWithoutIndex; }

  /// Ways in which the module reads the model's nodes straight, instead of
  /// through the virtual operations they stand for. A million rows cannot
  /// afford a virtual call and a copied text per cell.
  enum Shortcut : unsigned {
    /// GetItemCount and GetItems list exactly the nodes, in display order.
    ShortcutRows = 1u << 0,
    /// GetLabel (and so WriteLabel) answers each node's own cell label.
    ShortcutLabels = 1u << 1,
    /// GetIcon answers each node's own cell icon (the object's for "Name").
    ShortcutIcons = 1u << 2,
  };
  /// The shortcuts that hold for this model: this class answers all of them.
  /// A derived model keeps them, and the speed, until it overrides an
  /// operation a shortcut stands for: it then answers this without that
  /// shortcut (an override of GetLabel drops ShortcutLabels, one of
  /// GetItemCount or GetItems drops ShortcutRows), and its operation is the
  /// one that answers.
  virtual unsigned GetShortcuts() const { return ShortcutRows | ShortcutLabels | ShortcutIcons; }
  bool HasShortcut(Shortcut shortcut) const { return (GetShortcuts() & shortcut) != 0; }

  /// Reads the labels and icons of many rows in the same columns, as
  /// WriteLabel and GetIcon answer them, without a copy where a row or its
  /// object keeps the text: a printer of a million rows cannot afford to
  /// look a column up by its name, ask the options and copy two texts for
  /// every cell. The columns and the options are read when it is made;
  /// make one per table.
  class ZULPLMLISTFRAME_API CellReader {
  public:
    CellReader(const ZULPLMListFrameViewModel &model, const std::vector<ZULString> &columns);
    /// False where the model answers through its own operations (the
    /// placeholder row, a derived model without the label and icon
    /// shortcuts): the reader reads nothing then.
    bool Usable() const { return _Usable; }
    /// The label and the icon of `item`'s cell in columns[column], valid
    /// until the row, its object or `scratch` changes; `scratch` holds a
    /// label made up on the way. False, the outputs untouched, for an item
    /// that is not one of the model's nodes.
    bool Read(const ZULBaseUnknown_var &item, std::size_t column, ZULUnicodeString &scratch,
              std::string_view &label, std::string_view &icon) const;
    /// Every cell of `item` at once, as Read answers them column by column:
    /// labels[c] and icons[c] for columns[c]. The item is told a node once
    /// for the row and asked for no reference. Valid until the row, its
    /// object or the reader's next ReadRow changes; the labels made up on
    /// the way are kept in the reader, one per column. With `kept`,
    /// kept[c] tells whether labels[c] views a text the row or its object
    /// keeps, which stays where it is while neither changes (a printer may
    /// know it again by its address), rather than one made up for this
    /// row. Icons are always kept texts. False, the outputs untouched, for
    /// an item that is not one of the model's nodes.
    bool ReadRow(ZULBaseUnknown *item, std::string_view *labels, std::string_view *icons,
                 bool *kept = nullptr) const;

  private:
    std::vector<int> _Cells;
    /// ReadRow's made-up labels: a row's cells stay valid together.
    mutable std::vector<ZULUnicodeString> _Made;
    bool _SingleRevision = false, _Usable = false;
  };

  /// The rows exactly as GetItems(root, 0, GetItemCount(root)) lists
  /// them, read in place without a reference taken per row; null when the
  /// placeholder row shows or the model answers without ShortcutRows. Valid
  /// until the rows next change.
  const ZULListValZULBaseUnknown_var *RowsInPlace() const;
  const ZULListValZULBaseUnknown_var *ItemsInPlace() const override { return RowsInPlace(); }
  /// The display row (1-based) of each fill position, at [position - 1],
  /// beside RowsInPlace: a reader to whom the order does not matter (the
  /// widest label of a column) visits the nodes in the order they were
  /// made, their order in memory, whatever the sort did. Null where
  /// RowsInPlace is. Valid until the rows next change.
  const std::vector<int> *DisplayRowsInFillOrder() const;

  /// 1 while the placeholder row shows, else the number of rows.
  int GetItemCount(const ZULBaseUnknown_var &parent) override;
  /// `count` items from 0-based `first`; null items outside the rows and
  /// for the placeholder.
  void GetItems(const ZULBaseUnknown_var &parent, int first, int count,
                ZULListValZULBaseUnknown_var &items) override;
  ZULUnicodeString GetLabel(const ZULBaseUnknown_var &item, const ZULString &column) override;
  /// What GetLabel answers, written into `label`'s own room: a row's texts
  /// are copied, never made anew. A derived class is answered through its
  /// GetLabel.
  void WriteLabel(const ZULBaseUnknown_var &item, const ZULString &column,
                  ZULUnicodeString &label) override;
  ZULUnicodeString GetIcon(const ZULBaseUnknown_var &item, const ZULString &column) override;
  /// 512 for "Severity", 256 for any other column, whatever the item.
  int GetStyle(const ZULBaseUnknown_var &item, const ZULString &column) override;
  /// No row has an icon mask: returns 0 and leaves the outputs untouched.
  int GetIconMask(const ZULBaseUnknown_var &item, int state, ZULUnicodeString &mask, int &x,
                  int &y);
  /// Sorts the top-level rows by `column` (order 0 ascending, 1 descending),
  /// each child row staying under its parent; order -1 sorts again as the
  /// last explicit sort did (nothing before one). Nothing while the
  /// placeholder shows. Rows that cannot be placed under a top-level row
  /// follow the placed ones in label order: a sort never drops a row.
  void Sort(const ZULString &column, int order) override;

  /// The model is only made with its constructor: null.
  static ZULBaseUnknown *CreateItself();

private:
  using KeyMap = ZULPointerHashMap;

  ZULListValZULBaseUnknown_var _Nodes;
  ZULRawCollint _IndexList;
  ZULString _Name;
  ZULString _SortColumn;
  int _SortOrder;
  unsigned char _NothingToOperateOn;
  ZULPLMIDHashTable *_HashTable;
  /// Component -> the model slot of its row. Refuses a second row for a
  /// component, and leads to the row through _Order; a sort leaves it
  /// alone.
  std::unique_ptr<KeyMap> _KeyMap;

  // The rest of the row index, rebuilt with _Nodes and _IndexList by every
  // addition, sort and clear.
  ZULPLMListFrameDisplayOrder _Order;
  /// Object index -> its first display row's value (0: none), for the indexes the
  /// table gives out; an index far beyond the table's size goes to
  /// _FarIndexRows instead, so a stray index cannot blow the table up.
  std::vector<int> _FirstRowOfIndex;
  ZULPointerHashMap _FarIndexRows;
  /// The table's generation when the first row was added; whether a row
  /// was added at another one since the last clear.
  unsigned long _IndexGeneration = 0;
  unsigned long _ClearCount = 0;
  bool _IndexesMixed = false;
  int _RowsWithoutIndex = 0;
  /// Made by the first sort, kept for the model's life; never copied.
  std::unique_ptr<ZULPLMListFrameSortRoom, ZULPLMListFrameSortRoomDeleter> _SortRoom;
  /// The rooms of _Nodes and _IndexList before the last sort, empty, into
  /// which the next sort writes the new order.
  std::vector<ZULBaseUnknown_var> _SpareNodes;
  std::vector<int> _SpareIndexes;

  /// Whether the table indexes noted as rows were added are what `table`
  /// would answer now: it is the model's own, unchanged since.
  bool _IndexesHold(const ZULPLMIDHashTable *table) const {
    return table && table == _HashTable && !_IndexesMixed &&
           table->Generation() == _IndexGeneration;
  }
  bool _IsNearIndex(int index) const;
  void _NoteFirstRow(int index, ZULPLMDisplayRow row);
  /// Puts the rows in the order of `positions` (the current display rows'
  /// values, each once) and rebuilds the whole row index in the same pass.
  void _ReorderRows(ZULListValZULBaseUnknown_var &rows, const std::vector<int> &positions);
};

/// Makes the ZULIListViewModel TIE of a ZULPLMListFrameViewModel; null when
/// `impl` is not one.
ZULPLMLISTFRAME_API ZULBaseUnknown *
CreateTIEZULIListViewModelZULPLMListFrameViewModel(ZULBaseUnknown *impl);
