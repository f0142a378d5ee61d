// Copy and paste markup: the attributes (and tag) of one element recorded by
// the copy commands and given to the selected elements by Paste Markup,
// checked in the saved document.
#include <string>
#include <vector>

#include "bk_commands.h"
#include "bk_markup.h"
#include "bk_settings.h"
#include "hb_elements.h"
#include "library_fixture.h"

namespace {

// Each test starts with the plug-in's client initialized and branches.fm open from a fresh copy of
// the fixture. Tests then copy markup from one element and paste it onto a selection.
class MarkupTest : public LibraryTest {
 protected:
  F_ObjHandleT doc = 0;
  void SetUp() override {
    LibraryTest::SetUp();
    skipLeakCheck();  // start-up values and the record live for the session
    // The client's start-up has to succeed before the host's first-initialization call, and the
    // fixture is written and opened after both.
    ASSERT_EQ(F_ApiClientInit(), 0);
    fdk::host::initialize(FA_Init_First);
    writeFile("C:\\Docs\\branches.fm", fixtureFile("branches.fm"));
    doc = openFile("C:\\Docs\\branches.fm");
    // gPasteEmptyValues is global and some tests set it, so it is reset to 0 here. The transcript
    // is cleared so start-up alerts never show up as the last alert.
    gPasteEmptyValues = 0;
    fdk::host::transcript().clear();
  }
  // Resolves a path such as "/Chapter/Section[2]/Note". If it fails, the failed expectation prints
  // the host's fault text and 0 is returned.
  F_ObjHandleT element(const std::string &path) {
    std::string fault;
    F_ObjHandleT e = fdk::host::elementAt(doc, path, fault);
    EXPECT_TRUE(e) << fault;
    return e;
  }
  void selectWhole(const std::string &path) {
    ASSERT_EQ(fdk::host::userSelectElement(element(path), fdk::host::SelectPlace::Whole), "");
  }
  // Select the siblings from `first` up to, not including, `stop` (0: to the end).
  void selectRun(F_ObjHandleT first, F_ObjHandleT stop) {
    // Both ends of the range name the same parent. The end child `stop` is excluded, and 0 there
    // runs the selection to the parent's last child.
    F_ElementRangeT r = {{F_ApiGetId(doc, first, FP_ParentElement), first, 0},
                         {F_ApiGetId(doc, first, FP_ParentElement), stop, 0}};
    F_ApiSetElementRange(0, doc, FP_ElementSelection, &r);
  }
  void copy(const std::string &path, bk_CommandT command) {
    selectWhole(path);
    ASSERT_TRUE(fdk::host::runCommand(command));
  }
  // The element tree of the document saved and opened again.
  std::string savedTree() {
    // Saving must return the same document. Closing and opening the file again makes the tree
    // reflect what was stored, not what is in memory.
    EXPECT_EQ(F_ApiSave(doc, "C:\\Docs\\branches.fm", nullptr, nullptr), doc);
    F_ApiClose(doc, FF_CLOSE_MODIFIED);
    doc = openFile("C:\\Docs\\branches.fm");
    return fdk::host::elementTree(doc);
  }
  std::string lastAlert() {
    auto alerts = transcript("alert");
    // Gives "" when no alert was shown.
    return alerts.empty() ? "" : alerts.back();
  }
};

TEST_F(MarkupTest, CopyAllMarkupRetagsASiblingRunWithTheValues) {
  copy("/Chapter/Section[2]/Note", BK_CMD_COPY_MARKUP);
  // The run from the Para up to Empty covers three siblings. Each one is retagged Note and takes
  // the recorded Audience and Kind, while Empty, the excluded end, keeps its own tag.
  selectRun(element("/Chapter/Section[2]/Para"), element("/Chapter/Section[2]/Empty"));
  ASSERT_TRUE(fdk::host::runCommand(BK_CMD_PASTE_MARKUP));
  std::string tree = savedTree();
  // The ID and the reference are never pasted; Status, not recorded with a
  // value, stays as it was.
  EXPECT_NE(tree.find("  Section\n"
                      "    Note Id=\"n1\" See=\"p1\" Audience=\"Admin\" Kind=\"Tip\"\n"
                      "      \"Mind the gap.\"\n"
                      "    Note Audience=\"Admin\" Status=\"Draft\" Kind=\"Tip\"\n"
                      "      \"First\"\n"
                      "    Note Audience=\"Admin\" Kind=\"Tip\"\n"
                      "      \"Second\"\n"
                      "    Note Audience=\"Admin\" Kind=\"Tip\"\n"
                      "      \"Third\"\n"
                      "    Empty\n"),
            std::string::npos)
      << tree;
}

TEST_F(MarkupTest, CopyAttributesKeepsTagsAndAddsNoAttributeTheTargetLacks) {
  copy("/Chapter/Section[2]/Note", BK_CMD_COPY_ATTRIBUTES);
  // The recorded list shows Status with no value ("(none)") and reports the tag as not applicable,
  // because Copy Attributes records no tag.
  EXPECT_EQ(
      lastAlert(),
      "type 3 \"-- HB Bramble Kit Message --\\n\\nRecorded markup:\\n\\nElement tag: (not applicable)\\n\\n"
      "Attributes:\\n\\n  Name:  Audience\\n  Values: Admin\\n               \\n"
      "  Name:  Kind\\n  Values: Tip\\n               \\n"
      "  Name:  Status\\n  Values: (none)\\n\\n\" -> OK (default)");
  struct Case {
    std::string target;
    std::string before, after;
  } cases[] = {
      // An insertion point inside a paragraph pastes onto that paragraph; its ID stays.
      {"/Chapter/Section/Para", "    Para Id=\"p1\"\n", "    Para Id=\"p1\" Audience=\"Admin\"\n"},
      // A section has no Audience and no Kind: nothing is added.
      {"/Chapter/Section/Section", "    Section\n", "    Section\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.target);
    // Each target's starting line is asserted first, so a change to the fixture fails here rather
    // than at the later search.
    ASSERT_NE(fdk::host::elementTree(doc).find(c.before), std::string::npos);
    ASSERT_EQ(fdk::host::userSelectText(element(c.target), 1, 1), "");
    ASSERT_TRUE(fdk::host::runCommand(BK_CMD_PASTE_MARKUP));
  }
  std::string tree = savedTree();
  for (const Case &c : cases) EXPECT_NE(tree.find(c.after), std::string::npos) << tree;
  // No Section anywhere may gain an Audience.
  EXPECT_EQ(tree.find("Section Audience"), std::string::npos) << tree;
}

TEST_F(MarkupTest, EmptyValuesArePastedOnlyWhenTheSettingSaysSo) {
  struct Case {
    IntT pasteEmpty;
    std::string after;
  } cases[] = {{0, "    Para Audience=\"Admin\" Status=\"Draft\"\n"}, {1, "    Para Audience=\"Admin\"\n"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.pasteEmpty);
    gPasteEmptyValues = c.pasteEmpty;
    copy("/Chapter/Section[2]/Note", BK_CMD_COPY_ATTRIBUTES);  // no Status
    selectWhole("/Chapter/Section[2]/Para");
    ASSERT_TRUE(fdk::host::runCommand(BK_CMD_PASTE_MARKUP));
    EXPECT_NE(fdk::host::elementTree(doc).find(c.after), std::string::npos) << fdk::host::elementTree(doc);
    // Reopening without saving gives the next case the fixture's values again.
    F_ApiClose(doc, FF_CLOSE_MODIFIED);
    doc = openFile("C:\\Docs\\branches.fm");
  }
}

TEST_F(MarkupTest, UntaggedTextIsNeverRetagged) {
  copy("/Chapter/Section[2]/Note", BK_CMD_COPY_MARKUP);
  // The first case selects from Emph to the end of the Para. The second selects the Para's
  // untagged first child up to Emph. Both are pasted before one save, and the expected tree shows
  // the Para and Emph retagged Note, the Para keeping Id "p1", and the text runs unchanged.
  F_ObjHandleT para = element("/Chapter/Section/Para");
  struct Case {
    std::string what;
    F_ObjHandleT first, stop;
  } cases[] = {
      // Emph and untagged text: only Emph is retagged.
      {"a run with untagged text", element("/Chapter/Section/Para/Emph"), 0},
      // Untagged text alone stands for its paragraph.
      {"untagged text alone", F_ApiGetId(doc, para, FP_FirstChildElement),
       element("/Chapter/Section/Para/Emph")},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    selectRun(c.first, c.stop);
    ASSERT_TRUE(fdk::host::runCommand(BK_CMD_PASTE_MARKUP));
  }
  std::string tree = savedTree();
  EXPECT_NE(tree.find("    Note Id=\"p1\" Audience=\"Admin\" Kind=\"Tip\"\n"
                      "      \"Plain and \"\n"
                      "      Note Audience=\"Admin\" Kind=\"Tip\"\n"
                      "        \"stressed\"\n"
                      "      \" text.\"\n"),
            std::string::npos)
      << tree;
}

TEST_F(MarkupTest, BeforeAnyCopyNothingIsRecordedOrPasted) {
  // Before any copy, nothing is recorded, a paste leaves the tree exactly as it was, and the
  // report lists no attributes.
  EXPECT_EQ(gMarkupRecorded, 0);
  EXPECT_EQ(gMarkupAttrs.len, 0u);
  std::string before = fdk::host::elementTree(doc);
  selectWhole("/Chapter/Section[2]/Para");
  ASSERT_TRUE(fdk::host::runCommand(BK_CMD_PASTE_MARKUP));
  EXPECT_EQ(fdk::host::elementTree(doc), before);
  ShowRecordedMarkup();
  EXPECT_NE(lastAlert().find("Element tag: (not applicable)\\n\\nAttributes:\\n\\n(none)\""),
            std::string::npos);
}

TEST_F(MarkupTest, CopyFromAnElementWithoutAttributesReportsNone) {
  // Title has no attributes, yet its tag is still recorded and reported.
  copy("/Chapter/Title", BK_CMD_COPY_MARKUP);
  EXPECT_NE(lastAlert().find("Element tag: Title\\n\\nAttributes:\\n\\n(none)\""), std::string::npos);
}

TEST_F(MarkupTest, WithoutASelectedElementTheUserIsToldAndTheRecordStays) {
  copy("/Chapter/Section[2]/Note", BK_CMD_COPY_MARKUP);
  std::string before = fdk::host::elementTree(doc);
  // An all-zero element range clears the selection. Both commands still run (true), but they only
  // alert, and the record and the tree are left unchanged.
  F_ElementRangeT none = {};
  F_ApiSetElementRange(0, doc, FP_ElementSelection, &none);
  struct Case {
    bk_CommandT command;
    std::string message;
  } cases[] = {{BK_CMD_COPY_ATTRIBUTES, "No element appears to be selected. Cannot copy."},
               {BK_CMD_PASTE_MARKUP, "No element appears to be selected. Cannot paste."}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.message);
    ASSERT_TRUE(fdk::host::runCommand(c.command));
    EXPECT_NE(lastAlert().find(c.message), std::string::npos);
  }
  EXPECT_STREQ(gMarkupTag, "Note");
  EXPECT_EQ(fdk::host::elementTree(doc), before);
}

TEST_F(MarkupTest, ATagTheTargetDocumentLacksLeavesTagsAndPastesAttributes) {
  // This document has no Note element, and its Para declares only Audience. The paste therefore
  // keeps the tag Para and adds Audience but not Kind.
  writeFile(
      "C:\\Docs\\other.fm",
      "<fm-document version=\"1\"><element-definitions>"
      "<element-definition name=\"Doc\" type=\"1\"/><element-definition name=\"Para\" type=\"1\">"
      "<attribute name=\"Audience\" type=\"0\"/></element-definition></element-definitions>"
      "<flow name=\"A\" main=\"yes\"><element tag=\"Doc\"><element tag=\"Para\"><text>x</text></element>"
      "</element></flow></fm-document>");
  copy("/Chapter/Section[2]/Note", BK_CMD_COPY_MARKUP);
  // Opened after the copy, so the record comes from branches.fm and the paste goes to this
  // document.
  F_ObjHandleT other = openFile("C:\\Docs\\other.fm");
  std::string fault;
  ASSERT_EQ(fdk::host::userSelectElement(fdk::host::elementAt(other, "/Doc/Para", fault),
                                         fdk::host::SelectPlace::Whole),
            "");
  ASSERT_TRUE(fdk::host::runCommand(BK_CMD_PASTE_MARKUP));
  EXPECT_EQ(fdk::host::elementTree(other), "Doc\n  Para Audience=\"Admin\"\n    \"x\"\n");
}

}  // namespace
