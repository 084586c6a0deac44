#pragma once
// A frame over a small scope of fakes for the selection and zoom tests: it
// records the selection hooks, runs the real zoom commands, and reads and
// writes the selection record.

#include "ZULDlgFrame.h"
#include "ZULFakeScopeObject.h"
#include "ZULIHUXBaseUI.h"
#include "ZULModelChecker.h"
#include "ZULPLMListFrameView.h"
#include "ZULPLMListFrameViewController.h"
#include "ZULTestListFrm.h"
#include "ZULTestSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class ZULSelectionTestFrm : public ZULTestListFrm {
public:
  using ZULTestListFrm::ZULTestListFrm;

  unsigned char MajorVersionAvailable = 0;
  std::vector<int> AvailabilityModes;
  std::vector<std::string> Previews; ///< names of the objects previewed
  int HighlightCount = 0;

  void OnZoom(ZULCommand *c, ZULNotification *n, void *d) override {
    Calls.push_back("OnZoom");
    ZULPLMListFrm::OnZoom(c, n, d);
  }
  void OnZoomOut(ZULCommand *c, ZULNotification *n, void *d) override {
    Calls.push_back("OnZoomOut");
    ZULPLMListFrm::OnZoomOut(c, n, d);
  }
  void OnExclude2() override { Calls.push_back("OnExclude2"); }
  void OnMaturity(ZULCommand *, ZULNotification *, void *) override {
    Calls.push_back("OnMaturity");
  }
  void OnVersionIntentB(int kind) override {
    Calls.push_back("OnVersionIntentB " + std::to_string(kind));
  }
  unsigned char isNewMajorVersionAvailable() override { return MajorVersionAvailable; }
  void UpdateCommandAndContextualMenuAvailability(int mode) override {
    AvailabilityModes.push_back(mode);
  }
  /// Run inside DisplayPreview, after it is recorded: a derived frame may
  /// act on the list from there.
  std::function<void()> OnPreview;
  std::vector<ZULBaseUnknown *> Highlighted; ///< the components last highlighted

  void DisplayPreview(ZULBaseUnknown *component) override {
    ZULTestListFrm::DisplayPreview(component);
    if (OnPreview)
      OnPreview();
  }
  void HighlightSelection(ZULListPtrZULBaseUnknown &components) override {
    ++HighlightCount;
    Highlighted = components.Items();
  }

  using ZULPLMListFrm::IsObjectZoomed;
  using ZULPLMListFrm::IsSubstitutingObject;
  using ZULPLMListFrm::OnZoomOut;
  using ZULPLMListFrm::SelectAll;
  using ZULPLMListFrm::SelectRows;

  /// Run after each row is added, with the row's object: a host may change
  /// the scope or its table from there.
  std::function<void(ZULIPLMListFrameObject *)> AfterAddRow;
  /// Tiles reach the tile view as their interface objects.
  bool TilesThroughInterface = false;
  void AddRow(const ZULUnicodeString &label, ZULIPLMListFrameObject *object, const int &state,
              ZULListValZULBaseUnknown_var &tiles, const unsigned char &child) override {
    ZULTestListFrm::AddRow(label, object, state, tiles, child);
    if (TilesThroughInterface && _TreeViewFrame && tiles.Size() > 0) {
      // The tile view is handed the tile's immersive interface object, as a
      // host that queries its tiles before appending them does.
      void *out = nullptr;
      if (tiles[tiles.Size()]->QueryInterface(ZULIHUXBaseUI::IID(), &out) == S_OK && out)
        tiles.Items().back() = ZULBaseUnknown_var::Adopt(static_cast<ZULBaseUnknown *>(out));
    }
    if (AfterAddRow)
      AfterAddRow(object);
  }

  std::vector<int> Record() const { return _SelectedRows.Items(); }
  void SetRecord(const std::vector<int> &entries) {
    _SelectedRows.RemoveAll();
    for (int e : entries)
      _SelectedRows.Append(e);
  }
  int PendingTileSelections() const { return _PendingTileSelections; }
  /// Refills as the host does after a change of the scope.
  void Refill() {
    const int mode = 0;
    FillMultiListCells(mode);
  }
};

/// A scope of fakes and a frame over it with its list built.
struct SelectionFixture : ::testing::Test {
  ZULTestSettings Settings;
  ZULDlgFrame *Panel = new ZULDlgFrame(nullptr, ZULString("Panel"));
  ZULFakeScope Scope;
  ZULSelectionTestFrm *Frame = nullptr;
  /// Checks the frame's list model after every change: zoom refills it.
  std::unique_ptr<ZULModelTester> Tester;

  ~SelectionFixture() override {
    Tester.reset();
    if (Panel)
      Panel->Release();
  }

  /// Objects A, B, C ... each with a row, then the frame built and filled.
  void Build(int objects, bool list = true) {
    for (int k = 0; k < objects; ++k)
      Scope.Add(std::string(1, static_cast<char>('A' + k)).c_str());
    Start(list);
  }
  void Start(bool list = true) {
    Frame = new ZULSelectionTestFrm(Panel, &Scope.List, &Scope.Table);
    if (list) {
      Frame->BuildList();
      Tester = std::make_unique<ZULModelTester>(*Frame->Model(), "the frame's list model");
    }
    Frame->Initialize();
    Frame->FillFrame();
  }
  /// The name of the object that each record entry designates ("-" for
  /// none), as the commands would read the record.
  std::string Selected() const {
    std::string out;
    const ZULRawCollint &rows = Frame->RowObjects();
    for (int e : Frame->Record()) {
      int i = e > 0 ? rows[e] : -e;
      const char *name = "-";
      if (i >= 1 && i <= static_cast<int>(Scope.Objects.size()) && Scope.Objects[i - 1]->Name)
        name = Scope.Objects[i - 1]->Name->ConvertToChar();
      out += (out.empty() ? "" : " ") + std::string(e < 0 ? "~" : "") + name;
    }
    return out;
  }
  /// The names of the rows selected in the list view, in display order.
  std::string SelectedInView() const {
    std::string out;
    ZULPLMListFrameView *view = Frame->View();
    for (int r = 0; r < view->GetRowCount(); ++r)
      if (view->IsRowSelected(r))
        out += (out.empty() ? "" : " ") + view->GetCellLabel(r, ZULString("Name")).Str();
    return out;
  }
  ZULListPtrZULBaseUnknown Components(std::initializer_list<int> indexes) const {
    ZULListPtrZULBaseUnknown out;
    for (int i : indexes)
      out.Append(Scope.Objects[static_cast<size_t>(i - 1)]->Component);
    return out;
  }
};
