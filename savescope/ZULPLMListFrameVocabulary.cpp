/*
 * Converts between column index and column identifier through one ordered table, so the two
 * directions agree.
 */
#include "ZULPLMListFrameVocabulary.h"

namespace {
const ZULString *const columnIds[ZULPLMColumnCount] = {
    &ZULPLMColumnSeverity, &ZULPLMColumnModification, &ZULPLMColumnLock,
    &ZULPLMColumnName,     &ZULPLMColumnVersion,      &ZULPLMColumnMinorVersion,
    &ZULPLMColumnMaturity, &ZULPLMColumnGel,          &ZULPLMColumnType,
    &ZULPLMColumnCollabSpace, &ZULPLMColumnComment};
} // namespace

const ZULString &ZULPLMColumnId(int index) {
  if (index < 0 || index >= ZULPLMColumnCount)
    return ZULPLMEmptyString;
  return *columnIds[index];
}

// Linear search by exact text: "Gel" gives 7, while "Tooltip", a pseudo-column absent from the
// table, gives -1.
int ZULPLMColumnIndex(const ZULString &id) {
  for (int i = 0; i < ZULPLMColumnCount; ++i)
    if (*columnIds[i] == id)
      return i;
  return -1;
}
