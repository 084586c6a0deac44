// The contextual menu of the list: the frame's commands as push items, the
// ones its command flags ask for, added to the menu that the list view opens
// on each right click.

#include "ZULPLMListFrm.h"

#include "ZULDlgContextualMenu.h"
#include "ZULDlgPushItem.h"
#include "ZULDlgSeparatorItem.h"
#include "ZULMsgCatalog.h"
#include "ZULPLMListFrameCommandTable.h"
#include "ZULPLMListFrameView.h"
#include "ZULSystemServices.h"

namespace {

/// Whether "KWB_RTX_OUT" was set when the first menu of the process was
/// filled: the dump item is a diagnostic switched on for a whole run.
bool dumpItemWanted() {
  static const bool set = ZULGetEnv("KWB_RTX_OUT") != nullptr;
  return set;
}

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
  // The save command is asked once per menu, before any item is made.
  const bool minor = (set & ZULPLMCommandVersion) && isNewMinorVersionAvailable();
  const bool major = (set & ZULPLMCommandVersion) && isNewMajorVersionAvailable();
  const bool dump = dumpItemWanted();
  const auto shown = [&](const ZULPLMListFrameCommand &command) {
    if ((set & command.Flags) != command.Flags)
      return false;
    switch (command.Menu) {
    case ZULPLMMenuCondition::Flags:
      return true;
    case ZULPLMMenuCondition::NewMinorVersion:
      return minor;
    case ZULPLMMenuCondition::NewMajorVersion:
      return major;
    case ZULPLMMenuCondition::DumpWanted:
      return dump;
    case ZULPLMMenuCondition::Never:
      break;
    }
    return false;
  };

  for (const ZULPLMListFrameCommand &command : ZULPLMListFrameCommandTable::Rows()) {
    if (!shown(command))
      continue;
    if (command.SeparatorBefore)
      new ZULDlgSeparatorItem(menu, ZULString(command.SeparatorBefore), 0);
    auto *item = new ZULDlgPushItem(menu, ZULString(command.ItemName), command.ItemStyle);
    const ZULUnicodeString defaultTitle(command.DefaultTitle);
    item->SetTitle(command.TitleKey
                       ? ZULMsgCatalog::BuildMessage(catalog.CastToCharPtr(), command.TitleKey,
                                                     nullptr, 0, defaultTitle)
                       : defaultTitle);
    if (command.ItemIcon)
      item->SetIconName(ZULString(command.ItemIcon), ZULString(), ZULString(), ZULString(), 0);
    AddAnalyseNotificationCB(item, ZULDlgPushItemActivateNotification,
                             static_cast<ZULCommandMethod>(command.Run), nullptr);
    if (command.SeparatorAfter)
      new ZULDlgSeparatorItem(menu, ZULString(command.SeparatorAfter), 0);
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
