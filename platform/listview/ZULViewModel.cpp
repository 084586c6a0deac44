/*
 * Implements the update notice of a model and the neutral defaults of a list model. Update counts
 * the call and, while the update event is registered, dispatches it to subscribers. Callers that
 * hold the ZULIViewModel interface reach the same Update through a TIE, which QueryInterface
 * obtains from the dictionary.
 */
#include "ZULViewModel.h"

#include "ZULIViewModel.h"
#include "ZULListViewModel.h"
#include "ZULTIE.h"
#include "ZULTIEDictionary.h"

ZUL_IMPLEMENT_CLASS(ZULViewModel, ZULEventSubscriber, "ZULNull", "ListView")
ZUL_IMPLEMENT_CLASS(ZULListViewModel, ZULViewModel, "ZULNull", "ListView")

namespace {

class TIEZULIViewModelZULViewModel : public ZULTIE<ZULIViewModel> {
public:
  using ZULTIE::ZULTIE;
  void Update() override { static_cast<ZULViewModel *>(_Impl)->Update(); }
};

ZULBaseUnknown *CreateTIEZULIViewModelZULViewModel(ZULBaseUnknown *impl) {
  // The cast check makes the static_cast in the TIE's Update valid; for another kind of object the
  // null result becomes E_NOINTERFACE in QueryInterface.
  return dynamic_cast<ZULViewModel *>(impl) ? new TIEZULIViewModelZULViewModel(impl) : nullptr;
}

const ZULTIERegistration registration("ZULViewModel", "ZULIViewModel",
                                      &CreateTIEZULIViewModelZULViewModel);

} // namespace

void ZULViewModel::RegisterUpdateEvent() { _UpdateRegistered = true; }
void ZULViewModel::UnRegisterUpdateEvent() { _UpdateRegistered = false; }

void ZULViewModel::Update() {
  // Counted before the test, so calls made while the event is unregistered are included.
  ++_UpdateCount;
  if (_UpdateRegistered)
    DispatchCallbacks(ZULViewModelUpdateEvent, nullptr);
}

int ZULListViewModel::GetItemCount(const ZULBaseUnknown_var &) { return 0; }
void ZULListViewModel::GetItems(const ZULBaseUnknown_var &, int, int count,
                                ZULListValZULBaseUnknown_var &items) {
  // The start index is ignored: a count of 3 gives three null elements, 0 or less an empty list.
  items.RemoveAll();
  for (int i = 0; i < count; ++i)
    items.Append(ZULBaseUnknown_var());
}
void ZULListViewModel::WriteLabel(const ZULBaseUnknown_var &item, const ZULString &column,
                                  ZULUnicodeString &label) {
  label = GetLabel(item, column);
}

ZULUnicodeString ZULListViewModel::GetLabel(const ZULBaseUnknown_var &, const ZULString &) {
  return {};
}
ZULUnicodeString ZULListViewModel::GetIcon(const ZULBaseUnknown_var &, const ZULString &) {
  return {};
}
int ZULListViewModel::GetStyle(const ZULBaseUnknown_var &, const ZULString &) { return 0; }
void ZULListViewModel::Sort(const ZULString &, int) {}
void ZULListViewModel::RemoveItem(const ZULBaseUnknown_var &) {}
