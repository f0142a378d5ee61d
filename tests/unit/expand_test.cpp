// Expand and collapse: the Structure View display of a document's elements
// through the plug-in's commands, in document and book mode, the sublevel
// commands, the attribute displays, the bracket toggle, and Ctrl+A.
#include <functional>
#include <string>
#include <vector>

#include "bk_commands.h"
#include "bk_expand.h"
#include "bk_settings.h"
#include "hb_elements.h"
#include "library_fixture.h"

namespace {

using Paths = std::vector<std::string>;

class ExpandCollapseTest : public LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    skipLeakCheck();  // start-up values live for the session
    // F_ApiClientInit must return 0 before the host is initialised; any other result stops the
    // test.
    ASSERT_EQ(F_ApiClientInit(), 0);
    fdk::host::initialize(FA_Init_First);
    writeFile("C:\\Docs\\branches.fm", fixtureFile("branches.fm"));
    fdk::host::setResourceDir(HB_RESOURCES_DIR "/dialogs");  // the status dialog of book mode
    // The transcript is cleared last, so each test only sees entries from its own actions.
    fdk::host::transcript().clear();
  }
  // Resolves a path such as /Chapter/Section[2] to an element; when none is found the test fails
  // with the host's message and 0 is returned.
  F_ObjHandleT element(F_ObjHandleT doc, const std::string &path) {
    std::string fault;
    F_ObjHandleT e = fdk::host::elementAt(doc, path, fault);
    EXPECT_TRUE(e) << fault;
    return e;
  }
  // Collect the paths of the tagged elements below `e` (from `path`) whose
  // property has the value, in document order; a tag's [n] only from 2 on.
  void collect(F_ObjHandleT doc, F_ObjHandleT e, const std::string &path, IntT property, IntT value,
               Paths &out) {
    // An element is added before its children, which gives document order.
    if (F_ApiGetInt(doc, e, property) == value) out.push_back(path);
    // seen counts each tag already met among this element's children, for the [n] suffixes.
    std::vector<std::pair<std::string, int>> seen;
    for (F_ObjHandleT c = F_ApiGetId(doc, e, FP_FirstChildElement); c;
         c = F_ApiGetId(doc, c, FP_NextSiblingElement)) {
      std::string tag = takeString(F_ApiGetString(doc, F_ApiGetId(doc, c, FP_ElementDef), FP_Name));
      // Children without a definition name, such as text, are skipped together with their
      // branches.
      if (tag.empty()) continue;
      int n = 1;
      // Children Note, Para, Para, Para give n of 1, 1, 2, 3: paths .../Note, .../Para,
      // .../Para[2] and .../Para[3].
      for (auto &[t, count] : seen)
        if (t == tag) n = ++count;
      if (n == 1) seen.push_back({tag, 1});
      collect(doc, c, path + "/" + tag + (n > 1 ? "[" + std::to_string(n) + "]" : ""), property, value, out);
    }
  }
  Paths collapsed(F_ObjHandleT doc) {
    Paths out;
    // Collecting starts at /Chapter, so the paths are those of the main flow's tree.
    collect(doc, element(doc, "/Chapter"), "/Chapter", FP_ElementIsCollapsed, 1, out);
    return out;
  }
  Paths withAttrDisplay(F_ObjHandleT doc, IntT display) {
    Paths out;
    collect(doc, element(doc, "/Chapter"), "/Chapter", FP_AttrDisplay, display, out);
    return out;
  }
  // Set a display property on every element of the main flow.
  void setAll(F_ObjHandleT doc, IntT property, IntT value) {
    F_ObjHandleT root = element(doc, "/Chapter");
    // The walk is enabled and set to go downward before the loop; it ends on 0 or when hb_WalkNext
    // comes back to the root.
    hb_gWalkEnabled = 1;
    hb_gWalkStep = hb_WALK_DOWN;
    // The root is set on its own, since the walk starts at its first child.
    F_ApiSetInt(doc, root, property, value);
    for (F_ObjHandleT e = F_ApiGetId(doc, root, FP_FirstChildElement); e && e != root;
         e = hb_WalkNext(doc, e))
      F_ApiSetInt(doc, e, property, value);
  }
  void selectWhole(F_ObjHandleT doc, const std::string &path) {
    // The host returns an empty string when the user-level selection succeeds.
    ASSERT_EQ(fdk::host::userSelectElement(element(doc, path), fdk::host::SelectPlace::Whole), "");
  }
};

// Every element of the fixture, collapsed.
const Paths kAll = {"/Chapter",
                    "/Chapter/Title",
                    "/Chapter/Section",
                    "/Chapter/Section/Title",
                    "/Chapter/Section/Para",
                    "/Chapter/Section/Para/Emph",
                    "/Chapter/Section/Section",
                    "/Chapter/Section/Section/Title",
                    "/Chapter/Section/Section/Para",
                    "/Chapter/Section[2]",
                    "/Chapter/Section[2]/Note",
                    "/Chapter/Section[2]/Para",
                    "/Chapter/Section[2]/Para[2]",
                    "/Chapter/Section[2]/Para[3]",
                    "/Chapter/Section[2]/Empty"};
// The first section's branch: the section and every element below it.
const Paths kFirstSection = {"/Chapter/Section",
                             "/Chapter/Section/Title",
                             "/Chapter/Section/Para",
                             "/Chapter/Section/Para/Emph",
                             "/Chapter/Section/Section",
                             "/Chapter/Section/Section/Title",
                             "/Chapter/Section/Section/Para"};

TEST_F(ExpandCollapseTest, CommandsOnTheSelectionSetTheBranchOrTheWholeTree) {
  struct Case {
    bk_CommandT command;
    bool startCollapsed;
    std::string selected;
    Paths collapsedAfter;
  } cases[] = {
      // The selected element and everything below it, never its siblings.
      {BK_CMD_COLLAPSE_ELEMENTS, false, "/Chapter/Section", kFirstSection},
      {BK_CMD_COLLAPSE_WHOLE_TREE, false, "/Chapter/Section/Section/Para", kAll},
      {BK_CMD_EXPAND_WHOLE_TREE, true, "/Chapter/Section[2]/Para", {}},
      {BK_CMD_EXPAND_ELEMENTS,
       true,
       "/Chapter/Section[2]",
       {"/Chapter", "/Chapter/Title", "/Chapter/Section", "/Chapter/Section/Title", "/Chapter/Section/Para",
        "/Chapter/Section/Para/Emph", "/Chapter/Section/Section", "/Chapter/Section/Section/Title",
        "/Chapter/Section/Section/Para"}},
      // Exactly the path from the root down to the element.
      {BK_CMD_EXPAND_TO_ELEMENT,
       true,
       "/Chapter/Section/Section/Para",
       {"/Chapter/Title", "/Chapter/Section/Title", "/Chapter/Section/Para", "/Chapter/Section/Para/Emph",
        "/Chapter/Section/Section/Title", "/Chapter/Section[2]", "/Chapter/Section[2]/Note",
        "/Chapter/Section[2]/Para", "/Chapter/Section[2]/Para[2]", "/Chapter/Section[2]/Para[3]",
        "/Chapter/Section[2]/Empty"}},
  };
  // Each case opens the file fresh, sets every element collapsed or expanded, selects one element
  // whole and runs the command; the set of collapsed elements after it must match exactly.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.selected + " command " + std::to_string(c.command));
    F_ObjHandleT doc = openFile("C:\\Docs\\branches.fm");
    setAll(doc, FP_ElementIsCollapsed, c.startCollapsed ? 1 : 0);
    selectWhole(doc, c.selected);
    ASSERT_TRUE(fdk::host::runCommand(c.command));
    EXPECT_EQ(collapsed(doc), c.collapsedAfter);
    // The modified document is closed, and the next case opens the file as written.
    F_ApiClose(doc, FF_CLOSE_MODIFIED);
  }
}

TEST_F(ExpandCollapseTest, ExpandToElementSelectsItAndReopensTheStructureView) {
  F_ObjHandleT doc = openFile("C:\\Docs\\branches.fm");
  setAll(doc, FP_ElementIsCollapsed, 1);
  F_ObjHandleT deep = element(doc, "/Chapter/Section/Section/Para");
  // Text inside the deep paragraph is selected, not the element, so the command has to make an
  // element selection itself.
  ASSERT_EQ(fdk::host::userSelectText(deep, 1, 1), "");
  // Cleared after the selection so only fcodes the command sends are counted.
  fdk::host::transcript().clear();
  ASSERT_TRUE(fdk::host::runCommand(BK_CMD_EXPAND_TO_ELEMENT));
  F_ElementRangeT sel = F_ApiGetElementRange(0, doc, FP_ElementSelection);
  // The selection now starts at the deep paragraph element.
  EXPECT_EQ(sel.beg.childId, deep);
  // The command sends FC_StructureView exactly once.
  EXPECT_EQ(transcript("fcode"), (std::vector<std::string>{std::to_string(FC_StructureView)}));
  // In the rendering + marks a collapsed element and - an expanded one: only the path from Chapter
  // down to the deep Para is open, and that Para shows its text.
  EXPECT_EQ(fdk::host::structureView(doc),
            "- Chapter\n"
            "  + Title\n"
            "  - Section Id=\"s1\" Status=\"\"\n"
            "    + Title\n"
            "    + Para Id=\"p1\" Audience=\"\" Status=\"\"\n"
            "    - Section Id=\"\" Status=\"\"\n"
            "      + Title\n"
            "      - Para Id=\"\" Audience=\"\" Status=\"\"\n"
            "        \"Deep\"\n"
            "  + Section Id=\"\" Status=\"\"\n");
}

TEST_F(ExpandCollapseTest, SublevelsShowTheBranchToTheirDepth) {
  struct Case {
    bk_CommandT command;
    Paths collapsedBelow;  // of the first section's branch
  } cases[] = {
      {BK_CMD_EXPOSE_ONE_SUBLEVEL,
       {"/Chapter/Section/Title", "/Chapter/Section/Para", "/Chapter/Section/Para/Emph",
        "/Chapter/Section/Section", "/Chapter/Section/Section/Title", "/Chapter/Section/Section/Para"}},
      // Children and grandchildren shown; every grandchild collapsed.
      {BK_CMD_EXPOSE_TWO_SUBLEVELS,
       {"/Chapter/Section/Para/Emph", "/Chapter/Section/Section/Title", "/Chapter/Section/Section/Para"}},
      {BK_CMD_EXPOSE_THREE_SUBLEVELS, {}},
  };
  // The file is opened without setAll, so every case starts from the display the file holds; the
  // first section is always selected whole and stays expanded itself.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.command);
    F_ObjHandleT doc = openFile("C:\\Docs\\branches.fm");
    selectWhole(doc, "/Chapter/Section");
    ASSERT_TRUE(fdk::host::runCommand(c.command));
    EXPECT_EQ(collapsed(doc), c.collapsedBelow);
    F_ApiClose(doc, FF_CLOSE_MODIFIED);
  }
}

TEST_F(ExpandCollapseTest, AttributeDisplaysChangeOnlyTheBranchAndKeepItsCollapseState) {
  struct Case {
    bk_CommandT command;
    IntT display;
  } cases[] = {{BK_CMD_EXPAND_ATTRIBUTES, FV_AttrDisplayAll},
               {BK_CMD_SHOW_POPULATED_ATTRIBUTES, FV_AttrDisplayPopulatedRequired},
               {BK_CMD_COLLAPSE_ATTRIBUTES, FV_AttrDisplayNone}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.command);
    F_ObjHandleT doc = openFile("C:\\Docs\\branches.fm");
    // Every element starts with a display other than the one the command sets, so only the command
    // can produce the target value: All is tested from None, the others from All.
    setAll(doc, FP_AttrDisplay, c.display == FV_AttrDisplayAll ? FV_AttrDisplayNone : FV_AttrDisplayAll);
    // The section is collapsed first so the test can show that the command keeps it collapsed.
    F_ApiSetInt(doc, element(doc, "/Chapter/Section"), FP_ElementIsCollapsed, 1);
    selectWhole(doc, "/Chapter/Section");
    // Display writes are recorded in the transcript only between these two calls.
    fdk::host::noteDisplayWrites(true);
    fdk::host::transcript().clear();
    ASSERT_TRUE(fdk::host::runCommand(c.command));
    fdk::host::noteDisplayWrites(false);
    // Only the first section's branch carries the new display.
    EXPECT_EQ(withAttrDisplay(doc, c.display), kFirstSection);
    EXPECT_EQ(collapsed(doc), Paths{"/Chapter/Section"});
    // The branch's collapse state is flipped and set back, to have it drawn again.
    Items writes = transcript("element-display");
    // The last two recorded writes must be the section's collapse state going to 0 and back to 1.
    ASSERT_GE(writes.size(), 2u);
    EXPECT_EQ(Items(writes.end() - 2, writes.end()),
              (Items{"/Chapter/Section 1627 := 0", "/Chapter/Section 1627 := 1"}));
    F_ApiClose(doc, FF_CLOSE_MODIFIED);
  }
}

TEST_F(ExpandCollapseTest, TheStructureViewShowsAttributesAsTheirDisplaySays) {
  F_ObjHandleT doc = openFile("C:\\Docs\\branches.fm");
  // The first section is collapsed so its line shows + and none of its children.
  F_ApiSetInt(doc, element(doc, "/Chapter/Section"), FP_ElementIsCollapsed, 1);
  F_ObjHandleT note = element(doc, "/Chapter/Section[2]/Note");
  struct Case {
    IntT display;
    std::string noteLine;
  } cases[] = {
      {FV_AttrDisplayNone, "    - Note\n"},
      {FV_AttrDisplayPopulatedRequired, "    - Note Id=\"n1\" See=\"p1\" Audience=\"Admin\" Kind=\"Tip\"\n"},
      {FV_AttrDisplayAll, "    - Note Id=\"n1\" See=\"p1\" Audience=\"Admin\" Kind=\"Tip\" Status=\"\"\n"},
  };
  // For the note, None shows no attributes, PopulatedRequired leaves out the empty Status, and All
  // shows Status with an empty value.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.display);
    F_ApiSetInt(doc, note, FP_AttrDisplay, c.display);
    std::string view = fdk::host::structureView(doc);
    // The collapsed first section must come directly before the expanded second one, whatever the
    // note's display.
    EXPECT_NE(view.find("\n  + Section Id=\"s1\" Status=\"\"\n  - Section"), std::string::npos) << view;
    // The note's line must be followed by its text, one level deeper.
    EXPECT_NE(view.find(c.noteLine + "      \"Mind the gap.\"\n"), std::string::npos) << view;
  }
  // A required attribute shows without a value too.
  F_ApiSetInt(doc, note, FP_AttrDisplay, FV_AttrDisplayPopulatedRequired);
  fdk::host::userSelectElement(note, fdk::host::SelectPlace::Whole);
  // After Kind and See are cleared, Kind still shows with an empty value while See disappears.
  ASSERT_EQ(fdk::host::userSetAttribute("Kind", ""), "");
  ASSERT_EQ(fdk::host::userSetAttribute("See", ""), "");
  EXPECT_NE(fdk::host::structureView(doc).find("    - Note Id=\"n1\" Audience=\"Admin\" Kind=\"\"\n"),
            std::string::npos);
}

TEST_F(ExpandCollapseTest, PopulatedAttributesOverTheWholeDocument) {
  struct Case {
    std::string what;
    bool book;
    bool bothActive;  // the document stays active beside the book
    bool shown;
  } cases[] = {{"on open", false, false, true},
               {"by command 62", false, false, true},
               {"not with a book active", true, false, false},
               {"not with a book active beside the document", true, true, false}};
  writeFile("C:\\Docs\\one.book", "<fm-book version=\"1\" root=\"One\"></fm-book>");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Only the first case turns the on-open setting on; the others reach the display through
    // BK_CMD_SHOW_POPULATED_ATTRIBUTES_ALL.
    gAutoCollapseOnDocOpen = c.what == "on open";
    F_ObjHandleT doc = fdk::host::userOpen("C:\\Docs\\branches.fm");
    F_ObjHandleT book = c.book ? openFile("C:\\Docs\\one.book") : 0;
    if (c.bothActive) {
      // Both windows are made active at once for the last case.
      ASSERT_TRUE(fdk::host::activateBoth(doc, book));
    }
    if (c.what != "on open") F_ApiCommand(BK_CMD_SHOW_POPULATED_ATTRIBUTES_ALL);
    // With a book active the document keeps its display; otherwise every element shows populated
    // and required attributes.
    EXPECT_EQ(withAttrDisplay(doc, FV_AttrDisplayPopulatedRequired), c.shown ? kAll : Paths{});
    // Neither the open pass nor the command collapses any element.
    EXPECT_EQ(collapsed(doc), Paths{});
    if (book) F_ApiClose(book, FF_CLOSE_MODIFIED);
    F_ApiClose(doc, FF_CLOSE_MODIFIED);
  }
  // Reset so later tests open documents without the on-open pass.
  gAutoCollapseOnDocOpen = 0;
}

// Each automatic pass shows only populated and required attributes after its own
// event, when its setting is on, and never when it is off; the screen refresh
// pass follows the host's refresh (920) and no other function.
TEST_F(ExpandCollapseTest, EachAutomaticPassFollowsItsEvent) {
  // The XML file for the XML open case: a Chapter with one Section and one Para.
  writeFile("C:\\Docs\\x.xml",
            "<?xml version=\"1.0\"?><Chapter><Section><Para>Text</Para></Section></Chapter>");
  struct Case {
    std::string what;
    IntT *setting;
    std::function<F_ObjHandleT()> event;  // the document it happened to
    bool shown;
  } cases[] = {
      {"save", &gAutoCollapseOnDocSave,
       [] {
         F_ObjHandleT doc = fdk::host::userOpen("C:\\Docs\\branches.fm");
         EXPECT_TRUE(fdk::host::userSave(doc, "C:\\Docs\\saved.fm"));
         return doc;
       },
       true},
      {"XML save", &gAutoCollapseOnXmlSave,
       [] {
         F_ObjHandleT doc = fdk::host::userOpen("C:\\Docs\\branches.fm");
         EXPECT_TRUE(fdk::host::userSave(doc, "C:\\Docs\\saved.xml", FV_SaveFmtXml));
         return doc;
       },
       true},
      {"XML open", &gAutoCollapseOnXmlOpen, [] { return fdk::host::userOpen("C:\\Docs\\x.xml"); }, true},
      {"screen refresh", &gAutoCollapseOnScreenRefresh,
       [] {
         F_ObjHandleT doc = fdk::host::userOpen("C:\\Docs\\branches.fm");
         EXPECT_EQ(fdk::host::userFunction(FC_ScreenRefresh), "");
         return doc;
       },
       true},
      {"another function", &gAutoCollapseOnScreenRefresh,
       [] {
         F_ObjHandleT doc = fdk::host::userOpen("C:\\Docs\\branches.fm");
         EXPECT_EQ(fdk::host::userFunction(FC_RestoreWindow), "");
         return doc;
       },
       false},
  };
  // Each event runs with its setting off and then on, and the root's attribute display is read
  // afterwards; FV_AttrDisplayAll is the expected value whenever no pass ran.
  for (const Case &c : cases) {
    for (IntT on : {0, 1}) {
      SCOPED_TRACE(c.what + (on ? " on" : " off"));
      *c.setting = on;
      F_ObjHandleT doc = c.event();
      ASSERT_NE(doc, 0u);
      EXPECT_EQ(F_ApiGetInt(doc, hb_GetRootElement(doc, "", 0), FP_AttrDisplay),
                on && c.shown ? FV_AttrDisplayPopulatedRequired : FV_AttrDisplayAll);
      *c.setting = 0;
      F_ApiClose(doc, FF_CLOSE_MODIFIED);
    }
  }
}

TEST_F(ExpandCollapseTest, TheDisplayIsSavedWithTheDocument) {
  F_ObjHandleT doc = openFile("C:\\Docs\\branches.fm");
  selectWhole(doc, "/Chapter/Section");
  // Collapsing elements and then attributes on the same branch, then saving, so both can be
  // checked after reopening.
  ASSERT_TRUE(fdk::host::runCommand(BK_CMD_COLLAPSE_ELEMENTS));
  ASSERT_TRUE(fdk::host::runCommand(BK_CMD_COLLAPSE_ATTRIBUTES));
  // F_ApiSave returns the document's handle on success; the file is saved over itself.
  ASSERT_EQ(F_ApiSave(doc, "C:\\Docs\\branches.fm", nullptr, nullptr), doc);
  F_ApiClose(doc, FF_CLOSE_MODIFIED);
  doc = openFile("C:\\Docs\\branches.fm");
  // After reopening, the collapse state and the attribute display are both read back from the
  // file.
  EXPECT_EQ(collapsed(doc), kFirstSection);
  EXPECT_EQ(withAttrDisplay(doc, FV_AttrDisplayNone), kFirstSection);
}

TEST_F(ExpandCollapseTest, NothingChangesWithoutADocumentOrASelection) {
  // With no document open the command still reports success.
  ASSERT_TRUE(fdk::host::runCommand(BK_CMD_COLLAPSE_WHOLE_TREE));
  F_ObjHandleT doc = openFile("C:\\Docs\\branches.fm");
  F_ElementRangeT nothing = {};
  // With the element selection cleared, each command leaves every element expanded.
  F_ApiSetElementRange(0, doc, FP_ElementSelection, &nothing);
  for (bk_CommandT command : {BK_CMD_COLLAPSE_ELEMENTS, BK_CMD_COLLAPSE_WHOLE_TREE,
                              BK_CMD_EXPOSE_ONE_SUBLEVEL, BK_CMD_EXPAND_TO_ELEMENT}) {
    SCOPED_TRACE(command);
    ASSERT_TRUE(fdk::host::runCommand(command));
    EXPECT_EQ(collapsed(doc), Paths{});
  }
}

// Book mode: the selected open components, each from its main flow's root; a
// closed or unselected component is left alone.
class BookExpandCollapseTest : public ExpandCollapseTest {
 protected:
  F_ObjHandleT book = 0, a = 0, b = 0, c = 0;
  void SetUp() override {
    ExpandCollapseTest::SetUp();
    for (const char *name : {"a.fm", "b.fm", "c.fm"})
      writeFile(std::string("C:\\Books\\") + name, fixtureFile("branches.fm"));
    // a and c are selected in the book, b is not.
    writeFile("C:\\Books\\manual.book",
              "<fm-book version=\"1\" root=\"Manual\">"
              "<component type=\"file\" path=\"a.fm\" element=\"Chapter\" selected=\"yes\"/>"
              "<component type=\"file\" path=\"b.fm\" element=\"Chapter\"/>"
              "<component type=\"file\" path=\"c.fm\" element=\"Chapter\" selected=\"yes\"/></fm-book>");
    // The components are opened first, with false as the second argument, then the book, which
    // must end up the active book with no active document.
    a = openFile("C:\\Books\\a.fm", false);
    b = openFile("C:\\Books\\b.fm", false);
    c = openFile("C:\\Books\\c.fm", false);
    book = openFile("C:\\Books\\manual.book");
    ASSERT_EQ(F_ApiGetId(0, 0, FP_ActiveDoc), 0u);
    ASSERT_EQ(F_ApiGetId(0, 0, FP_ActiveBook), book);
  }
};

TEST_F(BookExpandCollapseTest, EverySelectedComponentFromItsRoot) {
  struct Case {
    bk_CommandT command;
    bool startCollapsed;
    Paths collapsedInSelected;
  } cases[] = {
      {BK_CMD_COLLAPSE_ELEMENTS, false, kAll},
      {BK_CMD_COLLAPSE_WHOLE_TREE, false, kAll},
      {BK_CMD_EXPAND_ELEMENTS, true, {}},
      {BK_CMD_EXPAND_WHOLE_TREE, true, {}},
      // The root shows its children, each collapsed: not the selection's branch.
      {BK_CMD_EXPOSE_ONE_SUBLEVEL, false, Paths(kAll.begin() + 1, kAll.end())},
      {BK_CMD_EXPOSE_TWO_SUBLEVELS,
       false,
       {"/Chapter/Section/Title", "/Chapter/Section/Para", "/Chapter/Section/Para/Emph",
        "/Chapter/Section/Section", "/Chapter/Section/Section/Title", "/Chapter/Section/Section/Para",
        "/Chapter/Section[2]/Note", "/Chapter/Section[2]/Para", "/Chapter/Section[2]/Para[2]",
        "/Chapter/Section[2]/Para[3]", "/Chapter/Section[2]/Empty"}},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.command);
    // All three components start in the same state; b's collapsed set is recorded to show the
    // command leaves it as it was.
    for (F_ObjHandleT doc : {a, b, c}) setAll(doc, FP_ElementIsCollapsed, k.startCollapsed ? 1 : 0);
    Paths before = collapsed(b);
    fdk::host::transcript().clear();
    ASSERT_TRUE(fdk::host::runCommand(k.command));
    EXPECT_EQ(collapsed(a), k.collapsedInSelected);
    EXPECT_EQ(collapsed(c), k.collapsedInSelected);
    EXPECT_EQ(collapsed(b), before);
    // One status dialog is closed after the run.
    EXPECT_EQ(transcript("dialog-close"), (std::vector<std::string>{"hb_Dialog_Status"}));
    // The dialog names a.fm and then c.fm, the selected components in book order, and never b.fm.
    EXPECT_EQ(transcript("dialog-label"),
              (Items{"hb_Dialog_Status item 1 \"Performing expand/collapse action...\"",
                     "hb_Dialog_Status item 2 \"Currently processing: a.fm\"", "hb_Dialog_Status item 3 \"\"",
                     "hb_Dialog_Status item 4 \"Press Esc to cancel\"",
                     "hb_Dialog_Status item 2 \"Currently processing: c.fm\""}));
  }
}

// With the chapters on screen the window the user is in decides: from the book
// window every selected component, from a chapter's window that chapter alone,
// selected in the book window or not.
TEST_F(BookExpandCollapseTest, TheWindowInFrontDecidesWithChaptersOnScreen) {
  // All three chapters are put on screen before the book-window run.
  for (F_ObjHandleT doc : {a, b, c}) F_ApiSetInt(0, doc, FP_IsOnScreen, 1);
  // From the book window only the selected components a and c are collapsed.
  ASSERT_TRUE(fdk::host::runCommand(BK_CMD_COLLAPSE_WHOLE_TREE));
  EXPECT_EQ(collapsed(a), kAll);
  EXPECT_EQ(collapsed(b), Paths{});
  EXPECT_EQ(collapsed(c), kAll);

  struct Case {
    const char *what;
    F_ObjHandleT doc;
    bk_CommandT command;
    std::string selected;
    Paths collapsedThere;
  } cases[] = {
      {"a chapter the book window has not selected", b, BK_CMD_COLLAPSE_WHOLE_TREE, "/Chapter/Section/Para",
       kAll},
      {"a selected chapter", c, BK_CMD_COLLAPSE_ELEMENTS, "/Chapter/Section", kFirstSection},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.what);
    for (F_ObjHandleT doc : {a, b, c}) setAll(doc, FP_ElementIsCollapsed, 0);
    // Bringing a chapter to the front leaves no active book, as asserted next.
    F_ApiSetInt(0, k.doc, FP_IsInFront, 1);
    ASSERT_EQ(F_ApiGetId(0, 0, FP_ActiveBook), 0u);
    selectWhole(k.doc, k.selected);
    fdk::host::transcript().clear();
    ASSERT_TRUE(fdk::host::runCommand(k.command));
    // Only the chapter in front changes, and no status dialog is closed, unlike the book-window
    // runs.
    for (F_ObjHandleT doc : {a, b, c}) EXPECT_EQ(collapsed(doc), doc == k.doc ? k.collapsedThere : Paths{});
    EXPECT_EQ(transcript("dialog-close"), std::vector<std::string>{});
  }
  // Back in the book window the selected components are collapsed again.
  F_ApiSetInt(0, book, FP_IsInFront, 1);
  ASSERT_EQ(F_ApiGetId(0, 0, FP_ActiveDoc), 0u);
  for (F_ObjHandleT doc : {a, b, c}) setAll(doc, FP_ElementIsCollapsed, 0);
  ASSERT_TRUE(fdk::host::runCommand(BK_CMD_COLLAPSE_WHOLE_TREE));
  EXPECT_EQ(collapsed(a), kAll);
  EXPECT_EQ(collapsed(b), Paths{});
}

TEST_F(BookExpandCollapseTest, EscStopsAfterTheDocumentAtHand) {
  // Esc is queued before the run and the alert that follows is answered Yes; the run stops after
  // a.fm, so c.fm stays expanded.
  fdk::host::pressEsc();
  fdk::host::answerAlert(fdk::host::AlertButton::Yes);
  ASSERT_TRUE(fdk::host::runCommand(BK_CMD_COLLAPSE_WHOLE_TREE));
  EXPECT_EQ(collapsed(a), kAll);
  EXPECT_EQ(collapsed(c), Paths{});
}

// Ctrl+A (select all, 807) in structured text.
class CtrlATest : public ExpandCollapseTest {
 protected:
  F_ObjHandleT doc = 0;
  void SetUp() override {
    ExpandCollapseTest::SetUp();
    // The warning is turned off so presses in these tests raise no alert.
    gCtrlAWarning = 0;
    doc = openFile("C:\\Docs\\branches.fm");
  }
  // Press Ctrl+A; return whether the plug-in cancelled the host's select-all.
  bool press() {
    // A press counts as taken by the plug-in when the transcript records the host's function as
    // cancelled.
    fdk::host::transcript().clear();
    EXPECT_EQ(fdk::host::userFunction(FC_SelectAll), "");
    return !transcript("function-cancelled").empty();
  }
  // Formats a range as parent,child,offset - parent,child,offset for failure messages.
  std::string show(const F_ElementRangeT &r) {
    return std::to_string(r.beg.parentId) + "," + std::to_string(r.beg.childId) + "," +
           std::to_string(r.beg.offset) + " - " + std::to_string(r.end.parentId) + "," +
           std::to_string(r.end.childId) + "," + std::to_string(r.end.offset) + "\n";
  }
  F_ElementRangeT selection() { return F_ApiGetElementRange(0, doc, FP_ElementSelection); }
  // Builds the range a kind gives for an element, to compare with what a press selected.
  F_ElementRangeT rangeOf(F_ObjHandleT e, IntT kind) {
    F_ElementRangeT r = {};
    EXPECT_TRUE(hb_MakeElementRange(doc, e, kind, &r));
    return r;
  }
};

TEST_F(CtrlATest, EachPressSelectsMoreUpToTheWholeElement) {
  F_ObjHandleT para = element(doc, "/Chapter/Section/Para");
  struct Case {
    IntT mode;
    std::vector<std::pair<F_ObjHandleT, IntT>> presses;  // what each press selects; 0: the host's select-all
    bool bookOpen = false;  // a book open on screen, the user in the document's window
  } cases[] = {
      // In the middle of the paragraph's text: its contents, then the whole paragraph.
      {3, {{para, hb_SELECT_CONTENTS}, {para, hb_SELECT_ELEMENT}}},
      // A second press on an unchanged selection is the host's.
      {2, {{para, hb_SELECT_CONTENTS}, {0, 0}}},
      {3, {{para, hb_SELECT_CONTENTS}, {para, hb_SELECT_ELEMENT}}, true},
  };
  // A book with no components, opened only in the third case.
  writeFile("C:\\Docs\\one.book", "<fm-book version=\"1\" root=\"One\"></fm-book>");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.mode);
    gCtrlAMode = c.mode;
    // Called before each case so presses of one case do not carry into the next.
    CtrlAReset();
    F_ObjHandleT book = c.bookOpen ? openFile("C:\\Docs\\one.book") : 0;
    F_ApiSetInt(0, doc, FP_IsInFront, 1);
    // An insertion point at offset 3 inside the paragraph's text.
    ASSERT_EQ(fdk::host::userSelectText(para, 3, 3), "");
    for (const auto &[e, kind] : c.presses) {
      SCOPED_TRACE(kind);
      // A press must be cancelled exactly when the case expects a plug-in selection: in mode 2 the
      // first press selects the contents and the second is left to the host, while in mode 3 the
      // second press selects the whole paragraph.
      EXPECT_EQ(press(), e != 0);
      if (!e) continue;
      F_ElementRangeT expected = rangeOf(e, kind), now = selection();
      EXPECT_TRUE(hb_ElementRangesEqual(&now, &expected)) << show(now) << show(expected);
    }
    if (book) F_ApiClose(book, FF_CLOSE_MODIFIED);
  }
}

// An insertion point before an element takes the untagged text just before
// it, which stands for the element holding it, else the parent: its contents,
// the whole of it, then the contents of the element around it.
TEST_F(CtrlATest, AnInsertionPointBeforeAnElement) {
  F_ObjHandleT para = element(doc, "/Chapter/Section/Para"), section = element(doc, "/Chapter/Section");
  F_ObjHandleT section2 = element(doc, "/Chapter/Section[2]"), chapter = element(doc, "/Chapter");
  struct Case {
    const char *what;
    F_ObjHandleT before;
    std::vector<std::pair<F_ObjHandleT, IntT>> presses;
  } cases[] = {
      {"untagged text before it",
       element(doc, "/Chapter/Section/Para/Emph"),
       {{para, hb_SELECT_CONTENTS}, {para, hb_SELECT_ELEMENT}, {section, hb_SELECT_CONTENTS}}},
      {"a tagged element before it",
       element(doc, "/Chapter/Section[2]/Para[2]"),
       {{section2, hb_SELECT_CONTENTS}, {section2, hb_SELECT_ELEMENT}, {chapter, hb_SELECT_CONTENTS}}},
  };
  // Mode 3 for both cases, so each press widens the selection.
  gCtrlAMode = 3;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    CtrlAReset();
    F_ApiSetInt(0, doc, FP_IsInFront, 1);
    // The insertion point is put just before the element.
    ASSERT_EQ(fdk::host::userSelectElement(c.before, fdk::host::SelectPlace::Before), "");
    for (const auto &[e, kind] : c.presses) {
      SCOPED_TRACE(kind);
      // Every press must be taken by the plug-in, up to the contents of the enclosing element.
      EXPECT_TRUE(press());
      F_ElementRangeT expected = rangeOf(e, kind), now = selection();
      EXPECT_TRUE(hb_ElementRangesEqual(&now, &expected)) << show(now) << show(expected);
    }
  }
}

TEST_F(CtrlATest, TheHostSelectsAllWhenThePlugInSelectsNothing) {
  struct Case {
    std::string what;
    IntT mode;
    std::string place;  // "" nothing selected
    bool book;
    bool bothActive;  // the document stays active beside the book
  } cases[] = {
      {"the host's own mode", 1, "/Chapter/Section[2]/Para", false, false},
      {"nothing selected", 3, "", false, false},
      {"a book active", 3, "/Chapter/Section[2]/Para", true, false},
      {"a book active beside the document", 3, "/Chapter/Section[2]/Para", true, true},
      // The root selected whole has no parent to take the contents of.
      {"the root selected", 3, "/Chapter", false, false},
      // An empty element's contents are no selection.
      {"an empty element", 3, "/Chapter/Section[2]/Empty", false, false},
  };
  writeFile("C:\\Docs\\one.book", "<fm-book version=\"1\" root=\"One\"></fm-book>");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    gCtrlAMode = c.mode;
    CtrlAReset();
    F_ApiSetInt(0, doc, FP_IsInFront, 1);
    F_ElementRangeT none = {};
    F_ApiSetElementRange(0, doc, FP_ElementSelection, &none);
    // The empty element gets an insertion point at offset 0 inside it, the root is selected whole,
    // and any other place an insertion point at offset 2.
    if (c.place == "/Chapter/Section[2]/Empty") {
      ASSERT_EQ(fdk::host::userSelectText(element(doc, c.place), 0, 0), "");
    } else if (c.place == "/Chapter") {
      selectWhole(doc, c.place);
    } else if (!c.place.empty()) {
      ASSERT_EQ(fdk::host::userSelectText(element(doc, c.place), 2, 2), "");
    }
    F_ObjHandleT book = c.book ? openFile("C:\\Docs\\one.book") : 0;  // the user now in the book window
    if (c.bothActive) {
      ASSERT_TRUE(fdk::host::activateBoth(doc, book));
    }
    // In every case the press must be left to the host.
    EXPECT_FALSE(press());
    if (book) F_ApiClose(book, FF_CLOSE_MODIFIED);
  }
}

// The warning comes once a session; Yes opens the additional settings in the
// text editor, and Ctrl+A goes on either way.
TEST_F(CtrlATest, TheWarningComesOnceASession) {
  // Mode 3 with the warning on.
  gCtrlAMode = 3;
  gCtrlAWarning = 1;
  // The editor path names a file that exists, so answering Yes can start it.
  writeFile("C:\\Tools\\notepad.exe", "editor");
  hb_StrSet(&gNotepadPath, "C:\\Tools\\notepad.exe");
  for (auto answer : {fdk::host::AlertButton::No, fdk::host::AlertButton::Yes}) {
    bool yes = answer == fdk::host::AlertButton::Yes;
    SCOPED_TRACE(yes ? "Yes" : "No");
    gCtrlAWarned = 0;  // a new session
    ASSERT_EQ(fdk::host::userSelectText(element(doc, "/Chapter/Section[2]/Para"), 2, 2), "");
    // The answer is queued before the press that raises the alert.
    fdk::host::answerAlert(answer);
    size_t started = fdk::host::processStarts().size();
    ASSERT_TRUE(press());
    Items alerts = transcript("alert");
    // No gives only the warning; Yes gives a second alert about opening the settings file.
    ASSERT_EQ(alerts.size(), yes ? 2u : 1u);
    if (yes) {
      EXPECT_NE(alerts[1].find("open a text file containing additional plugin settings"), std::string::npos);
    }
    // Yes starts exactly one process; No starts none.
    EXPECT_EQ(fdk::host::processStarts().size(), started + (yes ? 1 : 0));
    // A second press in the same session raises no alert and is still taken by the plug-in.
    ASSERT_TRUE(press());
    EXPECT_TRUE(transcript("alert").empty());
  }
  hb_StrFree(&gNotepadPath);
}

TEST_F(ExpandCollapseTest, ToggleElementBracketsSwitchesTheActiveDocument) {
  F_ObjHandleT doc = openFile("C:\\Docs\\branches.fm");
  // The boundaries start hidden; each run of the command flips the setting, so two runs bring it
  // back to 0.
  ASSERT_EQ(F_ApiGetInt(0, doc, FP_ElementBoundaryDisplay), 0);
  ASSERT_TRUE(fdk::host::runCommand(BK_CMD_TOGGLE_ELEMENT_BRACKETS));
  EXPECT_EQ(F_ApiGetInt(0, doc, FP_ElementBoundaryDisplay), 1);
  ASSERT_TRUE(fdk::host::runCommand(BK_CMD_TOGGLE_ELEMENT_BRACKETS));
  EXPECT_EQ(F_ApiGetInt(0, doc, FP_ElementBoundaryDisplay), 0);
}

}  // namespace
