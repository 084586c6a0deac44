/*
 * Guards the selection and turns row gestures into events. Each way into the selection first
 * checks that the view shows a frame model; the node check is made here as well, except in
 * AddCheckedNodes, whose caller has made it. The gesture overrides run the base handling before
 * they publish, so a subscriber that asks for the selection finds it up to date. Row lookups go to
 * the frame model's index when there is one.
 */
#include "ZULPLMListFrameViewController.h"

#include "ZULPLMListFrameViewModel.h"
#include "ZULPLMListFrameViewNode.h"
#include "ZULPLMListFrameVocabulary.h"
#include "ZULViewBase.h"

ZUL_IMPLEMENT_CLASS(ZULPLMListFrameViewControllerRowSelectedEvt, ZULNotification, "ZULNull",
                    ZULPLMListFrameFramework)
ZUL_IMPLEMENT_CLASS(ZULPLMListFrameViewControllerRowActivatedEvt, ZULNotification, "ZULNull",
                    ZULPLMListFrameFramework)
ZUL_IMPLEMENT_CLASS(ZULPLMListFrameViewControllerRowRightClickedEvt, ZULNotification, "ZULNull",
                    ZULPLMListFrameFramework)

namespace {

// Shared by the three static subscribe methods, which differ in the event name alone. A null
// subscriber gives 0 before anything is registered; the publisher is passed on unchecked.
int subscribe(ZULPLMListFrameViewController *publisher, ZULEventSubscriber *subscriber,
              const char *event, ZULSubscriberMethod method, void *data) {
  if (!subscriber)
    return 0;
  return subscriber->AddCallback(publisher, event, method, data);
}

} // namespace

ZULPLMListFrameViewController::ZULPLMListFrameViewController(ZULListView *view)
    : ZULListViewController(view) {}

ZULPLMListFrameViewController::~ZULPLMListFrameViewController() {
  if (ZULCallbackManager *manager = GetCallbackManager())
    manager->RemoveAllCallbacks();
}

namespace {

// Tests the implementation behind the interface by class name, so models derived from the frame
// model count too. No view, no model or no implementation gives false.
bool isFrameModelShown(ZULViewBase *view) {
  ZULIViewModel_var model = view ? view->GetModel() : ZULIViewModel_var();
  ZULBaseUnknown *impl = model ? model->GetImpl() : nullptr;
  return impl && impl->IsAKindOf(ZULPLMListFrameViewModel::ClassName());
}

bool isNode(ZULBaseUnknown *item) { return ZULPLMListFrameViewNode::FromItem(item) != nullptr; }

} // namespace

// Anything but a row node, null included, is dropped silently, so the placeholder row cannot be
// selected.
void ZULPLMListFrameViewController::AddToSelection(ZULBaseUnknown *item, int notify) {
  if (!isNode(item) || !isFrameModelShown(GetView()))
    return;
  ZULBasicViewController::AddToSelection(item, notify);
}

void ZULPLMListFrameViewController::AddItemsToSelection(const ZULListValZULBaseUnknown_var &items,
                                                        int) {
  // The base add ignores `notify`, and nothing in between changes the model.
  if (isFrameModelShown(GetView()))
    AddAdmittedItems(items, isNode);
}

// The list is emptied on both paths, so the caller keeps no references even when no frame model is
// shown and nothing was added.
void ZULPLMListFrameViewController::AddCheckedNodes(ZULListValZULBaseUnknown_var &nodes) {
  if (isFrameModelShown(GetView()))
    AdoptItems(nodes);
  nodes.RemoveAll();
}

// Without a callback manager the event is dropped. The second argument is null because the event
// name is the whole message.
void ZULPLMListFrameViewController::_Dispatch(const char *event) {
  if (GetCallbackManager())
    DispatchCallbacks(event, nullptr);
}

// The base goes first: subscribers react to a state the toolkit has already settled.
void ZULPLMListFrameViewController::OnActivate(const ZULBaseUnknown_var &item) {
  ZULBasicViewController::OnActivate(item);
  _Dispatch(ZULPLMListFrameViewControllerRowActivatedEvt::MetaObject()->ClassName());
}

void ZULPLMListFrameViewController::OnSelect(const ZULBaseUnknown_var &item) {
  ZULListViewController::OnSelect(item);
  _Dispatch(ZULPLMListFrameViewControllerRowSelectedEvt::MetaObject()->ClassName());
}

void ZULPLMListFrameViewController::OnRowHeaderContext(const ZULBaseUnknown_var &item) {
  ZULListViewController::OnRowHeaderContext(item);
  _Dispatch(ZULPLMListFrameViewControllerRowRightClickedEvt::MetaObject()->ClassName());
}

int ZULPLMListFrameViewController::SubscribeToRowSelected(ZULPLMListFrameViewController *publisher,
                                                          ZULEventSubscriber *subscriber,
                                                          ZULSubscriberMethod method, void *data) {
  return subscribe(publisher, subscriber, ZULPLMListFrameViewControllerRowSelectedEvt::ClassName(),
                   method, data);
}

int ZULPLMListFrameViewController::SubscribeToRowActivated(ZULPLMListFrameViewController *publisher,
                                                           ZULEventSubscriber *subscriber,
                                                           ZULSubscriberMethod method, void *data) {
  return subscribe(publisher, subscriber, ZULPLMListFrameViewControllerRowActivatedEvt::ClassName(),
                   method, data);
}

int ZULPLMListFrameViewController::SubscribeToRowRightClicked(
    ZULPLMListFrameViewController *publisher, ZULEventSubscriber *subscriber,
    ZULSubscriberMethod method, void *data) {
  return subscribe(publisher, subscriber,
                   ZULPLMListFrameViewControllerRowRightClickedEvt::ClassName(), method, data);
}

// An item that is not a row of the frame model gives -1 and is not passed to the base, which
// answers for other models alone.
int ZULPLMListFrameViewController::GetItemRowIndex(const ZULBaseUnknown_var &item) {
  ZULViewBase *view = GetView();
  ZULIViewModel_var model = view ? view->GetModel() : ZULIViewModel_var();
  auto *frameModel = dynamic_cast<ZULPLMListFrameViewModel *>(model ? model->GetImpl() : nullptr);
  if (!frameModel)
    return ZULListViewController::GetItemRowIndex(item);
  const ZULPLMDisplayRow row = frameModel->GetRowOfItem(item);
  // Display rows count from 1 and the view from 0: row 5 gives 4.
  return row ? static_cast<int>(row.Offset()) : -1;
}
