/*
 * Holds the frame's commands as one constant array and hands it out in two ways: whole, as a span
 * to iterate, or one row looked up by availability entry. The look-up walks the same span, so the
 * pointer it returns points into the array the iterating code sees. Nothing here runs a command or
 * tests a flag; a row is only data, with a member pointer to the frame method that does the work.
 * The array is const and static, so spans and row pointers stay valid after the call, and there is
 * no set-up call to make first.
 */
#include "ZULPLMListFrameCommandTable.h"

#include "ZULDialogValues.h"

namespace {

using F = ZULPLMListFrm;
using M = ZULPLMMenuCondition;
using B = ZULPLMButtonMaker;
// The style of the two rows whose item stands for no availability entry, SelectAll and
// SaveDumpList.
constexpr int Plain = ZULDlgItemStylePlain;
// Rows whose menu condition is Never carry this style too: the initialisers are positional, so the
// field has to be filled even where the frame makes no item.
constexpr int Command = ZULDlgItemStyleCommand;

} // namespace

// Fields are filled by position, and many neighbours are `const char *`: two swapped strings still
// compile, so check a new row against the column legend. "No value" differs by column: -1 for a
// slot, "" for a spacer, null for other texts. The filter has a button but no entry, hence its own
// slot. Lock and Unlock have a slot and an item name but a null callback, so test `Run` before
// calling through it. Hook rows leave button name and icon null. Place a row by where its item
// belongs in the menu; the numbers in spacer names do not follow row order.
std::span<const ZULPLMListFrameCommand> ZULPLMListFrameCommandTable::Rows() {
  // Inside the frame's friend: the callbacks are the frame's protected
  // members.
  // clang-format off
  static const ZULPLMListFrameCommand Commands[] = {
    // entry, flags,
    //   button: maker, slot, name, icon, sensitive, spacer,
    //   menu: condition, item, style, title key, default title, icon, separator before, after,
    //   header, callback
    {ZULPLMEntryNone, 0,
     B::None, -1, nullptr, nullptr, false, "",
     M::Flags, "SelectAll", Plain, "SelectAll.Title", "Select All", "I_WEDSelectAll", nullptr, nullptr,
     nullptr, &F::SelectAll},
    {ZULPLMEntryLock, 0,
     B::None, ZULPLMEntryLock, nullptr, nullptr, false, "",
     M::Never, "ID_Lock", Command, nullptr, nullptr, nullptr, nullptr, nullptr,
     nullptr, nullptr},
    {ZULPLMEntryUnlock, 0,
     B::None, ZULPLMEntryUnlock, nullptr, nullptr, false, "",
     M::Never, "ID_Unlock", Command, nullptr, nullptr, nullptr, nullptr, nullptr,
     nullptr, nullptr},
    {ZULPLMEntrySelectSimilar, ZULPLMCommandSelectSimilar,
     B::None, -1, nullptr, nullptr, false, "",
     M::Flags, "ID_SelectSimilar", Command, "IDD_SelectSimilarButton.Title", "Select Similar", nullptr, nullptr, nullptr,
     nullptr, &F::OnSelectSimilar},
    {ZULPLMEntryZoomIn, ZULPLMCommandZoom,
     B::Frame, ZULPLMEntryZoomIn, "IDD_ZoomButton", "I_WEDZoom", false, "",
     M::Flags, "ID_ZoomIn", Command, "IDD_ZoomButton_CM.Title", "Zoom In", "I_WEDZoom", nullptr, nullptr,
     "SaveZoomInHdr", &F::OnZoom},
    {ZULPLMEntryZoomOut, ZULPLMCommandZoom,
     B::Frame, ZULPLMEntryZoomOut, "IDD_ZoomOutButton", "I_WEDZoomOut", false, "IID_Seprator1",
     M::Flags, "ID_ZoomOut", Command, "IDD_ZoomOutButton_CM.Title", "Zoom Out", "I_WEDZoomOut", nullptr, nullptr,
     "SaveZoomOutHdr", &F::OnZoomOut},
    {ZULPLMEntryNone, ZULPLMCommandFilter,
     B::Frame, ZULPLMListFrm::FilterButtonIndex, "IDD_FilterButton", "I_WEDFilter", true, "IID_Seprator2",
     M::Never, nullptr, Command, nullptr, nullptr, nullptr, nullptr, nullptr,
     nullptr, &F::OnFilter},
    {ZULPLMEntryExclude, ZULPLMCommandExclusion,
     B::Frame, ZULPLMEntryExclude, "IDD_ExcludeButton", "I_WEDExcludeFromScope2", false, "",
     M::Flags, "ID_ExcludeFromScope", Command, "IDD_ExcludeButton_CM.Title", "Exclude from Save Scope", "I_WEDExcludeFromScope2", "Exclusion_Separator_1", nullptr,
     "SaveExcludeHdr", &F::OnExclude},
    {ZULPLMEntryRestore, ZULPLMCommandExclusion,
     B::Frame, ZULPLMEntryRestore, "IDD_RestoreButton", "I_WEDRestoreInScope", false, "IID_Seprator3",
     M::Flags, "ID_RestoreInScope", Command, "IDD_RestoreButton_CM.Title", "Restore in Save Scope", "I_WEDRestoreInScope", nullptr, nullptr,
     "SaveRestoreHdr", &F::OnRestore},
    {ZULPLMEntryExclusionImpacts, ZULPLMCommandExclusionAnalysis,
     B::None, -1, nullptr, nullptr, false, "",
     M::Flags, "ID_GetExclusionImpacts", Command, "IDD_GetExclusionImpacts.Title", "Exclusion Impacts", nullptr, nullptr, nullptr,
     nullptr, &F::GetExclusionImpacts},
    {ZULPLMEntryExclusionRoots, ZULPLMCommandExclusionAnalysis,
     B::None, -1, nullptr, nullptr, false, "",
     M::Flags, "ID_GetExclusionRoot", Command, "IDD_GetExclusionRoot.Title", "Exclusion Roots", nullptr, nullptr, "Exclusion_Separator_2",
     nullptr, &F::GetExclusionRoot},
    {ZULPLMEntryPromote, ZULPLMCommandPromote,
     B::Hook, ZULPLMEntryPromote, nullptr, nullptr, false, "IID_Seprator5",
     M::Flags, "ID_Promote", Command, "IDD_PromoteButton_CM.Title", "Promote", "I_Promote", nullptr, nullptr,
     nullptr, &F::OnMaturity},
    {ZULPLMEntrySaveAsNew, ZULPLMCommandSaveAsNew,
     B::Hook, ZULPLMEntrySaveAsNew, nullptr, nullptr, false, "IID_Seprator7",
     M::Flags, "ID_SaveAsNew", Command, "IDD_SaveAsNewButton_CM.Title", "SaveAsNew", "I_WEDPLMCopy", nullptr, nullptr,
     "SaveAsNewHdr", &F::OnSaveAsNewIntent},
    {ZULPLMEntryImmediateSaveAsNew, ZULPLMCommandSaveAsNew,
     B::Hook, ZULPLMEntryImmediateSaveAsNew, nullptr, nullptr, false, "",
     M::Flags, "ID_ImmediateSaveAsNew", Command, "IDD_ImmediateSaveAsNewButton_CM.Title", "ImmediateSaveAsNew", "I_DuplicateImmediate", nullptr, nullptr,
     nullptr, &F::OnImmediateSaveAsNewIntent},
    {ZULPLMEntrySaveAsNewEvolution, ZULPLMCommandSaveAsNewEvolution,
     B::Hook, ZULPLMEntrySaveAsNewEvolution, nullptr, nullptr, false, "IID_Seprator4",
     M::Flags, "ID_SaveAsNewEvolution", Command, "IDD_SaveAsNewEvolutionButton_CM.Title", "SaveAsNewEvolution", "I_Evolution", nullptr, nullptr,
     nullptr, &F::OnSaveAsNewBranchIntent},
    {ZULPLMEntryImmediateSaveAsNewEvolution, ZULPLMCommandSaveAsNewEvolution,
     B::Hook, ZULPLMEntryImmediateSaveAsNewEvolution, nullptr, nullptr, false, "",
     M::Flags, "ID_ImmediateSaveAsNewEvolution", Command, "IDD_ImmediateSaveAsNewEvolutionButton_CM.Title", "ImmediateSaveAsNewEvolution", "I_EvolutionImmediate", nullptr, nullptr,
     nullptr, &F::OnImmediateSaveAsNewBranchIntent},
    {ZULPLMEntryMinorVersion, ZULPLMCommandVersion,
     B::Hook, ZULPLMEntryMinorVersion, nullptr, nullptr, false, "",
     M::NewMinorVersion, "ID_MinorVersion", Command, "IDD_MinorVersionButton_CM.Title", "New minor version", "I_MinorVersion", nullptr, nullptr,
     "SaveMinorVersionHdr", &F::OnMinorVersionIntent},
    {ZULPLMEntryMajorVersion, ZULPLMCommandVersion,
     B::Hook, ZULPLMEntryMajorVersion, nullptr, nullptr, false, "IID_Seprator6",
     M::NewMajorVersion, "ID_Version", Command, "IDD_MajorVersionButton_CM.Title", "New major version", "I_MajorVersion", nullptr, nullptr,
     "SaveMajorVersionHdr", &F::OnVersionIntent},
    {ZULPLMEntryImmediateRevision, ZULPLMCommandVersion,
     B::Hook, ZULPLMEntryImmediateRevision, nullptr, nullptr, false, "",
     M::NewMajorVersion, "ID_ImmediateRevision", Command, "IDD_ImmediateRevisionButton_CM.Title", "ImmediateRevision", "I_RevisionImmediate", nullptr, nullptr,
     nullptr, &F::OnImmediateRevisionIntent},
    {ZULPLMEntryCenterGraph, ZULPLMCommandGraph,
     B::None, -1, nullptr, nullptr, false, "",
     M::Flags, "ID_CenterGraph", Command, "IDD_CenterGraphButton.Title", "Center Graph", "I_FrmCenterGraph", "Exclusion_Separator_3", nullptr,
     nullptr, &F::OnCenterGraph},
    {ZULPLMEntryReframeOn, ZULPLMCommandGraph,
     B::None, -1, nullptr, nullptr, false, "",
     M::Flags, "ID_ReframeOn", Command, "IDD_ReframeOnButton.Title", "Reframe On", "I_FrmReframeOn", nullptr, nullptr,
     nullptr, &F::OnReframeOn},
    {ZULPLMEntryLogInfo, ZULPLMCommandLogInfo,
     B::Frame, ZULPLMEntryLogInfo, "IDD_lOGButton", "I_WEDLogInfo", false, "",
     M::Never, nullptr, Command, nullptr, nullptr, nullptr, nullptr, nullptr,
     nullptr, &F::OnLogInfo},
    {ZULPLMEntryNone, 0,
     B::None, -1, nullptr, nullptr, false, "",
     M::DumpWanted, "SaveDumpList", Plain, nullptr, "Dump List", nullptr, "RTX_Separator", nullptr,
     nullptr, &F::DumpList3},
  };
  // clang-format on
  return Commands;
}

// Compares `entry` with each row in turn and returns the first match; no entry other than
// ZULPLMEntryNone occurs in two rows, so the match is the only one. For example,
// ZULPLMEntryZoomOut passes over the rows from SelectAll to ID_ZoomIn and yields the sixth, with
// `OnZoomOut`. A second row for an existing entry would never be found here, though code iterating
// the rows would still see it.
const ZULPLMListFrameCommand *ZULPLMListFrameCommandTable::OfEntry(int entry) {
  // The loop variable must stay a reference: its address is returned, and the address of a copy
  // would dangle once the function ends.
  for (const ZULPLMListFrameCommand &command : Rows())
    if (command.Entry == entry && entry != ZULPLMEntryNone)
      return &command;
  // ZULPLMEntryNone ends here as well, although SelectAll, the filter and the dump list carry it:
  // it names no single command, so those three are reached only by iterating the rows.
  return nullptr;
}
