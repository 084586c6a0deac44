// The texts that explain a row: its general tooltip and the sentence behind
// its severity icon.

#include "ZULPLMListFrameViewNode.h"

#include "ZULMsgCatalog.h"
#include "ZULPLMListFrameVocabulary.h"
#include "ZULPLMMngtSaveOptions.h"

#include <cstddef>

namespace {

struct StatusSentence {
  const char *Icon;
  const char *Key;
};

// Severity icons that have a sentence, and the catalog key of each. The key is
// the icon name but for the stop icon, whose name is in capitals and whose
// key is not. Variants ending in "2" are folded onto their base name before
// the table is read.
const StatusSentence StatusSentences[] = {
    {"I_RMVWarning", "I_RMVWarning"},
    {"I_RMVSTOP", "I_RMVStop"},
    {"I_WEDUnchanged", "I_WEDUnchanged"},
    {"I_WEDNew", "I_WEDNew"},
    {"I_WEDModified", "I_WEDModified"},
    {"I_WEDDeleted", "I_WEDDeleted"},
    {"I_WEDUnchangedWithChildError", "I_WEDUnchangedWithChildError"},
    {"I_WEDModifiedWithChildError", "I_WEDModifiedWithChildError"},
    {"I_WEDNewWithChildError", "I_WEDNewWithChildError"},
    {"I_WEDNewWithModifiedChild", "I_WEDNewWithModifiedChild"},
    {"I_WEDModifiedWithNewChild", "I_WEDModifiedWithNewChild"},
    {"I_WEDModifiedWithDeletedChild", "I_WEDModifiedWithDeletedChild"},
    {"I_WEDModifiedWithNewDeletedChild", "I_WEDModifiedWithNewDeletedChild"},
    {"I_WEDModifiedWithExcludedChild", "I_WEDModifiedWithExcludedChild"},
    {"I_WEDModifiedWithExcludedNewChild", "I_WEDModifiedWithExcludedNewChild"},
    {"I_WEDModifiedWithExcludedDeletedChild", "I_WEDModifiedWithExcludedDeletedChild"},
    {"I_WEDModifiedWithExcludedDeletedNewChild", "I_WEDModifiedWithExcludedDeletedNewChild"},
    {"I_WEDNewWithExcludedChild", "I_WEDNewWithExcludedChild"},
    {"I_WEDNewWithExcludedModifiedChild", "I_WEDNewWithExcludedModifiedChild"},
    {"I_WEDUnchangedWithModifiedChild", "I_WEDUnchangedWithModifiedChild"},
    {"I_WEDUnchangedWithNewChild", "I_WEDUnchangedWithNewChild"},
    {"I_WEDUnchangedWithDeletedChild", "I_WEDUnchangedWithDeletedChild"},
    {"I_WEDUnchangedWithNewModifiedChild", "I_WEDUnchangedWithNewModifiedChild"},
    {"I_WEDUnchangedWithNewDeletedChild", "I_WEDUnchangedWithNewDeletedChild"},
    {"I_WEDUnchangedWithModifiedDeletedChild", "I_WEDUnchangedWithModifiedDeletedChild"},
    {"I_WEDUnchangedWithNewModifiedDeletedChild", "I_WEDUnchangedWithNewModifiedDeletedChild"},
    {"I_WEDUnchangedWithModifiedExcludedChild", "I_WEDUnchangedWithModifiedExcludedChild"},
    {"I_WEDUnchangedWithDeletedExcludedChild", "I_WEDUnchangedWithDeletedExcludedChild"},
    {"I_WEDUnchangedWithModifiedExcludedDeletedChild",
     "I_WEDUnchangedWithModifiedExcludedDeletedChild"},
};

// A column's title in the frame's catalog; the identifier itself when the
// catalog has none.
ZULUnicodeString ColumnTitle(const ZULString &column) {
  return ZULMsgCatalog::BuildMessage(ZULPLMListFrmCatalog, column.CastToCharPtr(), nullptr, 0,
                                     ZULUnicodeString(column));
}

ZULUnicodeString Line(const ZULString &column, const ZULUnicodeString &value) {
  return ColumnTitle(column) + ZULUnicodeString(": ") + value;
}

// Appends a further line, only for a text that is there and not empty.
void AppendLine(ZULUnicodeString &text, const ZULString &column, const ZULUnicodeString *value) {
  if (!value || value->empty())
    return;
  text += ZULUnicodeString("\n");
  text += Line(column, *value);
}

} // namespace

ZULUnicodeString ZULPLMListFrameViewNode::GetTooltip() const {
  ZULUnicodeString text;
  if (!_Object)
    return text;
  // The name line is written even for an empty name: it heads the tooltip.
  if (const ZULUnicodeString *name = _Object->GetName())
    text = Line(ZULPLMColumnName, *name);
  AppendLine(text, ZULPLMColumnLock, _Object->GetLockText());
  if (ZULPLMMngtSaveOptions::IsActive(ZULPLMSingleRevisionOption, 0)) {
    AppendLine(text, ZULPLMColumnVersion, _Object->GetRevision());
  } else {
    AppendLine(text, ZULPLMColumnVersion, _Object->GetVersion());
    AppendLine(text, ZULPLMColumnMinorVersion, _Object->GetMinorVersion());
  }
  AppendLine(text, ZULPLMColumnMaturity, _Object->GetMaturity());
  AppendLine(text, ZULPLMColumnType, _Object->GetTypeLabel());
  // The space shown is the one the save command gave the row, which may
  // differ from the object's current one.
  if (ZULPLMMngtSaveOptions::IsActive(ZULPLMSaveWithCollabSpaceOption, 0)) {
    const ZULUnicodeString space = GetCollabSpace();
    AppendLine(text, ZULPLMColumnCollabSpace, &space);
  }
  const ZULUnicodeString comment = GetComment();
  AppendLine(text, ZULPLMColumnComment, &comment);
  return text;
}

ZULUnicodeString ZULPLMListFrameViewNode::GetModificationTooltip(const ZULString &catalog) const {
  const char *catalogName = catalog.empty() ? ZULPLMListFrmCatalog : catalog.CastToCharPtr();

  std::string key = IconName(_SeverityIcon).Str();
  const size_t firstTwo = key.find('2');
  if (firstTwo != std::string::npos && firstTwo + 1 == key.size())
    key.pop_back();

  for (const StatusSentence &entry : StatusSentences)
    if (key == entry.Icon)
      return ZULMsgCatalog::BuildMessage(catalogName, entry.Key, nullptr, 0, ZULUnicodeString());
  return ZULUnicodeString();
}
