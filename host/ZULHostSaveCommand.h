#pragma once
/// \file
/// The reference host's save command: a list frame over a save scope read
/// from JSON. It is what a host writes to put the frame in its save panel:
/// where the preferences live, which columns exist, the filter, and how a
/// row is made from an object's state.
///
/// Preferences, in the repository "SavePanel" of the settings directory:
///   "FilterMask"  the filter mask (an integer; all kinds and statuses shown
///                 when absent)
///   "Columns"     the shown columns as column indices joined by "&", in
///                 display order (all eleven when absent)
///   "WidthColumn" the column widths, written when the panel closes
///
/// Exclusion: the exclude and restore commands change the exclusion status
/// of the save-scope objects themselves (1 an exclusion root, 2 excluded
/// because a root implies it) and refresh the list. An excluded root carries
/// with it the objects below it (its children, theirs, and so on) that were
/// in the scope; restoring it brings back exactly those that no other root
/// still carries.

#include "ZULPLMListFrm.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

class ZULHostSaveScope;
class ZULHostScopeObject;
class ZULIHUXTreeViewFrame;
class ZULListView;

class ZULHostSaveCommand : public ZULPLMListFrm {
public:
  /// Name of the preference repository of the save panel.
  static constexpr const char *PreferenceRepository = "SavePanel";

  ZULHostSaveCommand(ZULDialog *parent, ZULHostSaveScope &scope, int level);

  /// Builds the list view under this frame (the usual panel).
  void BuildListView(int width, int height);
  /// Shows the rows as tiles in `tiles` instead (the immersive panel).
  void UseTileView(ZULIHUXTreeViewFrame *tiles) { _TreeViewFrame = tiles; }

  /// The list view that BuildListView made, or null: seen as the platform's
  /// list view, all a host needs to read rows and send gestures.
  ZULListView *GetView() const;
  ZULPLMListFrameViewModel *GetModel() const { return _ViewModel; }
  /// Column index (0 to 10) of each shown column, in display order.
  const ZULRawCollint &GetVisibleColumns() const { return _VisibleColumns; }
  /// Title of the shown column at 0-based display position `p`.
  const ZULUnicodeString &GetColumnTitle(int p) const { return _ColumnTitles[p]; }
  /// Refills after the save scope or the save options changed.
  void Refresh() { RefreshVisu(0, 1); }
  /// Writes the frame's diagnostic HTML dump of what the panel shows (the
  /// tiles, else the list), as the "Dump List" menu item does; nothing
  /// unless "PED_TRACE" is set. ZULGetLastNewFilePath tells where it went.
  void DumpView() {
    if (_TreeViewFrame)
      DumpListb();
    else
      DumpList3(nullptr, nullptr, nullptr);
  }

  /// The icons a row of `object` shows, from its state.
  struct RowIcons {
    ZULString Severity, Modification, Lock, Version, MinorVersion;
  };
  static RowIcons IconsOf(ZULIPLMListFrameObject *object);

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
  /// Restores the selected exclusion roots, and for a selected object that
  /// may be restored through its children, the roots among them. What a
  /// restored root carried goes back to the scope unless another root still
  /// carries it. Refreshes the list when anything changed.
  ScopeChange RestoreSelection();
  /// Sets the selection record to the objects of `objectIndexes` (1-based
  /// indexes of the scope): the row of each object that has one, else minus
  /// its index. Out-of-range indexes are skipped.
  void SetSelectionRecord(const std::vector<int> &objectIndexes);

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
  // The toolbar's and the menu's exclusion commands. Without a confirmation
  // dialog the exclusion is made at once; the dialog's OK makes the same.
  void OnExclude(ZULCommand *, ZULNotification *, void *) override { ExcludeSelection(); }
  void SubmitExclude(ZULCommand *, ZULNotification *, void *) override { ExcludeSelection(); }
  void OnRestore(ZULCommand *, ZULNotification *, void *) override { RestoreSelection(); }

private:
  /// The roots this command excluded, with the status each had before.
  std::unordered_map<ZULHostScopeObject *, int> _ExcludedRoots;
  /// The objects this command took out of the scope as impacts of a root.
  std::unordered_set<ZULHostScopeObject *> _CarriedOut;
};
