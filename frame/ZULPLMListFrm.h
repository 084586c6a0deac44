#pragma once
/// \file
/// The list frame of the save scope: a dialog frame that a save command
/// derives from and places in its save panel. It copies the save command's
/// objects (one reference each), decides at every fill which of them get
/// rows, keeps the selection and the per-object tables, and calls the
/// derived class's hooks for everything that is the save command's business.
///
/// Calling order a host follows: construct; build the panel (CreateListFrame
/// or a tile view, CreateCommandButtonFrame, CreateMultiListContextualMenu);
/// SetImmersiveComponent when the panel is immersive; Initialize; FillFrame;
/// RefreshVisu after each change of the save scope; OnOK or OnCancel when the
/// panel closes; destroy.

#include "ZULBaseUnknown_var.h"
#include "ZULComponentLists.h"
#include "ZULDlgFrame.h"
#include "ZULIPLMListFrameObject.h"
#include "ZULLists.h"
#include "ZULPLMListFrameExport.h"
#include "ZULString.h"
#include "ZULUnicodeString.h"

#include <cstdio>
#include <memory>
#include <vector>

class ZULDialog;
class ZULDlgPushButton;
class ZULDlgContextualMenu;
class ZULNotification;
class ZULICAfrComponent;
class ZULIHUXTreeViewFrame;
class ZULPLMIDHashTable;
class ZULPLMListFrameRowTable;
class ZULPLMListFrameNodeStash;
class ZULPLMListFrameView;
class ZULPLMListFrameViewModel;
class ZULPLMListFrameViewController;
class ZULPLMListFrameFilterDlg;
class ZULPLMListFrameExcludeDlg;

class ZULPLMLISTFRAME_API ZULPLMListFrm : public ZULDlgFrame {
  ZUL_DECLARE_CLASS
public:
  /// Number of toolbar button slots: the 19 that follow the command
  /// availability, and the filter button at 21.
  static constexpr int CommandButtonCount = 23;
  static constexpr int FilterButtonIndex = 21;
  /// Entries of the command availability array.
  static constexpr int AvailabilityCount = 21;

  /// A command callback of the frame, as toolbar buttons and menu items run
  /// it: bound by member pointer, so a derived frame's override runs.
  friend class ZULPLMListFrameCommandTable;

  using Callback = void (ZULPLMListFrm::*)(ZULCommand *sender, ZULNotification *notification,
                                           void *data);

  /// Copies the non-null entries of `objects` (one reference each; null
  /// `objects`: no list) and keeps `table` without owning it.
  ZULPLMListFrm(ZULDialog *parent, const ZULString &name, ZULListPtrZULIPLMListFrameObject *objects,
                ZULPLMIDHashTable *table, int level);
  ~ZULPLMListFrm() override;
  ZULPLMListFrm(const ZULPLMListFrm &) = delete;
  ZULPLMListFrm &operator=(const ZULPLMListFrm &) = delete;

  /// "ZULPLMListFrm" at level 0 or less; the base dialog's file for level - 1
  /// above.
  const char *GetResourceFilename(int level = 0) const override;

  // --- The frame's own virtual operations, in slot order. ---
  /// Sizes the per-object tables, defines the columns and their widths;
  /// answers what CustomizeInitialize answers.
  virtual long Initialize();
  virtual void RefreshVisu(unsigned char mode, unsigned char customize);
  /// The first fill: 1 when there is neither a list model nor a tile view,
  /// else the fill's result.
  virtual long FillFrame();
  virtual void OnOK(ZULCommand *sender, ZULNotification *notification, void *data);
  virtual void OnCancel(ZULCommand *sender, ZULNotification *notification, void *data);
  virtual int IsObjectExcludableOrRestorable(ZULIPLMListFrameObject *object);
  virtual void MakeRowSelected(const ZULListPtrZULBaseUnknown &components);
  virtual void ComputeCommandAvailability(unsigned char *availability);
  virtual void UpdateSelectRowsList();
  virtual void SelectAllb();
  virtual void SelectAllAccordingStatus(int status);

protected:
  virtual void HighlightSelection(ZULListPtrZULBaseUnknown &components);

public:
  virtual void HighlightSelection();
  virtual void UpdateCommandAndContextualMenuAvailability(int mode);
  virtual void ReframeOnSelectedObjects();
  virtual void CenterGraphSelectedObjects();
  virtual void ZoomSelectedObjects(int zoomIn);
  virtual void RestoreSelectedRows();
  virtual void DumpListb();
  /// Holds one reference on `component` (null clears), giving back the one
  /// it held.
  virtual void SetImmersiveComponent(ZULICAfrComponent *component);
  /// Sorts the tiles by `column` (empty: fill order) from the next fill on.
  virtual void SetReversedColumn(int order, const ZULString &column);
  virtual void OnExclude2();

protected:
  virtual void CreateCommandButtonFrame(ZULDialog *parent, ZULDlgFrame *&frame, const int &flags,
                                        const char *name, unsigned char option);
  virtual void CreateMultiListContextualMenu(const int &flags);
  /// Builds the list widgets under `parent` and hands out their frame.
  virtual void CreateListFrame(ZULDialog *parent, ZULDialog *&frame, int width, int height,
                               const char *name);
  virtual void ClearList();
  virtual void CustomizeRefreshVisu();
  /// Fills the rows. E_FAIL without an object list; else 0, or 1 (nothing
  /// modified at a level of 13230 or more, or the tile placeholder).
  virtual long FillMultiListCells(const int &mode);
  virtual void OnZoom(ZULCommand *sender, ZULNotification *notification, void *data);
  virtual void OnZoomOut(ZULCommand *sender, ZULNotification *notification, void *data);
  virtual void OnFilter(ZULCommand *sender, ZULNotification *notification, void *data);
  virtual void OnExclude(ZULCommand *sender, ZULNotification *notification, void *data);
  virtual void SubmitExclude(ZULCommand *sender, ZULNotification *notification, void *data);
  virtual void OnRestore(ZULCommand *sender, ZULNotification *notification, void *data);
  virtual void GetExclusionImpacts(ZULCommand *sender, ZULNotification *notification, void *data);
  virtual void GetExclusionRoot(ZULCommand *sender, ZULNotification *notification, void *data);
  virtual int IsObjectZoomed(ZULIPLMListFrameObject *object);
  virtual int IsSubstitutingObject(ZULIPLMListFrameObject *object);
  virtual void GetUserIdAndEditabilityMode(ZULUnicodeString &user, unsigned char &editable);
  /// Where a preference is stored: 0 the filter mask, 1 the column
  /// definition, 2 the column widths. Both outputs arrive empty.
  virtual void GetPreferenceKey(int which, ZULString &repository, ZULString &key) = 0;
  /// Fills the visible and extra column indices (0 to 10, display order) and
  /// the titles by display position. Both lists arrive empty.
  virtual void DefineColumns(const char *repository, const char *key, ZULRawCollint &visible,
                             ZULRawCollint &extra, ZULUnicodeString *titles) = 0;
  /// Writes the column widths (and the tile view's columns) back.
  virtual void SaveColumnWidths();
  /// The two values handed to every object's IsDisplayed. Both arrive at 0.
  virtual void GetFilterMasks(int &filterA, int &filterB) = 0;
  virtual void PrepareObjectList() = 0;
  virtual void SortObjectList() = 0;
  virtual long CustomizeInitialize() = 0;
  virtual ZULDialog *DefineListModeDlg(ZULDlgFrame *frame, int flags, const ZULString &name);
  virtual ZULDlgPushButton *CreateMinorVersionCommand(ZULDlgFrame *frame, int position);
  virtual ZULDlgPushButton *CreateVersionCommand(ZULDlgFrame *frame, int position,
                                                 const ZULString &name);
  virtual ZULDlgPushButton *CreateRevisionCommands(ZULDlgFrame *frame, int position,
                                                   const ZULString &name,
                                                   ZULDlgPushButton *&second);
  virtual ZULDlgPushButton *CreatePromoteCommand(ZULDlgFrame *frame, int position,
                                                 const ZULString &name);
  virtual ZULDlgPushButton *CreateSaveAsNewCommands(int flags, ZULDlgFrame *frame, int position,
                                                    const ZULString &name,
                                                    ZULDlgPushButton *&second);
  virtual void OnMaturity(ZULCommand *sender, ZULNotification *notification, void *data);
  virtual void OnVersionIntent(ZULCommand *sender, ZULNotification *notification, void *data);
  virtual void OnImmediateRevisionIntent(ZULCommand *sender, ZULNotification *notification,
                                         void *data);
  virtual void OnMinorVersionIntent(ZULCommand *sender, ZULNotification *notification, void *data);
  virtual void OnVersionIntentB(int kind);
  virtual void OnSaveAsNewIntent(ZULCommand *sender, ZULNotification *notification, void *data);
  virtual void OnSaveAsNewBranchIntent(ZULCommand *sender, ZULNotification *notification,
                                       void *data);
  virtual void OnImmediateSaveAsNewIntent(ZULCommand *sender, ZULNotification *notification,
                                          void *data);
  virtual void OnImmediateSaveAsNewBranchIntent(ZULCommand *sender, ZULNotification *notification,
                                                void *data);
  virtual void OnLogInfo(ZULCommand *sender, ZULNotification *notification, void *data);
  virtual void OnReframeOn(ZULCommand *sender, ZULNotification *notification, void *data);
  virtual void OnCenterGraph(ZULCommand *sender, ZULNotification *notification, void *data);
  virtual void OnSelectSimilar(ZULCommand *sender, ZULNotification *notification, void *data);
  /// Raises `_AggregationMarks`: 2 for an object with aggregated children,
  /// 1 for each of its children.
  virtual void MarkChildrenAggregatedRepsAnd3DParts();
  virtual void DisplayStatistics(int rows, int counted, int s1, int s2, int s3, int s4, int s5);
  virtual void ComputeStatistics(int &s1, int &s2, int &s3, int &s4, int &s5);
  virtual void DisplayPreview(ZULBaseUnknown *component);
  virtual int CanBeExcluded(ZULIPLMListFrameObject *object);
  virtual void SaveAsNewObjectList_Step2(int kind, unsigned char option);
  virtual int CanBeReframedOn(ZULIPLMListFrameObject *object);
  virtual int CanBeCentered(ZULIPLMListFrameObject *object);
  virtual int CanSelectSimilar(ZULIPLMListFrameObject *object);
  virtual void CreateContextualMenu(ZULDlgContextualMenu *&menu);
  virtual ZULDlgContextualMenu *GetContextualMenu();
  /// The filter dialog's OK: refills and greys the selection commands.
  virtual void OnRefreshVisu(ZULCommand *sender, ZULNotification *notification, void *data);
  /// Adds one row for `object`: a node of `_ViewModel` (AddObjectToSave,
  /// passing `child`) or, in the tile view, a tile appended to `tiles`.
  virtual void AddRow(const ZULUnicodeString &label, ZULIPLMListFrameObject *object,
                      const int &state, ZULListValZULBaseUnknown_var &tiles,
                      const unsigned char &child) = 0;
  virtual void SelectRows(const ZULListPtrZULIPLMListFrameObject &objects);
  /// Hands the columns to the tile view or the list view.
  virtual void DefineMultiListProperties();
  virtual void SelectAll(ZULCommand *sender, ZULNotification *notification, void *data);
  virtual void DumpList3(ZULCommand *sender, ZULNotification *notification, void *data);
  virtual unsigned char isNewMajorVersionAvailable();
  virtual unsigned char isNewMinorVersionAvailable();
  /// "ZULPLMListFrm": the catalog of the menu titles.
  virtual void BuildNlsFileName(ZULString &name);
  virtual void DumpColors(int kind, FILE *file);

public:
  // --- Plain members. ---
  /// Hands out `_Liste` itself (the frame keeps it); null without objects.
  void GetListe(ZULListPtrZULIPLMListFrameObject *&objects);

  /// Row-event callbacks of the list controller.
  void OnRowSelected(const char *event, void *sender, ZULNotification *notification, void *data,
                     int number);
  void OnRowActivated(const char *event, void *sender, ZULNotification *notification, void *data,
                      int number);
  void OnRowRightClicked(const char *event, void *sender, ZULNotification *notification, void *data,
                         int number);

  static ZULBaseUnknown *CreateItself();

protected:
  /// The text of one cell of `object`'s row: 0 on success, E_FAIL without
  /// object, model or row ("Modification" needs no row).
  long GetColumnValue(ZULIPLMListFrameObject *object, ZULString column, ZULUnicodeString &text);
  ZULString GetColumnActivatedBeforeRightClick();
  /// Appends to `objects` (not cleared) what an exclusion request is made
  /// of. Mode 1: the current exclusion roots of `_Liste`, then the selected
  /// objects that may be excluded; mode 0: the selected objects that may be
  /// excluded or restored; any other mode: nothing. Invalid selection
  /// entries, null objects and objects not eligible for exclusion are
  /// skipped.
  void RetrieveSelectedExcluded(ZULListPtrZULIPLMListFrameObject &objects, int mode);
  /// Told of each object RetrieveSelectedExcluded would append, while the
  /// pass that chose it still holds it, so that a save command can do its
  /// own work on it without a second pass over a million objects.
  class ExclusionRequestSink {
  public:
    virtual ~ExclusionRequestSink() = default;
    /// `object` belongs to the request, as a current exclusion root (mode
    /// 1) when `currentRoot`, else as a selected object: the roots in the
    /// list's order and the selected objects in the record's, the two kinds
    /// interleaved when the record runs in the list's order.
    virtual void Take(ZULIPLMListFrameObject *object, bool currentRoot) = 0;
  };
  /// RetrieveSelectedExcluded with each object told to `sink` instead of
  /// appended to a list: the same objects, the same questions asked of them
  /// and of the hooks.
  void RetrieveSelectedExcluded(int mode, ExclusionRequestSink &sink);
  /// Creates a toolbar button named `name` in `frame` at row 0, `column`,
  /// showing `icon`, running `callback` (with `data`) when pressed, and
  /// sensitive when `sensitive` is nonzero; with a non-empty `spacer`, a
  /// blank label of that name follows it in column + 1. `resource` is not
  /// used: the toolkit finds the button's title by its name. Null when the
  /// button cannot be created (null `frame`).
  ZULDlgPushButton *NewStandardZULDlgPushButton(ZULDlgFrame *frame, const ZULString &name,
                                                ZULString resource, ZULString icon,
                                                Callback callback, void *data, int column,
                                                unsigned char sensitive, const ZULString &spacer);
  /// The row number (position in `_RowObjects`) of the first row of the
  /// object of index `index` at the last fill; 0 when it has none.
  int GetRowNumberOfObject(int index) const;

  ZULIHUXTreeViewFrame *_TreeViewFrame;
  ZULPLMListFrameView *_View;
  ZULPLMListFrameViewModel *_ViewModel;
  ZULPLMListFrameViewController *_ViewController;
  ZULListPtrZULIPLMListFrameObject *_Liste;
  ZULPLMIDHashTable *_HashTable;
  ZULRawCollint _SelectedRows;
  ZULRawCollint _RowObjects;
  ZULRawCollint _ZoomStates;
  ZULRawCollint _RowStateLow;
  ZULRawCollint _RowStateHigh;
  ZULRawCollint _AggregationMarks;
  ZULDlgPushButton *_CommandButtons[CommandButtonCount];
  int _ColumnWidths[11];
  ZULUnicodeString _ColumnTitles[11];
  ZULRawCollint _VisibleColumns;
  ZULRawCollint _ExtraColumns;
  ZULPLMListFrameFilterDlg *_FilterDlg;
  ZULPLMListFrameExcludeDlg *_ExcludeDlg;
  unsigned char _ZoomEnabled;
  int _PendingTileSelections;
  ZULICAfrComponent *_ImmersiveComponent;
  int _CommandFlags;
  int _Level;
  ZULString _ReversedColumn;
  int _ReversedOrder;
  ZULString _ColumnBeforeRightClick;

private:
  /// Which fill row shows which object, as the last fill made them.
  std::unique_ptr<ZULPLMListFrameRowTable> _Rows;
  /// The nodes of the selected rows, as the last refill made them, for the
  /// selection given back to the list after it.
  std::unique_ptr<ZULPLMListFrameNodeStash> _Stash;
  /// The object a caller is about to ask a hook about, and its index in
  /// `_Liste`, when the caller knows it (a row's object).
  ZULIPLMListFrameObject *_HintObject = nullptr;
  int _HintIndex = 0;

  /// The identifier-table index of `object`'s component: the fill's note
  /// when the hint names this object and the note still holds, else looked
  /// up in the table.
  int _TableIndexOf(ZULIPLMListFrameObject *object) const;
  /// Whether the fill's notes of table indexes still hold: the table is the
  /// one, at the generation, that the fill saw.
  bool _TableNotesHold() const;
  void _OnRowSelected();
  /// The widget item that shows `object`: its tile among `tiles` in the tile
  /// view, else its node in the list model; null when none.
  ZULBaseUnknown_var _RetrieveSaveNodeHandler(ZULIPLMListFrameObject *object,
                                              ZULListValZULBaseUnknown_var &tiles);
  /// The object a selection entry designates, or null when the entry is not
  /// valid (a row number past the rows, an index past the objects).
  ZULIPLMListFrameObject *_ObjectOfSelectionEntry(int entry) const;
  /// The fill whose notes on its tiles still hold, 0 when none does.
  unsigned long _TileNotesFill() const;
  /// The list node of record entry `entry`, whose object is `object`: the
  /// one the model's RetrieveSaveNodeHandler gives, found through the row
  /// table when the fill noted it (`clears`: the model's clear count now).
  ZULBaseUnknown_var _NodeOfEntry(int entry, ZULIPLMListFrameObject *object,
                                  unsigned long clears) const;
  /// Pushes the record into the tiles, or into the list (model and
  /// controller set).
  void _ApplySelectionToTiles();
  void _ApplySelectionToList();
  /// Whether `nodes`, gathered by the last refill, are those of the
  /// record's rows in the record's order, for the model at `clears`.
  bool _StashHoldsRecord(const ZULListValZULBaseUnknown_var &nodes, unsigned long clears) const;
  /// After a fill: moves each row number of the record to the new row of
  /// the object it designated before (`objects`, one per entry: its index,
  /// 0 to keep the entry, -1 to drop it).
  void _RemapSelectedRows(const std::vector<int> &objects);
  /// Entries 0 to 18 to the toolbar buttons, or to the immersive command
  /// headers when the panel is immersive.
  void _UpdateCommandAvailability(unsigned char *availability);
  /// Every entry to the menu item of its name.
  void _UpdateContextualMenu(unsigned char *availability);
  void _DefineColumnTitles(ZULRawCollint &visible, ZULRawCollint &extra, ZULUnicodeString *titles);
  void _DefineColumnWidths(int *widths);
  ZULString _GetReversedColumn(int &order);
  /// Prints the save-scope trace on standard output.
  void _TraceSaveScope();
  /// Writes the HTML dump of the tiles (when `tiles` is given) or of the
  /// list (`view` and `model`), when "PED_TRACE" is set; `format` goes to
  /// DumpColors. Writes nothing, silently, when an input is missing or the
  /// file cannot be created; never replaces a file that is already there.
  void _DumpList(ZULPLMListFrameView *view, ZULPLMListFrameViewModel *model,
                 ZULIHUXTreeViewFrame *tiles, int format);
};
