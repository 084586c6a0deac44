// The frame's toolbar: one row of push buttons for the commands that its
// command flags ask for, the versioning buttons that the save command
// creates, and the two dialogs that some of the commands need.

#include "ZULPLMListFrm.h"

#include "ZULDlgLabel.h"
#include "ZULDlgPushButton.h"
#include "ZULPLMListFrameExcludeDlg.h"
#include "ZULPLMListFrameFilterDlg.h"
#include "ZULPLMListFrameVocabulary.h"

namespace {

/// Bits of the command flags that the toolbar reads.
enum CommandFlag : int {
  ListModeFlag = 0x1,
  ZoomFlag = 0x2,
  ExclusionFlag = 0x4,
  SaveAsNewEvolutionFlag = 0x8,
  PromoteFlag = 0x10,
  VersionFlag = 0x20,
  SaveAsNewFlag = 0x40,
  LogInfoFlag = 0x80,
  FilterFlag = 0x100,
};

/// Button slots, indexed like the command availability.
enum Slot : int {
  RevisionSlot = 2,
  LogInfoSlot = 3,
  PromoteSlot = 4,
  ExcludeSlot = 5,
  RestoreSlot = 6,
  MinorVersionSlot = 7,
  SaveAsNewSlot = 8,
  SaveAsNewEvolutionSlot = 9,
  ZoomInSlot = 10,
  ZoomOutSlot = 11,
  ImmediateRevisionSlot = 16,
  ImmediateSaveAsNewSlot = 17,
  ImmediateSaveAsNewEvolutionSlot = 18,
};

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
  auto button = [&](const char *buttonName, const char *icon, Callback callback, int column,
                    unsigned char sensitive, const char *spacer) {
    return NewStandardZULDlgPushButton(toolbar, ZULString(buttonName), resource, ZULString(icon),
                                       callback, nullptr, column, sensitive, ZULString(spacer));
  };
  const unsigned char sensitive = 1, insensitive = 0;

  int n = 1;
  if (set & ListModeFlag) {
    DefineListModeDlg(toolbar, 1, ZULString("IID_Seprator"));
    n = 3;
  }
  if (set & ZoomFlag) {
    _CommandButtons[ZoomInSlot] =
        button("IDD_ZoomButton", "I_WEDZoom", &ZULPLMListFrm::OnZoom, n, insensitive, "");
    n += 1;
    _CommandButtons[ZoomOutSlot] =
        button("IDD_ZoomOutButton", "I_WEDZoomOut", &ZULPLMListFrm::OnZoomOut, n, insensitive,
               "IID_Seprator1");
    n += 2;
  }
  if (set & FilterFlag) {
    _CommandButtons[FilterButtonIndex] = button(
        "IDD_FilterButton", "I_WEDFilter", &ZULPLMListFrm::OnFilter, n, sensitive, "IID_Seprator2");
    n += 2;
    ZULString repository, key;
    GetPreferenceKey(0, repository, key);
    int firstMask = 0, offeredKinds = 0;
    GetFilterMasks(firstMask, offeredKinds);
    // The dialog outlives the toolbars: a later toolbar reuses it, and its
    // OK must refill the list once, not once per toolbar built.
    if (!_FilterDlg) {
      _FilterDlg = new ZULPLMListFrameFilterDlg(this, repository, key, offeredKinds, _Level);
      AddAnalyseNotificationCB(_FilterDlg, ZULDlgDialogOKNotification,
                               static_cast<ZULCommandMethod>(&ZULPLMListFrm::OnRefreshVisu),
                               nullptr);
    }
  }
  if (set & ExclusionFlag) {
    _CommandButtons[ExcludeSlot] = button("IDD_ExcludeButton", "I_WEDExcludeFromScope2",
                                          &ZULPLMListFrm::OnExclude, n, insensitive, "");
    n += 1;
    _CommandButtons[RestoreSlot] =
        button("IDD_RestoreButton", "I_WEDRestoreInScope", &ZULPLMListFrm::OnRestore, n,
               insensitive, "IID_Seprator3");
    n += 2;
  }
  if (((set & ExclusionFlag) || set == 0) && !_ExcludeDlg) {
    _ExcludeDlg = new ZULPLMListFrameExcludeDlg(this);
    _ExcludeDlg->BuildPanel();
    AddAnalyseNotificationCB(_ExcludeDlg, ZULDlgDialogOKNotification,
                             static_cast<ZULCommandMethod>(&ZULPLMListFrm::SubmitExclude), nullptr);
  }
  if (set & PromoteFlag) {
    _CommandButtons[PromoteSlot] = CreatePromoteCommand(toolbar, n, ZULString("IID_Seprator5"));
    n += 2;
  }
  if (set & VersionFlag) {
    _CommandButtons[MinorVersionSlot] = CreateMinorVersionCommand(toolbar, n);
    ZULDlgPushButton *second = nullptr;
    _CommandButtons[RevisionSlot] =
        CreateRevisionCommands(toolbar, n + 3, ZULString("IID_Seprator6"), second);
    _CommandButtons[ImmediateRevisionSlot] = second;
    n += 7;
  }
  if (set & SaveAsNewFlag) {
    ZULDlgPushButton *second = nullptr;
    _CommandButtons[SaveAsNewSlot] =
        CreateSaveAsNewCommands(0, toolbar, n, ZULString("IID_Seprator7"), second);
    _CommandButtons[ImmediateSaveAsNewSlot] = second;
    n += 3;
  }
  if (set & SaveAsNewEvolutionFlag) {
    ZULDlgPushButton *second = nullptr;
    _CommandButtons[SaveAsNewEvolutionSlot] =
        CreateSaveAsNewCommands(1, toolbar, n, ZULString("IID_Seprator4"), second);
    _CommandButtons[ImmediateSaveAsNewEvolutionSlot] = second;
    n += 3;
  }
  if (set & LogInfoFlag) {
    _CommandButtons[LogInfoSlot] =
        button("IDD_lOGButton", "I_WEDLogInfo", &ZULPLMListFrm::OnLogInfo, n, insensitive, "");
    n += 1;
  }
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
