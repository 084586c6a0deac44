/*
 * Builds and tears down a save panel's list frame, prepares its per-object tables and columns, and
 * starts the first fill. The constructor takes its own counted copy of the caller's objects;
 * Initialize sizes the tables from that copy, and FillFrame then hands the columns to the widgets
 * before asking for rows. Closing through OnOK or OnCancel detaches the view, while the references
 * themselves are held until the destructor. Most of the remaining methods are defaults that do
 * nothing or give a fixed answer until a derived frame overrides them.
 */
#include "ZULPLMListFrm.h"

#include "ZULPLMListFrameNodeStash.h"
#include "ZULPLMListFrameRowTable.h"

#include "ZULICAfrComponent.h"
#include "ZULIViewController.h"
#include "ZULIViewModel.h"
#include "ZULPLMListFrameView.h"
#include "ZULPLMListFrameViewController.h"
#include "ZULPLMListFrameViewModel.h"
#include "ZULPLMListFrameVocabulary.h"

ZUL_IMPLEMENT_CLASS(ZULPLMListFrm, ZULDlgFrame, "ZULNull", ZULPLMListFrameFramework)

/// Marks the module as internal to the platform.
extern "C" ZULPLMLISTFRAME_API int QUORVEL_MXR2_INTERNAL_ZULPLMListFrame() { return 1; }

// The identifier table is kept as a bare pointer that the destructor leaves alone, so the caller
// owns it.
ZULPLMListFrm::ZULPLMListFrm(ZULDialog *parent, const ZULString &name,
                             ZULListPtrZULIPLMListFrameObject *objects, ZULPLMIDHashTable *table,
                             int level)
    : ZULDlgFrame(parent, name, 0xC0001), _TreeViewFrame(nullptr), _View(nullptr),
      _ViewModel(nullptr), _ViewController(nullptr), _Liste(nullptr), _HashTable(table),
      _ColumnWidths{}, _FilterDlg(nullptr), _ExcludeDlg(nullptr), _ZoomEnabled(1),
      _PendingTileSelections(0), _ImmersiveComponent(nullptr), _CommandFlags(0), _Level(level),
      _ReversedColumn(ZULPLMEmptyString), _ReversedOrder(0) {
  // Null `objects` leaves `_Liste` null, which is not the same as an empty list. Null entries are
  // skipped and the later ones move up: from A, null, B the frame keeps A at 1 and B at 2, so an
  // index into the caller's list may not fit `_Liste`.
  if (objects) {
    _Liste = new ZULListPtrZULIPLMListFrameObject;
    _Liste->Reserve(objects->Size());
    for (int i = 1; i <= objects->Size(); ++i) {
      ZULIPLMListFrameObject *object = (*objects)[i];
      if (object) {
        object->AddRef();
        _Liste->Append(object);
      }
    }
  }
  // The initializer list leaves out this array, whose raw pointers would otherwise start
  // indeterminate.
  for (ZULDlgPushButton *&button : _CommandButtons)
    button = nullptr;
  _Rows = std::make_unique<ZULPLMListFrameRowTable>();
  _Stash = std::make_unique<ZULPLMListFrameNodeStash>();
}

// Defined here, where the row table and the stash are complete types: the header only declares
// them, and their unique_ptr members need the full types to delete them.
ZULPLMListFrm::~ZULPLMListFrm() {
  // The stash is emptied while the frame still holds its references on the objects and the model.
  _Stash->Drop();
  if (_Liste) {
    for (int i = _Liste->Size(); i >= 1; --i)
      if (ZULIPLMListFrameObject *object = (*_Liste)[i])
        object->Release();
    // Deleting the list comes after the loop, which gives back the one reference taken per entry
    // by the constructor.
    delete _Liste;
  }
  // Buttons, dialogs and views belong to the dialog tree; the frame holds
  // references on the model, the controller and the immersive panel only.
  ZULRelease(_ViewModel);
  ZULRelease(_ViewController);
  ZULRelease(_ImmersiveComponent);
}

// The class has pure virtual methods, so no instance can be made here.
ZULBaseUnknown *ZULPLMListFrm::CreateItself() { return nullptr; }

const char *ZULPLMListFrm::GetResourceFilename(int level) const {
  if (level <= 0)
    return ZULPLMListFrmCatalog;
  // Each class takes one level for itself: level 2 here asks the base for its level 1.
  return ZULDlgFrame::GetResourceFilename(level - 1);
}

long ZULPLMListFrm::Initialize() {
  _ZoomStates.RemoveAll();
  _AggregationMarks.RemoveAll();
  _RowStateLow.RemoveAll();
  _RowStateHigh.RemoveAll();
  // DefineColumns expects both lists empty, so a second Initialize must clear them too.
  _VisibleColumns.RemoveAll();
  _ExtraColumns.RemoveAll();
  if (_Liste) {
    const int n = _Liste->Size();
    // Each table gets one zero per object, in step with `_Liste`; five objects give five entries
    // in each of the four.
    for (ZULRawCollint *table : {&_ZoomStates, &_AggregationMarks, &_RowStateLow, &_RowStateHigh}) {
      table->Reserve(n);
      for (int i = 0; i < n; ++i)
        table->Append(0);
    }
  }
  // The hook runs with the tables already sized and the columns not yet defined. Its result does
  // not stop the column setup; it is only passed on.
  long result = CustomizeInitialize();
  _DefineColumnTitles(_VisibleColumns, _ExtraColumns, _ColumnTitles);
  _DefineColumnWidths(_ColumnWidths);
  return result;
}

long ZULPLMListFrm::FillFrame() {
  if (!_ViewModel && !_TreeViewFrame)
    return 1;
  DefineMultiListProperties();
  const int mode = 1;
  return FillMultiListCells(mode);
}

void ZULPLMListFrm::OnOK(ZULCommand *, ZULNotification *, void *) {
  // Widths are saved while the view still has its model and controller.
  SaveColumnWidths();
  if (_View) {
    _View->SetModel(ZULIViewModel_var());
    _View->SetController(ZULIViewController_var());
  }
}

void ZULPLMListFrm::OnCancel(ZULCommand *sender, ZULNotification *notification, void *data) {
  // The qualified name bypasses virtual dispatch: cancelling also saves the widths, but a derived
  // OnOK does not run unless OnCancel is overridden too.
  ZULPLMListFrm::OnOK(sender, notification, data);
}

// No reference is added for the caller, and the pointer dies with the frame.
void ZULPLMListFrm::GetListe(ZULListPtrZULIPLMListFrameObject *&objects) { objects = _Liste; }

void ZULPLMListFrm::BuildNlsFileName(ZULString &name) { name = ZULPLMListFrmCatalog; }

void ZULPLMListFrm::GetUserIdAndEditabilityMode(ZULUnicodeString &user, unsigned char &editable) {
  user = ZULUnicodeString();
  editable = 0;
}

// Empty hooks: extension points of the save command.
void ZULPLMListFrm::HighlightSelection(ZULListPtrZULBaseUnknown &) {}
void ZULPLMListFrm::HighlightSelection() {}
void ZULPLMListFrm::ReframeOnSelectedObjects() {}
void ZULPLMListFrm::CenterGraphSelectedObjects() {}
void ZULPLMListFrm::ClearList() {}
void ZULPLMListFrm::CustomizeRefreshVisu() {}
void ZULPLMListFrm::OnExclude(ZULCommand *, ZULNotification *, void *) {}
void ZULPLMListFrm::SubmitExclude(ZULCommand *, ZULNotification *, void *) {}
void ZULPLMListFrm::OnRestore(ZULCommand *, ZULNotification *, void *) {}
void ZULPLMListFrm::GetExclusionImpacts(ZULCommand *, ZULNotification *, void *) {}
void ZULPLMListFrm::GetExclusionRoot(ZULCommand *, ZULNotification *, void *) {}
ZULDialog *ZULPLMListFrm::DefineListModeDlg(ZULDlgFrame *, int, const ZULString &) {
  return nullptr;
}
ZULDlgPushButton *ZULPLMListFrm::CreateMinorVersionCommand(ZULDlgFrame *, int) { return nullptr; }
ZULDlgPushButton *ZULPLMListFrm::CreateVersionCommand(ZULDlgFrame *, int, const ZULString &) {
  return nullptr;
}
ZULDlgPushButton *ZULPLMListFrm::CreateRevisionCommands(ZULDlgFrame *, int, const ZULString &,
                                                        ZULDlgPushButton *&) {
  // `second` is left as the caller set it, so it needs a value before the call;
  // CreateSaveAsNewCommands does the same.
  return nullptr;
}
ZULDlgPushButton *ZULPLMListFrm::CreatePromoteCommand(ZULDlgFrame *, int, const ZULString &) {
  return nullptr;
}
ZULDlgPushButton *ZULPLMListFrm::CreateSaveAsNewCommands(int, ZULDlgFrame *, int,
                                                         const ZULString &, ZULDlgPushButton *&) {
  return nullptr;
}
void ZULPLMListFrm::OnMaturity(ZULCommand *, ZULNotification *, void *) {}
void ZULPLMListFrm::OnVersionIntent(ZULCommand *, ZULNotification *, void *) {}
void ZULPLMListFrm::OnImmediateRevisionIntent(ZULCommand *, ZULNotification *, void *) {}
void ZULPLMListFrm::OnMinorVersionIntent(ZULCommand *, ZULNotification *, void *) {}
void ZULPLMListFrm::OnVersionIntentB(int) {}
void ZULPLMListFrm::OnSaveAsNewIntent(ZULCommand *, ZULNotification *, void *) {}
void ZULPLMListFrm::OnSaveAsNewBranchIntent(ZULCommand *, ZULNotification *, void *) {}
void ZULPLMListFrm::OnImmediateSaveAsNewIntent(ZULCommand *, ZULNotification *, void *) {}
void ZULPLMListFrm::OnImmediateSaveAsNewBranchIntent(ZULCommand *, ZULNotification *, void *) {}
void ZULPLMListFrm::OnLogInfo(ZULCommand *, ZULNotification *, void *) {}
void ZULPLMListFrm::OnReframeOn(ZULCommand *, ZULNotification *, void *) {}
void ZULPLMListFrm::OnCenterGraph(ZULCommand *, ZULNotification *, void *) {}
void ZULPLMListFrm::OnSelectSimilar(ZULCommand *, ZULNotification *, void *) {}
void ZULPLMListFrm::DisplayStatistics(int, int, int, int, int, int, int) {}
// Writes none of its five outputs, so the caller's initial values stand.
void ZULPLMListFrm::ComputeStatistics(int &, int &, int &, int &, int &) {}
void ZULPLMListFrm::DisplayPreview(ZULBaseUnknown *) {}
// The default -1 counts as true in a plain condition, unlike 0; the three similar questions below
// answer the same.
int ZULPLMListFrm::CanBeExcluded(ZULIPLMListFrameObject *) { return -1; }
void ZULPLMListFrm::SaveAsNewObjectList_Step2(int, unsigned char) {}
int ZULPLMListFrm::CanBeReframedOn(ZULIPLMListFrameObject *) { return -1; }
int ZULPLMListFrm::CanBeCentered(ZULIPLMListFrameObject *) { return -1; }
int ZULPLMListFrm::CanSelectSimilar(ZULIPLMListFrameObject *) { return -1; }
