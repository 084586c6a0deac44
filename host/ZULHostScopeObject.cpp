#include "ZULHostScopeObject.h"

#include "ZULHostComponent.h"

ZUL_IMPLEMENT_CLASS(ZULHostScopeObject, ZULBaseUnknown, "ZULNull", "ZULHost")

namespace {

// The filter bit of each type code, in type-code order. Ports and
// connections come in the opposite order in the filter dialog's mask.
constexpr int KindBits[] = {ZULHostFilterProductReference, ZULHostFilterProductInstance,
                            ZULHostFilterRepReference,     ZULHostFilterRepInstance,
                            ZULHostFilterConnection,       ZULHostFilterPort};

} // namespace

ZULHostScopeObject::ZULHostScopeObject(std::string id, int type)
    : _Id(std::move(id)), _Type(type), _Component(new ZULHostComponent(this, type)) {}

ZULHostScopeObject::~ZULHostScopeObject() {
  // Whoever still holds the component must not reach a dead object through it.
  _Component->Detach();
  _Component->Release();
}

long ZULHostScopeObject::QueryInterface(const char *interfaceName, void **out) {
  if (out && interfaceName && ZULIID{interfaceName} == ZULIPLMListFrameObject::IID()) {
    AddRef();
    *out = static_cast<ZULIPLMListFrameObject *>(this);
    return S_OK;
  }
  return ZULBaseUnknown::QueryInterface(interfaceName, out);
}

ZULBaseUnknown *ZULHostScopeObject::GetComponent() { return _Component; }

void ZULHostScopeObject::SetType(int type) {
  _Type = type;
  _Component->SetType(type);
}

int ZULHostScopeObject::IsDisplayed(int filterA, int filterB, short mode) {
  if (_Substitutes.Size() > 0)
    return -1;

  int bits = _Type >= 0 && _Type < 6 ? KindBits[_Type] : 0;
  if (_Modified)
    bits |= ZULHostFilterModified;
  if (_Deleted)
    bits |= ZULHostFilterDeleted;
  if (_ExclusionStatus == 1 || _ExclusionStatus == 2)
    bits |= ZULHostFilterExcluded;
  // A bit in force and clear in the mask hides whatever carries it.
  if (bits & filterB & ~filterA)
    return 0;

  if (_Parent && _Parent->HasAggregatedChildren())
    return (mode & 1) ? 1 : 2;
  return 2;
}

void ZULHostScopeObject::AddChild(ZULIPLMListFrameObject *child) {
  if (child)
    _Children.Append(child);
}

void ZULHostScopeObject::AddInstance(ZULIPLMListFrameObject *instance) {
  if (instance)
    _Instances.Append(instance);
}

void ZULHostScopeObject::AddSubstitute(ZULIPLMListFrameObject *substitute) {
  if (substitute)
    _Substitutes.Append(substitute);
}
