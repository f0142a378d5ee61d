// Tests of positional steps: a step whose predicates hold an upper bound on
// position() stops once its candidates have passed it, without changing what
// it finds, and a position asked again for the same candidate is not counted
// again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hb_xpath_axes.h"
#include "hb_xpath_predicates.h"
#include "xpath_engine_fixture.h"

namespace {

// R holds A a1, B b1, A a2, B b2, A a3, Sec sec (A a4, A a5 (A a6)), B b3.
class XPathPositions : public XPathEngineTest {
 protected:
  F_ObjHandleT doc = 0, a1 = 0, a3 = 0, sec = 0, a4 = 0, a6 = 0;
  void SetUp() override {
    XPathEngineTest::SetUp();
    doc = openTree(el("R", "r",
                      el("A", "a1") + el("B", "b1") + el("A", "a2") + el("B", "b2") + el("A", "a3") +
                          el("Sec", "sec", el("A", "a4") + el("A", "a5", el("A", "a6"))) + el("B", "b3")),
                   "C:\\d.fm", defs({"R", "A", "B", "Sec"}));
    ASSERT_NE(doc, 0u);
    a1 = F_ApiGetId(doc, rootOf(doc), FP_FirstChildElement);
    a3 = byId("a3");
    sec = byId("sec");
    a4 = F_ApiGetId(doc, sec, FP_FirstChildElement);
    a6 = F_ApiGetId(doc, F_ApiGetId(doc, sec, FP_LastChildElement), FP_FirstChildElement);
  }
  F_ObjHandleT byId(const char *id) {
    for (F_ObjHandleT e = a1; e; e = F_ApiGetId(doc, e, FP_NextSiblingElement))
      if (nameOf(doc, e) == id) return e;
    return 0;
  }
};

TEST_F(XPathPositions, BoundedStepsFindWhatTheyFoundBefore) {
  // Bounds in every form, on every axis where position() grows with each
  // candidate, beside predicates that must not be read as bounds: under "or",
  // against last(), from below, non-integer literals, nested paths; and counts
  // compared with each other or with integers in either order.
  struct {
    const char *expression;
    F_ObjHandleT context;
    std::vector<std::string> expected;
  } cases[] = {
      {"following-sibling::A[1]", 0, list({"a2"})},
      {"following-sibling::*[2]", 0, list({"a2"})},
      {"following-sibling::A[position() <= 2]", 0, list({"a2", "a3"})},
      {"following-sibling::A[position() < 2]", 0, list({"a2"})},
      {"following-sibling::*[position() >= 1 and position() <= 1]", 0, list({"b1"})},
      {"following-sibling::*[position() = 2 or position() = 4]", 0, list({"a2", "a3"})},
      {"following-sibling::*[position() > 4 and position() <= 5]", 0, list({"sec"})},
      {"following-sibling::*[position() = last()]", 0, list({"b3"})},
      {"following-sibling::*[last()]", 0, list({"b3"})},
      {"preceding-sibling::*[1]", 1, list({"b2"})},
      {"preceding-sibling::A[2]", 1, list({"a1"})},
      {"preceding-sibling::*[position() < 3]", 1, list({"b2", "a2"})},
      {"/R/*[3]", 0, list({"a2"})},
      {"/R/A[2]", 0, list({"a2"})},
      {"/R/*[2 >= position()]", 0, list({"a1", "b1"})},
      {"/R/*[3 > position()]", 0, list({"a1", "b1"})},
      {"/R/*[position() = '02']", 0, list({"b1"})},
      {"/R/*[position() < '1.5']", 0, list({"a1"})},
      {"/R/*[position() <= -1]", 0, {}},
      {"/R/*[position() != 1][position() <= 2]", 0, list({"b1"})},
      {"/R/*[self::B][1]", 0, {}},
      {"/R/*[position() > 5]", 0, list({"sec", "b3"})},
      {"/R/*[1 != position() and position() != last()]", 0, list({"b1", "a2", "b2", "a3", "sec"})},
      {"/R/*[last() = 7]", 0, list({"a1", "b1", "a2", "b2", "a3", "sec", "b3"})},
      {"/R/*[last() < '7']", 0, {}},
      {"/R/*[A[2]]", 0, list({"sec"})},
      {"/R/*[A[2]/A[1]]", 0, list({"sec"})},
      {"//A[1]", 0, list({"a1", "a4", "a6"})},
      {"//A[2]", 0, list({"a2", "a5"})},
      {"ancestor::*[1]", 2, list({"a5"})},
      {"ancestor::*[position() = 1 or position() = 3]", 2, list({"a5", "r"})},
      {"ancestor-or-self::*[position() <= 0]", 2, list({"a6"})},
      {"ancestor-or-self::*[position() < 3]", 2, list({"a6", "a5", "sec"})},
      {"ancestor-or-self::*[2]", 2, list({"sec"})},
  };
  F_ObjHandleT contexts[] = {a1, a3, a6};
  // Counted again from a fresh table, so that no count of an earlier query helps.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.expression);
    hb_XPathResetTable();
    F_ObjHandleT context = c.expression[0] == '/' ? 0 : contexts[c.context];
    EXPECT_EQ(matches(doc, c.expression, context), c.expected);
  }
}

// Counts how often the engine asks one step for a candidate.
struct AskedStep {
  static IntT step;
  static int asked;
  static F_ObjHandleT count(IntT s, F_ObjHandleT) {
    if (s == step) ++asked;
    return hb_XPATH_START;  // the axis answers
  }
};
IntT AskedStep::step = 0;
int AskedStep::asked = 0;

TEST_F(XPathPositions, ABoundedStepStopsPastItsBound) {
  // Over 60 flat siblings: a bounded step asks for its candidates up to the
  // first past its bound; one under "or" or without a bound walks them all.
  std::string children;
  for (int i = 1; i <= 60; ++i) children += el("P", "p" + std::to_string(i));
  F_ObjHandleT flat = openTree(el("R", "r", children), "C:\\flat.fm", defs({"R", "P"}));
  ASSERT_NE(flat, 0u);
  F_ObjHandleT first = F_ApiGetId(flat, rootOf(flat), FP_FirstChildElement);
  F_ObjHandleT last = F_ApiGetId(flat, rootOf(flat), FP_LastChildElement);
  struct {
    const char *expression;
    F_ObjHandleT context;
    size_t found;
    int asked;
  } cases[] = {
      {"following-sibling::P[1]", first, 1, 2},
      {"following-sibling::*[position() >= 1 and position() <= 1]", first, 1, 2},
      {"following-sibling::P[position() < 4]", first, 3, 4},
      {"preceding-sibling::P[2]", last, 1, 3},
      {"child::P[3]", rootOf(flat), 1, 4},
      {"following-sibling::P[position() = 1 or position() = 2]", first, 2, 60},
      {"following-sibling::P[position() = last()]", first, 1, 60},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.expression);
    IntT seq = hb_XPathCompile(c.expression, 1);
    hb_XPathResetSequence(seq, 1);
    AskedStep::step = hb_XPathLastStep(seq);
    AskedStep::asked = 0;
    hb_gXPathStepOverride = &AskedStep::count;
    size_t found = 0;
    while (hb_FindNextNodeWithXpath(flat, seq, c.context, 0, nullptr, nullptr) && found < 100) ++found;
    hb_gXPathStepOverride = nullptr;
    EXPECT_EQ(found, c.found);
    EXPECT_EQ(AskedStep::asked, c.asked);
  }
}

TEST_F(XPathPositions, APositionAskedAgainWithinACallIsNotCountedAgain) {
  // Within one call the document does not change, so a candidate's second
  // position() is the first one, on the sibling and ancestor axes and among a
  // parent's children alike. Removing an element between the two asks shows
  // whether the second was counted afresh.
  struct {
    const char *expression;
    const char *candidate;
    IntT position;
  } cases[] = {
      {"following-sibling::*", "a3", 4},
      {"child::*", "a3", 5},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.expression);
    IntT seq = hb_XPathCompile(c.expression, 1);
    IntT step = hb_XPathLastStep(seq);
    hb_XPathNodeT &s = hb_gXPathNodes[step];
    s.document = doc;
    s.context = s.axis == hb_XPATH_AXIS_CHILD ? rootOf(doc) : a1;
    s.candidate = byId(c.candidate);
    s.attributeIndex = -1;
    {
      hb_XPathReads call;  // the two asks within one call
      ASSERT_EQ(hb_XPathStepPosition(step, 0), c.position);
      ASSERT_EQ(F_ApiDelete(doc, F_ApiGetId(doc, a3, FP_PrevSiblingElement)), FE_Success);
      EXPECT_EQ(hb_XPathStepPosition(step, 0), c.position);
    }
    EXPECT_EQ(hb_XPathStepPosition(step, 0), c.position - 1);  // asked on its own: counted afresh
    // Put a B back where it was for the next case.
    F_ElementLocT where = {F_ApiGetId(doc, a3, FP_ParentElement), a3, 0};
    ASSERT_NE(F_ApiNewElement(doc, F_ApiGetNamedObject(doc, FO_ElementDef, "B"), &where), 0u);
  }
}

}  // namespace
