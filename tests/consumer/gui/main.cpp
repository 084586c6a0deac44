// A host's own Qt application with two save panels over frames of its own,
// off screen: one in a dialog run with exec(), one in a dock of a main
// window run with show() and the application's exec(). Prints one line a
// check and exits with 1 when one fails.
#include "ZULDlgFrame.h"
#include "ZULGuiListModel.h"
#include "ZULGuiListWidget.h"
#include "ZULGuiSavePanel.h"
#include "ZULListView.h"
#include "ZULMsgCatalog.h"
#include "ZULPLMIDHashTable.h"
#include "ZULPLMListFrameViewModel.h"
#include "ZULPLMListFrameVocabulary.h"
#include "ZULPLMListFrm.h"

#include <QApplication>
#include <QDialog>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The least a host has to supply for a row: a name, itself as component, and two statuses. Texts,
// lists and parent are null and the flags are zero, so each tool is a plain row with no children,
// versions or lock.
class Tool : public ZULIPLMListFrameObject {
public:
  explicit Tool(const char *name) : _Name(name) {}
  // Points into the tool itself, so the result is valid only while the tool lives.
  const ZULUnicodeString *GetName() override { return &_Name; }
  ZULBaseUnknown *GetComponent() override { return this; }
  int IsDisplayed(int, int, short) override { return 2; }
  int GetModificationStatus(int) override { return 1; }
  unsigned char HasAggregatedChildren() override { return 0; }
  int IsExclusionEligible() override { return 0; }
  int IsExcludable() override { return 0; }
  unsigned char IsDeleted(int) override { return 0; }
  unsigned char IsNew(int) override { return 0; }
  unsigned char IsFlagged(int, int) override { return 0; }
  int GetType() override { return 0; }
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
  void BeginFill() override {}

private:
  ZULUnicodeString _Name;
};

// A host's frame that supplies its own columns and rows and leaves the rest of the work to the
// base class.
class ToolSave : public ZULPLMListFrm {
public:
  ToolSave(ZULDialog *parent, ZULListPtrZULIPLMListFrameObject *objects, ZULPLMIDHashTable *table)
      : ZULPLMListFrm(parent, "ToolSave", objects, table, 14330) {
    // The constructor creates the list inside the frame itself. The pointer it gets back is not
    // needed, as the panel reaches the list through the frame.
    ZULDialog *list = nullptr;
    CreateListFrame(this, list, 600, 400, "ZULPLMListFrm");
  }

protected:
  void GetPreferenceKey(int which, ZULString &repository, ZULString &key) override {
    repository = "ToolSavePanel";
    // 0 gives the filter's key, 1 the columns' and any other number the widths'. Both frames of
    // this program share these keys, since the repository name is fixed too.
    key = which == 0 ? "Filter" : which == 1 ? "Columns" : "Widths";
  }
  void DefineColumns(const char *, const char *, ZULRawCollint &visible, ZULRawCollint &,
                     ZULUnicodeString *titles) override {
    for (int x : {0, 3, 4}) {
      // The title goes to the index its column is about to take, so it must be written before the
      // column is appended. For column 3 the list holds one entry, the title goes to titles[1],
      // and then 3 becomes entry 1; the other order would shift the titles by one.
      titles[visible.Size()] =
          ZULMsgCatalog::BuildMessage(ZULPLMListFrmCatalog, ZULPLMColumnId(x).Str().c_str(),
                                      nullptr, 0, ZULUnicodeString(ZULPLMColumnId(x).Str()));
      visible.Append(x);
    }
  }
  // Leaves both masks as the caller set them.
  void GetFilterMasks(int &, int &) override {}
  void PrepareObjectList() override {}
  void SortObjectList() override {}
  long CustomizeInitialize() override { return 0; }
  // Adds one row for the object with the modified icon and passes the child mark on; the columns
  // this host has no data for get empty texts.
  void AddRow(const ZULUnicodeString &label, ZULIPLMListFrameObject *object, const int &,
              ZULListValZULBaseUnknown_var &, const unsigned char &child) override {
    _ViewModel->AddObjectToSave(object, label, ZULPLMIconModified, ZULPLMIconModifyObj, "", "", "",
                                "", "", "", child);
  }
};

/// A scope of three tools and its save command, built and filled.
struct Scope {
  explicit Scope(const char *prefix) {
    // Names and table values count from 1: with the prefix "Drill " the first tool is "Drill 1"
    // and is entered with 1. List and table are complete before the command is built on them.
    for (int k = 0; k < 3; ++k) {
      tools.push_back(new Tool((std::string(prefix) + std::to_string(k + 1)).c_str()));
      objects.Append(tools.back());
      table.Insert(tools.back(), k + 1);
    }
    dialog = new ZULDlgFrame(nullptr, ZULString("ToolPanel"));
    command = new ToolSave(dialog, &objects, &table);
    command->Initialize();
    command->FillFrame();
  }
  /// The frame goes: its dialog owns it.
  void Release() {
    if (dialog)
      dialog->Release();
    dialog = nullptr;
    command = nullptr;
  }
  // The frame has to go first, because it works on the tools, the list and the table. The tools
  // then lose the reference held since their creation, and the members go last.
  ~Scope() {
    Release();
    for (Tool *tool : tools)
      tool->Release();
  }
  std::vector<Tool *> tools;
  ZULListPtrZULIPLMListFrameObject objects;
  ZULPLMIDHashTable table;
  ZULDlgFrame *dialog = nullptr;
  ToolSave *command = nullptr;
};

int failures = 0;
void check(bool ok, const char *what) {
  std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
  // A false check counts as 1, and the run goes on, so one failure does not hide the results after
  // it.
  failures += !ok;
}

// The panel gets the frame's pointer while the scope keeps the frame, so the scope must not
// release it under a panel still in use. With a null parent the caller owns the panel.
ZULGuiSavePanel *panelOver(Scope &scope, QWidget *parent) {
  ZULGuiPanelParts parts;
  parts.Frame = scope.command;
  return new ZULGuiSavePanel(parts, parent);
}

void press(QWidget *to, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  // Both events can live on the stack because sendEvent delivers them before it returns. They go
  // straight to the widget, so no focus or active window is needed off screen.
  QKeyEvent down(QEvent::KeyPress, key, modifiers), up(QEvent::KeyRelease, key, modifiers);
  QApplication::sendEvent(to, &down);
  QApplication::sendEvent(to, &up);
}

int selectedRows(ZULGuiSavePanel *panel) {
  ZULListView *view = panel->ListModel()->View();
  int selected = 0;
  // A panel without a view skips the loop and counts as 0 rows selected.
  for (int r = 0; view && r < view->GetRowCount(); ++r)
    selected += view->IsRowSelected(r);
  return selected;
}

} // namespace

int main(int argc, char **argv) {
  // The platform is chosen when the application object is constructed, so this must come before
  // it; the program then runs on a machine without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Both settings are read before any panel exists and compared at the end, as a panel must not
  // change the host's application.
  const bool quitOnLast = QApplication::quitOnLastWindowClosed();
  const QPalette palette = QApplication::palette();

  // The scopes are declared before the window, so the window and the panel inside it are destroyed
  // first, while the saws' frame is still there.
  Scope drills("Drill "), saws("Saw ");
  // The second panel stays open in a dock while the first one's dialog runs.
  QMainWindow main;
  auto *dock = new QDockWidget("Saws", &main);
  main.setCentralWidget(new QLabel("The host's own work"));
  ZULGuiSavePanel *sawPanel = panelOver(saws, dock);
  dock->setWidget(sawPanel);
  main.addDockWidget(Qt::RightDockWidgetArea, dock);
  main.show();
  bool sawFinished = false, sawSaved = false;
  // Connected before the dialog runs, so an answer given to the wrong panel during the dialog
  // would show up in the checks after it.
  QObject::connect(sawPanel, &ZULGuiSavePanel::Finished, [&](bool saved) {
    sawFinished = true;
    sawSaved = saved;
  });

  {
    QDialog dialog(&main);
    auto *drillPanel = panelOver(drills, &dialog);
    (new QVBoxLayout(&dialog))->addWidget(drillPanel);
    bool drillCancelled = false;
    QObject::connect(drillPanel, &ZULGuiSavePanel::Finished,
                     [&](bool saved) { drillCancelled = !saved; });
    // The user selects every drill, then leaves the dialog with Esc.
    QTimer::singleShot(0, drillPanel, [&] {
      // A timer of 0 fires once the dialog's event loop runs, which is the only chance to press
      // keys, as exec() blocks until the dialog is answered. The Esc at the end is what lets
      // exec() return.
      press(drillPanel->List(), Qt::Key_A, Qt::ControlModifier);
      check(selectedRows(drillPanel) == 3, "ctrl+A in the dialog's panel selects its three rows");
      check(selectedRows(sawPanel) == 0, "the dock's panel keeps its own selection");
      press(drillPanel->List(), Qt::Key_Escape);
    });
    const int answer = dialog.exec();
    // The result and the flag are tested together right after exec(), so the panel must have sent
    // its answer by then and not later from the event loop.
    check(answer == QDialog::Rejected && drillCancelled,
          "Esc in the dialog cancels its panel before exec() returns");
    // The frame may go now, the panel still there inside the dialog.
    drills.Release();
  }

  // The dock's close box leaves its panel open; Save answers it.
  dock->close();
  check(!sawFinished && !sawPanel->IsFinished(), "closing the dock leaves its panel open");
  dock->show();
  // Queued now and run inside app.exec() below, for the same reason as in the dialog.
  QTimer::singleShot(0, sawPanel, [&] {
    press(sawPanel->List(), Qt::Key_Down);
    sawPanel->SaveButton()->click();
  });
  // Ends the loop below when the panel is answered. Slots run in the order they were connected, so
  // the flags are already set by the first connection when quit is called.
  QObject::connect(sawPanel, &ZULGuiSavePanel::Finished, &app, &QApplication::quit);
  app.exec();
  check(sawFinished && sawSaved, "Save in the dock's panel answers it, through app.exec()");
  // A panel let go of its frame before the frame goes, then destroyed.
  {
    Scope pliers("Pliers ");
    // No parent is given, so the smart pointer is the sole owner. It is declared after the scope
    // and would be destroyed before it even without the reset below.
    std::unique_ptr<ZULGuiSavePanel> late(panelOver(pliers, nullptr));
    late->show();
    QApplication::processEvents();
    // The panel must drop its frame before the release on the next line destroys it. The events
    // processed afterwards give a shown panel the chance to use a frame that is gone.
    late->Detach();
    pliers.Release();
    QApplication::processEvents();
    late.reset();
    // Getting here is the check: a use of the destroyed frame could end the program before this
    // line is printed.
    check(true, "a panel detached before its frame goes is destroyed after it");
  }
  check(QApplication::quitOnLastWindowClosed() == quitOnLast && QApplication::palette() == palette,
        "the application's settings are as they were");
  // Any number of failures becomes 1, as an exit status can be cut to eight bits and a raw count
  // of 256 would then read as success.
  return failures ? 1 : 0;
}
