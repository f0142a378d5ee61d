// The element walker and the searches, counts and sorts built on it.
#include <functional>
#include <string>
#include <vector>

#include "hb_elements.h"
#include "library_fixture.h"

namespace {

class Walker : public TextDocTest {
 protected:
  void SetUp() override {
    TextDocTest::SetUp();
    hb_gWalkEnabled = 1;
    hb_gWalkStep = hb_WALK_DOWN;
  }
  std::string tag(F_ObjHandleT e) { return e ? takeString(hb_GetElementTag(doc, e, 0)) : "0"; }
  // The walk from `e` to 0, each element as TAG/STEP ("" for untagged text).
  std::string walk(F_ObjHandleT e, int steps) {
    std::string out;
    for (int i = 0; i < steps && e; ++i) {
      e = hb_WalkNext(doc, e);
      out += tag(e) + "/" + std::to_string(hb_gWalkStep) + " ";
    }
    return out;
  }
};

TEST_F(Walker, StepsInPreOrder) {
  EXPECT_EQ(walk(para, 8), "/1 Emph/2 /1 Emph/3 /2 Para/3 Section/2 Para/1 ");
  // From the last leaf the walker climbs to the root and then returns 0.
  F_ObjHandleT lastCell = child(child(child(table, 1), 1), 1), lastText = child(lastCell, 0);
  EXPECT_EQ(walk(lastText, 6), "Cell/3 Row/3 TableBody/3 Table/3 Chapter/3 0/3 ");
  // Step 3 at an element with children skips them.
  hb_gWalkStep = hb_WALK_UP;
  EXPECT_EQ(hb_WalkNext(doc, section), note);
  // Disabled, the walker does not move; without document or element it gives 0.
  hb_gWalkEnabled = 0;
  EXPECT_EQ(hb_WalkNext(doc, section), section);
  EXPECT_EQ(hb_WalkNextTagged(doc, section), section);
  hb_gWalkEnabled = 1;
  hb_gWalkStep = hb_WALK_NEXT;
  EXPECT_EQ(hb_WalkNext(0, section), 0u);
  EXPECT_EQ(hb_WalkNext(doc, 0), 0u);
  EXPECT_EQ(hb_gWalkStep, hb_WALK_NEXT);  // untouched
  // Tagged steps pass over untagged text, and stop at tagged elements climbed back to.
  hb_gWalkStep = hb_WALK_DOWN;
  EXPECT_EQ(hb_WalkNextTagged(doc, para), emph);
  EXPECT_EQ(hb_WalkNextTagged(doc, emph), emph);
  EXPECT_EQ(hb_gWalkStep, hb_WALK_UP);
  EXPECT_EQ(hb_WalkNextTagged(doc, emph), para);
}

TEST_F(Walker, StepStack) {
  hb_WalkPopStep();  // empty: nothing happens
  EXPECT_EQ(hb_gWalkStep, hb_WALK_DOWN);
  hb_gWalkStep = hb_WALK_UP;
  hb_WalkPushStep();
  hb_gWalkStep = hb_WALK_NEXT;
  hb_WalkPushStep();
  hb_gWalkStep = hb_WALK_DOWN;
  hb_WalkPopStep();
  EXPECT_EQ(hb_gWalkStep, hb_WALK_NEXT);
  hb_WalkPopStep();
  EXPECT_EQ(hb_gWalkStep, hb_WALK_UP);
  EXPECT_EQ(hb_gWalkStepStack.len, 0u);
  hb_UIntsFree(&hb_gWalkStepStack);
}

TEST_F(Walker, FindElement) {
  F_ObjHandleT two = child(section, 1);
  struct Case {
    const char *what;
    F_ObjHandleT start;
    const char *tag, *attribute, *value, *flow;
    F_ObjHandleT expected;
  } cases[] = {
      {"anything from the root", 0, "*", "*", "x", "", chapter},
      {"anything from a start", note, "*", "*", "x", "Main", note},
      {"a tag", 0, "Note", "*", "*", "", note},
      {"tags compare exactly", 0, "note", "*", "*", "", 0},
      {"an attribute's value", 0, "Section", "Id", "s1", nullptr, section},
      {"another value", 0, "Section", "Id", "s2", "", 0},
      {"values compare exactly", 0, "Section", "Id", "S1", "", 0},
      {"an attribute without value", 0, "Chapter", "Numbered", "*", "", chapter},
      {"an attribute no element has", 0, "*", "Status", "*", "", 0},
      {"the start's subtree only", two, "Note", "*", "*", "", 0},
      {"a flow without structure", 0, "*", "*", "*", "Notes", 0},
  };
  for (const auto &c : cases)
    EXPECT_EQ(hb_FindElement(doc, c.start, c.tag, c.attribute, c.value, c.flow), c.expected) << c.what;
  EXPECT_EQ(hb_gWalkEnabled, 1);  // a find starts a walk and leaves it
}

TEST_F(Walker, SearchesKeepTheCallersWalk) {
  hb_gWalkEnabled = 0;
  hb_gWalkStep = hb_WALK_NEXT;
  EXPECT_EQ(hb_FindElementById(doc, "", 0, "s1"), section);
  EXPECT_EQ(hb_FindElementById(doc, "", para, "s1"), 0u);            // outside the start's subtree
  EXPECT_EQ(hb_FindElementById(doc, "", child(para, 0), "s1"), 0u);  // a childless start is all there is
  EXPECT_EQ(hb_FindElementById(doc, "", section, "s1"), section);
  EXPECT_EQ(hb_FindElementById(doc, "", 0, "S1"), 0u);  // case-sensitive
  EXPECT_EQ(hb_FindElementByText(doc, 0, "", "Two"), child(section, 1));
  EXPECT_EQ(hb_FindElementByText(doc, 0, "Title", "Getting started"), title);
  EXPECT_EQ(hb_FindElementByText(doc, 0, "Para", "Getting started"), 0u);
  EXPECT_EQ(hb_FindElementByText(doc, section, "", "Mind the gap."), 0u);  // after the subtree
  EXPECT_EQ(hb_FindElementByText(doc, title, "", "Getting started"), title);
  EXPECT_EQ(hb_gWalkEnabled, 0);
  EXPECT_EQ(hb_gWalkStep, hb_WALK_NEXT);
  hb_gError = 0;
  EXPECT_EQ(hb_FindElementByText(0, 0, "", "x"), 0u);
  EXPECT_EQ(hb_gError, 200);
  EXPECT_EQ(hb_FindElementById(0, "", 0, "s1"), 0u);
}

// A search or a count made at each element of a walk leaves that walk where it
// was, so the walk still reaches every element.
TEST_F(Walker, FindAndCountInsideAWalkKeepIt) {
  auto visited = [&](const std::function<void(F_ObjHandleT)> &atEach) {
    std::string out;
    hb_gWalkStep = hb_WALK_DOWN;
    for (F_ObjHandleT e = chapter; e; e = hb_WalkNext(doc, e)) {
      if (hb_gWalkStep == hb_WALK_UP) continue;
      out += tag(e) + " ";
      atEach(e);
    }
    return out;
  };
  const std::string all = visited([](F_ObjHandleT) {});
  ASSERT_EQ(all.substr(0, 21), "Chapter Title  Para  ");
  struct Case {
    const char *what;
    std::function<void(F_ObjHandleT)> atEach;
  } cases[] = {
      {"a find that walks the subtree",
       [&](F_ObjHandleT e) { hb_FindElement(doc, e, "Missing", "*", "*", ""); }},
      {"a find that stops early", [&](F_ObjHandleT e) { hb_FindElement(doc, e, "Emph", "*", "*", ""); }},
      {"a count", [&](F_ObjHandleT e) { hb_CountDescendants(doc, e, "", 1, 1); }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(visited(c.atEach), all);
  }
  // Neither disables the walker for the walks that follow.
  EXPECT_EQ(hb_gWalkEnabled, 1);
}

TEST_F(Walker, CountDescendants) {
  struct Case {
    F_ObjHandleT element;
    const char *tag;
    IntT plusOne, untagged, expected;
  } cases[] = {
      {section, "", 0, 0, 2},  {section, "", 1, 0, 3},  {section, "", 0, 1, 4},
      {para, "Emph", 0, 0, 1}, {para, "Emph", 0, 1, 4}, {title, "", 0, 0, 0},
  };
  for (const auto &c : cases)
    EXPECT_EQ(hb_CountDescendants(doc, c.element, c.tag, c.plusOne, c.untagged), c.expected) << c.tag;
  EXPECT_EQ(hb_CountDescendants(doc, 0, "", 0, 0), -1);
}

TEST_F(Walker, SortsIntoDocumentOrder) {
  F_ObjHandleT one = child(section, 0), two = child(section, 1);
  F_UIntsT list = makeUInts({two, note, title, two, doc, one});
  hb_SortElementsInDocOrder(doc, 0, 0, &list);
  EXPECT_EQ(takeUInts(list), (std::vector<UIntT>{title, one, two, note}));
  // Connected: every ancestor below the root must be listed, the root too.
  list = makeUInts({two, section, chapter, emph});
  hb_SortConnectedElements(doc, 0, 0, &list);
  EXPECT_EQ(takeUInts(list), (std::vector<UIntT>{chapter, section, two}));
  list = makeUInts({section, two});
  hb_SortConnectedElements(doc, 0, 0, &list);
  EXPECT_EQ(takeUInts(list), (std::vector<UIntT>{}));
  // A given root.
  list = makeUInts({two, one, section});
  hb_SortConnectedElements(doc, 0, section, &list);
  EXPECT_EQ(takeUInts(list), (std::vector<UIntT>{section, one, two}));
  EXPECT_EQ(hb_gWalkStepStack.len, 0u);  // pushed and popped
  hb_UIntsFree(&hb_gWalkStepStack);
}

TEST_F(Walker, TopAncestorAndReapplyingDefinitions) {
  EXPECT_EQ(hb_GetTopAncestor(doc, emph), chapter);
  EXPECT_EQ(hb_GetTopAncestor(0, emph), chapter);  // the active document
  EXPECT_EQ(hb_GetTopAncestor(doc, chapter), chapter);
  EXPECT_EQ(hb_GetTopAncestor(doc, 0), 0u);
  F_ObjHandleT def = F_ApiGetId(doc, emph, FP_ElementDef);
  hb_ReapplyElementDefs(doc, para, 1);
  EXPECT_EQ(F_ApiGetId(doc, emph, FP_ElementDef), def);
  EXPECT_EQ(F_ApiClose(doc, 0), FE_DocModified);  // formatting again is a change
  EXPECT_EQ(hb_gWalkStepStack.len, 0u);
  hb_UIntsFree(&hb_gWalkStepStack);
}

}  // namespace
