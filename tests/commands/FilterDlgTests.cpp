// The filter dialog: which boxes it offers, the mask it stores in a real
// repository file and reads back, and how its answers reach the frame.

#include "ZULDlgCheckButton.h"
#include "ZULDlgSeparator.h"
#include "ZULDlgToolsOptionsFrame.h"
#include "ZULPLMListFrameFilterDlg.h"
#include "ZULSysPreferenceRepository.h"
#include "ZULTestListFrm.h"
#include "ZULTestSettings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Names the repository and also the file that the tests write and read back through Settings.
const char *const Repository = "FilterPrefs";
const char *const Key = "FilterMask";
// The order carries meaning: the index of a box is its bit in the stored mask, so PReferenceCKB is
// 0x1, ModifCKB 0x40 and ExcludCKB 0x100. The first six are kinds of object and match the bits of
// the offered mask; the last three are statuses. Shown lists the names in this order too.
const char *const AllBoxes[] = {"PReferenceCKB", "PInstCKB", "RReferenceCKB",
                                "RInstCKB",      "RPortCKB", "RConnCKB",
                                "ModifCKB",      "DeletCKB", "ExcludCKB"};
// Neighbouring levels on either side of a change: the box for deleted objects exists at 11144 and
// is gone at 11145.
constexpr int OldLevel = 11144, NewLevel = 11145;
/// The mask bit of a box: the boxes of AllBoxes hold the bits in order.
int maskBitOf(const char *box) {
  // DeletCKB, for instance, stands at index 7 and gives 1 << 7 = 0x80.
  for (size_t k = 0; k < std::size(AllBoxes); ++k)
    if (std::string(AllBoxes[k]) == box)
      return 1 << k;
  return 0;
}

struct FilterDlgFixture : ::testing::Test {
  ZULTestSettings Settings;
  ZULDlgFrame *Root = new ZULDlgFrame(nullptr, ZULString("Root"));
  ~FilterDlgFixture() override { Root->Release(); }

  // By default all six kinds are offered at the older level, so each box of AllBoxes exists and
  // the result of Box can be used without a null check.
  ZULPLMListFrameFilterDlg *Make(int offered = 0x3F, int level = OldLevel,
                                 const char *repository = Repository) {
    return new ZULPLMListFrameFilterDlg(Root, ZULString(repository), ZULString(Key), offered,
                                        level);
  }
  // Gives null when the dialog has no such box or the name belongs to another type of widget, so a
  // test that uses the result directly must have the box offered.
  static ZULDlgCheckButton *Box(ZULDialog *dialog, const char *name) {
    return dynamic_cast<ZULDlgCheckButton *>(dialog->FindChild(ZULString(name)));
  }
  /// The boxes that exist and are shown, checked ones marked "+": one text
  /// that shows the whole dialog at once.
  static std::string Shown(ZULDialog *dialog) {
    // Two boxes with the second one checked give "PReferenceCKB +PInstCKB"; a box that is absent
    // or hidden leaves no trace.
    std::string out;
    for (const char *name : AllBoxes)
      if (ZULDlgCheckButton *b = Box(dialog, name); b && b->GetVisibility() == ZULDlgShow)
        out += std::string(out.empty() ? "" : " ") + (b->IsChecked() ? "+" : "") + name;
    return out;
  }
  // Takes the value as text, so that malformed ones can be stored too. The Columns line is an
  // unrelated preference in the same file, there to show that storing the mask leaves it alone.
  void Store(const std::string &value) {
    Settings.WriteFile(Repository,
                       "ZULPreferences 1\nColumns=1&2\n" + std::string(Key) + "=" + value + "\n");
    // Comes after the write: it drops the repositories held in memory, so the next access reads
    // the new file.
    ZULSysPreferenceRepository::Reset();
  }
  static void Answer(ZULPLMListFrameFilterDlg *dialog, bool ok) {
    // A new dialog is hidden, so showing it first is what lets a later check for ZULDlgHide prove
    // that the answer hid it.
    dialog->SetVisibility(ZULDlgShow);
    ok ? dialog->PressOK() : dialog->PressCancel();
  }
};

TEST_F(FilterDlgFixture, shouldOfferTheBoxesOfTheOfferedKindsLevelAndRepository) {
  const struct {
    const char *Desc;
    // An offered mask of 0 acts as 0x37, all six kinds but RInstCKB's 0x8. The mask governs the
    // first six boxes; the status boxes depend on the level and the repository.
    int Offered, Level;
    const char *Repository;
    const char *Shown;
    // In these cases a group exists as soon as one of its boxes is offered, as with RReferenceCKB
    // alone in the first, and the separator exists when there are status boxes to set apart.
    bool RepresentationGroup, PortGroup, Separator;
  } Cases[] = {
      {"0 stands for every kind but representation instances", 0, OldLevel, Repository,
       "PReferenceCKB PInstCKB RReferenceCKB RPortCKB RConnCKB ModifCKB DeletCKB ExcludCKB", true,
       true, true},
      {"products only", 0x3, OldLevel, Repository,
       "PReferenceCKB PInstCKB ModifCKB DeletCKB ExcludCKB", false, false, true},
      {"no product instances", 0x1, OldLevel, Repository,
       "PReferenceCKB ModifCKB DeletCKB ExcludCKB", false, false, true},
      {"every kind, no deleted box from 11145 on", 0x3F, NewLevel, Repository,
       "PReferenceCKB PInstCKB RReferenceCKB RInstCKB RPortCKB RConnCKB ModifCKB ExcludCKB", true,
       true, true},
      {"workspace: no status boxes", 0x3F, OldLevel, "PLMWorkspace",
       "PReferenceCKB PInstCKB RReferenceCKB RInstCKB RPortCKB RConnCKB", true, true, false},
  };
  for (const auto &c : Cases) {
    ZULPLMListFrameFilterDlg *dialog = Make(c.Offered, c.Level, c.Repository);
    EXPECT_EQ(dialog->GetName(), "WEDFilterPanel") << c.Desc;
    EXPECT_EQ(dialog->GetVisibility(), ZULDlgHide) << c.Desc;
    EXPECT_EQ(Shown(dialog), c.Shown) << c.Desc;
    EXPECT_EQ(dialog->FindChild(ZULString("IDD_PTFRM")) != nullptr, true) << c.Desc;
    EXPECT_EQ(dialog->FindChild(ZULString("IDD_RPFRM")) != nullptr, c.RepresentationGroup)
        << c.Desc;
    EXPECT_EQ(dialog->FindChild(ZULString("IDD_RDSFRM")) != nullptr, c.PortGroup) << c.Desc;
    EXPECT_EQ(dynamic_cast<ZULDlgSeparator *>(dialog->FindChild(ZULString("SeparATOR"))) != nullptr,
              c.Separator)
        << c.Desc;
    // The box is greyed in each case, so a user cannot change bit 0x1 of the mask.
    EXPECT_EQ(Box(dialog, "PReferenceCKB")->GetSensitivity(), ZULDlgSensitivityOff) << c.Desc;
    dialog->Release(); // leaves Root
  }
}

TEST_F(FilterDlgFixture, shouldPlaceTheGroupsAndBoxesOnTheirGrid) {
  // The default level matters: at NewLevel there would be no DeletCKB, and the ASSERT_NE below
  // would end the test.
  ZULPLMListFrameFilterDlg *dialog = Make(0x3F);
  const struct {
    const char *Name;
    int Row, Column, Attachment;
  } Cases[] = {
      {"IDD_PTFRM", 0, 0, ZULDlgGridAttachAll},  {"IDD_RPFRM", 1, 0, ZULDlgGridAttachAll},
      {"IDD_RDSFRM", 2, 0, ZULDlgGridAttachAll}, {"PReferenceCKB", 0, 1, ZULDlgGridAttachAll},
      {"PInstCKB", 0, 2, ZULDlgGridAttachAll},   {"RReferenceCKB", 1, 1, ZULDlgGridAttachLeft},
      {"RInstCKB", 1, 2, ZULDlgGridAttachLeft},  {"RPortCKB", 2, 1, ZULDlgGridAttachAll},
      {"RConnCKB", 2, 2, ZULDlgGridAttachAll},   {"SeparATOR", 3, 0, ZULDlgGridAttachAll},
      {"ModifCKB", 4, 0, ZULDlgGridAttachAll},   {"DeletCKB", 5, 0, ZULDlgGridAttachAll},
      {"ExcludCKB", 6, 0, ZULDlgGridAttachAll},
  };
  for (const auto &c : Cases) {
    auto *widget = dynamic_cast<ZULDialog *>(dialog->FindChild(ZULString(c.Name)));
    ASSERT_NE(widget, nullptr) << c.Name;
    const ZULGridConstraints &g = widget->GetGridConstraints();
    EXPECT_TRUE(g.Set) << c.Name;
    // Both spans are 1 for every widget, so the table leaves them out and they are filled in here.
    EXPECT_EQ(std::vector<int>({g.Row, g.Column, g.RowSpan, g.ColumnSpan, g.Attachment}),
              std::vector<int>({c.Row, c.Column, 1, 1, c.Attachment}))
        << c.Name;
  }
  auto *group = dynamic_cast<ZULDlgToolsOptionsFrame *>(dialog->FindChild(ZULString("IDD_RPFRM")));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->GetIconName(), "I_QPDNavProductDocument");
  // The box hangs under the options frame inside the group, not under the group itself; FindChild
  // on the dialog still reaches it at that depth.
  EXPECT_EQ(Box(dialog, "RInstCKB")->GetFather(), group->GetOptionsFrame());
}

// A mask holds the bits of the checked boxes plus the bits of whatever has no box, so that objects
// a user cannot filter stay shown. Offering 0x3 leaves out 0x3F - 0x3 = 0x3C; a workspace has no
// status boxes and adds 0x40 + 0x80 + 0x100 = 0x1C0. The four checked boxes give 0x2 + 0x10 + 0x40
// + 0x100 = 0x152.
TEST_F(FilterDlgFixture, shouldStoreTheMaskOfTheBoxesAndWhatIsNotOffered) {
  const struct {
    const char *Desc;
    int Offered, Level;
    const char *Repository;
    std::vector<const char *> Checked;
    int Mask;
  } Cases[] = {
      {"nothing checked, every kind offered", 0x3F, OldLevel, Repository, {}, 0x0},
      {"0 offers all but representation instances", 0, OldLevel, Repository, {}, 0x8},
      {"products only: the other kinds always shown", 0x3, OldLevel, Repository, {}, 0x3C},
      {"no deleted box: deleted always shown", 0x3F, NewLevel, Repository, {}, 0x80},
      {"workspace: every status shown", 0x3F, OldLevel, "PLMWorkspace", {}, 0x1C0},
      {"checked boxes",
       0x3F,
       OldLevel,
       Repository,
       {"PInstCKB", "RPortCKB", "ModifCKB", "ExcludCKB"},
       0x152},
      {"every box the user can check",
       0x3F,
       OldLevel,
       Repository,
       {"PInstCKB", "RReferenceCKB", "RInstCKB", "RPortCKB", "RConnCKB", "ModifCKB", "DeletCKB",
        "ExcludCKB"},
       0x1FE},
  };
  for (const auto &c : Cases) {
    // Without this and the reset after it, the mask stored by the case before would be restored
    // into the new dialog's boxes and end up in this case's mask.
    std::remove(Settings.FileOf(c.Repository).c_str());
    ZULSysPreferenceRepository::Reset();
    ZULPLMListFrameFilterDlg *dialog = Make(c.Offered, c.Level, c.Repository);
    dialog->SetVisibility(ZULDlgShow);
    for (const char *name : c.Checked)
      Box(dialog, name)->Click(true);
    // A click on the greyed box has no effect, which is why bit 0x1 is absent from each expected
    // mask.
    Box(dialog, "PReferenceCKB")->Click(true);
    EXPECT_FALSE(Box(dialog, "PReferenceCKB")->IsChecked()) << c.Desc << ": a greyed box";
    Answer(dialog, true);
    EXPECT_EQ(dialog->GetVisibility(), ZULDlgHide) << c.Desc;
    // The mask is written in decimal, 0x152 as 338. The line break belongs to the search text, so
    // that 8 does not match the start of a longer number such as 80.
    EXPECT_EQ(Settings.ReadFile(c.Repository)
                      .find(std::string(Key) + "=" + std::to_string(c.Mask) + "\n") !=
                  std::string::npos,
              true)
        << c.Desc << ": " << Settings.ReadFile(c.Repository);
    dialog->Release();
  }
}

TEST_F(FilterDlgFixture, shouldRestoreTheStoredMaskFromTheFileAtTheNextRun) {
  ZULPLMListFrameFilterDlg *dialog = Make(0x3F);
  dialog->SetVisibility(ZULDlgShow);
  // RConnCKB is bit 5 and DeletCKB bit 7, so the stored mask is 0x20 + 0x80 = 0xA0.
  Box(dialog, "RConnCKB")->Click(true);
  Box(dialog, "DeletCKB")->Click(true);
  Answer(dialog, true);
  dialog->Release();

  // The next run reads the file afresh.
  ZULSysPreferenceRepository::Reset();
  dialog = Make(0x3F);
  EXPECT_EQ(dialog->ReadStoredMask(), 0xA0);
  EXPECT_EQ(Shown(dialog),
            "PReferenceCKB PInstCKB RReferenceCKB RInstCKB RPortCKB +RConnCKB ModifCKB +DeletCKB "
            "ExcludCKB");
  // This test does not write the file itself, so the header line must come from the dialog's
  // store.
  EXPECT_NE(Settings.ReadFile(Repository).find("ZULPreferences 1\n"), std::string::npos);
}

TEST_F(FilterDlgFixture, shouldRestoreAStoredReferenceBitIntoTheGreyedBoxAndKeepIt) {
  Store("1");
  ZULPLMListFrameFilterDlg *dialog = Make(0x3F);
  EXPECT_TRUE(Box(dialog, "PReferenceCKB")->IsChecked());
  // No box is touched before OK, so the bit stored again comes from the greyed box that the
  // restore checked. Being greyed bars clicks, not restoring or storing.
  Answer(dialog, true);
  EXPECT_EQ(dialog->ReadStoredMask(), 0x1) << "the greyed box keeps what was stored";
}

TEST_F(FilterDlgFixture, shouldKeepTheKnownBitsOfAStoredMaskAndReadOtherTextAsZero) {
  const struct {
    const char *Desc;
    const char *Value; ///< null: no value under the key
    // Text that is not wholly digits counts as 0. Of a number the low nine bits are kept: 513 is
    // 512 + 1 and gives 0x1, 1023 gives 0x1FF. The last value is a power of ten plus 64; that
    // power is a multiple of 512, so 0x40 remains although the number fits no integer type.
    int Mask;          ///< as read, and as OK stores it again
  } Cases[] = {
      {"absent", nullptr, 0},
      {"empty", "", 0},
      {"not a number", "all", 0},
      {"a number and more", "12x", 0},
      {"two numbers", "3 4", 0},
      {"negative", "-1", 0},
      {"a blank first", " 3", 0},
      {"only an unknown bit", "512", 0},
      {"an unknown bit beside a known one", "513", 0x1}, // 0x201
      {"every bit of a longer mask", "1023", 0x1FF},
      {"beyond any integer type", "10000000000000000000000000000000000000064", 0x40},
  };
  for (const auto &c : Cases) {
    if (c.Value)
      Store(c.Value);
    else {
      // Store cannot be used for this case, as it writes a line for the key whatever the value.
      Settings.WriteFile(Repository, "ZULPreferences 1\nColumns=1&2\n");
      ZULSysPreferenceRepository::Reset();
    }
    ZULPLMListFrameFilterDlg *dialog = Make(0x3F);
    EXPECT_EQ(dialog->ReadStoredMask(), c.Mask) << c.Desc;
    // The restored boxes must agree with the mask bit for bit, the greyed one included.
    for (const char *name : AllBoxes)
      EXPECT_EQ(Box(dialog, name)->IsChecked(), (c.Mask & maskBitOf(name)) != 0)
          << c.Desc << ": " << name;
    // OK without any click writes the cleaned value back, so text such as 12x is replaced by 0 in
    // the file while the other preference stays.
    Answer(dialog, true);
    const std::string file = Settings.ReadFile(Repository);
    EXPECT_NE(file.find("Columns=1&2\n"), std::string::npos) << c.Desc << ": " << file;
    EXPECT_NE(file.find(std::string(Key) + "=" + std::to_string(c.Mask) + "\n"), std::string::npos)
        << c.Desc << ": " << file;
    dialog->Release();
  }
}

TEST_F(FilterDlgFixture, shouldReadAndStoreThroughTheRepositoryOfTheMomentAfterTheSettingsReset) {
  // Given a dialog open over a stored mask
  Store("1");
  // The stored 1 checks the greyed box here, and it stays checked when the file changes below.
  ZULPLMListFrameFilterDlg *dialog = Make(0x3F);
  // When the settings layer forgets its repositories and the file changes
  Store("64");
  // Then the dialog reads and writes the repository the layer has now
  EXPECT_EQ(dialog->ReadStoredMask(), 0x40);
  dialog->SetVisibility(ZULDlgShow);
  // The new mask comes from the boxes, not from the file: 0x100 from this click and 0x1 from the
  // greyed box make 257. The 64 in the file was never restored into a box, so it is not part of
  // the sum.
  Box(dialog, "ExcludCKB")->Click(true);
  Answer(dialog, true);
  const std::string file = Settings.ReadFile(Repository);
  EXPECT_NE(file.find(std::string(Key) + "=257\n"), std::string::npos) << file;
  EXPECT_NE(file.find("Columns=1&2\n"), std::string::npos) << file;
  EXPECT_EQ(dialog->ReadStoredMask(), 0x101);
  dialog->Release();
}

TEST_F(FilterDlgFixture, shouldReportACorruptFileAndNeverOverwriteIt) {
  const std::string corrupt = "ZULPreferences 1\nColumns=1&2\nno equals sign\n";
  Settings.WriteFile(Repository, corrupt);
  ZULSysPreferenceRepository::Reset();
  // Capturing starts before the dialog is made, because the file is read, and its fault reported,
  // while the dialog is being constructed.
  testing::internal::CaptureStderr();
  ZULPLMListFrameFilterDlg *dialog = Make(0x3F);
  const std::string reported = testing::internal::GetCapturedStderr();
  EXPECT_NE(reported.find(Settings.FileOf(Repository) + ":3:"), std::string::npos) << reported;
  dialog->SetVisibility(ZULDlgShow);
  Box(dialog, "ModifCKB")->Click(true);
  Answer(dialog, true);
  EXPECT_EQ(dialog->GetVisibility(), ZULDlgHide) << "OK still answers";
  // The whole text is compared, so neither a new mask nor a rewritten header would go unnoticed.
  EXPECT_EQ(Settings.ReadFile(Repository), corrupt);
}

TEST_F(FilterDlgFixture, shouldNeverUncheckWhenRestoringAndKeepTheBoxesAfterCancel) {
  Store("64"); // modified objects
  ZULPLMListFrameFilterDlg *dialog = Make(0x3F);
  dialog->SetVisibility(ZULDlgShow);
  // This click and the next move the boxes away from the stored 0x40: ModifCKB is cleared and
  // RPortCKB, 0x10, is checked.
  Box(dialog, "ModifCKB")->Click(false);
  Box(dialog, "RPortCKB")->Click(true);
  Answer(dialog, false);
  EXPECT_EQ(dialog->GetVisibility(), ZULDlgHide);
  EXPECT_EQ(dialog->ReadStoredMask(), 0x40) << "Cancel stores nothing";
  // Restoring checks the boxes whose bits are stored and leaves the others alone. ModifCKB comes
  // back and RPortCKB stays, so the boxes now stand for 0x50 while 0x40 is stored.
  dialog->RestoreFilterState();
  EXPECT_TRUE(Box(dialog, "ModifCKB")->IsChecked()) << "the stored bit is checked again";
  EXPECT_TRUE(Box(dialog, "RPortCKB")->IsChecked()) << "restoring never unchecks";
}

TEST_F(FilterDlgFixture, shouldNameItsOwnResourceFileAndItsBasesAndTakeItsTitleFromIt) {
  ZULPLMListFrameFilterDlg *dialog = Make();
  // Supplies the name to compare with: level 1 of the filter dialog must equal level 0 of its base
  // class.
  ZULDlgDialog base(nullptr, ZULString("Base"));
  EXPECT_STREQ(dialog->GetResourceFilename(0), "ZULPLMListFrameFilterDlg");
  EXPECT_EQ(dialog->GetShownTitle().Str(), "Filter the Save Scope");
  EXPECT_EQ(
      dynamic_cast<ZULDialog *>(dialog->FindChild(ZULString("IDD_PTFRM")))->GetShownTitle().Str(),
      "Products");
  EXPECT_EQ(Box(dialog, "RInstCKB")->GetShownTitle().Str(), "Instances") << "inside its group";
  EXPECT_STREQ(dialog->GetResourceFilename(1), base.GetResourceFilename(0));
}

/// A save command that reads, when the list is refilled, what was stored.
struct FilteringFrame : ZULTestListFrm {
  explicit FilteringFrame(ZULDialog *parent) : ZULTestListFrm(parent, nullptr, nullptr) {
    // The member hides the constant of the same name, hence the :: here and in OnRefreshVisu.
    Repository[0] = ::Repository;
    Key[0] = ::Key;
    // Offers all six kinds, so no bit for a kind without a box is added to the mask.
    FilterB = 0x3F;
  }
  std::vector<int> MasksAtRefill;
  // Reads the mask from the repository and not from the dialog, so a refill that came before the
  // store would record the old value.
  void OnRefreshVisu(ZULCommand *, ZULNotification *, void *) override {
    ZULSysPreferenceRepository *r =
        ZULSysPreferenceRepository::GetPreferenceRepository(::Repository);
    // Stays -1 if there is no repository, which no valid mask can be mistaken for.
    int mask = -1;
    if (r)
      r->ReadPreference(::Key, &mask, 1);
    MasksAtRefill.push_back(mask);
  }
  using ZULPLMListFrm::CreateCommandButtonFrame;
  using ZULPLMListFrm::OnFilter;
  ZULPLMListFrameFilterDlg *FilterDlg() const { return _FilterDlg; }
};

TEST_F(FilterDlgFixture, shouldShowFromTheFrameAndRefillAfterTheMaskIsStored) {
  FilteringFrame frame(Root);
  // Must come before CreateCommandButtonFrame, which makes the dialog when the filter command is
  // asked for; until then OnFilter has to cope with a null pointer.
  frame.OnFilter(nullptr, nullptr, nullptr);
  EXPECT_EQ(frame.FilterDlg(), nullptr) << "no dialog, nothing to show";
  ZULDlgFrame *toolbar = nullptr;
  const int filterCommand = 0x100;
  frame.CreateCommandButtonFrame(Root, toolbar, filterCommand, nullptr, 0);
  ZULPLMListFrameFilterDlg *dialog = frame.FilterDlg();
  ASSERT_NE(dialog, nullptr);
  // The dialog belongs to the frame, although Root is what CreateCommandButtonFrame was given as
  // parent.
  EXPECT_EQ(dialog->GetFather(), &frame);
  frame.OnFilter(nullptr, nullptr, nullptr);
  EXPECT_EQ(dialog->GetVisibility(), ZULDlgShow);
  // ExcludCKB gives 0x100, and the deleted objects without a box add 0x80, which makes the 0x180
  // expected at the refill.
  Box(dialog, "ExcludCKB")->Click(true);
  dialog->PressOK();
  // The frame's level has no box for deleted objects: they stay shown.
  EXPECT_EQ(frame.MasksAtRefill, std::vector<int>{0x180}) << "the refill sees the new mask";

  // Each pass shows the dialog again, so both ways out start from a visible dialog. The record
  // keeps its single entry from OK.
  for (bool cancel : {true, false}) {
    frame.OnFilter(nullptr, nullptr, nullptr);
    cancel ? dialog->PressCancel() : dialog->Close();
    EXPECT_EQ(dialog->GetVisibility(), ZULDlgHide);
  }
  EXPECT_EQ(frame.MasksAtRefill.size(), 1u) << "Cancel and the close box refill nothing";
}

} // namespace
