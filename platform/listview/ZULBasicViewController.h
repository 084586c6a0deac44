#pragma once
/// \file
/// The toolkit's controller of a view: keeps the selection and reacts to the
/// user's select, activate and context gestures.

#include "ZULCommand.h"
#include "ZULComponentLists.h"

class ZULViewBase;

class ZULBasicViewController : public ZULCommand {
  ZUL_DECLARE_CLASS
public:
  /// Becomes the controller of `view` (which then holds a reference on it).
  explicit ZULBasicViewController(ZULViewBase *view);
  ~ZULBasicViewController() override;

  virtual int IsInSelection(const ZULBaseUnknown_var &item);
  virtual void ClearSelection();
  /// Adds a non-null item that is not yet selected.
  virtual void AddToSelection(ZULBaseUnknown *item, int notify = 1);
  virtual void RemoveFromSelection(const ZULBaseUnknown_var &item);
  virtual ZULListValZULBaseUnknown_var GetSelection();
  virtual void OnContext(const ZULBaseUnknown_var &item);
  /// Records the active item (double click).
  virtual void OnActivate(const ZULBaseUnknown_var &item);
  virtual void OnExpand(const ZULBaseUnknown_var &item);
  virtual void OnCollapse(const ZULBaseUnknown_var &item);
  /// Makes the item the whole selection.
  virtual void OnSelect(const ZULBaseUnknown_var &item);
  virtual void OnMoveOver(const ZULBaseUnknown_var &item);
  virtual int IsSelected(const ZULBaseUnknown_var &item);
  virtual int IsPreSelected(const ZULBaseUnknown_var &item);
  virtual int IsActive(const ZULBaseUnknown_var &item);

  /// The controlled view; null once the view is gone.
  ZULViewBase *GetView() const { return _View; }

private:
  friend class ZULViewBase;
  ZULViewBase *_View;
  ZULListValZULBaseUnknown_var _Selection;
  ZULBaseUnknown_var _Active;
  ZULBaseUnknown_var _PreSelected;
};
