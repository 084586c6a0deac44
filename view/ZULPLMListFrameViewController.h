#pragma once
/// \file
/// The frame's list controller: admits only row nodes of a frame model into
/// the selection, and after the toolkit's own handling of a row selection,
/// activation or context request, publishes one of three row events. The
/// events carry nothing: subscribers ask for the selection or the column
/// under the mouse.

#include "ZULListViewController.h"
#include "ZULNotification.h"

class ZULPLMListFrameView;

/// The three row events, each known by its class name.
class ZULPLMListFrameViewControllerRowSelectedEvt : public ZULNotification {
  ZUL_DECLARE_CLASS
};
class ZULPLMListFrameViewControllerRowActivatedEvt : public ZULNotification {
  ZUL_DECLARE_CLASS
};
class ZULPLMListFrameViewControllerRowRightClickedEvt : public ZULNotification {
  ZUL_DECLARE_CLASS
};

class ZULPLMListFrameViewController : public ZULListViewController {
public:
  explicit ZULPLMListFrameViewController(ZULListView *view);
  /// Removes every callback registered on the controller first, so that no
  /// subscriber is called once it is gone.
  ~ZULPLMListFrameViewController() override;

  void AddToSelection(ZULBaseUnknown *item, int notify = 1) override;
  /// What AddToSelection does for each item, the view's model checked once.
  void AddItemsToSelection(const ZULListValZULBaseUnknown_var &items, int notify = 1) override;
  /// Whether AddItemsToSelection may be handed the model's own list of rows,
  /// which it must then leave as it is: true for this class, whose add
  /// changes nothing in the model. A derived controller keeps that, and
  /// select-all keeps its speed, until it overrides AddItemsToSelection: it
  /// then answers this itself, false unless its add leaves the rows alone.
  virtual bool TakesRowsInPlace() const { return true; }
  /// Adds `nodes`, each a row node that its caller checked as AddToSelection
  /// checks an item, as AddItemsToSelection would, taking over the
  /// references `nodes` holds: no node is read again. `nodes` is left
  /// empty; nothing is added unless the view shows a frame model.
  void AddCheckedNodes(ZULListValZULBaseUnknown_var &nodes);
  /// Whether AddCheckedNodes may stand for AddItemsToSelection: true for
  /// this class. A derived controller that overrides AddToSelection or
  /// AddItemsToSelection answers this itself, false unless its adds do no
  /// more than this class's.
  virtual bool TakesCheckedNodes() const { return true; }
  void OnActivate(const ZULBaseUnknown_var &item) override;
  void OnSelect(const ZULBaseUnknown_var &item) override;
  void OnRowHeaderContext(const ZULBaseUnknown_var &item) override;
  /// 0-based row of `item` in the view, or -1: asked of the frame model's
  /// row index, in constant time; other models as the toolkit does.
  int GetItemRowIndex(const ZULBaseUnknown_var &item) override;

  /// Subscribe `subscriber`'s `method` to one row event of `publisher`.
  /// Return the callback number, 0 for a null subscriber.
  static int SubscribeToRowSelected(ZULPLMListFrameViewController *publisher,
                                    ZULEventSubscriber *subscriber, ZULSubscriberMethod method,
                                    void *data);
  static int SubscribeToRowActivated(ZULPLMListFrameViewController *publisher,
                                     ZULEventSubscriber *subscriber, ZULSubscriberMethod method,
                                     void *data);
  static int SubscribeToRowRightClicked(ZULPLMListFrameViewController *publisher,
                                        ZULEventSubscriber *subscriber, ZULSubscriberMethod method,
                                        void *data);

private:
  void _Dispatch(const char *event);
};
