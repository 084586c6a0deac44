// The smallest save command: two objects, every column, one row each; then
// one text of each shipped catalog and resource file, read through the
// platform, so that the install test sees where the texts come from.
#include "ZULDlgFrame.h"
#include "ZULMsgCatalog.h"
#include "ZULPLMIDHashTable.h"
#include "ZULPLMListFrameViewModel.h"
#include "ZULPLMListFrameVocabulary.h"
#include "ZULPLMListFrm.h"

#include <cstdio>
#include <string>

// Runs one save list from start to end and then looks up six shipped texts, returning 0 as exit
// code when both halves succeed. main builds two objects, their list and their number table and
// hands them to the command, which must be built, then initialized, then filled. During the fill
// the base class calls back into AddRow, which counts the row and passes it to the view model. The
// texts are read afterwards and need no frame.
extern "C" int QUORVEL_MXR2_INTERNAL_ZULPLMListFrame();

namespace {

class Part : public ZULIPLMListFrameObject {
public:
  // GetName hands out the address of this member, so a name pointer is good only while its part
  // lives.
  explicit Part(const char *name) : _Name(name) {}
  unsigned char HasAggregatedChildren() override { return 0; }
  int IsExclusionEligible() override { return 0; }
  int IsExcludable() override { return 0; }
  // A status of 1 marks the part as modified. With nothing modified, FillFrame would return 1 at
  // the level main passes, and main expects 0.
  int GetModificationStatus(int) override { return 1; }
  unsigned char IsDeleted(int) override { return 0; }
  unsigned char IsNew(int) override { return 0; }
  unsigned char IsFlagged(int, int) override { return 0; }
  int GetType() override { return 0; }
  ZULBaseUnknown *GetComponent() override { return this; }
  const ZULUnicodeString *GetName() override { return &_Name; }
  const ZULUnicodeString *GetLockText() override { return nullptr; }
  const ZULUnicodeString *GetVersion() override { return nullptr; }
  unsigned char IsNewVersion() override { return 0; }
  const ZULUnicodeString *GetMinorVersion() override { return nullptr; }
  const ZULUnicodeString *GetRevision() override { return nullptr; }
  unsigned char IsExclusionBlocked() override { return 0; }
  unsigned char IsSavedAsNew() override { return 0; }
  unsigned char IsSavedAsNewBranch() override { return 0; }
  const ZULUnicodeString *GetMaturity() override { return nullptr; }
  const ZULUnicodeString *GetCollabSpace() override { return nullptr; }
  const ZULUnicodeString *GetIconName() override { return nullptr; }
  int GetExclusionStatus(int, unsigned char) override { return 0; }
  const ZULListPtrZULIPLMListFrameObject *GetChildren() override { return nullptr; }
  const ZULListPtrZULIPLMListFrameObject *GetInstances() override { return nullptr; }
  const ZULListPtrZULIPLMListFrameObject *GetSubstitutes() override { return nullptr; }
  ZULIPLMListFrameObject *GetParentObject() override { return nullptr; }
  unsigned char IsRestrictedChild() override { return 0; }
  const ZULUnicodeString *GetTypeLabel() override { return nullptr; }
  const ZULUnicodeString *GetGel() override { return nullptr; }
  // An answer of 2 gives the part a row outright. An answer of 1 would make the row conditional,
  // and a part of type 0 would then be left out by default.
  int IsDisplayed(int, int, short) override { return 2; }
  void BeginFill() override {}

private:
  ZULUnicodeString _Name;
};

class SaveCommand : public ZULPLMListFrm {
public:
  using ZULPLMListFrm::ZULPLMListFrm;
  int Rows = 0;
  void Build() {
    ZULDialog *frame = nullptr;
    CreateListFrame(this, frame, 400, 300, "ZULPLMListFrm");
  }

protected:
  void GetPreferenceKey(int, ZULString &, ZULString &) override {}
  // Titles are matched to columns by place in the visible list, not by column index. Here the two
  // agree, because the loop appends the indexes in order from 0.
  void DefineColumns(const char *, const char *, ZULRawCollint &visible, ZULRawCollint &,
                     ZULUnicodeString *titles) override {
    for (int x = 0; x < ZULPLMColumnCount; ++x) {
      visible.Append(x);
      // The last argument is the text used when the catalog has none, so a column without an entry
      // is titled with its own id.
      titles[x] =
          ZULMsgCatalog::BuildMessage(ZULPLMListFrmCatalog, ZULPLMColumnId(x).Str().c_str(),
                                      nullptr, 0, ZULUnicodeString(ZULPLMColumnId(x).Str()));
    }
  }
  void GetFilterMasks(int &, int &) override {}
  void PrepareObjectList() override {}
  void SortObjectList() override {}
  long CustomizeInitialize() override { return 0; }
  void AddRow(const ZULUnicodeString &label, ZULIPLMListFrameObject *object, const int &,
              ZULListValZULBaseUnknown_var &, const unsigned char &child) override {
    // Counts calls, whatever the view model then does with the row; main expects two.
    ++Rows;
    _ViewModel->AddObjectToSave(object, label, ZULPLMIconModified, ZULPLMIconModifyObj, "",
                                ZULPLMIconNoLock, "", "", "", "", child);
  }
};

/// Prints one shipped text; false when the file or the key was not found.
bool printText(const char *file, const char *key, bool resource) {
  const ZULUnicodeString missing("<missing>");
  // Keeps the characters before the first dot: "ZULPLMListFrm.nls" gives "ZULPLMListFrm". The file
  // name must contain a dot, since the position found is used as the length.
  const std::string name(file, std::string(file).find('.'));
  ZULUnicodeString text = resource
                              ? ZULMsgCatalog::ResourceText(name.c_str(), key, missing)
                              : ZULMsgCatalog::BuildMessage(name.c_str(), key, nullptr, 0, missing);
  std::printf("%s %s: %s\n", file, key, text.Str().c_str());
  return text.Str() != missing.Str();
}

} // namespace

int main() {
  auto *a = new Part("Bracket"), *b = new Part("Bolt");
  ZULListPtrZULIPLMListFrameObject objects;
  objects.Append(a);
  objects.Append(b);
  ZULPLMIDHashTable table;
  // The numbers are the 1-based places of the parts in the list above.
  table.Insert(a, 1);
  table.Insert(b, 2);
  auto *panel = new ZULDlgFrame(nullptr, ZULString("Panel"));
  auto *command = new SaveCommand(panel, ZULString("Save"), &objects, &table, 14330);
  command->Build();
  command->Initialize();
  long filled = command->FillFrame();
  // Copied before the panel is released; nothing after that point touches the command.
  int rows = command->Rows;
  // The panel goes before the parts, so the parts and the names they lend out outlive it.
  panel->Release();
  a->Release();
  b->Release();
  // The marker is printed for the log and has no say in the exit code.
  std::printf("rows=%d fill=%ld marker=%d\n", rows, filled, QUORVEL_MXR2_INTERNAL_ZULPLMListFrame());
  bool found = true;
  const struct {
    const char *File, *Key;
  } Texts[] = {
      {"ZULPLMListFrm.nls", "MinorVersion"},
      {"ZULPLMListFrm.rsc", "Title"},
      {"ZULPLMListFrameExcludeDlg.nls", "Title"},
      {"ZULPLMListFrameExcludeDlg.rsc", "chkPropogote.Title"},
      {"ZULPLMListFrameFilterDlg.nls", "Title"},
      {"ZULPLMListFrameFilterDlg.rsc", "IDD_PTFRM.Title"},
  };
  // printText stands left of && so that it runs for every entry: after one missing text the rest
  // are still printed. The file ending picks the lookup, ".rsc" for resources and otherwise the
  // catalog.
  for (const auto &t : Texts)
    found = printText(t.File, t.Key, std::string(t.File).ends_with(".rsc")) && found;
  return rows == 2 && filled == 0 && found ? 0 : 1;
}
