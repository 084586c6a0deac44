// The reference host's filter and exclude dialogs: the script commands that
// answer them, and the filter mask kept in the real preference repository
// from one run to the next.

#include "ZULDlgDialog.h"
#include "ZULHostSampleScope.h"
#include "ZULHostSavePanel.h"
#include "ZULHostSaveScope.h"
#include "ZULHostScript.h"
#include "ZULSysPreferenceRepository.h"
#include "ZULTestTempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Each test gets a temporary directory of its own, named by ZUL_SETTINGS_DIR, so what a panel
// stores lands in a private SavePanel.prefs. Run() stands for a program start, Script() feeds
// commands to the panel that Run() opened, and File() and WriteFile() look at or replace the
// stored text from outside. Run() must come before Script(), which dereferences Panel.
struct FilterDialogFixture : ::testing::Test {
  std::filesystem::path Dir = ZULMakeTempDir("zul-filter");
  // Declared before Panel, which is built on *Scope: members are destroyed in reverse order, so
  // the panel goes before the scope it was given.
  std::unique_ptr<ZULHostSaveScope> Scope;
  std::unique_ptr<ZULHostSavePanel> Panel;

  void SetUp() override {
    setenv("ZUL_SETTINGS_DIR", Dir.c_str(), 1);
    // The repository outlives a test within one process; without the reset this test could see
    // values read from an earlier directory.
    ZULSysPreferenceRepository::Reset();
  }
  void TearDown() override {
    // Closing the panel writes its preferences, so it comes while the variable and the directory
    // still stand; removing the directory comes last.
    Panel.reset();
    Scope.reset();
    ZULSysPreferenceRepository::Reset();
    unsetenv("ZUL_SETTINGS_DIR");
    std::filesystem::remove_all(Dir);
  }
  /// Starts the program afresh: the repository is read again from its file.
  void Run() {
    // The old panel closes before the reset, so that what it writes on closing is in the file when
    // the next panel reads it. It also has to go before the line below replaces its scope.
    Panel.reset();
    ZULSysPreferenceRepository::Reset();
    std::string error;
    Scope = ZULHostSaveScope::LoadText(ZULHostSampleScopeJson(), "scope.json", error);
    // ASSERT_TRUE returns from the function at once, which needs a void return type; it keeps the
    // next line from dereferencing an empty Scope.
    ASSERT_TRUE(Scope) << error;
    Panel = std::make_unique<ZULHostSavePanel>(*Scope, false);
  }
  // Runs the commands against the open panel and returns what they printed. With `error` the fault
  // is handed to the caller to compare; without it a fault fails the test, so plain calls need no
  // check of their own.
  std::string Script(const std::string &text, std::string *error = nullptr) {
    std::istringstream in(text);
    std::ostringstream out;
    std::string fault;
    ZULRunScript(in, "test.script", *Panel, out, fault);
    if (error)
      *error = fault;
    else
      EXPECT_EQ(fault, "") << out.str();
    return out.str();
  }
  // Gives the exact bytes of the file, or an empty string when there is none, because a stream
  // that did not open inserts nothing.
  std::string File() const {
    std::ifstream in(Dir / "SavePanel.prefs", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Replaces the whole file. The temporary stream closes at the end of the statement, so the text
  // is on disk before a following Run().
  void WriteFile(const std::string &text) const {
    std::ofstream(Dir / "SavePanel.prefs", std::ios::binary) << text;
  }
  static bool Has(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
  }
};

TEST_F(FilterDialogFixture, shouldKeepTheChosenMaskAtTheNextRun) {
  Run();
  const std::string shown = Script("filter\n");
  EXPECT_TRUE(Has(shown, "dialog \"Filter the Save Scope\" (WEDFilterPanel)")) << shown;
  EXPECT_TRUE(Has(shown, "[x] ModifCKB \"Modified objects\", row 4, column 0")) << shown;
  EXPECT_TRUE(Has(shown, "[x] PReferenceCKB \"References\", row 0, column 1, greyed")) << shown;
  // The dialog opened by the previous script is still open, since both scripts act on the same
  // Panel.
  const std::string confirmed = Script("check RInstCKB off\nok\n");
  EXPECT_TRUE(Has(confirmed, "filter mask = 503\n")) << confirmed; // 0x1FF without 0x8
  EXPECT_FALSE(Has(confirmed, "Rim_Geometry.1")) << "representation instances are hidden";
  // Read while the panel is still open: it must be ok that stored the mask, not the closing of the
  // panel.
  EXPECT_TRUE(Has(File(), "FilterMask=503\n")) << File();

  Run();
  // The list is printed before the dialog opens, which shows that the stored mask already filters
  // at the start.
  const std::string again = Script("show\nfilter\n");
  EXPECT_FALSE(Has(again, "Rim_Geometry.1")) << again;
  EXPECT_TRUE(Has(again, "[ ] RInstCKB")) << again;
  EXPECT_TRUE(Has(again, "[x] RPortCKB")) << again;
}

TEST_F(FilterDialogFixture, shouldRefillByAMaskChangedInTheRepositoryBehindThePanel) {
  // Given a panel that showed the list under the default mask
  Run();
  ASSERT_TRUE(Has(Script("show\n"), "Rim_Geometry.1"));
  // The order of the rows matters: one panel serves them all, so 503, 511, 503 makes the mask
  // differ from the previous one at each step, in both directions.
  const struct {
    const char *Desc;
    const char *Mask; ///< written through the repository
    bool Shown;       ///< whether the representation instance is listed after a refresh
  } Cases[] = {
      {"written without the dialog", "503", false},
      {"written back", "511", true},
      {"written again", "503", false},
  };
  for (const auto &c : Cases) {
    // When the mask changes without the filter dialog, then a refresh
    const ZULString mask(c.Mask);
    // Goes to the shared repository object and not to the file, so the open panel can notice the
    // change without a restart.
    ZULSysPreferenceRepository::GetPreferenceRepository("SavePanel")
        ->WritePreference("FilterMask", &mask);
    const std::string shown = Script("refresh\nshow\n");
    // Then the refill filters by the mask as it is now
    EXPECT_EQ(Has(shown, "Rim_Geometry.1"), c.Shown) << c.Desc << "\n" << shown;
  }
}

TEST_F(FilterDialogFixture, shouldShowEverythingForABadStoredMaskAndKeepTheOtherPreferences) {
  // strtoul would take "-3" and "+3" as numbers; here both count as bad, and the mask falls back
  // to 511, all nine bits set.
  const struct {
    const char *Desc;
    const char *Line; ///< the line of the mask in the file, or empty for none
  } Cases[] = {
      {"absent", ""},
      {"not a number", "FilterMask=all\n"},
      {"negative", "FilterMask=-3\n"},
      {"signed", "FilterMask=+3\n"},
  };
  for (const auto &c : Cases) {
    // Closed here and not left to Run(), which would do it after WriteFile() and put the last
    // case's preferences over this one's text.
    Panel.reset(); // the closing panel writes its repository
    // The Columns line is the bystander: it has to survive both the bad mask beside it and the
    // store that ok makes.
    WriteFile(std::string("ZULPreferences 1\nColumns=3&8\n") + c.Line);
    Run();
    const std::string out = Script("show\nfilter\n");
    EXPECT_TRUE(Has(out, "Rim_Geometry.1")) << c.Desc << ": everything is shown\n" << out;
    EXPECT_FALSE(Has(out, "[ ]")) << c.Desc << ": every box says so\n" << out;
    Script("ok\n");
    EXPECT_TRUE(Has(File(), "Columns=3&8\n")) << c.Desc << "\n" << File();
    EXPECT_TRUE(Has(File(), "FilterMask=511\n")) << c.Desc << "\n" << File();
  }
}

TEST_F(FilterDialogFixture, shouldKeepTheKnownBitsAndShowEveryKindWhoseBoxIsFixed) {
  // The product references' box is greyed and this level has no box for
  // deleted objects: both kinds show whatever the mask says.
  const struct {
    const char *Desc;
    // The stored mask is the known bits plus the two fixed kinds, 1 and 128. So 510 lacks only 1
    // and becomes 511; 513 is 512 + 1, loses 512 and gains 128, giving 129; 4096 loses its only
    // bit and ends as 129 too.
    const char *Mask;
    const char *Shown, *Hidden; ///< a row shown, a row hidden ("" for none)
    const char *Stored;         ///< the mask that ok stores
  } Cases[] = {
      {"product references hidden by the mask", "510", "Wheel [I_Product]", "", "511"},
      {"an unknown bit beside product references", "513", "Wheel [I_Product]", "Rim_Geometry.1",
       "129"},
      {"only unknown bits", "4096", "Wheel [I_Product]", "Rim_Geometry.1", "129"},
  };
  for (const auto &c : Cases) {
    Panel.reset(); // the closing panel writes its repository
    WriteFile(std::string("ZULPreferences 1\nFilterMask=") + c.Mask + "\n");
    Run();
    const std::string out = Script("show\nfilter\n");
    EXPECT_TRUE(Has(out, c.Shown)) << c.Desc << "\n" << out;
    // An empty text is found in any string, so the check must be left out when the case names no
    // hidden row.
    if (*c.Hidden) {
      EXPECT_FALSE(Has(out, c.Hidden)) << c.Desc << "\n" << out;
    }
    EXPECT_TRUE(Has(out, "[x] PReferenceCKB")) << c.Desc << ": the box says what shows\n" << out;
    Script("ok\n");
    EXPECT_TRUE(Has(File(), std::string("FilterMask=") + c.Stored + "\n")) << c.Desc << "\n"
                                                                           << File();
  }
}

TEST_F(FilterDialogFixture, shouldReportACorruptRepositoryAndLeaveItsFileAlone) {
  const std::string corrupt = "ZULPreferences 1\nColumns=3&8\nbroken line\n";
  WriteFile(corrupt);
  // Capturing starts before Run(), because the file is read, and its fault reported, while the
  // panel starts.
  testing::internal::CaptureStderr();
  Run();
  const std::string out = Script("filter\ncheck ModifCKB off\nok\n");
  Panel.reset(); // closing the panel stores the widths, or would
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(Has(out, "the filter mask is not stored\n")) << out;
  EXPECT_FALSE(Has(out, "SavePanel.prefs")) << "the fault is told once, as a message\n" << out;
  // The whole text is compared: neither the refused ok nor the closing of the panel may add a
  // second report. The 3 is the line without "=".
  EXPECT_EQ(errors, (Dir / "SavePanel.prefs").string() + ":3: no \"=\" between key and value\n");
  EXPECT_EQ(File(), corrupt);
}

TEST_F(FilterDialogFixture, shouldCancelWithoutStoringAndRefuseWhatAUserCannotDo) {
  Run();
  EXPECT_TRUE(Has(Script("filter\ncheck ModifCKB off\ncancel\n"), "cancelled WEDFilterPanel"));
  EXPECT_FALSE(Has(File(), "FilterMask")) << File();
  const struct {
    const char *Desc;
    const char *Script;
    const char *Error;
  } Cases[] = {
      {"no dialog open", "check ModifCKB on\n", "test.script:1: no dialog is open"},
      {"ok without a dialog", "ok\n", "test.script:1: no dialog is open to confirm"},
      {"cancel without a dialog", "cancel\n", "test.script:1: no dialog is open to cancel"},
      {"a greyed box", "filter\ncheck PReferenceCKB off\n",
       "test.script:2: \"PReferenceCKB\" is greyed: it cannot be changed"},
      {"no such box", "filter\ncheck Nothing on\n",
       "test.script:2: the dialog has no check button \"Nothing\""},
      {"bad state", "filter\ncheck ModifCKB yes\n", "test.script:2: usage: check BOX on|off"},
      {"filter with an argument", "filter now\n", "test.script:1: filter takes no argument"},
  };
  for (const auto &c : Cases) {
    // A fresh panel for each case: "filter" leaves a dialog open when the following command fails,
    // and the next case must not find it.
    Run();
    std::string error;
    Script(c.Script, &error);
    EXPECT_EQ(error, c.Error) << c.Desc;
  }
}

/// The save command as the toolbar and the menu reach it.
struct ToolbarCommand : ZULHostSaveCommand {
  using ZULHostSaveCommand::OnExclude;
  using ZULHostSaveCommand::ZULHostSaveCommand;
};

TEST_F(FilterDialogFixture, shouldConfirmAnExclusionFromTheToolbarThroughTheExcludeDialog) {
  Run();
  auto *root = new ZULDlgFrame(nullptr, ZULString("Panel"));
  auto *save = new ToolbarCommand(root, *Scope, ZULHostSavePanel::Level);
  // Built by hand, apart from the panel of Run(), so that OnExclude and the dialog can be reached
  // directly and not through script commands.
  save->BuildListView(800, 600);
  save->BuildToolbar();
  save->Initialize();
  save->FillFrame();
  ZULListPtrZULBaseUnknown chosen;
  // Chosen by id, so the test does not depend on the row where the object is listed.
  chosen.Append(Scope->Object(Scope->IndexOf("Bell.1"))->GetComponent());
  save->MakeRowSelected(chosen);

  save->OnExclude(nullptr, nullptr, nullptr);
  ZULDlgDialog *dialog = save->GetOpenDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->GetName(), "WEDExcludePanel");
  dialog->PressCancel();
  EXPECT_EQ(save->GetOpenDialog(), nullptr);
  EXPECT_TRUE(save->LastConfirmedExclusion().Roots.empty()) << "Cancel excludes nothing";

  // Nothing is selected again, so this also needs the selection to outlast the cancelled dialog.
  save->OnExclude(nullptr, nullptr, nullptr);
  save->GetOpenDialog()->PressOK();
  ASSERT_EQ(save->LastConfirmedExclusion().Roots.size(), 1u);
  EXPECT_EQ(save->LastConfirmedExclusion().Roots[0]->GetExclusionStatus(0, 0), 1);
  save->OnOK(nullptr, nullptr, nullptr);
  root->Release();
}

} // namespace
