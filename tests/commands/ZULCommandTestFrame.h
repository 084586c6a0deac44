/*
 * Lets a test drive the toolbar and menu code of the list frame and read back what it did. The
 * overrides append their name, and for creators also their arguments, to the inherited Calls list,
 * which a test clears before an action and compares afterwards. The questions about availability
 * are answered from public fields, so a test sets a field first and then triggers the code that
 * asks. The accessors show the dialogs, flags and marks that the base class keeps to itself.
 */
#pragma once
// A test frame for the commands: it records every command hook it is called
// with, and its versioning creators make real buttons (as a save command
// does), so that every toolbar slot can exist.

#include "ZULDlgContextualMenu.h"
#include "ZULDlgPushButton.h"
#include "ZULDlgPushItem.h"
#include "ZULTestListFrm.h"

#include <string>

// The using declarations make the listed base members callable from tests, and the last one takes
// over the constructors, so the fields below start with the values written beside them.
class ZULCommandTestFrame : public ZULTestListFrm {
public:
  using ZULPLMListFrm::CreateCommandButtonFrame;
  using ZULPLMListFrm::CreateMultiListContextualMenu;
  using ZULPLMListFrm::GetContextualMenu;
  using ZULPLMListFrm::isNewMajorVersionAvailable;
  using ZULPLMListFrm::isNewMinorVersionAvailable;
  using ZULTestListFrm::ZULTestListFrm;

  /// The versioning creators make their buttons; else they answer null.
  bool MakeVersioningButtons = true;
  int Zoomed = 0; ///< IsObjectZoomed's answer
  // The answers of CanBeReframedOn, CanBeCentered, CanSelectSimilar and CanBeExcluded, in this
  // order, returned unchanged.
  int Reframe = -1, Center = -1, Similar = -1, Consent = -1;
  // The text is not copied until it is asked for, so it must outlive the frame's use of it; the
  // tests pass literals.
  const char *Catalog = nullptr; ///< BuildNlsFileName's answer when set

  // Null until a toolbar has made the dialog. The frame keeps it, so the caller must not release
  // it.
  ZULPLMListFrameExcludeDlg *ExcludeDialog() const { return _ExcludeDlg; }
  ZULPLMListFrameFilterDlg *FilterDialog() const { return _FilterDlg; }
  int CommandFlags() const { return _CommandFlags; }
  // Returned by reference, so a test can change the marks the frame works with and not just read
  // them.
  ZULRawCollint &Marks() { return _AggregationMarks; }

  // Goes through the frame's own button factory, so a null frame gives null here too. The icon is
  // derived from the name: "Promote" becomes "I_Promote". A null callback makes a button that runs
  // no hook.
  ZULDlgPushButton *Make(ZULDlgFrame *frame, const char *name, int column, Callback callback) {
    return NewStandardZULDlgPushButton(frame, ZULString(name), ZULString("unused"),
                                       ZULString(std::string("I_") + name), callback, nullptr,
                                       column, 0, ZULString());
  }

  // Creators.
  ZULDialog *DefineListModeDlg(ZULDlgFrame *, int column, const ZULString &spacer) override {
    // The text is the name with its arguments and no blanks, as in
    // "DefineListModeDlg(1,IID_Seprator)". Tests compare it letter by letter, so a change of
    // format here breaks them.
    Calls.push_back("DefineListModeDlg(" + std::to_string(column) + "," + spacer.Str() + ")");
    return nullptr;
  }
  ZULDlgPushButton *CreatePromoteCommand(ZULDlgFrame *f, int column,
                                         const ZULString &spacer) override {
    Calls.push_back("CreatePromoteCommand(" + std::to_string(column) + "," + spacer.Str() + ")");
    // The call is recorded before this choice, so a test sees it even when no button is made. The
    // cast gives the hook the type the factory takes; the hook is virtual, so a press still ends
    // in the override below.
    return MakeVersioningButtons
               ? Make(f, "Promote", column, static_cast<Callback>(&ZULCommandTestFrame::OnMaturity))
               : nullptr;
  }
  ZULDlgPushButton *CreateMinorVersionCommand(ZULDlgFrame *f, int column) override {
    Calls.push_back("CreateMinorVersionCommand(" + std::to_string(column) + ")");
    return MakeVersioningButtons
               ? Make(f, "MinorVersion", column,
                      static_cast<Callback>(&ZULCommandTestFrame::OnMinorVersionIntent))
               : nullptr;
  }
  ZULDlgPushButton *CreateRevisionCommands(ZULDlgFrame *f, int column, const ZULString &spacer,
                                           ZULDlgPushButton *&second) override {
    Calls.push_back("CreateRevisionCommands(" + std::to_string(column) + "," + spacer.Str() + ")");
    // When nothing is made, second is left as the caller set it, so the caller must have cleared
    // it beforehand.
    if (!MakeVersioningButtons)
      return nullptr;
    // The immediate button is made first but stands one column further right: for column 6 it goes
    // to 7 and the returned one to 6. Creation order and column order therefore differ in the
    // tests' layouts.
    second = Make(f, "ImmediateRevision", column + 1,
                  static_cast<Callback>(&ZULCommandTestFrame::OnImmediateRevisionIntent));
    return Make(f, "Version", column, static_cast<Callback>(&ZULCommandTestFrame::OnVersionIntent));
  }
  ZULDlgPushButton *CreateSaveAsNewCommands(int mode, ZULDlgFrame *f, int column,
                                            const ZULString &spacer,
                                            ZULDlgPushButton *&second) override {
    Calls.push_back("CreateSaveAsNewCommands(" + std::to_string(mode) + "," +
                    std::to_string(column) + "," + spacer.Str() + ")");
    if (!MakeVersioningButtons)
      return nullptr;
    // Mode 0 gives the plain pair and other values the evolution pair. With mode 1 and column 13
    // the result is "SaveAsNewEvolution" at 13 and "ImmediateSaveAsNewEvolution" at 14. Both have
    // no callback, so pressing them records nothing.
    const std::string kind = mode ? "SaveAsNewEvolution" : "SaveAsNew";
    second = Make(f, ("Immediate" + kind).c_str(), column + 1, nullptr);
    return Make(f, kind.c_str(), column, nullptr);
  }

  // Command hooks.
  void OnZoom(ZULCommand *, ZULNotification *, void *) override { Calls.push_back("OnZoom"); }
  void OnZoomOut(ZULCommand *, ZULNotification *, void *) override { Calls.push_back("OnZoomOut"); }
  void OnFilter(ZULCommand *, ZULNotification *, void *) override { Calls.push_back("OnFilter"); }
  void OnExclude(ZULCommand *, ZULNotification *, void *) override { Calls.push_back("OnExclude"); }
  void OnRestore(ZULCommand *, ZULNotification *, void *) override { Calls.push_back("OnRestore"); }
  void SubmitExclude(ZULCommand *, ZULNotification *, void *) override {
    Calls.push_back("SubmitExclude");
  }
  void OnRefreshVisu(ZULCommand *, ZULNotification *, void *) override {
    Calls.push_back("OnRefreshVisu");
  }
  void OnLogInfo(ZULCommand *, ZULNotification *, void *) override { Calls.push_back("OnLogInfo"); }
  void GetExclusionImpacts(ZULCommand *, ZULNotification *, void *) override {
    Calls.push_back("GetExclusionImpacts");
  }
  void GetExclusionRoot(ZULCommand *, ZULNotification *, void *) override {
    Calls.push_back("GetExclusionRoot");
  }
  void OnMaturity(ZULCommand *, ZULNotification *, void *) override {
    Calls.push_back("OnMaturity");
  }
  void OnSaveAsNewIntent(ZULCommand *, ZULNotification *, void *) override {
    Calls.push_back("OnSaveAsNewIntent");
  }
  void OnImmediateSaveAsNewIntent(ZULCommand *, ZULNotification *, void *) override {
    Calls.push_back("OnImmediateSaveAsNewIntent");
  }
  // This hook and the immediate one after it belong to the save as new evolution items of the
  // menu, though the names differ.
  void OnSaveAsNewBranchIntent(ZULCommand *, ZULNotification *, void *) override {
    Calls.push_back("OnSaveAsNewBranchIntent");
  }
  void OnImmediateSaveAsNewBranchIntent(ZULCommand *, ZULNotification *, void *) override {
    Calls.push_back("OnImmediateSaveAsNewBranchIntent");
  }
  void OnMinorVersionIntent(ZULCommand *, ZULNotification *, void *) override {
    Calls.push_back("OnMinorVersionIntent");
  }
  void OnVersionIntent(ZULCommand *, ZULNotification *, void *) override {
    Calls.push_back("OnVersionIntent");
  }
  void OnImmediateRevisionIntent(ZULCommand *, ZULNotification *, void *) override {
    Calls.push_back("OnImmediateRevisionIntent");
  }
  void OnCenterGraph(ZULCommand *, ZULNotification *, void *) override {
    Calls.push_back("OnCenterGraph");
  }
  void OnReframeOn(ZULCommand *, ZULNotification *, void *) override {
    Calls.push_back("OnReframeOn");
  }
  void OnSelectSimilar(ZULCommand *, ZULNotification *, void *) override {
    Calls.push_back("OnSelectSimilar");
  }
  void SelectAll(ZULCommand *, ZULNotification *, void *) override { Calls.push_back("SelectAll"); }
  void DumpList3(ZULCommand *, ZULNotification *, void *) override { Calls.push_back("DumpList3"); }

  // What the availability asks.
  int IsObjectZoomed(ZULIPLMListFrameObject *) override { return Zoomed; }
  int CanBeReframedOn(ZULIPLMListFrameObject *) override { return Reframe; }
  int CanBeCentered(ZULIPLMListFrameObject *) override { return Center; }
  int CanSelectSimilar(ZULIPLMListFrameObject *) override { return Similar; }
  int CanBeExcluded(ZULIPLMListFrameObject *) override { return Consent; }
  // Read at each call, so a test may change Catalog between two menus. Without one the base class
  // fills in the name; the qualified call is needed, as a plain one would come back here without
  // end.
  void BuildNlsFileName(ZULString &name) override {
    if (Catalog)
      name = Catalog;
    else
      ZULPLMListFrm::BuildNlsFileName(name);
  }
};
