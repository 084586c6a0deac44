// The contextual menu of the list: the frame's commands as push items, the
// ones its command flags ask for, added to the menu that the list view opens
// on each right click.

#include "ZULPLMListFrm.h"

#include "ZULDlgContextualMenu.h"
#include "ZULDlgPushItem.h"
#include "ZULDlgSeparatorItem.h"
#include "ZULMsgCatalog.h"
#include "ZULPLMListFrameView.h"
#include "ZULSystemServices.h"

namespace {

/// Whether "KWB_RTX_OUT" was set when the first menu of the process was
/// filled: the dump item is a diagnostic switched on for a whole run.
bool dumpItemWanted() {
  static const bool set = ZULGetEnv("KWB_RTX_OUT") != nullptr;
  return set;
}

struct MenuEntry {
  bool Shown;
  bool Separator;
  const char *Name;
  int Style;
  const char *TitleKey; ///< null: the default title, with no catalog look-up
  const char *DefaultTitle;
  const char *Icon; ///< null: none
  ZULPLMListFrm::Callback Run;
};

} // namespace

void ZULPLMListFrm::CreateMultiListContextualMenu(const int &flags) {
  if (flags > 0)
    _CommandFlags = flags;
  ZULString catalog;
  BuildNlsFileName(catalog);
  ZULDlgContextualMenu *menu = nullptr;
  CreateContextualMenu(menu);
  if (!menu)
    return;

  const int set = _CommandFlags;
  auto has = [set](int bits) { return (set & bits) == bits; };
  const bool minor = has(0x20) && isNewMinorVersionAvailable();
  const bool major = has(0x20) && isNewMajorVersionAvailable();
  const bool dump = dumpItemWanted();
  const int plain = ZULDlgItemStylePlain, command = ZULDlgItemStyleCommand;
  using F = ZULPLMListFrm;
  const MenuEntry entries[] = {
      {true, false, "SelectAll", plain, "SelectAll.Title", "Select All", "I_WEDSelectAll",
       &F::SelectAll},
      {has(0x400), false, "ID_SelectSimilar", command, "IDD_SelectSimilarButton.Title",
       "Select Similar", nullptr, &F::OnSelectSimilar},
      {has(0x2), false, "ID_ZoomIn", command, "IDD_ZoomButton_CM.Title", "Zoom In", "I_WEDZoom",
       &F::OnZoom},
      {has(0x2), false, "ID_ZoomOut", command, "IDD_ZoomOutButton_CM.Title", "Zoom Out",
       "I_WEDZoomOut", &F::OnZoomOut},
      {has(0x4), true, "Exclusion_Separator_1", 0, nullptr, nullptr, nullptr, nullptr},
      {has(0x4), false, "ID_ExcludeFromScope", command, "IDD_ExcludeButton_CM.Title",
       "Exclude from Save Scope", "I_WEDExcludeFromScope2", &F::OnExclude},
      {has(0x4), false, "ID_RestoreInScope", command, "IDD_RestoreButton_CM.Title",
       "Restore in Save Scope", "I_WEDRestoreInScope", &F::OnRestore},
      {has(0x5), false, "ID_GetExclusionImpacts", command, "IDD_GetExclusionImpacts.Title",
       "Exclusion Impacts", nullptr, &F::GetExclusionImpacts},
      {has(0x5), false, "ID_GetExclusionRoot", command, "IDD_GetExclusionRoot.Title",
       "Exclusion Roots", nullptr, &F::GetExclusionRoot},
      {has(0x5), true, "Exclusion_Separator_2", 0, nullptr, nullptr, nullptr, nullptr},
      {has(0x10), false, "ID_Promote", command, "IDD_PromoteButton_CM.Title", "Promote",
       "I_Promote", &F::OnMaturity},
      {has(0x40), false, "ID_SaveAsNew", command, "IDD_SaveAsNewButton_CM.Title", "SaveAsNew",
       "I_WEDPLMCopy", &F::OnSaveAsNewIntent},
      {has(0x40), false, "ID_ImmediateSaveAsNew", command, "IDD_ImmediateSaveAsNewButton_CM.Title",
       "ImmediateSaveAsNew", "I_DuplicateImmediate", &F::OnImmediateSaveAsNewIntent},
      {has(0x8), false, "ID_SaveAsNewEvolution", command, "IDD_SaveAsNewEvolutionButton_CM.Title",
       "SaveAsNewEvolution", "I_Evolution", &F::OnSaveAsNewBranchIntent},
      {has(0x8), false, "ID_ImmediateSaveAsNewEvolution", command,
       "IDD_ImmediateSaveAsNewEvolutionButton_CM.Title", "ImmediateSaveAsNewEvolution",
       "I_EvolutionImmediate", &F::OnImmediateSaveAsNewBranchIntent},
      {minor, false, "ID_MinorVersion", command, "IDD_MinorVersionButton_CM.Title",
       "New minor version", "I_MinorVersion", &F::OnMinorVersionIntent},
      {major, false, "ID_Version", command, "IDD_MajorVersionButton_CM.Title", "New major version",
       "I_MajorVersion", &F::OnVersionIntent},
      {major, false, "ID_ImmediateRevision", command, "IDD_ImmediateRevisionButton_CM.Title",
       "ImmediateRevision", "I_RevisionImmediate", &F::OnImmediateRevisionIntent},
      {has(0x200), true, "Exclusion_Separator_3", 0, nullptr, nullptr, nullptr, nullptr},
      {has(0x200), false, "ID_CenterGraph", command, "IDD_CenterGraphButton.Title", "Center Graph",
       "I_FrmCenterGraph", &F::OnCenterGraph},
      {has(0x200), false, "ID_ReframeOn", command, "IDD_ReframeOnButton.Title", "Reframe On",
       "I_FrmReframeOn", &F::OnReframeOn},
      {dump, true, "RTX_Separator", 0, nullptr, nullptr, nullptr, nullptr},
      {dump, false, "SaveDumpList", plain, nullptr, "Dump List", nullptr, &F::DumpList3},
  };

  for (const MenuEntry &e : entries) {
    if (!e.Shown)
      continue;
    if (e.Separator) {
      new ZULDlgSeparatorItem(menu, ZULString(e.Name), 0);
      continue;
    }
    auto *item = new ZULDlgPushItem(menu, ZULString(e.Name), e.Style);
    const ZULUnicodeString defaultTitle(e.DefaultTitle);
    item->SetTitle(e.TitleKey ? ZULMsgCatalog::BuildMessage(catalog.CastToCharPtr(), e.TitleKey,
                                                            nullptr, 0, defaultTitle)
                              : defaultTitle);
    if (e.Icon)
      item->SetIconName(ZULString(e.Icon), ZULString(), ZULString(), ZULString(), 0);
    AddAnalyseNotificationCB(item, ZULDlgPushItemActivateNotification,
                             static_cast<ZULCommandMethod>(e.Run), nullptr);
  }
}

void ZULPLMListFrm::CreateContextualMenu(ZULDlgContextualMenu *&menu) {
  menu = nullptr;
  if (_View)
    menu = _View->GetMenu();
}

ZULDlgContextualMenu *ZULPLMListFrm::GetContextualMenu() {
  return _View ? _View->GetMenu() : nullptr;
}
