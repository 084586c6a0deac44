#pragma once
/// \file
/// The reference host's save command: a list frame over a save scope read
/// from JSON. It is what a host writes to put the frame in its save panel:
/// where the preferences live, which columns exist, the filter, and how a
/// row is made from an object's state.
///
/// Preferences, in the repository "SavePanel" of the settings directory:
///   "FilterMask"  the filter mask (an integer; its bits 0x1 to 0x100 count,
///                 any other is dropped; all kinds and statuses shown when it
///                 is absent, is not an unsigned integer, or the repository's
///                 file is corrupt). A kind whose box the user cannot change
///                 (greyed, hidden or absent) is shown whatever the mask says.
///   "Columns"     the shown columns as column indices joined by "&", in
///                 display order (all eleven when absent)
///   "WidthColumn" the column widths, written when the panel closes
///
/// Toolbar and menu: every command of the frame but the graph ones, with
/// the versioning buttons this command creates. The versioning commands set
/// an intent on each selected object that has none yet and is in the scope
/// (save as new, save as new evolution, a new version, a new minor version)
/// and refresh the list, whose icons then show the intent.
///
/// Exclusion: the exclude and restore commands change the exclusion status
/// of the save-scope objects themselves (1 an exclusion root, 2 excluded
/// because a root implies it) and refresh the list. An excluded root carries
/// with it the objects below it (its children, theirs, and so on) that were
/// in the scope; restoring it brings back exactly those that no other root
/// still carries.

#include "ZULPLMListFrameCommandFlags.h"
#include "ZULPLMListFrameVocabulary.h"
#include "ZULPLMListFrm.h"

#include <vector>

class ZULDlgDialog;
class ZULHostSaveScope;
class ZULHostScopeObject;
class ZULIHUXTreeViewFrame;
class ZULDlgContextualMenu;
class ZULDlgFrame;
class ZULListView;

class ZULHostSaveCommand : public ZULPLMListFrm {
public:
  /// Name of the preference repository of the save panel.
  static constexpr const char *PreferenceRepository = "SavePanel";

  ZULHostSaveCommand(ZULDialog *parent, ZULHostSaveScope &scope, int level);

  /// The commands offered: toolbar buttons and menu items (all but the
  /// graph and select-similar commands, which this host has no use for).
  static constexpr int CommandFlags =
      ZULPLMCommandListMode | ZULPLMCommandZoom | ZULPLMCommandExclusion |
      ZULPLMCommandSaveAsNewEvolution | ZULPLMCommandPromote | ZULPLMCommandVersion |
      ZULPLMCommandSaveAsNew | ZULPLMCommandLogInfo | ZULPLMCommandFilter;

  /// Builds the list view under this frame (the usual panel).
  void BuildListView(int width, int height);
  /// The menu of the last right click, or null without a list view.
  ZULDlgContextualMenu *GetMenu() { return GetContextualMenu(); }
  /// Shows the rows as tiles in `tiles` instead (the immersive panel).
  void UseTileView(ZULIHUXTreeViewFrame *tiles) { _TreeViewFrame = tiles; }
  /// What a tile view calls when the user changed its selection: the frame
  /// takes the tiles' selection as its own, as it does for the list.
  void OnTileSelectionChanged();
  /// The same, as a callback of the tile view's selection event.
  void OnTilesSelected(const char *, void *, ZULNotification *, void *, int) {
    OnTileSelectionChanged();
  }

  /// The selection record: row numbers of the last fill, and minus the
  /// index of each selected object without a row.
  const ZULRawCollint &GetSelectedRows() const { return _SelectedRows; }
  /// The object index (1-based, scope order) of each row, in fill order.
  const ZULRawCollint &GetRowObjects() const { return _RowObjects; }
  /// Whether the object of index `index` is zoomed into.
  bool IsZoomedInto(int index) const { return _ZoomStates[index] != 0; }
  ZULString GetRightClickedColumn() { return GetColumnActivatedBeforeRightClick(); }

  /// The list view that BuildListView made, or null: seen as the platform's
  /// list view, all a host needs to read rows and send gestures.
  ZULListView *GetView() const;
  ZULPLMListFrameViewModel *GetModel() const { return _ViewModel; }
  /// Column index (0 to 10) of each shown column, in display order.
  const ZULRawCollint &GetVisibleColumns() const { return _VisibleColumns; }
  /// Title of the shown column at 0-based display position `p`.
  const ZULUnicodeString &GetColumnTitle(int p) const { return _ColumnTitles[p]; }
  /// Refills after the save scope or the save options changed.
  /// The selection record outlives the refill; the list widget's own
  /// selection does not, so it is given the record back.
  void Refresh();

  /// Writes the frame's diagnostic HTML dump of what the panel shows (the
  /// tiles, else the list), as the "Dump List" menu item does; nothing
  /// unless "PED_TRACE" is set. ZULGetLastNewFilePath tells where it went
  /// (empty when it failed, and ZULGetLastNewFileFailure why).
  void DumpView() {
    if (_TreeViewFrame)
      DumpListb();
    else
      DumpList3(nullptr, nullptr, nullptr);
  }

  /// The commands this save panel offers: filtering, and exclusion with
  /// its confirmation dialog.
  /// Builds the command toolbar and the dialogs under this frame. When no
  /// valid filter mask is stored, the filter dialog's boxes are checked,
  /// since the list then shows everything; so is every box the user cannot
  /// change, whose kind is always shown.
  void BuildToolbar();
  /// The toolbar frame that BuildToolbar made, or null.
  ZULDlgFrame *GetToolbar() const { return _Toolbar; }
  /// Shows the filter dialog, as the filter button does; false when the
  /// panel has none.
  bool OpenFilter();
  /// The dialog of this frame that is shown, or null.
  ZULDlgDialog *GetOpenDialog() const;
  /// The stored filter mask when it is valid, else every bit (all shown).
  static int StoredFilterMask();
  /// Whether a valid filter mask is stored.
  static bool HasStoredFilterMask();

  /// The icons a row of `object` shows, from its state: names of the shared
  /// vocabulary, which live as long as the process (an empty name for none),
  /// so that a fill of a million rows copies none of them.
  struct RowIcons {
    const ZULString *Severity = &ZULPLMEmptyString, *Modification = &ZULPLMEmptyString,
                    *Lock = &ZULPLMEmptyString, *Version = &ZULPLMEmptyString,
                    *MinorVersion = &ZULPLMEmptyString;
  };
  static RowIcons IconsOf(ZULIPLMListFrameObject *object);

  /// The counts the frame gave at its last fill that made rows: the rows
  /// made (child rows included), the objects counted (every object but
  /// those that substitutes stand in for, shown or hidden by the filter),
  /// and the five counts of ComputeStatistics, which this host leaves at 0.
  struct Statistics {
    int Rows = 0, Counted = 0;
    int Counts[5] = {0, 0, 0, 0, 0};
  };
  const Statistics &GetStatistics() const { return _Statistics; }

  /// What one exclusion or restoration changed, in the order it was done.
  struct ScopeChange {
    std::vector<ZULHostScopeObject *> Roots;   ///< excluded or restored explicitly
    std::vector<ZULHostScopeObject *> Carried; ///< whose status followed a root
  };
  /// Excludes the selected objects that may be excluded and are excludable:
  /// each becomes an exclusion root, the objects below it that were in the
  /// scope become its impacts. Refreshes the list when anything changed; the
  /// selection is kept.
  ScopeChange ExcludeSelection();
  /// What ExcludeSelection would change now, changing nothing: what the
  /// exclude dialog lists before the user confirms.
  ScopeChange PreviewExclusion();
  /// Restores the selected exclusion roots, and for a selected object that
  /// may be restored through its children, the roots among them. What a
  /// restored root carried goes back to the scope unless another root still
  /// carries it. Refreshes the list when anything changed.
  ScopeChange RestoreSelection();
  /// What the last exclusion confirmed through the exclude dialog changed.
  const ScopeChange &LastConfirmedExclusion() const { return _LastConfirmed; }

protected:
  void GetPreferenceKey(int which, ZULString &repository, ZULString &key) override;
  void DefineColumns(const char *repository, const char *key, ZULRawCollint &visible,
                     ZULRawCollint &extra, ZULUnicodeString *titles) override;
  void GetFilterMasks(int &filterA, int &filterB) override;
  void PrepareObjectList() override {}
  void SortObjectList() override {}
  long CustomizeInitialize() override { return S_OK; }
  void AddRow(const ZULUnicodeString &label, ZULIPLMListFrameObject *object, const int &state,
              ZULListValZULBaseUnknown_var &tiles, const unsigned char &child) override;
  // The toolbar's and the menu's exclusion commands. With the exclude
  // dialog the user confirms first and its OK makes the exclusion; without
  // it the exclusion is made at once.
  void OnExclude(ZULCommand *, ZULNotification *, void *) override;
  void SubmitExclude(ZULCommand *, ZULNotification *, void *) override;
  void OnRestore(ZULCommand *, ZULNotification *, void *) override { RestoreSelection(); }
  void DisplayStatistics(int rows, int counted, int s1, int s2, int s3, int s4, int s5) override {
    _Statistics = {rows, counted, {s1, s2, s3, s4, s5}};
  }

  // The versioning commands: their buttons and their intents.
  ZULDlgPushButton *CreatePromoteCommand(ZULDlgFrame *frame, int column,
                                         const ZULString &spacer) override;
  ZULDlgPushButton *CreateMinorVersionCommand(ZULDlgFrame *frame, int column) override;
  ZULDlgPushButton *CreateRevisionCommands(ZULDlgFrame *frame, int column, const ZULString &spacer,
                                           ZULDlgPushButton *&second) override;
  ZULDlgPushButton *CreateSaveAsNewCommands(int mode, ZULDlgFrame *frame, int column,
                                            const ZULString &spacer,
                                            ZULDlgPushButton *&second) override;
  void OnSaveAsNewIntent(ZULCommand *, ZULNotification *, void *) override;
  void OnImmediateSaveAsNewIntent(ZULCommand *, ZULNotification *, void *) override;
  void OnSaveAsNewBranchIntent(ZULCommand *, ZULNotification *, void *) override;
  void OnImmediateSaveAsNewBranchIntent(ZULCommand *, ZULNotification *, void *) override;
  void OnVersionIntent(ZULCommand *, ZULNotification *, void *) override;
  void OnImmediateRevisionIntent(ZULCommand *, ZULNotification *, void *) override;
  void OnMinorVersionIntent(ZULCommand *, ZULNotification *, void *) override;
  /// The frame's answer, and the versioning commands for a selection that
  /// holds an object which can still take an intent.
  void ComputeCommandAvailability(unsigned char *availability) override;

private:
  enum class Intent { SaveAsNew, SaveAsNewBranch, NewVersion, NewMinorVersion };
  /// Gives `intent` to each selected object that can take one; refreshes
  /// when any did.
  void _SetIntent(Intent intent);
  /// The exclusion of the selection, made when `apply`, else only told.
  ScopeChange _Exclude(bool apply);
  /// The object of a selection entry (a row, or minus an object index), or
  /// null.
  ZULHostScopeObject *_ObjectOfEntry(int entry) const;
  /// The selected objects (rows and objects without a row), each once.
  std::vector<ZULHostScopeObject *> _SelectedObjects() const;
  /// A button of the toolbar, titled from the menu's catalog.
  ZULDlgPushButton *_VersioningButton(ZULDlgFrame *frame, const char *name, const char *titleKey,
                                      const char *defaultTitle, const char *icon, Callback callback,
                                      int column, const ZULString &spacer);

  ZULDlgFrame *_Toolbar = nullptr;
  /// The mask bits of the filter dialog's boxes that the user cannot change.
  int _FixedFilterKinds = 0;
  // The stored mask as of the repositories' revision it was read at (0:
  // never read).
  int _StoredMask = 0;
  unsigned long _StoredMaskRevision = 0;
  Statistics _Statistics;
  ScopeChange _LastConfirmed;
  /// A set of object indexes that empties in constant time: an index is in
  /// it while its stamp is the set's. A walk over a million objects then
  /// neither allocates nor frees.
  struct IndexMarks {
    std::vector<unsigned> Stamps;
    unsigned Now = 0;
    /// Empties the set, for indexes 0 to `size` - 1.
    void Clear(size_t size);
    /// True when `index` was not in the set; it is now.
    bool Insert(int index) {
      unsigned &stamp = Stamps[static_cast<size_t>(index)];
      return stamp != Now && (stamp = Now, true);
    }
    bool Has(int index) const { return Stamps[static_cast<size_t>(index)] == Now; }
  };
  /// The index of a host object of this scope, 0 for any other.
  int _IndexOf(ZULIPLMListFrameObject *object) const;
  /// The same, `host` being what hostObject answers for `object`.
  int _IndexOf(const ZULHostScopeObject *host, const ZULIPLMListFrameObject *object) const;
  /// Calls `visit` (host object, index) once for each object below `root`
  /// (its children, theirs, ...) that `seen` does not hold yet, adding it
  /// there. The walk does not go below another exclusion root, one that
  /// `isRoot` (object) tells: what lies there is that root's.
  template <class IsRoot, class Visit>
  void _WalkBelow(ZULIPLMListFrameObject *root, IndexMarks &seen, IsRoot isRoot, Visit visit);
  /// Sizes the bookkeeping below to the scope.
  void _SizeBookkeeping();

  static constexpr int NotARoot = -1;
  /// By object index: the status each root this command excluded had
  /// before, NotARoot for the others.
  std::vector<int> _ExcludedRoots;
  /// By object index: 1 for the objects this command took out of the scope
  /// as impacts of a root.
  std::vector<unsigned char> _CarriedOut;
  IndexMarks _Seen, _StillCarried, _Chosen;
  /// Of each root a restoration chose: its index and what it was before
  /// this command made it a root (NotARoot: a root of the scope file).
  struct ChosenRoot {
    int Index, Before;
  };
  std::vector<ChosenRoot> _ChosenRoots;
  std::vector<ZULIPLMListFrameObject *> _Pending;
};
