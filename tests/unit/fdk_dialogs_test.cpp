// The stand-in's dialogs: resources read from files, items and their
// properties, and the scripted user playing modal and modeless dialogs.
#include <fstream>
#include <string>
#include <vector>

#include <fdk/fdk_client.h>

#include "host_fixture.h"
#include "list_helpers.h"

namespace {

using fdk::host::DialogAction;

// A client that records every dialog event and can keep a dialog open or open
// another one from its handler.
struct Recorder {
  static inline std::vector<std::string> events;
  static inline int stayUpOnItem = -100;
  static inline F_ObjHandleT nested = 0;
  static void dialogEvent(IntT dlgNum, IntT itemNum, IntT) {
    events.push_back(std::to_string(dlgNum) + ":" + std::to_string(itemNum));
    if (itemNum == stayUpOnItem) F_ApiReturnValue(FR_DialogStayUp);
    if (nested && itemNum == 7) {
      F_ObjHandleT inner = nested;
      nested = 0;
      F_ApiModalDialog(2, inner);
    }
  }
  static void none(IntT) {}
  static void notify(IntT note, F_ObjHandleT, StringT text, IntT) {
    events.push_back("note " + std::to_string(note) + " " + (text ? text : ""));
  }
};

class Dialogs : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    fdk::host::setResourceDir(std::string(HB_FIXTURES_DIR) + "/dialogs");
    Recorder::events.clear();
    Recorder::stayUpOnItem = -100;
    Recorder::nested = 0;
    FdkClientCallbacksT callbacks{Recorder::none, Recorder::none, Recorder::dialogEvent, Recorder::notify,
                                  17};
    fdk_RegisterClient(&callbacks);
  }
  F_ObjHandleT item(F_ObjHandleT dlg, int n) { return F_ApiDialogItemId(dlg, n); }
  void act(DialogAction::Kind kind, int n, int value = 0, std::string text = "") {
    fdk::host::dialogAction("test_options", DialogAction{kind, n, value, std::move(text)});
  }
};

TEST_F(Dialogs, ResourcesAndItems) {
  F_ObjHandleT dlg = F_ApiOpenResource(FO_DialogResource, "TEST_OPTIONS");  // any case
  ASSERT_NE(dlg, 0u);
  EXPECT_EQ(FO_KindOf(dlg), FO_DialogResource);
  EXPECT_EQ(F_ApiGetInt(0, dlg, FP_DlgItemCount), 12);
  EXPECT_EQ(takeString(F_ApiGetString(0, dlg, FP_Label)), "Options");
  EXPECT_EQ(F_ApiGetInt(0, dlg, FP_DlgShown), 0);
  struct Case {
    int n;
    int kind, state;
    const char *label;
  } cases[] = {{0, FO_DlgButton, 0, "OK"},
               {2, FO_DlgCheckBox, 1, "Open the editor"},
               {3, FO_DlgRadioButton, 1, "Left"},
               {5, FO_DlgScrollList, -1, ""},
               {8, FO_DlgBox, 0, ""},
               {9, FO_DlgTriBox, 2, "Mixed"},
               {10, FO_DlgTitledList, -1, ""}};
  for (const auto &c : cases) {
    EXPECT_EQ(FO_KindOf(item(dlg, c.n)), c.kind) << c.n;
    EXPECT_EQ(F_ApiGetInt(dlg, item(dlg, c.n), FP_DlgState), c.state) << c.n;
    EXPECT_EQ(takeString(F_ApiGetString(dlg, item(dlg, c.n), FP_Label)), c.label) << c.n;
  }
  EXPECT_EQ(takeStrings(F_ApiGetStrings(dlg, item(dlg, 5), FP_DlgLabels)), (Items{"Alpha", "Beta", "Gamma"}));
  EXPECT_EQ(takeString(F_ApiGetString(dlg, item(dlg, 6), FP_DlgText)), "initial");
  EXPECT_EQ(F_ApiGetInt(dlg, item(dlg, 11), FP_DlgSensitive), 0);
  EXPECT_EQ(item(dlg, 12), 0u);
  // Radio buttons of a group are exclusive when set through the API too.
  F_ApiSetInt(dlg, item(dlg, 4), FP_DlgState, 1);
  EXPECT_EQ(F_ApiGetInt(dlg, item(dlg, 3), FP_DlgState), 0);
  F_ObjHandleT check = item(dlg, 2);
  EXPECT_EQ(F_ApiClose(dlg, 0), FE_Success);
  EXPECT_FALSE(F_ApiObjectValid(0, check));

  EXPECT_EQ(F_ApiOpenResource(FO_DialogResource, "NoSuchDialog"), 0u);
  EXPECT_EQ(FA_errno, FE_NotFound);
  EXPECT_EQ(F_ApiOpenResource(FO_DialogResource, "broken"), 0u);
  EXPECT_EQ(transcript("resource-failed"), (Items{"broken.dlg: line 3: item 2 should be item 1"}));
  EXPECT_EQ(fdk::host::takeErrors().size(), 1u);
}

TEST_F(Dialogs, ModalDialogPlaysTheQueuedActions) {
  F_ObjHandleT dlg = F_ApiOpenResource(FO_DialogResource, "Test_Options");
  act(DialogAction::Click, 2);  // the check box turns off
  act(DialogAction::Click, 4);  // the other radio button
  act(DialogAction::Select, 5, 1);
  act(DialogAction::Type, 6, 0, "typed");
  act(DialogAction::DoubleClick, 10, 1);
  act(DialogAction::Click, 0);  // OK closes it
  act(DialogAction::Click, 1);  // left for the next time
  EXPECT_EQ(F_ApiModalDialog(3, dlg), FE_Success);
  EXPECT_EQ(Recorder::events, (Items{"3:2", "3:4", "3:5", "3:6", "3:10", "3:0"}));
  // The values stay readable after the dialog closed.
  EXPECT_EQ(F_ApiGetInt(dlg, item(dlg, 2), FP_DlgState), 0);
  EXPECT_EQ(F_ApiGetInt(dlg, item(dlg, 3), FP_DlgState), 0);
  EXPECT_EQ(F_ApiGetInt(dlg, item(dlg, 4), FP_DlgState), 1);
  EXPECT_EQ(F_ApiGetInt(dlg, item(dlg, 5), FP_DlgState), 1);
  EXPECT_EQ(takeString(F_ApiGetString(dlg, item(dlg, 6), FP_DlgText)), "typed");
  EXPECT_EQ(F_ApiGetInt(0, dlg, FP_DlgShown), 0);
  EXPECT_EQ(transcript("dialog-open"), (Items{"Test_Options as 3 modal"}));
  EXPECT_EQ(transcript("dialog-event")[4], "Test_Options item 10 double-click 1");
  // Shown again, it takes the action left over.
  EXPECT_EQ(F_ApiModalDialog(3, dlg), FE_Success);
  EXPECT_EQ(Recorder::events.back(), "3:1");
  EXPECT_TRUE(fdk::host::takeErrors().empty());
  F_ApiClose(dlg, 0);
}

TEST_F(Dialogs, StayingUpNestingAndRunningOut) {
  F_ObjHandleT outer = F_ApiOpenResource(FO_DialogResource, "Test_Options");
  F_ObjHandleT inner = F_ApiOpenResource(FO_DialogResource, "Test_Options");
  Recorder::stayUpOnItem = 0;  // OK keeps the dialog open
  Recorder::nested = inner;    // an event on item 7 opens the inner dialog
  act(DialogAction::Click, 0);
  act(DialogAction::Set, 7, 0);
  act(DialogAction::Click, 1);                // closes the inner one (it asks first)
  act(DialogAction::Click, 11);               // insensitive: refused, reported
  act(DialogAction::Set, FV_DlgCloseBox, 1);  // the close box can only be clicked: refused, reported
  act(DialogAction::Click, FV_DlgCloseBox);
  EXPECT_EQ(F_ApiModalDialog(3, outer), FE_Success);
  EXPECT_EQ(Recorder::events, (Items{"3:0", "3:7", "2:1", "3:-1"}));
  auto errors = fdk::host::takeErrors();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("item 11"), std::string::npos);
  EXPECT_NE(errors[1].find("item -1 set 1"), std::string::npos);
  // With nothing queued the dialog is closed and the run faulted, not hung.
  EXPECT_EQ(F_ApiModalDialog(3, outer), FE_Success);
  EXPECT_EQ(fdk::host::takeErrors().size(), 1u);
  F_ApiClose(inner, 0);
  F_ApiClose(outer, 0);
}

TEST_F(Dialogs, ModelessDialogTakesActionsAtOnce) {
  F_ObjHandleT dlg = F_ApiOpenResource(FO_DialogResource, "Test_Options");
  EXPECT_EQ(F_ApiModelessDialog(9, dlg), FE_Success);
  EXPECT_EQ(F_ApiGetInt(0, dlg, FP_DlgShown), 1);
  act(DialogAction::Select, 5, 2);
  EXPECT_EQ(Recorder::events, (Items{"9:5"}));
  act(DialogAction::Click, 0);  // a button leaves a modeless dialog up
  EXPECT_EQ(F_ApiGetInt(0, dlg, FP_DlgShown), 1);
  act(DialogAction::Click, FV_DlgCloseBox);
  EXPECT_EQ(Recorder::events, (Items{"9:5", "9:0", "9:-1"}));
  EXPECT_EQ(F_ApiGetInt(0, dlg, FP_DlgShown), 0);
  EXPECT_EQ(F_ApiClose(dlg, 0), FE_Success);
  EXPECT_EQ(transcript("dialog-close"), (Items{"Test_Options", "Test_Options (released)"}));
}

// Re-creating a dialog tells the plug-in with 127 and the resource name, and
// leaves an open modeless dialog of that resource as it was, with what the user
// typed in it: no copy, nothing closed.
TEST_F(Dialogs, RecreationNotifiesAndKeepsAnOpenDialog) {
  EXPECT_FALSE(fdk::host::recreateDialog("Test_Options"));  // not asked for
  F_ApiNotification(FA_Note_Dialog_Create, True);
  F_ObjHandleT dlg = F_ApiOpenResource(FO_DialogResource, "Test_Options");
  ASSERT_EQ(F_ApiModelessDialog(9, dlg), FE_Success);
  act(DialogAction::Type, 6, 0, "typed");
  EXPECT_TRUE(fdk::host::recreateDialog("test_options"));
  EXPECT_EQ(Recorder::events, (Items{"9:6", "note 127 test_options"}));
  EXPECT_EQ(F_ApiGetInt(0, dlg, FP_DlgShown), 1);
  EXPECT_EQ(takeString(F_ApiGetString(0, item(dlg, 6), FP_DlgText)), "typed");
  EXPECT_EQ(fdk::host::openDialogResources(), (Items{"Test_Options"}));
  EXPECT_EQ(F_ApiClose(dlg, 0), FE_Success);
  EXPECT_EQ(fdk::host::openDialogResources(), Items{});
}

// A dialog's place (properties 33 and 34, from the resource's position line);
// a drop-down list attached to a text box fills it when the user chooses; label
// changes of a shown dialog are what the user sees change.
TEST_F(Dialogs, PlaceDropDownsAndLabelChanges) {
  fdk::host::setResourceDir(root().string());
  std::ofstream(root() / "Combo.dlg")
      << "title \"Combo\"\nposition 150 40\nitem 0 text \"\"\n"
         "item 1 list labels \" \" \"One\" \"Two\" fills 0\nitem 2 label \"L\"\n";
  std::ofstream(root() / "Bad.dlg") << "item 0 text \"\"\nitem 1 label fills 0\n";
  F_ObjHandleT dlg = F_ApiOpenResource(FO_DialogResource, "combo");
  EXPECT_EQ(F_ApiGetInt(0, dlg, FP_WindowX), 150);
  EXPECT_EQ(F_ApiGetInt(0, dlg, FP_WindowY), 40);
  F_ApiSetInt(0, dlg, FP_WindowX, 7);
  EXPECT_EQ(F_ApiGetInt(0, dlg, FP_WindowX), 7);
  F_ApiSetString(dlg, item(dlg, 2), FP_Label, "before");  // not shown: not recorded
  EXPECT_EQ(F_ApiModelessDialog(9, dlg), FE_Success);
  fdk::host::dialogAction("Combo", DialogAction{DialogAction::Select, 1, 2, "", 0});
  EXPECT_EQ(takeString(F_ApiGetString(dlg, item(dlg, 0), FP_DlgText)), "Two");
  fdk::host::dialogAction("Combo",
                          DialogAction{DialogAction::Select, 1, 5, "", 0});  // past the end: the text stays
  EXPECT_EQ(takeString(F_ApiGetString(dlg, item(dlg, 0), FP_DlgText)), "Two");
  F_ApiSetInt(dlg, item(dlg, 1), FP_DlgState, 1);  // the plug-in's own choice fills nothing
  EXPECT_EQ(takeString(F_ApiGetString(dlg, item(dlg, 0), FP_DlgText)), "Two");
  F_ApiSetString(dlg, item(dlg, 2), FP_Label, "after");
  F_ApiSetString(dlg, item(dlg, 2), FP_Label, "after");  // unchanged: not recorded again
  F_ApiSetString(0, dlg, FP_Label, "Title");
  EXPECT_EQ(transcript("dialog-label"), (Items{"Combo item 2 \"after\"", "Combo title \"Title\""}));
  F_ApiClose(dlg, 0);
  // Only lists fill a text box.
  EXPECT_EQ(F_ApiOpenResource(FO_DialogResource, "Bad"), 0u);
  EXPECT_EQ(transcript("resource-failed"), (Items{"Bad.dlg: line 2: unknown word \"fills\""}));
  fdk::host::takeErrors();
}

}  // namespace
