// Notification handling: what the plug-in does when the host reports an insert,
// a wrap, Edit Attributes and the other events it asked for, played as the user
// does them in the stand-in.
#include <string>
#include <vector>

#include "bk_main.h"
#include "bk_settings.h"
#include "hb_lists.h"
#include "host_fixture.h"

namespace {

// A chapter with one paragraph; Para has a required attribute, Note none.
const char kChapter[] = R"(<?xml version="1.0"?>
<fm-document version="1">
  <element-definitions>
    <element-definition name="Chapter" type="1" />
    <element-definition name="Para" type="1">
      <attribute name="Id" type="7" required="yes" />
      <attribute name="Status" type="1" />
    </element-definition>
    <element-definition name="Note" type="1" />
  </element-definitions>
  <flow name="A" main="yes">
    <element tag="Chapter">
      <element tag="Para"><text>Some words here</text></element>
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
// given back after, whatever the option was; "never" leaves it alone.
TEST_F(Notify, InsertAndWrapSwitchTheHostsOptionOffAndBack) {
  struct {
    IntT customEditor, editorOnInsert, option;
    bool hostDialog;  // the host's own attribute dialog opened for the new element
  } cases[] = {
      {1, 1, 1, false}, {1, 3, 1, false}, {1, 4, 1, false}, {1, 5, 1, true},
      {0, 1, 1, true},  {1, 1, 0, false}, {1, 5, 0, false},
  };
  for (const auto &c : cases) {
    for (bool wrap : {false, true}) {
      SCOPED_TRACE(testing::Message() << "editor " << c.customEditor << " mode " << c.editorOnInsert
                                      << " option " << c.option << (wrap ? " wrap" : " insert"));
      gCustomEditorEnabled = c.customEditor;
      gEditorOnInsert = c.editorOnInsert;
      F_ApiSetInt(0, a_, FP_NewElemAttrEditing, c.option);
      fdk::host::transcript().clear();
      if (wrap) {
        ASSERT_EQ(fdk::host::userSelectText(element(a_, "/Chapter/Para"), 0, 4), "");
        ASSERT_EQ(fdk::host::userWrap("Note"), "");
      } else {
        ASSERT_EQ(fdk::host::userSelectElement(element(a_, "/Chapter/Para"), fdk::host::SelectPlace::After),
                  "");
        ASSERT_EQ(fdk::host::userInsert("Note"), "");
      }
      EXPECT_EQ(transcript("attribute-dialog").size(), c.hostDialog ? 1u : 0u);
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

}  // namespace
