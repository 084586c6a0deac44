#pragma once
/// \file
/// The one vocabulary that the frame, its model, its sorting, its tiles and
/// the save command share: column identifiers and status icon names. They
/// are compared exactly and case-sensitively wherever they are used.

#include "ZULString.h"
#include "ZULUnicodeString.h"

// Column identifiers; the column index is the position in ZULPLMColumnIds.
inline const ZULString ZULPLMColumnSeverity = "Severity";
inline const ZULString ZULPLMColumnModification = "Modification";
inline const ZULString ZULPLMColumnLock = "Lock";
inline const ZULString ZULPLMColumnName = "Name";
inline const ZULString ZULPLMColumnVersion = "Version";
inline const ZULString ZULPLMColumnMinorVersion = "MinorVersion";
inline const ZULString ZULPLMColumnMaturity = "Maturity";
inline const ZULString ZULPLMColumnGel = "Gel";
inline const ZULString ZULPLMColumnType = "Type";
inline const ZULString ZULPLMColumnCollabSpace = "CollabSpace";
inline const ZULString ZULPLMColumnComment = "Comment";
// Pseudo-columns: answered by the model's labels, never shown as columns.
inline const ZULString ZULPLMColumnTooltip = "Tooltip";
inline const ZULString ZULPLMColumnModificationTooltip = "ModificationTooltip";

constexpr int ZULPLMColumnCount = 11;

/// An empty text and an empty identifier.
inline const ZULUnicodeString ZULPLMEmptyUnicodeString;
inline const ZULString ZULPLMEmptyString;

/// The column identifiers by column index.
inline const ZULString *const ZULPLMColumnIds[ZULPLMColumnCount] = {
    &ZULPLMColumnSeverity,    &ZULPLMColumnModification, &ZULPLMColumnLock,
    &ZULPLMColumnName,        &ZULPLMColumnVersion,      &ZULPLMColumnMinorVersion,
    &ZULPLMColumnMaturity,    &ZULPLMColumnGel,          &ZULPLMColumnType,
    &ZULPLMColumnCollabSpace, &ZULPLMColumnComment};

/// Identifier of column `index` (0 to 10), or an empty identifier.
inline const ZULString &ZULPLMColumnId(int index) {
  return index >= 0 && index < ZULPLMColumnCount ? *ZULPLMColumnIds[index] : ZULPLMEmptyString;
}

/// What a row shows: the eleven columns by index, then the two
/// pseudo-columns. One identifier -> cell look-up per call, then a switch,
/// wherever a row answers for a column.
enum ZULPLMCell : int {
  ZULPLMCellSeverity = 0,
  ZULPLMCellModification,
  ZULPLMCellLock,
  ZULPLMCellName,
  ZULPLMCellVersion,
  ZULPLMCellMinorVersion,
  ZULPLMCellMaturity,
  ZULPLMCellGel,
  ZULPLMCellType,
  ZULPLMCellCollabSpace,
  ZULPLMCellComment,
  ZULPLMCellTooltip,
  ZULPLMCellModificationTooltip,
  ZULPLMCellNone = -1
};

/// The cell of an exact identifier (columns and pseudo-columns), or
/// ZULPLMCellNone. At most two comparisons: the length picks the candidates.
inline ZULPLMCell ZULPLMCellOf(const ZULString &id) {
  const std::string &s = id.Str();
  const auto is = [&s](const ZULString &candidate) { return s == candidate.Str(); };
  switch (s.size()) {
  case 3:
    return is(ZULPLMColumnGel) ? ZULPLMCellGel : ZULPLMCellNone;
  case 4:
    return is(ZULPLMColumnName)   ? ZULPLMCellName
           : is(ZULPLMColumnLock) ? ZULPLMCellLock
           : is(ZULPLMColumnType) ? ZULPLMCellType
                                  : ZULPLMCellNone;
  case 7:
    return is(ZULPLMColumnVersion)   ? ZULPLMCellVersion
           : is(ZULPLMColumnComment) ? ZULPLMCellComment
           : is(ZULPLMColumnTooltip) ? ZULPLMCellTooltip
                                     : ZULPLMCellNone;
  case 8:
    return is(ZULPLMColumnSeverity)   ? ZULPLMCellSeverity
           : is(ZULPLMColumnMaturity) ? ZULPLMCellMaturity
                                      : ZULPLMCellNone;
  case 11:
    return is(ZULPLMColumnCollabSpace) ? ZULPLMCellCollabSpace : ZULPLMCellNone;
  case 12:
    return is(ZULPLMColumnModification)   ? ZULPLMCellModification
           : is(ZULPLMColumnMinorVersion) ? ZULPLMCellMinorVersion
                                          : ZULPLMCellNone;
  case 19:
    return is(ZULPLMColumnModificationTooltip) ? ZULPLMCellModificationTooltip : ZULPLMCellNone;
  default:
    return ZULPLMCellNone;
  }
}

/// Index (0 to 10) of an exact column identifier, or -1.
inline int ZULPLMColumnIndex(const ZULString &id) {
  const ZULPLMCell cell = ZULPLMCellOf(id);
  return cell < ZULPLMColumnCount ? cell : -1;
}

// Severity.
inline const ZULString ZULPLMIconWarning = "I_RMVWarning";
inline const ZULString ZULPLMIconStop = "I_RMVSTOP";
// Lock.
inline const ZULString ZULPLMIconLockedByMe = "I_PEDLockedByMe";
inline const ZULString ZULPLMIconLockedByOther = "I_PEDLockedByOther";
inline const ZULString ZULPLMIconNoLock = "I_RMVEmpty";
// Modification mark.
inline const ZULString ZULPLMIconModifyObj = "I_ModifyObj";
// Status of the object itself.
inline const ZULString ZULPLMIconUnchanged = "I_WEDUnchanged";
inline const ZULString ZULPLMIconNew = "I_WEDNew";
inline const ZULString ZULPLMIconModified = "I_WEDModified";
inline const ZULString ZULPLMIconDeleted = "I_WEDDeleted";
inline const ZULString ZULPLMIconDeleted2 = "I_WEDDeleted2";
// Status with an error in a child.
inline const ZULString ZULPLMIconUnchangedWithChildError = "I_WEDUnchangedWithChildError";
inline const ZULString ZULPLMIconNewWithChildError = "I_WEDNewWithChildError";
inline const ZULString ZULPLMIconModifiedWithChildError = "I_WEDModifiedWithChildError";
// Unchanged object with changed children.
inline const ZULString ZULPLMIconUnchangedWithNewChild = "I_WEDUnchangedWithNewChild";
inline const ZULString ZULPLMIconUnchangedWithModifiedChild = "I_WEDUnchangedWithModifiedChild";
inline const ZULString ZULPLMIconUnchangedWithDeletedChild = "I_WEDUnchangedWithDeletedChild";
inline const ZULString ZULPLMIconUnchangedWithDeletedChild2 = "I_WEDUnchangedWithDeletedChild2";
inline const ZULString ZULPLMIconUnchangedWithNewModifiedChild =
    "I_WEDUnchangedWithNewModifiedChild";
inline const ZULString ZULPLMIconUnchangedWithNewDeletedChild = "I_WEDUnchangedWithNewDeletedChild";
inline const ZULString ZULPLMIconUnchangedWithNewDeletedChild2 =
    "I_WEDUnchangedWithNewDeletedChild2";
inline const ZULString ZULPLMIconUnchangedWithModifiedDeletedChild =
    "I_WEDUnchangedWithModifiedDeletedChild";
inline const ZULString ZULPLMIconUnchangedWithModifiedDeletedChild2 =
    "I_WEDUnchangedWithModifiedDeletedChild2";
inline const ZULString ZULPLMIconUnchangedWithNewModifiedDeletedChild =
    "I_WEDUnchangedWithNewModifiedDeletedChild";
inline const ZULString ZULPLMIconUnchangedWithNewModifiedDeletedChild2 =
    "I_WEDUnchangedWithNewModifiedDeletedChild2";
inline const ZULString ZULPLMIconUnchangedWithModifiedExcludedChild =
    "I_WEDUnchangedWithModifiedExcludedChild";
inline const ZULString ZULPLMIconUnchangedWithDeletedExcludedChild =
    "I_WEDUnchangedWithDeletedExcludedChild";
inline const ZULString ZULPLMIconUnchangedWithModifiedExcludedDeletedChild =
    "I_WEDUnchangedWithModifiedExcludedDeletedChild";
// New object with changed children.
inline const ZULString ZULPLMIconNewWithModifiedChild = "I_WEDNewWithModifiedChild";
inline const ZULString ZULPLMIconNewWithExcludedChild = "I_WEDNewWithExcludedChild";
inline const ZULString ZULPLMIconNewWithExcludedModifiedChild = "I_WEDNewWithExcludedModifiedChild";
// Modified object with changed children.
inline const ZULString ZULPLMIconModifiedWithNewChild = "I_WEDModifiedWithNewChild";
inline const ZULString ZULPLMIconModifiedWithDeletedChild = "I_WEDModifiedWithDeletedChild";
inline const ZULString ZULPLMIconModifiedWithDeletedChild2 = "I_WEDModifiedWithDeletedChild2";
inline const ZULString ZULPLMIconModifiedWithNewDeletedChild = "I_WEDModifiedWithNewDeletedChild";
inline const ZULString ZULPLMIconModifiedWithNewDeletedChild2 = "I_WEDModifiedWithNewDeletedChild2";
inline const ZULString ZULPLMIconModifiedWithExcludedChild = "I_WEDModifiedWithExcludedChild";
inline const ZULString ZULPLMIconModifiedWithExcludedNewChild = "I_WEDModifiedWithExcludedNewChild";
inline const ZULString ZULPLMIconModifiedWithExcludedDeletedChild =
    "I_WEDModifiedWithExcludedDeletedChild";
inline const ZULString ZULPLMIconModifiedWithExcludedDeletedNewChild =
    "I_WEDModifiedWithExcludedDeletedNewChild";
// Scope marks. Three marks share the text "I_WEDExcludedObj": an excluded
// object, an excluded root and an object excluded as an impact look alike.
inline const ZULString ZULPLMIconExclude = "I_WEDExclude";
inline const ZULString ZULPLMIconExcludedObj = "I_WEDExcludedObj";
inline const ZULString ZULPLMIconExcludedRoot = "I_WEDExcludedObj";
inline const ZULString ZULPLMIconExcludedImpact = "I_WEDExcludedObj";
inline const ZULString ZULPLMIconAutoExcludedObj = "I_WEDAutoExcludedObj";
inline const ZULString ZULPLMIconModifiedObj = "I_WEDModifiedObj";
inline const ZULString ZULPLMIconModifiedChild = "I_WEDModifiedChild";
inline const ZULString ZULPLMIconUnpropagatableObj = "I_WEDUnpropagatableObj";
inline const ZULString ZULPLMIconUneditable = "I_WEDUneditable";
inline const ZULString ZULPLMIconChildUneditable = "I_WEDChildUneditable";
// Versioning.
inline const ZULString ZULPLMIconPLMEvolution = "I_WEDPLMEvolution";
inline const ZULString ZULPLMIconEvolution = "I_Evolution";
inline const ZULString ZULPLMIconPLMCopy = "I_WEDPLMCopy";

// Resource files and message catalogs.
inline const char *const ZULPLMListFrmCatalog = "ZULPLMListFrm";
inline const char *const ZULPLMListFrameExcludeDlgCatalog = "ZULPLMListFrameExcludeDlg";
inline const char *const ZULPLMListFrameFilterDlgCatalog = "ZULPLMListFrameFilterDlg";
/// Framework under which every class of the module is registered.
inline const char *const ZULPLMListFrameFramework = "PLMManagementServicesUI";

// Save options and catalog keys the module reads.
/// Active: the "Version" cell shows the revision, and no minor version.
inline const char *const ZULPLMSingleRevisionOption = "Save_SingleRevisionColumn";
/// Active: the tooltip shows the row's collaborative space.
inline const char *const ZULPLMSaveWithCollabSpaceOption = "PLM_SaveWithCollabSpace";
/// Key of the empty list's placeholder text.
inline const char *const ZULPLMNothingToOperateOnKey = "NothingToOperateOn";

/// Active (either one): the immersive save for KQ, whose tiles leave the
/// lock, version and maturity lines out of their tooltips.
inline const char *const ZULPLMImmersiveSaveForKQOption = "PLM_ImmersiveSaveForKQ";
inline const char *const ZULPLMNewImmersiveSaveForKQOption = "PLM_NewImmersiveSaveForKQ";

// Preferences the module reads under names of its own.
/// Width key under which the default widths are taken unscaled.
inline const char *const ZULPLMUnscaledWidthKey = "WidthColumn";
/// Repository of the immersive panel's choices, and its two keys.
inline const char *const ZULPLMDashboardRepository = "SaveDashBoard";
inline const char *const ZULPLMDisplayToolbarKey = "DisplayToolbar";
inline const char *const ZULPLMDisplayHelpKey = "DisplayHelp";
/// Catalog keys of the immersive panel's save item: plain, and for the new
/// immersive save for KQ.
inline const char *const ZULPLMLabelSaveKey = "LabelSave";
inline const char *const ZULPLMLabelSaveNewKQKey = "LabelSave1";
