/*
 * Connects a view to its model and controllers, and keeps the selection inside the controller. A
 * model's update event just raises the view's refresh count, which readers can compare to notice a
 * change. The selection is an ordered list paired with a map from item address to list position;
 * removals may leave null gaps, which _CloseGaps packs later. A click, a toggle or a range reaches
 * that pair through OnSelect, which then updates the view.
 */
#include "ZULViewBase.h"

#include "ZULBasicViewController.h"
#include "ZULPrefetch.h"
#include "ZULTIE.h"
#include "ZULTIEDictionary.h"
#include "ZULViewModel.h"

#include <algorithm>
#include <utility>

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

// Constructed during static initialization, this registers the factory that wraps a controller in
// its interface, under the class and interface names.
const ZULTIERegistration registration("ZULBasicViewController", "ZULIViewController",
                                      &CreateTIEZULIViewControllerZULBasicViewController);

} // namespace

ZULViewBase::ZULViewBase(ZULCommand *parent, const ZULString &name, int style)
    : ZULCommand(parent, name), _Style(style) {}

ZULViewBase::~ZULViewBase() {
  // Both setters run while the view is still whole: the model loses its callback, and a controller
  // destroyed by losing its last reference takes itself out of _Controllers. Those that live on
  // then get a null _View, so their destructors do not reach into a dead view.
  SetModel(ZULIViewModel_var());
  SetController(ZULIViewController_var());
  for (ZULBasicViewController *c : _Controllers)
    c->_View = nullptr;
  _Controllers.clear();
}

void ZULViewBase::SetModel(const ZULIViewModel_var &model) {
  // Unsubscribing comes first because _ModelImpl is a bare pointer, and replacing _Model may drop
  // the reference that keeps it alive.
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
    // A controller replaced by a later one stays listed until it is destroyed, so the view's
    // destructor can still detach it.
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

namespace {

ZULPointerHashMap::Key keyOf(const void *item) {
  return reinterpret_cast<ZULPointerHashMap::Key>(item);
}

} // namespace

int ZULBasicViewController::IsInSelection(const ZULBaseUnknown_var &item) {
  if (!item)
    return 0;
  return _Selected.Contains(keyOf(item.get())) ? 1 : 0;
}

void ZULBasicViewController::ClearSelection() {
  ZULReleaseAll(_Selection.Items());
  _Selection.RemoveAll();
  _Selected.Clear();
  _Gaps = 0;
}

void ZULBasicViewController::AddToSelection(ZULBaseUnknown *item, int) {
  // Size() before the append is the 0-based position the item is about to get. The map insertion
  // doubles as the duplicate test, so list and map must change together.
  if (item && _Selected.InsertIfAbsent(keyOf(item), _Selection.Size()))
    _Selection.Append(ZULBaseUnknown_var(item));
}

namespace {

/// Reserves room for `items` in `set` and `list`, then calls `add` on each
/// item in order. Each add reads its item and a slot of the set, both far
/// apart in a big list: those of a later item are asked for while this one
/// is added.
template <class Add>
void addEach(const ZULListValZULBaseUnknown_var &items, ZULPointerHashMap &set,
             ZULListValZULBaseUnknown_var &list, Add add) {
  const std::vector<ZULBaseUnknown_var> &v = items.Items();
  set.Reserve(set.Size() + v.size());
  // Room at least doubles: a caller that adds a big selection a stretch at
  // a time must not have the whole list moved at every stretch.
  std::vector<ZULBaseUnknown_var> &held = list.Items();
  // With 90 items held in room for 100, adding 20 needs 110, so max(110, 200) asks for room for
  // 200.
  if (held.size() + v.size() > held.capacity())
    held.reserve(std::max(held.size() + v.size(), 2 * held.capacity()));
  constexpr size_t Ahead = 16;
  for (size_t k = 0; k < v.size(); ++k) {
    if (k + Ahead < v.size())
      if (ZULBaseUnknown *later = v[k + Ahead].get()) {
        ZULPrefetch(later);
        set.Prefetch(keyOf(later));
      }
    add(v[k].get());
  }
}

} // namespace

void ZULBasicViewController::AddItemsToSelection(const ZULListValZULBaseUnknown_var &items,
                                                 int notify) {
  _CloseGaps();
  addEach(items, _Selected, _Selection,
          [&](ZULBaseUnknown *item) { AddToSelection(item, notify); });
}

void ZULBasicViewController::AddAdmittedItems(const ZULListValZULBaseUnknown_var &items,
                                              bool (*admit)(ZULBaseUnknown *item)) {
  // Items go in directly here, not through AddToSelection, and a null admit lets every non-null
  // item in.
  _CloseGaps();
  addEach(items, _Selected, _Selection, [&](ZULBaseUnknown *item) {
    if (item && (!admit || admit(item)) && _Selected.InsertIfAbsent(keyOf(item), _Selection.Size()))
      _Selection.Append(ZULBaseUnknown_var(item));
  });
}

void ZULBasicViewController::AdoptItems(ZULListValZULBaseUnknown_var &items) {
  _CloseGaps();
  std::vector<ZULBaseUnknown_var> &v = items.Items();
  std::vector<ZULBaseUnknown_var> &held = _Selection.Items();
  _Selected.Reserve(_Selected.Size() + v.size());
  constexpr size_t Ahead = 16;
  size_t kept = 0;
  for (size_t k = 0; k < v.size(); ++k) {
    if (k + Ahead < v.size())
      _Selected.Prefetch(keyOf(v[k + Ahead].get()));
    ZULBaseUnknown *item = v[k].get();
    // The size of held stays fixed during this loop, so held.size() + kept is the final position.
    // With 3 items held, new items a, null, b get positions 3 and 4 and are packed to a, b; the
    // caller's list ends empty.
    if (item && _Selected.InsertIfAbsent(
                    keyOf(item), static_cast<ZULPointerHashMap::Value>(held.size() + kept))) {
      if (kept != k)
        v[kept] = std::move(v[k]);
      ++kept;
    } else {
      v[k] = ZULBaseUnknown_var();
    }
  }
  v.resize(kept);
  // An empty selection takes the list as it is, room and all.
  if (held.empty()) {
    held.swap(v);
  } else {
    held.reserve(held.size() + v.size());
    for (ZULBaseUnknown_var &item : v)
      held.push_back(std::move(item));
  }
  v.clear();
}

void ZULBasicViewController::RemoveFromSelection(const ZULBaseUnknown_var &item) {
  if (!item)
    return;
  const ZULPointerHashMap::Value *place = _Selected.Find(keyOf(item.get()));
  if (!place)
    return;
  auto &v = _Selection.Items();
  // The position is copied out before Erase because place points into the map. Removing b from a,
  // b, c leaves a, null, c, so c's recorded position 2 stays right; removing the last item needs
  // no gap.
  const auto at = static_cast<size_t>(*place);
  _Selected.Erase(keyOf(item.get()));
  if (at + 1 == v.size()) {
    v.pop_back();
  } else {
    v[at] = ZULBaseUnknown_var();
    ++_Gaps;
  }
}

void ZULBasicViewController::_CloseGaps() const {
  if (_Gaps == 0)
    return;
  // Packs the remaining items in their order and rewrites the map position of each one moved: in
  // a, null, c, item c goes from 2 to 1. A stale position would make a later removal clear the
  // wrong slot.
  auto &v = _Selection.Items();
  size_t to = 0;
  for (size_t from = 0; from < v.size(); ++from) {
    if (!v[from])
      continue;
    if (to != from) {
      v[to] = std::move(v[from]);
      *_Selected.Find(keyOf(v[to].get())) = static_cast<ZULPointerHashMap::Value>(to);
    }
    ++to;
  }
  v.resize(to);
  _Gaps = 0;
}

ZULListValZULBaseUnknown_var ZULBasicViewController::GetSelection() { return Selection(); }
void ZULBasicViewController::OnContext(const ZULBaseUnknown_var &) {}
void ZULBasicViewController::OnActivate(const ZULBaseUnknown_var &item) { _Active = item; }
void ZULBasicViewController::OnExpand(const ZULBaseUnknown_var &) {}
void ZULBasicViewController::OnCollapse(const ZULBaseUnknown_var &) {}

void ZULBasicViewController::OnSelect(const ZULBaseUnknown_var &item) {
  if (_Range) {
    // The gesture is over once its items are in: whatever the listeners of
    // this selection do next is a gesture of its own.
    const ZULListValZULBaseUnknown_var *range = std::exchange(_Range, nullptr);
    if (!_Extending)
      ClearSelection();
    AddItemsToSelection(*range, 1);
    if (_View)
      _View->Update();
    return;
  }
  // A null item, as from a click below the rows, is neither found nor added, so an extending click
  // changes nothing; the plain path below still clears the selection.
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
// The null test matters: with nothing preselected, a null item would equal the null _PreSelected
// and be reported as preselected. IsActive has the same guard.
int ZULBasicViewController::IsPreSelected(const ZULBaseUnknown_var &item) {
  return item && item == _PreSelected;
}
int ZULBasicViewController::IsActive(const ZULBaseUnknown_var &item) {
  return item && item == _Active;
}
