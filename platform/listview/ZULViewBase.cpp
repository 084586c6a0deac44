#include "ZULViewBase.h"

#include "ZULBasicViewController.h"
#include "ZULTIE.h"
#include "ZULTIEDictionary.h"
#include "ZULViewModel.h"

#include <algorithm>

ZUL_IMPLEMENT_CLASS(ZULViewBase, ZULCommand, "ZULNull", "ListView")
ZUL_IMPLEMENT_CLASS(ZULBasicViewController, ZULCommand, "ZULNull", "ListView")

namespace {

class TIEZULIViewControllerZULBasicViewController : public ZULTIE<ZULIViewController> {
public:
  using ZULTIE::ZULTIE;
};

ZULBaseUnknown *CreateTIEZULIViewControllerZULBasicViewController(ZULBaseUnknown *impl) {
  return new TIEZULIViewControllerZULBasicViewController(impl);
}

const ZULTIERegistration registration("ZULBasicViewController", "ZULIViewController",
                                      &CreateTIEZULIViewControllerZULBasicViewController);

} // namespace

ZULViewBase::ZULViewBase(ZULCommand *parent, const ZULString &name, int style)
    : ZULCommand(parent, name), _Style(style) {}

ZULViewBase::~ZULViewBase() {
  SetModel(ZULIViewModel_var());
  SetController(ZULIViewController_var());
  for (ZULBasicViewController *c : _Controllers)
    c->_View = nullptr;
  _Controllers.clear();
}

void ZULViewBase::SetModel(const ZULIViewModel_var &model) {
  if (_ModelImpl)
    RemoveCallbacksOn(_ModelImpl, ZULViewModelUpdateEvent);
  _ModelImpl = nullptr;
  _Model = model;
  if (_Model) {
    _ModelImpl = dynamic_cast<ZULEventSubscriber *>(_Model->GetImpl());
    if (_ModelImpl)
      AddCallback(_ModelImpl, ZULViewModelUpdateEvent,
                  static_cast<ZULSubscriberMethod>(&ZULViewBase::OnModelUpdate), nullptr);
  }
  OnModelChanged();
}

void ZULViewBase::SetController(const ZULIViewController_var &controller) {
  _Controller = controller;
}

void ZULViewBase::Update() { ++_RefreshCount; }

void ZULViewBase::OnModelUpdate(ZULCallbackInfo, void *, ZULNotification *, void *, ZULCallback) {
  ++_RefreshCount;
}

ZULBasicViewController::ZULBasicViewController(ZULViewBase *view)
    : ZULCommand(nullptr, ZULString("ViewController")), _View(view) {
  // A controller made on a view is the one that view uses.
  if (_View) {
    _View->_Controllers.push_back(this);
    _View->SetController(ZULIViewController_var(this));
  }
}

ZULBasicViewController::~ZULBasicViewController() {
  if (_View) {
    auto &list = _View->_Controllers;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
}

int ZULBasicViewController::IsInSelection(const ZULBaseUnknown_var &item) {
  if (!item)
    return 0;
  return _Selected.Contains(reinterpret_cast<ZULPointerHashMap::Key>(item.get())) ? 1 : 0;
}

void ZULBasicViewController::ClearSelection() {
  _Selection.RemoveAll();
  _Selected.Clear();
}

void ZULBasicViewController::AddToSelection(ZULBaseUnknown *item, int) {
  if (item && _Selected.InsertIfAbsent(reinterpret_cast<ZULPointerHashMap::Key>(item), 1))
    _Selection.Append(ZULBaseUnknown_var(item));
}

void ZULBasicViewController::RemoveFromSelection(const ZULBaseUnknown_var &item) {
  if (!IsInSelection(item))
    return;
  auto &v = _Selection.Items();
  v.erase(std::remove(v.begin(), v.end(), item), v.end());
  // The set has no erase: it is made again from what stays.
  _Selected.Clear();
  for (const ZULBaseUnknown_var &s : v)
    _Selected.InsertIfAbsent(reinterpret_cast<ZULPointerHashMap::Key>(s.get()), 1);
}

ZULListValZULBaseUnknown_var ZULBasicViewController::GetSelection() { return _Selection; }
void ZULBasicViewController::OnContext(const ZULBaseUnknown_var &) {}
void ZULBasicViewController::OnActivate(const ZULBaseUnknown_var &item) { _Active = item; }
void ZULBasicViewController::OnExpand(const ZULBaseUnknown_var &) {}
void ZULBasicViewController::OnCollapse(const ZULBaseUnknown_var &) {}

void ZULBasicViewController::OnSelect(const ZULBaseUnknown_var &item) {
  if (_Extending) {
    if (IsInSelection(item))
      RemoveFromSelection(item);
    else
      AddToSelection(item.get(), 1);
    if (_View)
      _View->Update();
    return;
  }
  ClearSelection();
  AddToSelection(item.get(), 1);
  if (_View)
    _View->Update();
}

void ZULBasicViewController::OnMoveOver(const ZULBaseUnknown_var &item) { _PreSelected = item; }
int ZULBasicViewController::IsSelected(const ZULBaseUnknown_var &item) {
  return IsInSelection(item);
}
int ZULBasicViewController::IsPreSelected(const ZULBaseUnknown_var &item) {
  return item && item == _PreSelected;
}
int ZULBasicViewController::IsActive(const ZULBaseUnknown_var &item) {
  return item && item == _Active;
}
