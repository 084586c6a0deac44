/*
 * Finds the list objects that stand for a component, or for the reference and instance behind an
 * occurrence. The component-level overload queries the occurrence and hands back counted pointers;
 * the object-level one calls it, looks both components up through the table and gives the counts
 * back. The table must number the same list that is passed in, since its index alone picks the
 * object.
 */
#include "PLMMngtListFrameObjectServices.h"

#include "ZULIPLMReferenceInstance.h"
#include "ZULPLMIDHashTable.h"

int PLMMngtListFrameObjectServices::RetrieveIndexObjectInHashTable(ZULBaseUnknown *component,
                                                                   ZULPLMIDHashTable *table) {
  if (!component || !table)
    return 0;
  return table->Find(component);
}

ZULIPLMListFrameObject *PLMMngtListFrameObjectServices::RetrieveObjectInHashTable(
    ZULBaseUnknown *component, const ZULListPtrZULIPLMListFrameObject &objects,
    ZULPLMIDHashTable *table) {
  int index = RetrieveIndexObjectInHashTable(component, table);
  // The list answers null for an index outside it: a table that numbers
  // more objects than the list holds finds nothing rather than reading past it.
  return index >= 1 ? objects[index] : nullptr;
}

long PLMMngtListFrameObjectServices::GetReferenceInstance(ZULBaseUnknown *component,
                                                          const ZULListPtrZULIPLMListFrameObject &,
                                                          ZULBaseUnknown *&reference,
                                                          ZULBaseUnknown *&instance) {
  reference = nullptr;
  instance = nullptr;
  if (!component)
    return E_FAIL;
  void *out = nullptr;
  if (component->QueryInterface(ZULIPLMReferenceInstance::IID(), &out) != S_OK || !out)
    return E_FAIL;
  auto *occurrence = static_cast<ZULIPLMReferenceInstance *>(out);
  reference = occurrence->GetReferenceComponent();
  instance = occurrence->GetInstanceComponent();
  // The getters hand over no reference, so one is added here, before the occurrence is released,
  // and the caller must give it back.
  if (reference)
    reference->AddRef();
  if (instance)
    instance->AddRef();
  occurrence->Release();
  return S_OK;
}

long PLMMngtListFrameObjectServices::GetReferenceInstance(
    ZULBaseUnknown *component, const ZULListPtrZULIPLMListFrameObject &objects,
    ZULPLMIDHashTable *table, ZULIPLMListFrameObject *&reference, ZULIPLMListFrameObject *&instance,
    unsigned char) {
  reference = nullptr;
  instance = nullptr;
  ZULBaseUnknown *referenceComponent = nullptr;
  ZULBaseUnknown *instanceComponent = nullptr;
  long result = GetReferenceInstance(component, objects, referenceComponent, instanceComponent);
  if (result == S_OK) {
    // A null component, or one the table does not hold, gets index 0 and so a null object. The
    // result is still S_OK, so callers must test both pointers.
    reference = RetrieveObjectInHashTable(referenceComponent, objects, table);
    instance = RetrieveObjectInHashTable(instanceComponent, objects, table);
  }
  // Balances the AddRef calls of the other overload; the objects returned carry no count.
  ZULRelease(referenceComponent);
  ZULRelease(instanceComponent);
  return result;
}
