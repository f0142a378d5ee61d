// Notification handling: what the plug-in does when the host reports an insert,
// a wrap, Edit Attributes and the other events it asked for, played as the user
// does them in the stand-in.
#include <string>
#include <vector>

#include "bk_attreditor.h"
#include "bk_attrrules.h"
#include "bk_dialogs.h"
#include "bk_main.h"
#include "bk_settings.h"
#include "hb_dialogs.h"
#include "hb_lists.h"
#include "hb_strings.h"
#include "host_fixture.h"

namespace {

// A chapter with one paragraph; Para has a required attribute and carries one
// its definition does not declare (Old), Note has none, Box only one.
const char kChapter[] = R"(<?xml version="1.0"?>
<fm-document version="1">
  <element-definitions>
    <element-definition name="Chapter" type="1" />
    <element-definition name="Para" type="1">
      <attribute name="Id" type="7" required="yes" />
      <attribute name="Status" type="1" />
    </element-definition>
    <element-definition name="Note" type="1" />
    <element-definition name="Box" type="1">
      <attribute name="Status" type="1" />
    </element-definition>
  </element-definitions>
  <flow name="A" main="yes">
    <element tag="Chapter">
      <element tag="Para">
        <attribute name="Status"><value>s1</value></attribute>
        <attribute name="Old"><value>x</value></attribute>
        <text>Some words here</text>
      </element>
      <element tag="Box" />
    </element>
  </flow>
</fm-document>
)";

class Notify : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    ASSERT_EQ(F_ApiClientInit(), 0);
    for (IntT note : kRequestedNotifications) F_ApiNotification(note, True);
    gCustomEditorEnabled = 1;
    gEditorOnInsert = 1;
    gAutoPopulate = 0;
    fdk::host::addStandInClient("Pathloom", 0);
    writeFile("C:\\a.fm", kChapter);
    writeFile("C:\\b.fm", kChapter);
    a_ = fdk::host::userOpen("C:\\a.fm");
    ASSERT_NE(a_, 0u);
  }
  void TearDown() override {
    gCustomEditorEnabled = 0;
    gEditorOnInsert = 0;
    HostTest::TearDown();
  }

  F_ObjHandleT element(F_ObjHandleT doc, const char *path) {
    std::string fault;
    F_ObjHandleT e = fdk::host::elementAt(doc, path, fault);
    EXPECT_NE(e, 0u) << fault;
    return e;
  }
  IntT option(F_ObjHandleT doc) { return F_ApiGetInt(0, doc, FP_NewElemAttrEditing); }

  F_ObjHandleT a_ = 0;
};

// The host's own new-element option (1491) is off between the pre- and the
// post-notification while the modal editor replaces the host's dialog, and is
// given back after, whatever the option was; "never" leaves it alone. "As the
// host does" opens the editor for required attributes when the option was on.
TEST_F(Notify, InsertAndWrapSwitchTheHostsOptionOffAndBack) {
  fdk::host::setResourceDir(HB_RESOURCES_DIR "/dialogs");
  struct {
    IntT customEditor, editorOnInsert, option;
    bool hostDialog;           // the host's own attribute dialog opened for the new element
    const char *tag = "Note";  // the new element (Para has a required attribute)
    bool editor = false;       // the modal editor opened
  } cases[] = {
      {1, 1, 1, false},
      {1, 3, 1, false},
      {1, 4, 1, false},
      {1, 5, 1, true},
      {0, 1, 1, true},
      {1, 1, 0, false},
      {1, 5, 0, false},
      {1, 4, 1, false, "Para", true},
      {1, 4, 0, false, "Para", false},
  };
  for (const auto &c : cases) {
    for (bool wrap : {false, true}) {
      SCOPED_TRACE(testing::Message() << "editor " << c.customEditor << " mode " << c.editorOnInsert
                                      << " option " << c.option << (wrap ? " wrap " : " insert ") << c.tag);
      gCustomEditorEnabled = c.customEditor;
      gEditorOnInsert = c.editorOnInsert;
      F_ApiSetInt(0, a_, FP_NewElemAttrEditing, c.option);
      fdk::host::transcript().clear();
      if (c.editor)
        fdk::host::dialogAction(BK_EDITOR_RESOURCE, {fdk::host::DialogAction::Click, ED_OK, 0, ""});
      if (wrap) {
        ASSERT_EQ(fdk::host::userSelectText(element(a_, "/Chapter/Para"), 0, 4), "");
        ASSERT_EQ(fdk::host::userWrap(c.tag), "");
      } else {
        ASSERT_EQ(fdk::host::userSelectElement(element(a_, "/Chapter/Para"), fdk::host::SelectPlace::After),
                  "");
        ASSERT_EQ(fdk::host::userInsert(c.tag), "");
      }
      EXPECT_EQ(transcript("attribute-dialog").size(), c.hostDialog ? 1u : 0u);
      EXPECT_EQ(transcript("dialog-open").size(), c.editor ? 1u : 0u);
      EXPECT_EQ(fdk::host::pendingAnswers(), 0u);
      EXPECT_EQ(option(a_), c.option);
      auto messages = fdk::host::clientMessages("Pathloom");
      ASSERT_FALSE(messages.empty());
      EXPECT_EQ(messages.back(), wrap ? "BKMessage_WrappedElement" : "BKMessage_InsertedElement");
    }
  }
}

// The saved option belongs to its document and lives until its own
// post-notification: an insertion the host abandoned does not make the next one
// save the 0 set for it, and a post-notification without a pre-notification, or
// for another document, gives no document a value that was not its own.
TEST_F(Notify, TheSavedOptionIsPerDocumentAndPending) {
  F_ObjHandleT b = fdk::host::userOpen("C:\\b.fm");
  ASSERT_NE(b, 0u);
  F_ObjHandleT para = element(a_, "/Chapter/Para");
  F_ApiSetInt(0, a_, FP_NewElemAttrEditing, 1);
  F_ApiSetInt(0, b, FP_NewElemAttrEditing, 2);

  fdk::host::notify(FA_Note_PreInsertElement, a_, "Note", 0);  // abandoned: no 53 follows
  EXPECT_EQ(option(a_), 0);
  fdk::host::notify(FA_Note_PreInsertElement, a_, "Note", 0);
  fdk::host::notify(FA_Note_PostInsertElement, b, "Para", static_cast<int>(element(b, "/Chapter/Para")));
  EXPECT_EQ(option(b), 2);  // b had no insertion pending
  fdk::host::notify(FA_Note_PostInsertElement, a_, "Para", static_cast<int>(para));
  EXPECT_EQ(option(a_), 1);

  F_ApiSetInt(0, a_, FP_NewElemAttrEditing, 3);  // the user changes it later
  fdk::host::notify(FA_Note_PostWrapElement, a_, "Para", static_cast<int>(para));
  EXPECT_EQ(option(a_), 3);
}

// The user opening a document or book that is open already brings it to the
// front, shown, as the active one; no file is read, so the plug-in hears of no
// open (its post-open steps would run again over the user's edits). Opened off
// screen, it stays as it is.
TEST_F(Notify, OpeningAnOpenFileBringsItToTheFrontWithoutOpenNotifications) {
  writeFile("C:\\c.fm", kChapter);
  writeFile("C:\\m.book", "<fm-book version=\"1\"><component type=\"file\" path=\"a.fm\"/></fm-book>");
  struct {
    const char *path;
    bool firstHidden, againHidden;
    IntT shown;
    bool inFront;
  } cases[] = {
      {"C:\\c.fm", false, false, 1, true},   {"C:\\c.fm", true, false, 1, true},
      {"C:\\c.fm", false, true, 1, false},   {"C:\\c.fm", true, true, 0, false},
      {"C:\\m.book", false, false, 1, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.path << (c.firstHidden ? " hidden" : "") << " then "
                                    << (c.againHidden ? "hidden" : "shown"));
    F_ObjHandleT first = fdk::host::userOpen(c.path, c.firstHidden);
    ASSERT_NE(first, 0u);
    F_ObjHandleT b = fdk::host::userOpen("C:\\b.fm");
    ASSERT_EQ(F_ApiGetId(0, 0, FP_ActiveDoc), b);
    fdk::host::transcript().clear();
    EXPECT_EQ(fdk::host::userOpen(c.path, c.againHidden), first);
    EXPECT_EQ(transcript("notify"), std::vector<std::string>{});
    EXPECT_EQ(transcript("open"), std::vector<std::string>{});
    EXPECT_EQ(F_ApiGetInt(0, first, FP_IsOnScreen), c.shown);
    bool book = FO_KindOf(first) == FO_Book;
    EXPECT_EQ(F_ApiGetId(0, 0, book ? FP_ActiveBook : FP_ActiveDoc) == first, c.inFront);
    F_ApiClose(first, FF_CLOSE_MODIFIED);
  }
}

// Edit Attributes (3917): with the modal editor on, the host's own dialog is
// cancelled and Pathloom hears of the change; with it off the host's dialog
// opens and nothing is sent.
TEST_F(Notify, EditAttributesReplacesTheHostsDialogOnlyWithTheEditorOn) {
  for (IntT customEditor : {0, 1}) {
    SCOPED_TRACE(customEditor);
    gCustomEditorEnabled = customEditor;
    fdk::host::transcript().clear();
    ASSERT_EQ(fdk::host::userSelectElement(element(a_, "/Chapter/Para"), fdk::host::SelectPlace::Whole), "");
    ASSERT_EQ(fdk::host::userFunction(FC_EditAttributes), "");
    EXPECT_EQ(transcript("attribute-dialog").size(), customEditor ? 0u : 1u);
    EXPECT_EQ(transcript("function-cancelled").size(), customEditor ? 1u : 0u);
    EXPECT_EQ(fdk::host::clientMessages("Pathloom").size(), customEditor ? 1u : 0u);
  }
}

// The modal editor at work, from the plug-in's dialog resources.
class NotifyEditor : public Notify {
 protected:
  using Action = fdk::host::DialogAction;
  void SetUp() override {
    Notify::SetUp();
    fdk::host::setResourceDir(HB_RESOURCES_DIR "/dialogs");
    hb_gAbort = 0;
  }
  void TearDown() override {
    FreeAttrSettings(&gAttrRules);
    gEditorDlg = hb_DlgCloseIfOpen(gEditorDlg);
    gAutoPopulate = 0;
    Notify::TearDown();
  }
  static void act(const char *resource, Action::Kind kind, int item, int value = 0) {
    fdk::host::dialogAction(resource, Action{kind, item, value, ""});
  }
  // The values of an element's attribute, "(absent)" when it carries none.
  std::string values(F_ObjHandleT elem, const char *name) {
    F_AttributesT attrs = F_ApiGetAttributes(a_, elem);
    std::string found = "(absent)";
    for (UIntT i = 0; i < attrs.len; ++i) {
      if (!F_StrEqual(attrs.val[i].name, name)) continue;
      found.clear();
      for (UIntT v = 0; v < attrs.val[i].values.len; ++v) found += attrs.val[i].values.val[v];
    }
    F_ApiDeallocateAttributes(&attrs);
    return found;
  }
};

// Cancel in the editor takes the new element away again: an inserted one is
// deleted, a wrapping one unwrapped with its text where it was; OK keeps it.
TEST_F(NotifyEditor, CancelTakesTheNewElementAway) {
  for (bool wrap : {false, true}) {
    for (int button : {ED_CANCEL, ED_OK}) {
      SCOPED_TRACE(testing::Message() << (wrap ? "wrap" : "insert") << " button " << button);
      std::string before = fdk::host::elementTree(a_);
      if (wrap)
        ASSERT_EQ(fdk::host::userSelectText(element(a_, "/Chapter/Para"), 0, 4), "");
      else
        ASSERT_EQ(fdk::host::userSelectElement(element(a_, "/Chapter/Para"), fdk::host::SelectPlace::After),
                  "");
      act(BK_EDITOR_RESOURCE, Action::Click, button);
      ASSERT_EQ(wrap ? fdk::host::userWrap("Para") : fdk::host::userInsert("Para"), "");
      EXPECT_EQ(transcript("dialog-open").size(), 1u);
      EXPECT_EQ(fdk::host::pendingAnswers(), 0u);
      std::string after = fdk::host::elementTree(a_);
      if (button == ED_CANCEL)
        EXPECT_EQ(after, before);
      else
        EXPECT_NE(after, before);
      if (button == ED_OK) {
        F_ApiClose(a_, FF_CLOSE_MODIFIED);  // start again from the file
        a_ = fdk::host::userOpen("C:\\a.fm");
      }
      fdk::host::transcript().clear();
    }
  }
}

// Cancel after Edit Attributes puts back the values from before, but never an
// attribute the user deleted in the editor; an editor that was not shown writes
// nothing back, whatever an earlier dialog was answered, so the values filled
// in stay.
TEST_F(NotifyEditor, CancelAfterEditAttributes) {
  F_ObjHandleT para = element(a_, "/Chapter/Para");
  FreeAttrSettings(&gEditorParms);
  ASSERT_EQ(PopulateParms(a_, para), 1);
  int old = -1;
  for (UIntT i = 0; i < gEditorParms.count; ++i)
    if (F_StrEqual(gEditorParms.items[i].name, "Old")) old = static_cast<int>(i);
  FreeAttrSettings(&gEditorParms);
  ASSERT_GE(old, 0);
  act(BK_EDITOR_RESOURCE, Action::Select, ED_NAMES, old);
  act(BK_EDITOR_RESOURCE, Action::Click, ED_DELETE_ATTR);
  act(BK_DELETE_ATTR_RESOURCE, Action::Click, DA_OK);
  act(BK_EDITOR_RESOURCE, Action::Click, ED_CANCEL);
  ASSERT_EQ(fdk::host::userSelectElement(para, fdk::host::SelectPlace::Whole), "");
  ASSERT_EQ(fdk::host::userFunction(FC_EditAttributes), "");
  EXPECT_EQ(values(para, "Old"), "(absent)");
  EXPECT_EQ(values(para, "Status"), "s1");

  // Box's one attribute is kept from the editor, so it is not shown; the rule
  // still fills it.
  gAttrRules = AttrParmsT{1, 1, 0, 0, static_cast<AttrParmT *>(F_Alloc(sizeof(AttrParmT), 0))};
  gAttrRules.items[0] = AttrParmT{};
  gAttrRules.items[0].name = hb_StrNew("Status ((all elements))");
  gAttrRules.items[0].active = 1;
  gAttrRules.items[0].restrict = 1;
  hb_StringsAppend(&gAttrRules.items[0].values, "Draft");
  gAutoPopulate = 1;
  hb_gDialogConfirmed = 0;  // an earlier dialog was cancelled
  F_ObjHandleT box = element(a_, "/Chapter/Box");
  ASSERT_EQ(fdk::host::userSelectElement(box, fdk::host::SelectPlace::Whole), "");
  ASSERT_EQ(fdk::host::userFunction(FC_EditAttributes), "");
  EXPECT_EQ(transcript("dialog-open").size(), 2u);  // the editor and the delete question, once
  EXPECT_EQ(values(box, "Status"), "Draft");

  // Edit Attributes fills only empty values; Cancel also takes back what it filled.
  gAttrRules.items[0].restrict = 0;
  gCustomEditorEnabled = 0;
  ASSERT_EQ(fdk::host::userSelectElement(para, fdk::host::SelectPlace::Whole), "");
  ASSERT_EQ(fdk::host::userFunction(FC_EditAttributes), "");
  EXPECT_EQ(values(para, "Status"), "s1");
  F_AttributeT emptied{const_cast<StringT>("Status"), {0, nullptr}, 0, 0};
  F_AttributesT status{1, &emptied};
  F_ApiSetAttributes(a_, para, &status);
  gCustomEditorEnabled = 1;
  act(BK_EDITOR_RESOURCE, Action::Click, ED_CANCEL);
  ASSERT_EQ(fdk::host::userFunction(FC_EditAttributes), "");
  EXPECT_EQ(fdk::host::pendingAnswers(), 0u);
  EXPECT_EQ(values(para, "Status"), "");
}

}  // namespace
