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

#include "ZULPLMListFrm.h"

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
  void Refresh() { RefreshVisu(0, 1); }

  /// The icons a row of `object` shows, from its state.
  struct RowIcons {
    ZULString Severity, Modification, Lock, Version, MinorVersion;
  };
  static RowIcons IconsOf(ZULIPLMListFrameObject *object);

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
};
