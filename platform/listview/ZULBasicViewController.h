#pragma once
/// \file
/// The toolkit's controller of a view: keeps the selection and reacts to the
/// user's select, activate and context gestures.
///
/// Not thread-safe: used on the user-interface thread only, as is everything
/// of the platform but its process-wide registries (meta classes, TIE
/// dictionary, catalogs, repositories by name).

#include "ZULCommand.h"
#include "ZULComponentLists.h"
#include "ZULPointerHashMap.h"

class ZULViewBase;

class ZULBasicViewController : public ZULCommand {
  ZUL_DECLARE_CLASS
public:
  /// Becomes the controller of `view` (which then holds a reference on it).
  explicit ZULBasicViewController(ZULViewBase *view);
  ~ZULBasicViewController() override;

  /// Constant time on average.
  virtual int IsInSelection(const ZULBaseUnknown_var &item);
  virtual void ClearSelection();
  /// Adds a non-null item that is not yet selected, at the end of the
  /// selection order; constant time on average.
  virtual void AddToSelection(ZULBaseUnknown *item, int notify = 1);
  /// AddToSelection (item, `notify`) for each of `items` in order, through
  /// any override, with room made once for all of them. An override may
  /// check once what AddToSelection would check per item.
  virtual void AddItemsToSelection(const ZULListValZULBaseUnknown_var &items, int notify = 1);
  /// Constant time on average: the others keep their order.
  virtual void RemoveFromSelection(const ZULBaseUnknown_var &item);
  /// The selected items, in the order they were added.
  virtual ZULListValZULBaseUnknown_var GetSelection();
  /// The selection GetSelection copies, read in place: no copy and no
  /// reference taken per item. Valid until the selection next changes.
  const ZULListValZULBaseUnknown_var &Selection() const {
    _CloseGaps();
    return _Selection;
  }
  /// Exchanges the room of an empty selection with that of `room`, which
  /// must be empty too: a caller that gathers a selection's worth of items
  /// to be added later reuses the memory a selection it let go of held.
  /// Nothing is done unless both are empty.
  void TradeRoom(ZULListValZULBaseUnknown_var &room) {
    _CloseGaps();
    if (_Selection.Size() == 0 && room.Size() == 0)
      _Selection.Items().swap(room.Items());
  }
  virtual void OnContext(const ZULBaseUnknown_var &item);
  /// Records the active item (double click).
  virtual void OnActivate(const ZULBaseUnknown_var &item);
  virtual void OnExpand(const ZULBaseUnknown_var &item);
  virtual void OnCollapse(const ZULBaseUnknown_var &item);
  /// Makes the item the whole selection; while an extending gesture is
  /// under way (a control-click, see SetExtending), toggles the item in the
  /// selection instead. While a range gesture is under way (see SetRange)
  /// the range's items replace the selection, or are added to it when
  /// extending, and `item` is only the row the gesture ended on.
  virtual void OnSelect(const ZULBaseUnknown_var &item);
  virtual void OnMoveOver(const ZULBaseUnknown_var &item);
  virtual int IsSelected(const ZULBaseUnknown_var &item);
  virtual int IsPreSelected(const ZULBaseUnknown_var &item);
  virtual int IsActive(const ZULBaseUnknown_var &item);

  /// The controlled view; null once the view is gone.
  ZULViewBase *GetView() const { return _View; }
  /// Set by the view around a control-click, so that the OnSelect it sends
  /// (through every override) extends the selection.
  void SetExtending(bool on) { _Extending = on; }
  bool IsExtending() const { return _Extending; }
  /// Set by the view around a shift-click: the items of the range, in row
  /// order, which the OnSelect it sends selects in one step, ending the
  /// gesture as it does. Null ends it too. The list must outlive the call to OnSelect, and may be
  /// the model's own: adding the range's items must not change the model.
  void SetRange(const ZULListValZULBaseUnknown_var *items) { _Range = items; }
  const ZULListValZULBaseUnknown_var *GetRange() const { return _Range; }

protected:
  /// The bulk add without the virtual AddToSelection: the items that
  /// `admit` accepts (all of them when it is null) are added as the base
  /// AddToSelection adds them, in order. For an override that has checked
  /// once what its AddToSelection checks per item.
  void AddAdmittedItems(const ZULListValZULBaseUnknown_var &items,
                        bool (*admit)(ZULBaseUnknown *item));
  /// The same for items all admitted, whose references the selection takes
  /// over instead of taking its own, so that it never reads an item: each
  /// is told by its address alone. `items` is left empty (an item already
  /// selected, or null, is let go).
  void AdoptItems(ZULListValZULBaseUnknown_var &items);

private:
  friend class ZULViewBase;
  ZULViewBase *_View;
  /// Removes the gaps that removals left in _Selection, renumbering the
  /// places _Selected holds. Done when the list is next read as a whole,
  /// which costs a pass over it anyway.
  void _CloseGaps() const;
  /// The selected items in order; a removed item leaves a null gap until
  /// the list is next read.
  mutable ZULListValZULBaseUnknown_var _Selection;
  /// Each selected item's 0-based place in _Selection, so that adding a
  /// million rows one by one does not compare each with all those before
  /// it, and one item is taken out without a search.
  mutable ZULPointerHashMap _Selected;
  mutable size_t _Gaps = 0;
  bool _Extending = false;
  const ZULListValZULBaseUnknown_var *_Range = nullptr;
  ZULBaseUnknown_var _Active;
  ZULBaseUnknown_var _PreSelected;
};
