/*
 * Implements a panel tree in memory whose nodes record what is done to them. Children are kept in
 * creation order, with a name index beside them for direct lookup. Interface queries hand out
 * either the component itself or a separate form-item face that forwards to it. Pointers obtained
 * through QueryInterface and GetSubComponent carry a reference the caller must release, while
 * AddChild, GetChild and FindPart lend theirs.
 */
#include "ZULCAfrPanelComponent.h"

#include "ZULICAfrFormItemBehaviors.h"
#include "ZULTIE.h"

ZUL_IMPLEMENT_CLASS(ZULCAfrPanelComponent, ZULBaseUnknown, "ZULNull", "Immersive")

namespace {

/// The form-item face of a panel component: its own reference count, one
/// reference on the component, every call forwarded to it.
class ZULCAfrFormItemFace : public ZULTIE<ZULICAfrFormItemBehaviors> {
public:
  using ZULTIE::ZULTIE;
  void SetText(const ZULUnicodeString &text, const ZULMathPoint2Df &position) override {
    Panel()->SetText(text, position);
  }
  void GetText(ZULUnicodeString &text, ZULMathPoint2Df &position) const override {
    text = Panel()->GetText();
    position = Panel()->GetTextPosition();
  }

private:
  ZULCAfrPanelComponent *Panel() const { return static_cast<ZULCAfrPanelComponent *>(_Impl); }
};

} // namespace

ZULCAfrPanelComponent::ZULCAfrPanelComponent(const ZULString &name, bool formItem)
    : _Name(name), _FormItem(formItem) {}

ZULCAfrPanelComponent::~ZULCAfrPanelComponent() {
  ZULRelease(_Implementation);
  // Gives back only the reference held here, so a child that someone else still references
  // outlives its parent.
  for (ZULCAfrPanelComponent *child : _Children)
    child->Release();
}

long ZULCAfrPanelComponent::QueryInterface(const ZULIID &iid, void **out) {
  // Both overloads meet in the version by name, so the refusals are checked in one place.
  return QueryInterface(iid.Name, out);
}

long ZULCAfrPanelComponent::QueryInterface(const char *interfaceName, void **out) {
  if (!out)
    return E_FAIL;
  *out = nullptr;
  if (!interfaceName)
    return E_NOINTERFACE;
  const ZULIID iid{interfaceName};
  if (iid == ZULICAfrComponent::IID()) {
    if (_RefusesComponent)
      return E_NOINTERFACE;
    // This reference belongs to the caller; the face below needs no such call.
    AddRef();
    *out = static_cast<ZULICAfrComponent *>(this);
    return S_OK;
  }
  // Each successful query makes a new face, so two pointers from the same component differ;
  // compare the components, not the faces.
  if (iid == ZULICAfrFormItemBehaviors::IID()) {
    if (!_FormItem || _RefusesFormItem)
      return E_NOINTERFACE;
    // Born with the one reference handed to the caller.
    *out = static_cast<ZULICAfrFormItemBehaviors *>(new ZULCAfrFormItemFace(this));
    return S_OK;
  }
  return ZULICAfrComponent::QueryInterface(interfaceName, out);
}

long ZULCAfrPanelComponent::GetSubComponent(ZULICAfrComponent *&out, const ZULString &name) {
  out = nullptr;
  // Looks at direct children only, whereas FindPart searches the whole subtree.
  auto it = _ChildByName.find(name.Str());
  if (it == _ChildByName.end())
    return ZULCAfrNotFound;
  ZULCAfrPanelComponent *child = _Children[it->second];
  child->AddRef();
  out = child;
  return S_OK;
}

void ZULCAfrPanelComponent::SetVisibility(const bool &visible) {
  ++_SetVisibilityCount;
  _Visible = visible;
}

ZULCAfrPanelComponent *ZULCAfrPanelComponent::AddChild(const ZULString &name, bool formItem) {
  auto *child = new ZULCAfrPanelComponent(name, formItem);
  // Runs before the push_back, so the size is the new child's index. emplace leaves an existing
  // key alone: after adding A, B, A the index holds A at 0 and B at 1, and the third child is
  // reached by position.
  _ChildByName.emplace(name.Str(), _Children.size());
  _Children.push_back(child);
  return child;
}

ZULCAfrPanelComponent *ZULCAfrPanelComponent::GetChild(int i) const {
  // With two children, 1 and 2 map to indexes 0 and 1, while 0 and 3 give null.
  if (i < 1 || i > GetChildCount())
    return nullptr;
  return _Children[static_cast<size_t>(i - 1)];
}

ZULCAfrPanelComponent *ZULCAfrPanelComponent::FindPart(const ZULString &name) const {
  for (ZULCAfrPanelComponent *child : _Children) {
    if (child->GetName() == name)
      return child;
    // A child's subtree is searched before its next sibling: if A holds an X and a second X
    // follows A, the one inside A is returned.
    if (ZULCAfrPanelComponent *deeper = child->FindPart(name))
      return deeper;
  }
  return nullptr;
}

void ZULCAfrPanelComponent::SetText(const ZULUnicodeString &text, const ZULMathPoint2Df &position) {
  // Calls through the form-item face end here too, so the count covers both routes.
  ++_SetTextCount;
  _Text = text;
  _TextPosition = position;
}

void ZULCAfrPanelComponent::SetImplementation(ZULBaseUnknown *implementation) {
  // The new reference is taken before the old one is released, so setting the object already held
  // cannot destroy it in between.
  if (implementation)
    implementation->AddRef();
  ZULRelease(_Implementation);
  _Implementation = implementation;
}
