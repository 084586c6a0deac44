#pragma once
// A frame derived the way a save command derives it: it implements the pure
// hooks from settable answers, records every hook call, and opens the
// protected members to tests.

#include "ZULPLMListFrm.h"

#include <string>
#include <vector>

class ZULHUXTreeViewFrame;

class ZULTestListFrm : public ZULPLMListFrm {
public:
  ZULTestListFrm(ZULDialog *parent, ZULListPtrZULIPLMListFrameObject *objects,
                 ZULPLMIDHashTable *table, int level = 14330, const char *name = "TestFrame");

  // Answers of the pure hooks.
  std::string Repository[3], Key[3]; ///< by selector 0, 1, 2
  std::vector<int> Visible = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  std::vector<int> Extra;
  std::vector<std::string> Titles; ///< by display position; defaults to the identifiers
  int FilterA = 0, FilterB = 0;
  long InitializeResult = 0;
  /// AddRow adds a node to the model (list view) or a tile (tile view).
  bool AddRowsToWidget = true;

  struct Row {
    std::string Label;
    ZULIPLMListFrameObject *Object;
    int State;
    bool Child;
  };
  std::vector<Row> Rows;          ///< AddRow calls since the last ClearCalls
  std::vector<std::string> Calls; ///< hook names in call order
  void ClearCalls() {
    Calls.clear();
    Rows.clear();
  }
  int CountCalls(const std::string &hook) const;

  // Hooks.
  void GetPreferenceKey(int which, ZULString &repository, ZULString &key) override;
  void DefineColumns(const char *repository, const char *key, ZULRawCollint &visible,
                     ZULRawCollint &extra, ZULUnicodeString *titles) override;
  void GetFilterMasks(int &filterA, int &filterB) override;
  void PrepareObjectList() override { Calls.push_back("PrepareObjectList"); }
  void SortObjectList() override { Calls.push_back("SortObjectList"); }
  long CustomizeInitialize() override;
  void AddRow(const ZULUnicodeString &label, ZULIPLMListFrameObject *object, const int &state,
              ZULListValZULBaseUnknown_var &tiles, const unsigned char &child) override;
  void ClearList() override { Calls.push_back("ClearList"); }
  void CustomizeRefreshVisu() override { Calls.push_back("CustomizeRefreshVisu"); }
  void MarkChildrenAggregatedRepsAnd3DParts() override;
  void ComputeStatistics(int &, int &, int &, int &, int &) override;
  void DisplayStatistics(int rows, int counted, int, int, int, int, int) override;
  void DisplayPreview(ZULBaseUnknown *) override { Calls.push_back("DisplayPreview"); }
  void OnZoom(ZULCommand *, ZULNotification *, void *) override { Calls.push_back("OnZoom"); }

  int LastStatisticsRows = -1, LastStatisticsCounted = -1;

  // Builders and fills, opened.
  using ZULPLMListFrm::CreateListFrame;
  using ZULPLMListFrm::FillMultiListCells;
  using ZULPLMListFrm::GetColumnValue;
  using ZULPLMListFrm::GetRowNumberOfObject;
  using ZULPLMListFrm::OnRefreshVisu;
  using ZULPLMListFrm::SaveColumnWidths;

  /// Builds the list widgets under this frame, as a save command does.
  void BuildList(int width = 400, int height = 300);
  /// Shows the rows as tiles in `tiles` instead.
  void UseTiles(ZULIHUXTreeViewFrame *tiles) { _TreeViewFrame = tiles; }

  // Members, read by tests.
  const ZULRawCollint &RowObjects() const { return _RowObjects; }
  ZULRawCollint &SelectedRows() { return _SelectedRows; }
  ZULRawCollint &ZoomStates() { return _ZoomStates; }
  ZULRawCollint &AggregationMarks() { return _AggregationMarks; }
  ZULRawCollint &RowStateLow() { return _RowStateLow; }
  ZULRawCollint &RowStateHigh() { return _RowStateHigh; }
  const int *ColumnWidths() const { return _ColumnWidths; }
  const ZULUnicodeString *ColumnTitles() const { return _ColumnTitles; }
  const ZULRawCollint &VisibleColumns() const { return _VisibleColumns; }
  ZULPLMListFrameViewModel *Model() const { return _ViewModel; }
  ZULPLMListFrameView *View() const { return _View; }
  ZULPLMListFrameViewController *Controller() const { return _ViewController; }
  ZULListPtrZULIPLMListFrameObject *Liste() const { return _Liste; }
  ZULICAfrComponent *Immersive() const { return _ImmersiveComponent; }
  ZULDlgPushButton **Buttons() { return _CommandButtons; }
  unsigned char &ZoomEnabled() { return _ZoomEnabled; }
  const ZULString &ReversedColumn() const { return _ReversedColumn; }
  int ReversedOrder() const { return _ReversedOrder; }
  const ZULString &ColumnBeforeRightClick() const { return _ColumnBeforeRightClick; }
};
