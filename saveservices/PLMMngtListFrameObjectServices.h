#pragma once
/// \file
/// The host's save services that the list frame calls: object lookups in the
/// identifier table and the reference and instance behind an occurrence.

#include "ZULIPLMListFrameObject.h"

class ZULPLMIDHashTable;

class PLMMngtListFrameObjectServices {
public:
  /// 1-based index of `component` in `table`; 0 when either is null or the
  /// component is not in the table.
  static int RetrieveIndexObjectInHashTable(ZULBaseUnknown *component, ZULPLMIDHashTable *table);
  /// The object of `component` in `objects`, found through `table`, or null.
  static ZULIPLMListFrameObject *RetrieveObjectInHashTable(
      ZULBaseUnknown *component, const ZULListPtrZULIPLMListFrameObject &objects,
      ZULPLMIDHashTable *table);
  /// The reference and instance components behind an occurrence component,
  /// each handed over with one reference (null when there is none). S_OK
  /// when the component is an occurrence, else E_FAIL with both null.
  static long GetReferenceInstance(ZULBaseUnknown *component,
                                   const ZULListPtrZULIPLMListFrameObject &objects,
                                   ZULBaseUnknown *&reference, ZULBaseUnknown *&instance);
  /// The save-scope objects that stand for `component` as reference and as
  /// instance (either may be null; no reference is handed over).
  static long GetReferenceInstance(ZULBaseUnknown *component,
                                   const ZULListPtrZULIPLMListFrameObject &objects,
                                   ZULPLMIDHashTable *table, ZULIPLMListFrameObject *&reference,
                                   ZULIPLMListFrameObject *&instance, unsigned char mode);
};
