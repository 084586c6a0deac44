/*
 * Provides scope objects that answer from test-set fields, and the scope that creates, numbers and
 * finally releases them. An answer comes from the matching callback when one is set, otherwise
 * from the plain field. Add keeps the list, the table and the owning vector in step.
 */
#include "ZULFakeScopeObject.h"

ZULFakeScopeObject::ZULFakeScopeObject(const char *name, int type) : Type(type) {
  if (name)
    Name = ZULUnicodeString(name);
  // Kept twice: the test may clear or replace Component, while the destructor releases
  // _OwnedComponent regardless.
  _OwnedComponent = new ZULFakeComponent();
  Component = _OwnedComponent;
}

ZULFakeScopeObject::~ZULFakeScopeObject() { _OwnedComponent->Release(); }

unsigned long ZULFakeScopeObject::AddRef() {
  ++AddRefCalls;
  return ZULIPLMListFrameObject::AddRef();
}

unsigned long ZULFakeScopeObject::Release() {
  ++ReleaseCalls;
  return ZULIPLMListFrameObject::Release();
}

int ZULFakeScopeObject::GetModificationStatus(int aspect) {
  return ModificationFn ? ModificationFn(aspect) : ModificationStatus;
}

int ZULFakeScopeObject::GetExclusionStatus(int a, unsigned char b) {
  return ExclusionFn ? ExclusionFn(a, b) : ExclusionStatus;
}

const ZULListPtrZULIPLMListFrameObject *ZULFakeScopeObject::GetChildren() {
  return NullChildren ? nullptr : &Children;
}
const ZULListPtrZULIPLMListFrameObject *ZULFakeScopeObject::GetInstances() { return &Instances; }
const ZULListPtrZULIPLMListFrameObject *ZULFakeScopeObject::GetSubstitutes() {
  return &Substitutes;
}

int ZULFakeScopeObject::IsDisplayed(int filterA, int filterB, short mode) {
  // Recorded before answering, so the log keeps the order in which questions arrived.
  DisplayedCalls.push_back({filterA, filterB, mode});
  return DisplayedFn ? DisplayedFn(filterA, filterB, mode) : Displayed;
}

ZULFakeScope::~ZULFakeScope() {
  for (ZULFakeScopeObject *o : Objects)
    o->Release();
}

ZULFakeScopeObject *ZULFakeScope::Add(const char *name, int type, int displayed) {
  auto *o = new ZULFakeScopeObject(name, type);
  o->Displayed = displayed;
  o->AddRefCalls = o->ReleaseCalls = 0;
  Objects.push_back(o);
  List.Append(o);
  // The size after appending is the one-based index. A null entry uses up a number too: Add,
  // AddNull, Add gives indices 1 and 3.
  Table.Insert(o->GetComponent(), List.Size());
  return o;
}

void ZULFakeScope::AddNull() { List.Append(nullptr); }

void ZULFakeScope::Adopt(ZULFakeScopeObject *parent, ZULFakeScopeObject *child) {
  parent->Children.Append(child);
  child->Parent = parent;
}

bool ZULFakeScope::ReferencesBalanced() const {
  for (const ZULFakeScopeObject *o : Objects)
    if (o->GetRefCount() != 1)
      return false;
  return true;
}
