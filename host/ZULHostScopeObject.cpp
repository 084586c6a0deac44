/*
 * Keeps an object's links and less common texts in blocks made when first needed, and works out
 * from its state whether it gets a row. Setters and the Add methods reach those blocks through
 * MakeLinks and MakeRare; getters never allocate and fall back to a shared empty list or text.
 * Each text but the name goes through a handle that means no text, a text of the one bound store,
 * or the object's own copy, so SetText and ShareText can override each other.
 */
#include "ZULHostScopeObject.h"

#include "ZULHostComponent.h"

ZUL_IMPLEMENT_CLASS(ZULHostScopeObject, ZULBaseUnknown, "ZULNull", "ZULHost")

static_assert(alignof(ZULHostScopeObject) >= 8,
              "a component keeps its type code in the low bits of its object's address");

namespace {

// The filter bit of each type code, in type-code order. Ports and
// connections come in the opposite order in the filter dialog's mask.
constexpr int KindBits[] = {ZULHostFilterProductReference, ZULHostFilterProductInstance,
                            ZULHostFilterRepReference,     ZULHostFilterRepInstance,
                            ZULHostFilterConnection,       ZULHostFilterPort};

const ZULListPtrZULIPLMListFrameObject &emptyList() {
  static const ZULListPtrZULIPLMListFrameObject empty;
  return empty;
}

} // namespace

// Members are built in declaration order, so the component receives this object before the id,
// name and text handles exist; its constructor must not read them.
ZULHostScopeObject::ZULHostScopeObject(std::string_view id, int type)
    : _Type(type), _Component(new ZULHostComponent(this, type)), _Id(id) {}

ZULHostScopeObject::~ZULHostScopeObject() {
  // Whoever still holds the component must not reach a dead object through it.
  _Component->Detach();
  _Component->Release();
}

long ZULHostScopeObject::QueryInterface(const char *interfaceName, void **out) {
  if (out && interfaceName && ZULIID{interfaceName} == ZULIPLMListFrameObject::IID()) {
    // The caller owns this reference and has to release it.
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

const ZULListPtrZULIPLMListFrameObject *ZULHostScopeObject::GetChildren() {
  // The empty list is one static shared by all objects. A pointer taken before the first child is
  // added keeps showing that empty list.
  return _Links ? &_Links->Children : &emptyList();
}

const ZULListPtrZULIPLMListFrameObject *ZULHostScopeObject::GetInstances() {
  return _Links && _Links->More ? &_Links->More->Instances : &emptyList();
}

const ZULListPtrZULIPLMListFrameObject *ZULHostScopeObject::GetSubstitutes() {
  return _Links && _Links->More ? &_Links->More->Substitutes : &emptyList();
}

const ZULUnicodeString &ZULHostScopeObject::Comment() const {
  static const ZULUnicodeString none;
  const ZULUnicodeString *comment = _TextAt(static_cast<int>(ZULHostText::Comment));
  return comment ? *comment : none;
}

void ZULHostScopeObject::SetText(ZULHostText which, const ZULUnicodeString &text) {
  if (which == ZULHostText::Name) {
    _Name = text;
    return;
  }
  Rare &rare = MakeRare();
  if (!rare.OwnTexts)
    rare.OwnTexts = std::make_unique<ZULUnicodeString[]>(static_cast<size_t>(ZULHostText::Count));
  const int k = static_cast<int>(which);
  rare.OwnTexts[static_cast<size_t>(k)] = text;
  // Set last: _TextAt follows this mark to OwnTexts without checking any pointer on the way.
  _TextHandles[k] = OwnText;
}

void ZULHostScopeObject::ShareText(ZULHostText which, const ZULHostTextStore &store,
                                   ZULHostTextStore::Handle handle) {
  if (which == ZULHostText::Name) {
    _Name.Str().assign(handle == ZULHostTextStore::None ? std::string_view()
                                                        : std::string_view(store.At(handle).Str()));
    return;
  }
  if (_Store && _Store != &store) {
    // A handle means something in one store only: a text of another one is
    // copied, which keeps what the object answers right.
    if (handle == ZULHostTextStore::None)
      _TextHandles[static_cast<int>(which)] = ZULHostTextStore::None;
    else
      SetText(which, store.At(handle));
    return;
  }
  // The first call binds the object to this store, even with a None handle; every shared handle is
  // then read from it.
  _Store = &store;
  _TextHandles[static_cast<int>(which)] = handle;
}

// The block is never replaced once made, so list pointers handed out by the getters stay valid for
// the object's life.
ZULHostScopeObject::Links &ZULHostScopeObject::MakeLinks() {
  if (!_Links)
    _Links = std::make_unique<Links>();
  return *_Links;
}

ZULHostScopeObject::Rare &ZULHostScopeObject::MakeRare() {
  Links &links = MakeLinks();
  if (!links.More)
    links.More = std::make_unique<Rare>();
  return *links.More;
}

int ZULHostScopeObject::IsDisplayed(int filterA, int filterB, short mode) {
  if (_Links && _Links->More && _Links->More->Substitutes.Size() > 0)
    return -1;

  // A modified product reference collects 0x1 | 0x40 = 0x41. With filterB 0x1FF and filterA 0x1BF,
  // 0x40 survives the test below and the object is hidden. A type outside 0 to 5 has no kind bit,
  // so only its statuses can hide it.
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

void ZULHostScopeObject::ReserveChildren(int count) {
  // A count of 0 must not reach MakeLinks, or childless objects would each allocate a block.
  if (count > 0)
    MakeLinks().Children.Reserve(count);
}

void ZULHostScopeObject::AddChild(ZULIPLMListFrameObject *child) {
  if (child)
    MakeLinks().Children.Append(child);
}

void ZULHostScopeObject::AddInstance(ZULIPLMListFrameObject *instance) {
  if (instance)
    MakeRare().Instances.Append(instance);
}

void ZULHostScopeObject::AddSubstitute(ZULIPLMListFrameObject *substitute) {
  // From the first substitute on, IsDisplayed answers -1 whatever the filters are.
  if (substitute)
    MakeRare().Substitutes.Append(substitute);
}
