// Dialog windows, check buttons and option groups of the dialog toolkit, as
// a user drives them and as a program inspects them.

#include "ZULDialogStateChange.h"
#include "ZULDlgCheckButton.h"
#include "ZULDlgDialog.h"
#include "ZULDlgFrame.h"
#include "ZULDlgToolsOptionsFrame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// Records every notification it hears from the widgets it listens to.
struct Listener : ZULCommand {
  // The null father leaves a listener outside any widget tree, so no root takes it along: whoever
  // creates one ends it, by Release or by leaving its scope.
  Listener() : ZULCommand(nullptr, ZULString("Listener")) {}
  std::vector<std::string> Heard;
  // What is recorded is the text handed over when the callback was registered, not anything read
  // from the notification itself, so Heard tells which subscription fired.
  void Hear(ZULCommand *, ZULNotification *, void *data) {
    Heard.push_back(static_cast<const char *>(data));
  }
  void Listen(ZULCommand *sender, const char *notification) {
    // The callback data is a plain void pointer, hence the const_cast; Hear only reads it back as
    // text. The pointer itself is stored, so the text must outlive the subscription. The method
    // cast holds because the callback is registered on this same Listener.
    AddAnalyseNotificationCB(sender, notification, static_cast<ZULCommandMethod>(&Listener::Hear),
                             const_cast<char *>(notification));
  }
};

// Gives each test a fresh root and listener. Widgets built under Root go with it, so tests release
// by hand only what they created without a father.
struct ToolkitFixture : ::testing::Test {
  ZULDlgFrame *Root = new ZULDlgFrame(nullptr, ZULString("Root"));
  Listener *Ear = new Listener;
  ~ToolkitFixture() override {
    Root->Release();
    Ear->Release();
  }
};

TEST_F(ToolkitFixture, shouldAnswerADialogOnlyWhileItIsShown) {
  auto *dialog = new ZULDlgDialog(Root, ZULString("Question"), ZULDlgDialogOKCancelStyle);
  EXPECT_EQ(dialog->GetVisibility(), ZULDlgHide) << "a window starts hidden";
  EXPECT_EQ(dialog->GetStyle(), ZULDlgDialogOKCancelStyle);
  Ear->Listen(dialog, dialog->GetOKNotification());
  Ear->Listen(dialog, dialog->GetCancelNotification());
  Ear->Listen(dialog, dialog->GetCloseNotification());

  // Each call gives 1 when it is heard and 0 when it is not, so a sum of 0 means that all three
  // were refused.
  EXPECT_EQ(dialog->PressOK() + dialog->PressCancel() + dialog->Close(), 0);
  EXPECT_TRUE(Ear->Heard.empty()) << "nobody can answer a hidden window";

  dialog->SetVisibility(ZULDlgShow);
  // The dialog is shown once and then answered three times: an answer does not hide it, otherwise
  // PressCancel and Close would give 0 here as they did above.
  EXPECT_EQ(dialog->PressOK(), 1);
  EXPECT_EQ(dialog->PressCancel(), 1);
  EXPECT_EQ(dialog->Close(), 1);
  EXPECT_EQ(Ear->Heard,
            (std::vector<std::string>{ZULDlgDialogOKNotification, ZULDlgDialogCancelNotification,
                                      ZULDlgDialogCloseNotification}));
}

TEST_F(ToolkitFixture, shouldPassANotificationOnToTheFatherOnly) {
  auto *dialog = new ZULDlgDialog(Root, ZULString("Question"));
  // The two subscriptions sit on different commands on purpose: OK on the father, Cancel on the
  // dialog. SendToFather must reach the first and miss the second, although both belong to the
  // same listener.
  Ear->Listen(Root, ZULDlgDialogOKNotification);
  Ear->Listen(dialog, ZULDlgDialogCancelNotification);
  EXPECT_EQ(dialog->SendToFather(ZULDlgDialogOKNotification), 1);
  EXPECT_EQ(dialog->SendToFather(ZULDlgDialogCancelNotification), 0)
      << "what is registered on the dialog itself is not the father's";
  EXPECT_EQ(dialog->SendToFather(nullptr), 0);
  // Without a father there is nobody to pass the notification to, so the answer is 0. No root
  // takes this dialog along either, hence its own Release.
  auto *orphan = new ZULDlgDialog(nullptr, ZULString("Orphan"));
  EXPECT_EQ(orphan->SendToFather(ZULDlgDialogOKNotification), 0);
  orphan->Release();
  EXPECT_EQ(Ear->Heard, std::vector<std::string>{ZULDlgDialogOKNotification});
}

TEST_F(ToolkitFixture, shouldChangeACheckButtonAsTheProgramAsks) {
  auto *box = new ZULDlgCheckButton(Root, ZULString("Box"));
  Ear->Listen(box, ZULDlgCheckButtonModifyNotification);
  EXPECT_EQ(box->GetState(), ZULDlgUncheck);
  box->SetState(ZULDlgCheck, 0);
  EXPECT_TRUE(box->IsChecked());
  EXPECT_TRUE(Ear->Heard.empty()) << "notify 0 is silent";
  // The box is already checked by the silent call above, so this call changes no state and the
  // single entry in Heard comes from the notify argument alone.
  box->SetState(ZULDlgCheck, 1);
  EXPECT_EQ(Ear->Heard.size(), 1u) << "notify 1 tells even when nothing changed";
  // A value that is neither check nor uncheck is dropped whole: the state stays, and even notify 1
  // tells nobody, so the count remains 1.
  box->SetState(7, 1);
  EXPECT_EQ(box->GetState(), ZULDlgCheck) << "not a check state";
  EXPECT_EQ(Ear->Heard.size(), 1u);
}

TEST_F(ToolkitFixture, shouldLetTheUserClickOnlyABoxThatIsSensitiveAndShown) {
  const struct {
    const char *Desc;
    int Sensitivity, Visibility;
    bool Reacts;
  } Cases[] = {
      {"sensitive and shown", ZULDlgSensitivityOn, ZULDlgShow, true},
      {"greyed", ZULDlgSensitivityOff, ZULDlgShow, false},
      {"hidden", ZULDlgSensitivityOn, ZULDlgHide, false},
  };
  for (const auto &c : Cases) {
    auto *box = new ZULDlgCheckButton(Root, ZULString(c.Desc));
    // A listener for each case starts its count at zero, so one case's clicks cannot show up in
    // the next.
    Listener ear;
    ear.Listen(box, ZULDlgCheckButtonModifyNotification);
    box->SetSensitivity(c.Sensitivity);
    box->SetVisibility(c.Visibility);
    EXPECT_EQ(box->Click(true), c.Reacts ? 1 : 0) << c.Desc;
    EXPECT_EQ(box->IsChecked(), c.Reacts) << c.Desc;
    // Clicks towards the state the box already has. The box that reacted is checked by now and is
    // clicked to true; the greyed and hidden ones are still unchecked and are clicked to false.
    EXPECT_EQ(box->Click(c.Reacts), 0) << c.Desc << ": a click that changes nothing";
    EXPECT_EQ(ear.Heard.size(), c.Reacts ? 1u : 0u) << c.Desc;
  }
}

TEST_F(ToolkitFixture, shouldGroupOptionsInAnInnerFrameOfTheGroup) {
  auto *group = new ZULDlgToolsOptionsFrame(Root, ZULString("Group"), ZULString("I_Icon"));
  ZULDlgFrame *options = group->GetOptionsFrame();
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(options->GetFather(), group);
  // The inner frame's name is the group's name with "Options" appended, here "Group" giving
  // "GroupOptions".
  EXPECT_EQ(options->GetName(), "GroupOptions");
  EXPECT_EQ(group->GetIconName(), "I_Icon");
  auto *box = new ZULDlgCheckButton(options, ZULString("Inside"));
  // The search goes deeper than direct children: the box lies three levels down, below Root, Group
  // and GroupOptions.
  EXPECT_EQ(Root->FindChild(ZULString("Inside")), box) << "found through the group";
}

} // namespace

namespace {

/// Records the widget changes a root publishes.
struct StateWatcher : ZULCommand {
  StateWatcher() : ZULCommand(nullptr, ZULString("Watcher")) {}
  std::vector<std::string> Seen;
  void Hear(ZULCommand *sender, ZULNotification *notification, void *) {
    auto *change = dynamic_cast<ZULDialogStateChange *>(notification);
    // A failed ASSERT leaves only this callback, not the test, but it keeps the null change from
    // being used below.
    ASSERT_NE(change, nullptr);
    const ZULDialog *widget = change->GetWidget();
    const bool sensitivity = change->GetAspect() == ZULDialogStateChange::Aspect::Sensitivity;
    // The sender is the command subscribed to and the widget is the one that changed. The new
    // state is read from the widget, so it must be set before the event is published: greying Box
    // gives "Root: Box sensitive 0".
    Seen.push_back(
        sender->GetName().Str() + ": " + widget->GetName().Str() +
        (sensitivity
             ? " sensitive " + std::to_string(widget->GetSensitivity() == ZULDlgSensitivityOn)
             : " shown " + std::to_string(widget->GetVisibility() == ZULDlgShow)));
  }
};

TEST_F(ToolkitFixture, shouldPublishEachChangeOfSensitivityAndVisibilityUpTheTree) {
  auto *group = new ZULDlgFrame(Root, ZULString("Group"));
  auto *box = new ZULDlgCheckButton(group, ZULString("Box"));
  auto *watcher = new StateWatcher;
  // Only Root is subscribed to, so a change of Box, two levels down, is seen only if it travels up
  // through Group.
  watcher->AddAnalyseNotificationCB(Root, ZULDialogStateChangedEvent,
                                    static_cast<ZULCommandMethod>(&StateWatcher::Hear), nullptr);

  box->SetSensitivity(ZULDlgSensitivityOff);
  box->SetSensitivity(ZULDlgSensitivityOff); // no change: nothing to redraw
  // Hiding the group publishes one change, for the group itself and none for the box inside; the
  // box still publishes its own changes afterwards.
  group->SetVisibility(ZULDlgHide);
  box->SetSensitivity(ZULDlgSensitivityOn);

  EXPECT_EQ(watcher->Seen, (std::vector<std::string>{"Root: Box sensitive 0", "Root: Group shown 0",
                                                     "Root: Box sensitive 1"}));
  watcher->Release();
}

} // namespace

namespace {

/// Records, by address, the commands it heard go.
struct GoneWatcher : ZULCommand {
  GoneWatcher() : ZULCommand(nullptr, ZULString("GoneWatcher")) {}
  std::vector<const void *> Gone;
  // The sender is on its way out, so only its address is kept, to be compared later and never
  // followed.
  void Hear(ZULCommand *sender, ZULNotification *, void *) { Gone.push_back(sender); }
  void Watch(ZULCommand *command) {
    AddAnalyseNotificationCB(command, ZULCommandDestroyedEvent,
                             static_cast<ZULCommandMethod>(&GoneWatcher::Hear), nullptr);
  }
};

TEST(CommandDestroyedTest, shouldTellEachSubscriberOnceAFatherBeforeTheChildrenItTakesWithIt) {
  auto *root = new ZULDlgFrame(nullptr, ZULString("Root"));
  auto *inner = new ZULDlgFrame(root, ZULString("Inner"));
  auto *box = new ZULDlgCheckButton(inner, ZULString("Box"));
  auto *first = new GoneWatcher;
  auto *second = new GoneWatcher;
  auto *early = new GoneWatcher;
  for (GoneWatcher *w : {first, second, early})
    w->Watch(box);
  // Only this watcher listens to both root and box, so its list alone shows the order in which
  // they go.
  first->Watch(root);
  // A subscriber that went first is not called back.
  early->Release();
  // A change of state is no going.
  box->SetSensitivity(ZULDlgSensitivityOff);
  EXPECT_TRUE(first->Gone.empty());

  // The addresses are noted while both widgets exist, because the one Release below ends the whole
  // tree: root, inner and box.
  const void *rootAt = root, *boxAt = box;
  root->Release();

  EXPECT_EQ(first->Gone, (std::vector<const void *>{rootAt, boxAt}));
  EXPECT_EQ(second->Gone, (std::vector<const void *>{boxAt}));
  // The publishers left nothing on the subscribers to clean up.
  first->Release();
  second->Release();
}

} // namespace
