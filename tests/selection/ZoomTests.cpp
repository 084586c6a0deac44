#include "SelectionFixture.h"

namespace {

/// A 3D part P with two aggregated representations, a plain object Q, and
/// a second part R whose one child the filters hide.
struct ZoomFixture : SelectionFixture {
  ZULFakeScopeObject *P, *P1, *P2, *Q, *R, *R1;
  void SetUp() override {
    P = Scope.Add("P");
    P->AggregatedChildren = 1;
    P1 = Scope.Add("P1", ZULPLMRepresentationReference, 1);
    P2 = Scope.Add("P2", ZULPLMRepresentationReference, 1);
    ZULFakeScope::Adopt(P, P1);
    ZULFakeScope::Adopt(P, P2);
    Q = Scope.Add("Q");
    R = Scope.Add("R");
    R->AggregatedChildren = 1;
    R1 = Scope.Add("R1", ZULPLMRepresentationReference, 0);
    ZULFakeScope::Adopt(R, R1);
    Start();
  }
  std::string Rows() const {
    std::string out;
    for (int r = 0; r < Frame->View()->GetRowCount(); ++r)
      out += (out.empty() ? "" : "|") + Frame->View()->GetCellLabel(r, ZULString("Name")).Str();
    return out;
  }
};

} // namespace

TEST_F(ZoomFixture, shouldShowTheChildrenOfAZoomedPartAndKeepOnlyItSelected) {
  ASSERT_EQ(Rows(), "P|Q|R");
  Frame->MakeRowSelected(Components({4, 1}));
  Frame->ZoomSelectedObjects(1);
  EXPECT_EQ(Rows(), "P|   P1|   P2|Q|R");
  EXPECT_EQ(Selected(), "P");
  EXPECT_EQ(SelectedInView(), "P");
  EXPECT_EQ(Frame->ZoomStates()[1], 1);
  EXPECT_EQ(Frame->ZoomStates()[4], 0);
  EXPECT_EQ(Frame->AvailabilityModes.back(), 0);
}

TEST_F(ZoomFixture, shouldCollapseTheAggregatingRowAboveASelectedChild) {
  Frame->MakeRowSelected(Components({1}));
  Frame->ZoomSelectedObjects(1);
  // The child P2 and Q selected: zooming out collapses P, P2 loses its row
  Frame->View()->SelectRow(2);
  Frame->View()->SelectRow(3, true);
  ASSERT_EQ(Selected(), "P2 Q");
  Frame->ZoomSelectedObjects(2);
  EXPECT_EQ(Rows(), "P|Q|R");
  EXPECT_EQ(Selected(), "Q");
  EXPECT_EQ(Frame->ZoomStates()[1], 0);

  // With only the child selected, the selection becomes empty
  Frame->MakeRowSelected(Components({1}));
  Frame->ZoomSelectedObjects(1);
  Frame->View()->SelectRow(1);
  Frame->ZoomSelectedObjects(2);
  EXPECT_EQ(Rows(), "P|Q|R");
  EXPECT_EQ(Selected(), "");
}

TEST_F(ZoomFixture, shouldToggleByWhatTheFirstSelectedObjectIs) {
  struct {
    const char *Desc;
    int First; ///< object index selected from outside
    bool PZoomed;
    unsigned char Enabled;
    const char *Call;
  } Cases[] = {
      {"a zoomed part zooms out", 1, true, 1, "OnZoomOut"},
      {"a part not zoomed zooms in", 1, false, 1, "OnZoom"},
      {"a part whose children are all hidden does nothing", 5, false, 1, ""},
      {"a plain object zooms out", 4, false, 1, "OnZoomOut"},
      {"zoom disabled: a part does nothing", 1, false, 0, ""},
  };
  for (const auto &c : Cases) {
    Frame->ZoomStates().Set(1, c.PZoomed ? 1 : 0);
    Frame->Refill();
    Frame->ZoomEnabled() = c.Enabled;
    Frame->MakeRowSelected(Components({c.First}));
    Frame->ClearCalls();
    Frame->ZoomSelectedObjects(0);
    std::string calls;
    for (const std::string &call : Frame->Calls)
      if (call.rfind("OnZoom", 0) == 0)
        calls += call;
    EXPECT_EQ(calls, c.Call) << c.Desc;
    Frame->ZoomEnabled() = 1;
  }
}

TEST_F(ZoomFixture, shouldDoNothingWhenTheFirstEntryHasNoRow) {
  for (int mode : {0, 1, 2}) {
    Frame->SetRecord({-2, 1});
    Frame->ClearCalls();
    Frame->ZoomSelectedObjects(mode);
    EXPECT_EQ(Frame->CountCalls("OnZoom") + Frame->CountCalls("OnZoomOut"), 0) << mode;
  }
}

TEST_F(ZoomFixture, shouldAnswerZoomAndSubstitutionQueries) {
  EXPECT_EQ(Frame->IsObjectZoomed(Q), 2) << "no children";
  EXPECT_EQ(Frame->IsObjectZoomed(R), 2) << "every child hidden";
  EXPECT_EQ(Frame->IsObjectZoomed(P), 0);
  EXPECT_EQ(Frame->IsObjectZoomed(nullptr), -1);
  Frame->ZoomEnabled() = 0;
  EXPECT_EQ(Frame->IsObjectZoomed(P), -1);
  Frame->ZoomEnabled() = 1;

  EXPECT_EQ(Frame->IsSubstitutingObject(Q), 0);
  EXPECT_EQ(Frame->IsSubstitutingObject(R), 1) << "a hidden child";
  R1->Displayed = -1;
  EXPECT_EQ(Frame->IsSubstitutingObject(R), 2) << "a substituted child";
  Q->Substitutes.Append(R);
  EXPECT_EQ(Frame->IsSubstitutingObject(Q), 2);
  EXPECT_EQ(Frame->IsSubstitutingObject(nullptr), -1);
}

TEST_F(ZoomFixture, shouldKeepAZoomAndItsSelectionAcrossARefresh) {
  Frame->MakeRowSelected(Components({1}));
  Frame->ZoomSelectedObjects(1);
  Frame->View()->SelectRow(2);
  ASSERT_EQ(Selected(), "P2");
  Frame->RefreshVisu(0, 1);
  EXPECT_EQ(Rows(), "P|   P1|   P2|Q|R");
  EXPECT_EQ(Selected(), "P2");
}

TEST_F(ZoomFixture, shouldAnswerTheZoomStateFromTheTableAsTheHostLeftIt) {
  // Given P zoomed into and selected: only zooming out is offered
  Frame->MakeRowSelected(Components({1}));
  Frame->ZoomSelectedObjects(1);
  ASSERT_EQ(Selected(), "P");
  unsigned char entries[ZULPLMListFrm::AvailabilityCount];
  Frame->ComputeCommandAvailability(entries);
  ASSERT_EQ(entries[10] * 10 + entries[11], 1);

  // When the host maps P's component to Q's index, without a refill
  Scope.Table.Clear();
  Scope.Table.Insert(P->Component, 4);
  for (size_t k = 0; k < Scope.Objects.size(); ++k)
    Scope.Table.Insert(Scope.Objects[k]->Component, static_cast<int>(k) + 1);
  Frame->ComputeCommandAvailability(entries);

  // Then P's zoom state is Q's, which is not zoomed: zooming in is offered
  EXPECT_EQ(entries[10] * 10 + entries[11], 10);
  EXPECT_EQ(Frame->IsObjectZoomed(P), 0);

  // And with a table that knows no object, neither zoom is offered
  Scope.Table.Clear();
  Frame->ComputeCommandAvailability(entries);
  EXPECT_EQ(entries[10] * 10 + entries[11], 0);
}

using ZoomTableFixture = SelectionFixture;

TEST_F(ZoomTableFixture, shouldAskTheTableAsTheHostLeftItInsideAddRow) {
  // Given two zoomable parts P and S, P zoomed into
  ZULFakeScopeObject *p = Scope.Add("P");
  p->AggregatedChildren = 1;
  ZULFakeScope::Adopt(p, Scope.Add("P1", ZULPLMRepresentationReference, 1));
  ZULFakeScopeObject *s = Scope.Add("S");
  s->AggregatedChildren = 1;
  ZULFakeScope::Adopt(s, Scope.Add("S1", ZULPLMRepresentationReference, 1));
  Start();
  Frame->MakeRowSelected(Components({1}));
  Frame->ZoomSelectedObjects(1);
  ASSERT_EQ(Frame->ZoomStates()[1], 1);

  // When a refill's AddRow for S, after P's row was added, makes the table
  // give P the index of S and S that of P
  Frame->AfterAddRow = [&, p, s](ZULIPLMListFrameObject *object) {
    if (object != s)
      return;
    Scope.Table.Clear();
    Scope.Table.Insert(p->Component, 3);
    Scope.Table.Insert(Scope.Objects[1]->Component, 2);
    Scope.Table.Insert(s->Component, 1);
    Scope.Table.Insert(Scope.Objects[3]->Component, 4);
  };
  Frame->Refill();
  Frame->AfterAddRow = nullptr;
  Frame->SetRecord({1});
  ASSERT_EQ(Selected(), "P");
  unsigned char availability[ZULPLMListFrm::AvailabilityCount];
  Frame->ComputeCommandAvailability(availability);

  // Then P's zoom state is read at the index the table gives now, S's,
  // which is not zoomed: zoom in, not out
  EXPECT_EQ(availability[10], 1) << "zoom in";
  EXPECT_EQ(availability[11], 0) << "zoom out";
}
