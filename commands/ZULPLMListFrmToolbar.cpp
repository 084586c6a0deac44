// The frame's toolbar: one row of push buttons for the commands that its
// command flags ask for, the versioning buttons that the save command
// creates, and the two dialogs that some of the commands need.

#include "ZULPLMListFrm.h"

#include "ZULDlgLabel.h"
#include "ZULDlgPushButton.h"
#include "ZULPLMListFrameCommandTable.h"
#include "ZULPLMListFrameExcludeDlg.h"
#include "ZULPLMListFrameFilterDlg.h"
#include "ZULPLMListFrameVocabulary.h"

namespace {

/// The toolbar's groups of buttons, left to right, by the flag that asks
/// for each.
const ZULPLMCommandFlag ToolbarGroups[] = {
    ZULPLMCommandZoom,
    ZULPLMCommandFilter,
    ZULPLMCommandExclusion,
    ZULPLMCommandPromote,
    ZULPLMCommandVersion,
    ZULPLMCommandSaveAsNew,
    ZULPLMCommandSaveAsNewEvolution,
    ZULPLMCommandLogInfo,
};

const char *spacerOf(ZULPLMCommandEntry entry) {
  const ZULPLMListFrameCommand *command = ZULPLMListFrameCommandTable::OfEntry(entry);
  return command ? command->ButtonSpacer : "";
}

/// The text of a spacer: wide enough to part two groups of buttons.
const char *const SpacerTitle = "   ";

void placeInToolbarRow(ZULDialog *widget, int column) {
  widget->SetGridConstraints(0, column, 1, 1, ZULDlgGridAttachAll);
}

} // namespace

ZULDlgPushButton *ZULPLMListFrm::NewStandardZULDlgPushButton(
    ZULDlgFrame *frame, const ZULString &name, ZULString, ZULString icon, Callback callback,
    void *data, int column, unsigned char sensitive, const ZULString &spacer) {
  if (!frame)
    return nullptr;
  auto *button = new ZULDlgPushButton(frame, name, 0);
  button->SetIconName(icon, ZULString(), ZULString(), ZULString(), 0);
  placeInToolbarRow(button, column);
  button->SetSensitivity(sensitive ? ZULDlgSensitivityOn : ZULDlgSensitivityOff);
  if (callback)
    AddAnalyseNotificationCB(button, ZULDlgPushButtonActivateNotification,
                             static_cast<ZULCommandMethod>(callback), data);
  if (!spacer.empty()) {
    auto *label = new ZULDlgLabel(frame, spacer, 0);
    label->SetTitle(ZULUnicodeString(SpacerTitle));
    placeInToolbarRow(label, column + 1);
  }
  return button;
}

void ZULPLMListFrm::CreateCommandButtonFrame(ZULDialog *parent, ZULDlgFrame *&frame,
                                             const int &flags, const char *name,
                                             unsigned char stretch) {
  // Without a parent the caller holds the frame's creation reference.
  frame = new ZULDlgFrame(parent, ZULString("IDD_ButtonFrm"), ZULDlgFrameStyleGrid);
  if (flags > 0)
    _CommandFlags = flags;
  const int set = _CommandFlags;
  const ZULString resource(name ? name : ZULPLMListFrmCatalog);
  ZULDlgFrame *toolbar = frame;
  // The dialogs outlive the toolbars: a later toolbar reuses them, and the
  // filter dialog's OK must refill the list once, not once per toolbar.
  const auto makeFilterDialog = [this] {
    ZULString repository, key;
    GetPreferenceKey(0, repository, key);
    int firstMask = 0, offeredKinds = 0;
    GetFilterMasks(firstMask, offeredKinds);
    if (_FilterDlg)
      return;
    _FilterDlg = new ZULPLMListFrameFilterDlg(this, repository, key, offeredKinds, _Level);
    AddAnalyseNotificationCB(_FilterDlg, ZULDlgDialogOKNotification,
                             static_cast<ZULCommandMethod>(&ZULPLMListFrm::OnRefreshVisu), nullptr);
  };
  const auto makeExcludeDialog = [this] {
    if (_ExcludeDlg)
      return;
    _ExcludeDlg = new ZULPLMListFrameExcludeDlg(this);
    _ExcludeDlg->BuildPanel();
    AddAnalyseNotificationCB(_ExcludeDlg, ZULDlgDialogOKNotification,
                             static_cast<ZULCommandMethod>(&ZULPLMListFrm::SubmitExclude), nullptr);
  };

  int n = 1;
  if (set & ZULPLMCommandListMode) {
    DefineListModeDlg(toolbar, 1, ZULString("IID_Seprator"));
    n = 3;
  }
  for (const ZULPLMCommandFlag group : ToolbarGroups) {
    if (!(set & group))
      continue;
    for (const ZULPLMListFrameCommand &command : ZULPLMListFrameCommandTable::Rows()) {
      if (command.Button != ZULPLMButtonMaker::Frame || command.Flags != group)
        continue;
      const ZULString spacer(command.ButtonSpacer);
      _CommandButtons[command.ButtonSlot] = NewStandardZULDlgPushButton(
          toolbar, ZULString(command.ButtonName), resource, ZULString(command.ButtonIcon),
          command.Run, nullptr, n, command.ButtonSensitive ? 1 : 0, spacer);
      n += spacer.empty() ? 1 : 2;
    }
    // The versioning buttons are the save command's to make; each group
    // takes the columns its builders fill.
    ZULDlgPushButton *second = nullptr;
    switch (group) {
    case ZULPLMCommandFilter:
      makeFilterDialog();
      break;
    case ZULPLMCommandExclusion:
      makeExcludeDialog();
      break;
    case ZULPLMCommandPromote:
      _CommandButtons[ZULPLMEntryPromote] =
          CreatePromoteCommand(toolbar, n, ZULString(spacerOf(ZULPLMEntryPromote)));
      n += 2;
      break;
    case ZULPLMCommandVersion:
      _CommandButtons[ZULPLMEntryMinorVersion] = CreateMinorVersionCommand(toolbar, n);
      _CommandButtons[ZULPLMEntryMajorVersion] = CreateRevisionCommands(
          toolbar, n + 3, ZULString(spacerOf(ZULPLMEntryMajorVersion)), second);
      _CommandButtons[ZULPLMEntryImmediateRevision] = second;
      n += 7;
      break;
    case ZULPLMCommandSaveAsNew:
      _CommandButtons[ZULPLMEntrySaveAsNew] =
          CreateSaveAsNewCommands(0, toolbar, n, ZULString(spacerOf(ZULPLMEntrySaveAsNew)), second);
      _CommandButtons[ZULPLMEntryImmediateSaveAsNew] = second;
      n += 3;
      break;
    case ZULPLMCommandSaveAsNewEvolution:
      _CommandButtons[ZULPLMEntrySaveAsNewEvolution] = CreateSaveAsNewCommands(
          1, toolbar, n, ZULString(spacerOf(ZULPLMEntrySaveAsNewEvolution)), second);
      _CommandButtons[ZULPLMEntryImmediateSaveAsNewEvolution] = second;
      n += 3;
      break;
    default:
      break;
    }
  }
  // Without flags the save command drives the exclusion itself, through
  // the dialog.
  if (set == 0)
    makeExcludeDialog();
  if (stretch) {
    auto *area = new ZULDlgFrame(toolbar, ZULString("IDD_Essai2Frm"), ZULDlgFrameStyleGrid);
    placeInToolbarRow(area, n);
    toolbar->SetGridColumnResizable(n);
    auto *blank = new ZULDlgLabel(area, ZULString("IID_Seprator10"), 0);
    blank->SetGridConstraints(0, 0, 1, 1, ZULDlgGridAttachAll);
    blank->SetTitle(ZULUnicodeString());
    area->SetGridColumnResizable(0);
  }
}

// The filter dialog's own callbacks come with the dialog.
