// The exclude dialog: the propagation answer it gives the save command, and
// how its answers reach the frame.

#include "ZULDlgCheckButton.h"
#include "ZULPLMListFrameExcludeDlg.h"
#include "ZULTestListFrm.h"

#include <gtest/gtest.h>

namespace {

/// A save command that counts the exclusions the dialog confirms.
struct ExcludingFrame : ZULTestListFrm {
  // Neither a list nor a table is passed, since the dialog needs no objects to be made and
  // answered.
  explicit ExcludingFrame(ZULDialog *parent) : ZULTestListFrm(parent, nullptr, nullptr) {}
  int Submitted = 0;
  // Replaces the real exclusion with a count, so a test sees how often the dialog's OK reached the
  // frame.
  void SubmitExclude(ZULCommand *, ZULNotification *, void *) override { ++Submitted; }
  using ZULPLMListFrm::CreateCommandButtonFrame;
  ZULPLMListFrameExcludeDlg *ExcludeDlg() const { return _ExcludeDlg; }
};

// The dialog is a child of Root, so releasing Root is enough to dispose of both.
struct ExcludeDlgFixture : ::testing::Test {
  ZULDlgFrame *Root = new ZULDlgFrame(nullptr, ZULString("Root"));
  ZULPLMListFrameExcludeDlg *Dlg = new ZULPLMListFrameExcludeDlg(Root);
  ~ExcludeDlgFixture() override { Root->Release(); }
  // Looks the box up anew on each call and gives null as long as BuildPanel has not made it.
  ZULDlgCheckButton *Box() const {
    return dynamic_cast<ZULDlgCheckButton *>(Dlg->FindChild(ZULString("chkPropogote")));
  }
};

TEST_F(ExcludeDlgFixture, shouldStartHiddenEmptyAndThenUncheckedAfterBuildPanel) {
  EXPECT_EQ(Dlg->GetName(), "WEDExcludePanel");
  EXPECT_EQ(Dlg->GetStyle(), ZULDlgDialogOKCancelStyle);
  EXPECT_EQ(Dlg->GetVisibility(), ZULDlgHide);
  EXPECT_EQ(Box(), nullptr) << "the constructor builds no contents";
  EXPECT_EQ(Dlg->GetPropogationState(), 0) << "no box, no propagation";
  Dlg->BuildPanel();
  ASSERT_NE(Box(), nullptr);
  EXPECT_EQ(Box()->GetState(), ZULDlgUncheck);
  EXPECT_EQ(Dlg->GetPropogationState(), 0);
}

// The propagation counts only when the box is checked and the option has bit 0x1. Greying the box
// keeps its check mark, so allowing the choice again brings the earlier answer back.
TEST_F(ExcludeDlgFixture, shouldCountTheBoxOnlyWhenTheOptionLetsTheUserChoose) {
  Dlg->BuildPanel();
  Dlg->SetOption(1);
  EXPECT_EQ(Box()->GetSensitivity(), ZULDlgSensitivityOn);
  const ZULGridConstraints &grid = Box()->GetGridConstraints();
  EXPECT_TRUE(grid.Set);
  EXPECT_EQ(grid.Row, 1);
  EXPECT_EQ(grid.Column, 0);
  // With positive spans a product of 1 means that the box takes a single cell.
  EXPECT_EQ(grid.RowSpan * grid.ColumnSpan, 1);
  EXPECT_EQ(grid.Attachment, ZULDlgGridAttachLeft);

  EXPECT_EQ(Box()->Click(true), 1);
  EXPECT_EQ(Dlg->GetPropogationState(), 1);
  Dlg->SetOption(0);
  EXPECT_TRUE(Box()->IsChecked()) << "the box keeps its state";
  EXPECT_EQ(Box()->GetSensitivity(), ZULDlgSensitivityOff);
  EXPECT_EQ(Dlg->GetPropogationState(), 0) << "a greyed box does not count";
  // The box is still checked from the click above. Bit 0x2 is set as well and must make no
  // difference.
  Dlg->SetOption(0x3);
  EXPECT_EQ(Dlg->GetPropogationState(), 1) << "only bit 0x1 matters";
}

// A change of the box applies the stored option again, so a box made sensitive from outside does
// not stay so once its state changes with notification.
TEST_F(ExcludeDlgFixture, shouldReapplyTheOptionWheneverTheBoxChanges) {
  Dlg->BuildPanel();
  Dlg->SetOption(0);
  EXPECT_EQ(Box()->Click(true), 0) << "the user cannot click a greyed box";
  // A program that forces the box sensitive and checks it with notification
  // still gets the option applied again.
  Box()->SetSensitivity(ZULDlgSensitivityOn);
  // The second argument asks for the notification that makes the dialog apply its option again.
  Box()->SetState(ZULDlgCheck, 1);
  EXPECT_EQ(Box()->GetSensitivity(), ZULDlgSensitivityOff);
  EXPECT_EQ(Dlg->GetPropogationState(), 0);
}

// Index 0 and negative indexes give the dialog's own resource file, and higher ones walk up its
// bases: index 1 here equals index 0 of a plain ZULDlgDialog, and 2 equals its 1.
TEST_F(ExcludeDlgFixture, shouldNameItsOwnResourceFileAndItsBasesAndTakeItsTitleFromIt) {
  EXPECT_STREQ(Dlg->GetResourceFilename(0), "ZULPLMListFrameExcludeDlg");
  EXPECT_EQ(Dlg->GetShownTitle().Str(), "Exclude from Save Scope");
  Dlg->BuildPanel();
  EXPECT_EQ(Box()->GetShownTitle().Str(), "Propagate the exclusion");
  EXPECT_STREQ(Dlg->GetResourceFilename(-1), "ZULPLMListFrameExcludeDlg");
  ZULDlgDialog base(nullptr, ZULString("Base"));
  EXPECT_STREQ(Dlg->GetResourceFilename(1), base.GetResourceFilename(0));
  EXPECT_STREQ(Dlg->GetResourceFilename(2), base.GetResourceFilename(1));
}

// Each answer is given twice. The first must hide the dialog, and the second must change nothing
// because the dialog is hidden by then.
TEST_F(ExcludeDlgFixture, shouldHideOnEveryAnswerAndSubmitTheExclusionOnOKOnly) {
  const struct {
    const char *Desc;
    // A pointer to the member that plays the user's answer, so one loop can run all three.
    int (ZULDlgDialog::*Answer)();
    int Submitted;
  } Cases[] = {
      {"OK", &ZULDlgDialog::PressOK, 1},
      {"Cancel", &ZULDlgDialog::PressCancel, 0},
      {"close box", &ZULDlgDialog::Close, 0},
  };
  for (const auto &c : Cases) {
    // A new frame for each case starts the count at 0 and brings its own dialog.
    ExcludingFrame frame(Root);
    ZULDlgFrame *toolbar = nullptr;
    const int noCommands = 0;
    frame.CreateCommandButtonFrame(Root, toolbar, noCommands, nullptr, 0);
    ZULPLMListFrameExcludeDlg *dialog = frame.ExcludeDlg();
    ASSERT_NE(dialog, nullptr) << c.Desc << ": made even without command flags";
    // The dialog starts hidden and a hidden dialog takes no answer, so it has to be shown first.
    dialog->SetVisibility(ZULDlgShow);
    (dialog->*c.Answer)();
    EXPECT_EQ(dialog->GetVisibility(), ZULDlgHide) << c.Desc;
    EXPECT_EQ(frame.Submitted, c.Submitted) << c.Desc;
    (dialog->*c.Answer)();
    EXPECT_EQ(frame.Submitted, c.Submitted) << c.Desc << ": a hidden dialog cannot be answered";
  }
}

} // namespace
