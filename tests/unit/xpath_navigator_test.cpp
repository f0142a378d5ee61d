// Tests of the XPath navigator's iteration and the engine calls around it: the
// duplicate check, position() and last() along the axes, resuming after a
// backtrack, the end of an iteration, the walker state on every way out, the
// document operand values are read in, the match limit and its message, and
// parameters in the one-shot calls.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "hb_elements.h"
#include "hb_xpath_axes.h"
#include "hb_xpath_navigator.h"
#include "hb_xpath_predicates.h"
#include "hb_xpath_report.h"
#include "xpath_engine_fixture.h"

namespace {

// R holds Sec s1 (P p1 "one", P p2 "two", Note n1), Sec s2 (P p3 "three", Sec s3
// (P p4 "four")) and P p5 "five"; the Note has the attributes a, b and c.
class XPathNavigator : public XPathEngineTest {
 protected:
  F_ObjHandleT doc = 0, r = 0, s1 = 0, n1 = 0, p4 = 0;
  void SetUp() override {
    XPathEngineTest::SetUp();
    std::string note =
        "<element tag=\"Note\"><attribute name=\"id\"><value>n1</value></attribute>"
        "<attribute name=\"a\"><value>1</value></attribute><attribute name=\"b\"><value>2</value>"
        "</attribute><attribute name=\"c\"><value>3</value></attribute></element>";
    doc = openTree(
        el("R", "r",
           el("Sec", "s1", el("P", "p1", txt("one")) + el("P", "p2", txt("two")) + note) +
               el("Sec", "s2", el("P", "p3", txt("three")) + el("Sec", "s3", el("P", "p4", txt("four")))) +
               el("P", "p5", txt("five"))),
        "C:\\d.fm", defsWithNote());
    ASSERT_NE(doc, 0u);
    r = rootOf(doc);
    s1 = F_ApiGetId(doc, r, FP_FirstChildElement);
    n1 = F_ApiGetId(doc, s1, FP_LastChildElement);
    F_ObjHandleT s2 = F_ApiGetId(doc, s1, FP_NextSiblingElement);
    p4 = F_ApiGetId(doc, F_ApiGetId(doc, s2, FP_LastChildElement), FP_FirstChildElement);
  }
  static std::string defsWithNote() {
    std::string d = defs({"R", "Sec", "P"});
    d.insert(d.size() - std::string("</element-definitions>").size(),
             "<element-definition name=\"Note\" type=\"1\"><attribute name=\"id\" type=\"0\"/>"
             "<attribute name=\"a\" type=\"0\"/><attribute name=\"b\" type=\"0\"/>"
             "<attribute name=\"c\" type=\"0\"/></element-definition>");
    return d;
  }
};

TEST_F(XPathNavigator, LastCountsAlongTheAxisAndGivesARootOne) {
  // last() agrees with position(): along the ancestor and sibling axes, over an
  // element's attributes on the attribute axis, and 1 for a candidate without a
  // parent; on the other axes the parent's children.
  struct {
    const char *expression;
    F_ObjHandleT context;
    std::vector<std::string> expected;
  } cases[] = {
      {"/*[last()]", 0, list({"r"})},
      {"/R[last()]", 0, list({"r"})},
      {"ancestor::*[last()]", p4, list({"r"})},
      {"ancestor-or-self::*[last()]", p4, list({"r"})},
      {"preceding-sibling::*[last()]", n1, list({"p1"})},
      {"following-sibling::*[last()]", s1, list({"p5"})},
      {"@*[last()]", n1, list({"n1@c"})},
      {"@*[position() = last()]", n1, list({"n1@c"})},
      {"//P[last()]", 0, list({"p2", "p3", "p4", "p5"})},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.expression);
    EXPECT_EQ(matches(doc, c.expression, c.context), c.expected);
  }
}

TEST_F(XPathNavigator, AncestorOrSelfCountsFromTheParent) {
  // As on ancestor, the context's parent is position 1 and so on up; the
  // context itself is 0. last() counts the same way, so the topmost still
  // matches it, the context too when it is the topmost.
  struct {
    const char *expression;
    F_ObjHandleT context;
    std::vector<std::string> expected;
  } cases[] = {
      {"ancestor-or-self::*[1]", p4, list({"s3"})},
      {"ancestor-or-self::*[2]", p4, list({"s2"})},
      {"ancestor-or-self::*[position() = 0]", p4, list({"p4"})},
      {"ancestor::*[1]", p4, list({"s3"})},
      {"ancestor-or-self::*[last()]", p4, list({"r"})},
      {"ancestor-or-self::*[last()]", r, list({"r"})},
      {"ancestor-or-self::*[1]", r, list({})},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.expression);
    EXPECT_EQ(matches(doc, c.expression, c.context), c.expected);
  }
}

TEST_F(XPathNavigator, PositionsAlongAnAxisCountFromEachContext) {
  // One step evaluated from several contexts counts its positions afresh for
  // each of them.
  struct {
    const char *expression;
    std::vector<std::string> expected;
  } cases[] = {
      {"//P/preceding-sibling::*[1]", list({"p1", "s2"})},
      {"//P/ancestor::*[2]", list({"r", "s2"})},
      {"//P/ancestor::*[last()]", list({"r"})},
      {"//*/following-sibling::*[last()]", list({"p5", "n1", "s3"})},  // in the order of the contexts
      {"//*/following-sibling::*[2]", list({"p5", "n1"})},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.expression);
    EXPECT_EQ(matches(doc, c.expression), c.expected);
  }
}

TEST_F(XPathNavigator, FollowingAndPrecedingResumeIntoTheSubtreeAfterABacktrack) {
  // The second step runs out for s2 and hands back to following, which must
  // go on into s2's subtree (s3 holds p4), not skip it.
  EXPECT_EQ(matches(doc, "following::*/P", s1), list({"p3", "p4"}));
  EXPECT_EQ(matches(doc, "preceding::*/P", F_ApiGetId(doc, r, FP_LastChildElement)),
            list({"p1", "p2", "p3", "p4"}));
}

TEST_F(XPathNavigator, AnIterationEndsSpentNotAtTheDocumentLevel) {
  // After the last match the sequence is spent: later calls give 0 without
  // the error of a sequence that ended at the document level.
  for (const char *expression : {"//P", "//P/..", "/descendant::Sec"}) {
    SCOPED_TRACE(expression);
    IntT seq = hb_XPathCompile(expression, 1);
    int found = 0;
    while (hb_XPathFindNext(doc, 0, seq, 0)) ++found;
    EXPECT_GT(found, 0);
    EXPECT_EQ(hb_gError, 0);
    EXPECT_EQ(hb_XPathFindNext(doc, 0, seq, 0), 0u);
    EXPECT_EQ(hb_gError, 0);
  }
}

TEST_F(XPathNavigator, AResultAtTheDocumentLevelCannotBeResumed) {
  // A relative path of one parent step without a context ends at the document
  // level: no match, and the next call reports 105.
  IntT seq = hb_XPathCompile("parent::*", 1);
  EXPECT_EQ(hb_XPathFindNext(doc, 0, seq, 0), 0u);
  EXPECT_EQ(hb_gError, 0);
  EXPECT_EQ(hb_XPathFindNext(doc, 0, seq, 0), 0u);
  EXPECT_EQ(hb_gError, hb_ERR_XPATH_ENDED);
}

TEST_F(XPathNavigator, AnAncestorStepFromTheDocumentLevelFindsNothing) {
  // Without a context the ancestor axes start at the document level, which has
  // no ancestor and is no element a node test passes: the walk ends with no
  // match instead of going round for ever.
  for (const char *expression :
       {"ancestor::Sec/P", "ancestor::*/P[1]", "ancestor-or-self::R//P", "ancestor::*"}) {
    SCOPED_TRACE(expression);
    EXPECT_EQ(matches(doc, expression), list({}));
    EXPECT_EQ(hb_gError, 0);
  }
  EXPECT_EQ(matches(doc, "//P/ancestor::Sec"), list({"s1", "s2", "s3"}));  // from an element as before
}

TEST_F(XPathNavigator, EachMatchIsReturnedOnceAndListed) {
  // Candidates of the last step met again in the same iteration are skipped;
  // the sequence lists every match returned, after its one 0 entry, until a reset.
  IntT seq = hb_XPathCompile("//P/ancestor::*", 1);
  std::vector<std::string> names;
  while (F_ObjHandleT e = hb_XPathFindNext(doc, 0, seq, 0)) names.push_back(nameOf(doc, e));
  EXPECT_EQ(names, list({"s1", "r", "s2", "s3"}));
  const hb_XPathNodeT &s = hb_gXPathNodes[seq];
  ASSERT_EQ(s.matchedElements.len, 5u);
  EXPECT_EQ(s.matchedElements.val[0], 0u);
  EXPECT_EQ(nameOf(doc, s.matchedElements.val[4]), "s3");
  EXPECT_EQ(s.matchedDocuments.val[4], doc);
  hb_XPathResetSequence(seq, 0);
  EXPECT_EQ(s.matchedElements.len, 1u);
  EXPECT_EQ(nameOf(doc, hb_XPathFindNext(doc, 0, seq, 0)), "s1");  // found again after the reset
}

TEST_F(XPathNavigator, ManyDuplicatesInARowAreNoEndlessLoop) {
  // 1200 siblings share their parent: the parent is found once, and the run of
  // duplicates that follows is no reason to stop.
  std::string many;
  for (int i = 0; i < 1200; ++i) many += el("P", "");
  F_ObjHandleT big = openTree(el("R", "r", el("Sec", "s", many)), "C:\\big.fm", defs({"R", "Sec", "P"}));
  EXPECT_EQ(matches(big, "//P/.."), list({"s"}));
  EXPECT_TRUE(transcript("alert").empty());
  // Past 1000 contexts of an earlier step lead the last step to one candidate
  // again, each from a fresh start: no stuck step, and what follows is found.
  std::string xs;
  for (int i = 0; i < 1002; ++i) xs += el("X", "");
  F_ObjHandleT deep =
      openTree(el("R", "r", el("G", "g1", el("P", "p1", xs)) + el("G", "g2", el("P", "p2", el("X", "")))),
               "C:\\deep.fm", defs({"R", "G", "P", "X"}));
  for (const char *expression : {"//X/../..", "/R/G/P/X/parent::*/parent::G"}) {
    SCOPED_TRACE(expression);
    EXPECT_EQ(matches(deep, expression), list({"g1", "g2"}));
  }
  EXPECT_TRUE(transcript("alert").empty());
  F_UIntsT found = {0, nullptr};
  hb_XPathFindAll(&found, big, 0, "//P", 0, nullptr, 1);
  EXPECT_EQ(found.len, 1200u);
  hb_UIntsFree(&found);
}

TEST_F(XPathNavigator, RunsOfDifferentReturnedCandidatesAreNoEndlessLoop) {
  // Past 1000 candidates returned before, met one after another from one
  // context, the walk goes on and finds what comes after them.
  auto many = [](const char *tag, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += el(tag, "");
    return out;
  };
  F_ObjHandleT wide = openTree(el("R", "r", many("Y", 1001) + el("X", "x1") + el("X", "x2")), "C:\\wide.fm",
                               defs({"R", "X", "Y"}));
  std::vector<std::string> found = matches(wide, "//X/preceding::*");
  ASSERT_EQ(found.size(), 1002u);  // the 1001 Y, then x1 from x2
  EXPECT_EQ(found.back(), "x1");
  F_ObjHandleT siblings = openTree(el("R", "r", many("I", 1004)), "C:\\siblings.fm", defs({"R", "I"}));
  EXPECT_EQ(matches(siblings, "//I/preceding-sibling::I").size(), 1003u);
  EXPECT_EQ(matches(siblings, "//I/following-sibling::I").size(), 1003u);
  EXPECT_TRUE(transcript("alert").empty());
}

// A step routine that yields one element a given number of times and then
// nothing, for the last step of the sequence under test; the other steps
// answer from their axes.
struct StuckStep {
  static IntT step;
  static F_ObjHandleT element;
  static int times;
  static F_ObjHandleT yield(IntT s, F_ObjHandleT) {
    if (s != step) return hb_XPATH_START;
    return times-- > 0 ? element : hb_XPATH_NOTHING;
  }
};
IntT StuckStep::step = 0;
F_ObjHandleT StuckStep::element = 0;
int StuckStep::times = 0;

TEST_F(XPathNavigator, AStepStuckOnOneCandidateStopsPast1000InARow) {
  // The first yield is the match, or leads the last step to the matches; the
  // calls after meet it again and again from the same context. 1000 such
  // yields are still skipped; the 1001st stops. A stuck earlier step starts
  // the last step afresh from one unchanged candidate each time.
  struct {
    const char *expression;
    int stepsBeforeTheLast;  // of the stuck step, which yields r
    std::vector<std::string> found;
  } cases[] = {
      {"/R", 0, {"r"}},
      {"/R/Sec", 1, {"s1", "s2"}},
      {"/R/*/P", 2, {"p1", "p2", "p3"}},
      {"/R/*/P", 1, {"p5"}},
  };
  for (const auto &c : cases) {
    for (int repeats : {1000, 1001}) {
      SCOPED_TRACE(std::string(c.expression) + " " + std::to_string(c.stepsBeforeTheLast) + " " +
                   std::to_string(repeats));
      IntT seq = hb_XPathCompile(c.expression, 1);
      hb_XPathResetSequence(seq, 0);
      IntT last = hb_XPathLastStep(seq);
      StuckStep::step = last;
      for (int i = 0; i < c.stepsBeforeTheLast; ++i)
        StuckStep::step = hb_gXPathNodes[StuckStep::step].prevSibling;
      StuckStep::element = r;
      StuckStep::times = 1 + repeats;
      hb_gXPathStepOverride = &StuckStep::yield;
      size_t before = transcript("alert").size();
      std::vector<std::string> names;
      for (;;) {
        hb_gWalkStep = hb_WALK_NEXT;
        F_ObjHandleT e = hb_XPathFindNext(doc, 0, seq, 0);
        EXPECT_EQ(hb_gWalkStep, hb_WALK_NEXT);
        if (!e) break;
        names.push_back(nameOf(doc, e));
      }
      hb_gXPathStepOverride = nullptr;
      EXPECT_EQ(names, c.found);
      if (repeats == 1000) {
        EXPECT_EQ(transcript("alert").size(), before);
        EXPECT_EQ(StuckStep::times, -1);  // ran out, and the sequence is spent
      } else {
        ASSERT_EQ(transcript("alert").size(), before + 1);
        EXPECT_NE(transcript("alert").back().find("resulting in an endless internal loop"),
                  std::string::npos);
        EXPECT_EQ(StuckStep::times, 0);  // stopped at the 1001st, before asking again
      }
    }
  }
}

TEST_F(XPathNavigator, EveryOtherCriticalStopAlertsAndFindsNothing) {
  // No correct query reaches these: each is made by changing a compiled tree
  // (or by a sequence number that names none). Each shows its alert, answers 0
  // and leaves the caller's walk step as it was.
  auto stopsWith = [&](IntT seq, const char *text) {
    size_t before = transcript("alert").size();
    hb_gWalkStep = hb_WALK_NEXT;
    EXPECT_EQ(hb_FindNextNodeWithXpath(doc, seq, 0, 0, nullptr, nullptr), 0u);
    EXPECT_EQ(hb_gWalkStep, hb_WALK_NEXT);
    ASSERT_EQ(transcript("alert").size(), before + 1);
    EXPECT_NE(transcript("alert").back().find(text), std::string::npos) << transcript("alert").back();
  };
  IntT plain = hb_XPathCompile("//P", 1);
  for (IntT seq : {0, -1, hb_gXPathNodeCount, hb_XPathGetHandlerNode(plain, 3)}) {
    SCOPED_TRACE(seq);
    stopsWith(seq, "The specified sequence number was not found in the handler memory");
  }
  // A predicate's path entered after it was spent.
  IntT spent = hb_XPathCompile("//Sec[P]", 1);
  EXPECT_EQ(nameOf(doc, hb_XPathFindNext(doc, 0, spent, 0)), "s1");
  IntT inner = hb_gXPathNodes[hb_XPathLastStep(spent)].firstChild;  // the PREDICATE
  inner = hb_gXPathNodes[inner].firstChild;                         // its path
  ASSERT_EQ(hb_gXPathNodes[inner].type, hb_XPATH_NODE_HANDLERS);
  hb_gXPathNodes[inner].resultElement = hb_XPATH_NOTHING;
  stopsWith(spent, "stepped to a spent sequence");
  // position() and last() with no step above them.
  for (const char *expression : {"//P[position() = 1]", "//P[last() = 1]"}) {
    SCOPED_TRACE(expression);
    IntT seq = hb_XPathCompile(expression, 1);
    IntT function = hb_gXPathNodes[hb_gXPathNodes[hb_XPathLastStep(seq)].firstChild].firstChild;
    ASSERT_TRUE(hb_gXPathNodes[function].type == hb_XPATH_FN_POSITION ||
                hb_gXPathNodes[function].type == hb_XPATH_FN_LAST);
    hb_gXPathNodes[function].parent = 0;
    stopsWith(seq, hb_gXPathNodes[function].type == hb_XPATH_FN_POSITION
                       ? "while processing a position() function"
                       : "whileprocessing a last() function");
  }
}

TEST_F(XPathNavigator, ACallerMayEditTheDocumentBetweenCalls) {
  // Positions are counted afresh in each call: after the caller deletes an
  // earlier sibling, the next call sees the siblings as they are now.
  F_ObjHandleT edited = openTree(el("R", "r", el("Sec", "s", el("P", "a") + el("P", "b") + el("P", "c"))),
                                 "C:\\edited.fm", defs({"R", "Sec", "P"}));
  auto first = [&](F_ObjHandleT d) {
    return F_ApiGetId(d, F_ApiGetId(d, rootOf(d), FP_FirstChildElement), FP_FirstChildElement);
  };
  IntT seq = hb_XPathCompile("/R/Sec/P[position() = 2]", 1);
  EXPECT_EQ(nameOf(edited, hb_XPathFindNext(edited, 0, seq, 0)), "b");
  ASSERT_EQ(F_ApiDelete(edited, first(edited)), FE_Success);
  EXPECT_EQ(nameOf(edited, hb_XPathFindNext(edited, 0, seq, 0)), "c");
  EXPECT_EQ(hb_XPathFindNext(edited, 0, seq, 0), 0u);
  // Deleting the current match of a descendant step leaves that step nothing
  // to go on from: its iteration ends there, quietly. A caller that deletes
  // matches collects them first (hb_XPathFindAll).
  IntT all = hb_XPathCompile("//P", 1);
  F_ObjHandleT b = hb_XPathFindNext(edited, 0, all, 0);
  EXPECT_EQ(nameOf(edited, b), "b");
  ASSERT_EQ(F_ApiDelete(edited, b), FE_Success);
  EXPECT_EQ(hb_XPathFindNext(edited, 0, all, 0), 0u);
  // A child step counts afresh from its context when its current match is
  // gone: p2 is still found after p1 is deleted, then p3 under the next Sec.
  F_ObjHandleT children =
      openTree(el("R", "r", el("Sec", "s1", el("P", "p1") + el("P", "p2")) + el("Sec", "s2", el("P", "p3"))),
               "C:\\children.fm", defs({"R", "Sec", "P"}));
  IntT child = hb_XPathCompile("/R/Sec/P", 1);
  F_ObjHandleT p1 = hb_XPathFindNext(children, 0, child, 0);
  EXPECT_EQ(nameOf(children, p1), "p1");
  ASSERT_EQ(F_ApiDelete(children, p1), FE_Success);
  EXPECT_EQ(nameOf(children, hb_XPathFindNext(children, 0, child, 0)), "p2");
  EXPECT_EQ(nameOf(children, hb_XPathFindNext(children, 0, child, 0)), "p3");
  EXPECT_EQ(hb_XPathFindNext(children, 0, child, 0), 0u);
  // So it does in a pass begun after the edit, though a call of another
  // sequence in the pass ran first: b follows the deleted a.
  F_ObjHandleT passed = openTree(el("R", "r", el("Sec", "s", el("P", "a") + el("P", "b"))), "C:\\pass.fm",
                                 defs({"R", "Sec", "P"}));
  hb_XPathResetSequence(child, 1);
  F_ObjHandleT a = hb_XPathFindNext(passed, 0, child, 0);
  EXPECT_EQ(nameOf(passed, a), "a");
  ASSERT_EQ(F_ApiDelete(passed, a), FE_Success);
  IntT whole = hb_XPathCompile("/R", 1);
  hb_XPathResetSequence(whole, 1);
  hb_XPathBeginPass();
  EXPECT_EQ(nameOf(passed, hb_XPathFindNext(passed, 0, whole, 0)), "r");
  EXPECT_EQ(nameOf(passed, hb_XPathFindNext(passed, 0, child, 0)), "b");
  hb_XPathEndPass();
  // A retag between calls is seen as well: what a call tested of an element
  // is gone in the next. Once y1 is an X, y3 is the second Y after x1.
  F_ObjHandleT retagged =
      openTree(el("R", "r", el("X", "x1") + el("Y", "y1") + el("Y", "y2") + el("Y", "y3")), "C:\\retagged.fm",
               defs({"R", "X", "Y"}));
  F_ObjHandleT x1 = F_ApiGetId(retagged, rootOf(retagged), FP_FirstChildElement);
  IntT second = hb_XPathCompile("following-sibling::Y[2]", 1);
  EXPECT_EQ(nameOf(retagged, hb_XPathFindNext(retagged, x1, second, 0)), "y2");
  F_ApiSetId(retagged, F_ApiGetId(retagged, x1, FP_NextSiblingElement), FP_ElementDef,
             F_ApiGetNamedObject(retagged, FO_ElementDef, "X"));
  EXPECT_EQ(nameOf(retagged, hb_XPathFindNext(retagged, x1, second, 0)), "y3");
  EXPECT_EQ(hb_XPathFindNext(retagged, x1, second, 0), 0u);
  // The definition a name stands for is looked for again after a rename or a
  // deletion: once Y and X swap their names the X elements are the Y ones, and
  // once Y's definition is deleted the element given a new Y is one.
  struct {
    const char *path;
    void (*edit)(F_ObjHandleT doc, F_ObjHandleT x2);
  } edits[] = {
      {"C:\\renamed.fm",
       [](F_ObjHandleT d, F_ObjHandleT) {
         F_ObjHandleT x = F_ApiGetNamedObject(d, FO_ElementDef, "X"),
                      y = F_ApiGetNamedObject(d, FO_ElementDef, "Y");
         F_ApiSetString(d, y, FP_Name, "Z");
         F_ApiSetString(d, x, FP_Name, "Y");
       }},
      {"C:\\deleted.fm",
       [](F_ObjHandleT d, F_ObjHandleT x2) {
         ASSERT_EQ(F_ApiDelete(d, F_ApiGetNamedObject(d, FO_ElementDef, "Y")), FE_Success);
         F_ApiSetId(d, x2, FP_ElementDef, F_ApiNewNamedObject(d, FO_ElementDef, "Y"));
       }},
  };
  for (const auto &c : edits) {
    SCOPED_TRACE(c.path);
    F_ObjHandleT d = openTree(el("R", "r", el("Y", "y1") + el("X", "x1") + el("Y", "y2") + el("X", "x2")),
                              c.path, defs({"R", "X", "Y"}));
    F_ObjHandleT x2 = F_ApiGetId(d, rootOf(d), FP_LastChildElement);
    IntT ys = hb_XPathCompile("/R/Y", 1);
    hb_XPathResetSequence(ys, 1);
    EXPECT_EQ(nameOf(d, hb_XPathFindNext(d, 0, ys, 0)), "y1");
    c.edit(d, x2);
    std::vector<std::string> rest;
    while (F_ObjHandleT e = hb_XPathFindNext(d, 0, ys, 0)) rest.push_back(nameOf(d, e));
    EXPECT_EQ(rest, c.path == edits[0].path ? list({"x1", "x2"}) : list({"x2"}));
  }
  // A new root is seen: once the main flow goes, the next one's root is the document's.
  F_ObjHandleT flows =
      openTree(el("R", "a") + "</flow><flow name=\"B\">" + el("R", "b"), "C:\\flows.fm", defs({"R"}));
  IntT top = hb_XPathCompile("/*", 1);
  EXPECT_EQ(nameOf(flows, hb_XPathFindNext(flows, 0, top, 0)), "a");
  ASSERT_EQ(F_ApiDelete(flows, F_ApiGetId(0, flows, FP_MainFlowInDoc)), FE_Success);
  hb_XPathResetSequence(top, 1);
  EXPECT_EQ(nameOf(flows, hb_XPathFindNext(flows, 0, top, 0)), "b");
  EXPECT_TRUE(transcript("alert").empty());
}

TEST_F(XPathNavigator, AKeptDefinitionNamingAnotherObjectAfterAReuseIsLookedUpAgain) {
  // A host may give a closed document's id to the next document, and the
  // number of its definition Title to another object bearing that name. The
  // definition kept from //Title in the closed document is then no longer
  // Title's: neither a paragraph format of the new document (another kind),
  // nor the definition of a third document once the plug-in heard of the close.
  ASSERT_EQ(F_ApiClientInit(), 0);
  F_ApiNotification(FA_Note_PostQuitDoc, True);
  struct {
    const char *what;
    bool closedByUser;  // the plug-in is notified of a user's close, not of its own
    bool paragraphFormat;
  } cases[] = {
      {"a paragraph format of the new document", false, true},
      {"the definition of another document", true, false},
  };
  int n = 0;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = "C:\\closed" + std::to_string(++n) + ".fm";
    F_ObjHandleT closed = openTree(el("R", "r", el("Title", "t1")), path.c_str(), defs({"R", "Title"}));
    F_ObjHandleT kept = F_ApiGetNamedObject(closed, FO_ElementDef, "Title");
    EXPECT_EQ(matches(closed, "//Title"), list({"t1"}));
    if (c.closedByUser)
      ASSERT_TRUE(fdk::host::userClose(closed));
    else
      ASSERT_EQ(F_ApiClose(closed, FF_CLOSE_MODIFIED), FE_Success);
    F_ObjHandleT next = openTree(el("R", "r", el("Title", "t2")),
                                 ("C:\\next" + std::to_string(n) + ".fm").c_str(), defs({"R", "Title"}));
    F_ObjHandleT other =
        openTree(el("Title", "t3"), ("C:\\other" + std::to_string(n) + ".fm").c_str(), defs({"Title"}));
    F_ObjHandleT namesake = c.paragraphFormat ? F_ApiNewNamedObject(next, FO_PgfFmt, "Title")
                                              : F_ApiGetNamedObject(other, FO_ElementDef, "Title");
    ASSERT_NE(namesake, 0u);
    ASSERT_TRUE(fdk::host::reuseHandle(closed, next));
    ASSERT_TRUE(fdk::host::reuseHandle(kept, namesake));
    EXPECT_EQ(matches(closed, "//Title"), list({"t2"}));
  }
}

TEST_F(XPathNavigator, NodeTestsCompareTagsAndAttributeNamesByteForByte) {
  // An untagged element's tag is empty: the empty node test and text() pass
  // it, "*" and a name do not. Attribute names keep their case.
  F_ObjHandleT p1 = F_ApiGetId(doc, s1, FP_FirstChildElement);
  F_ObjHandleT untagged = F_ApiGetId(doc, p1, FP_FirstChildElement);
  ASSERT_NE(untagged, 0u);
  ASSERT_EQ(F_ApiGetId(doc, untagged, FP_ElementDef), 0u);
  struct {
    const char *test;
    IntT tagged, untagged;
  } cases[] = {
      {"", 0, 1}, {"text()", 0, 1}, {"*", 1, 0}, {"node()", 1, 1}, {"P", 1, 0}, {"p", 0, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.test);
    EXPECT_EQ(hb_XPathNodeTestMatches(doc, p1, c.test), c.tagged);
    EXPECT_EQ(hb_XPathNodeTestMatches(doc, untagged, c.test), c.untagged);
  }
  EXPECT_EQ(matches(doc, "//Note/@a"), list({"n1@a"}));
  EXPECT_EQ(matches(doc, "//Note/@A"), list({}));
}

TEST_F(XPathNavigator, EngineRoutinesCalledOnTheirOwnReadTheDocumentAfresh) {
  // Outside a navigator call each routine forgets, as it starts and as it
  // ends, what earlier ones read: a node test by its text, a tag after a
  // retag, an attribute value after it was set.
  const size_t blocks = fdk::host::liveAllocations();
  F_ObjHandleT p1 = F_ApiGetId(doc, s1, FP_FirstChildElement),
               p2 = F_ApiGetId(doc, p1, FP_NextSiblingElement);
  char test[8] = "P";
  EXPECT_EQ(hb_XPathNodeTestMatches(doc, p1, test), 1);
  std::strcpy(test, "Sec");
  EXPECT_EQ(hb_XPathNodeTestMatches(doc, p1, test), 0);

  EXPECT_EQ(hb_XPathPosition(doc, p2, s1, hb_XPATH_AXIS_CHILD, "P"), 2);
  F_ApiSetId(doc, p1, FP_ElementDef, F_ApiGetNamedObject(doc, FO_ElementDef, "Sec"));
  EXPECT_EQ(hb_XPathPosition(doc, p2, s1, hb_XPATH_AXIS_CHILD, "P"), 1);

  auto valueOfA = [&] {
    const F_AttributesT *list = hb_XPathCallAttributes(doc, n1);
    for (UIntT i = 0; i < list->len; ++i)
      if (std::string(list->val[i].name) == "a" && list->val[i].values.len)
        return std::string(list->val[i].values.val[0]);
    return std::string();
  };
  EXPECT_EQ(valueOfA(), "1");
  ASSERT_GE(hb_SetAttributeValue(doc, n1, "a", "5"), 0);
  EXPECT_EQ(valueOfA(), "5");
  IntT index = -1;
  EXPECT_EQ(hb_XPathStepAttribute(doc, n1, "a", &index), n1);
  EXPECT_EQ(fdk::host::liveAllocations(), blocks);  // its read is released as it ends

  // A list read outside any routine stays until the next one starts, which
  // forgets it: a navigator call sees the value set since, and once p2 is a
  // Note the attribute step finds its attribute a.
  IntT seven = hb_XPathCompile("//Note[@a = '7']", 1);
  const size_t withTable = fdk::host::liveAllocations();
  EXPECT_EQ(valueOfA(), "5");
  ASSERT_GE(hb_SetAttributeValue(doc, n1, "a", "7"), 0);
  EXPECT_EQ(nameOf(doc, hb_XPathFindNext(doc, 0, seven, 0)), "n1");
  EXPECT_EQ(fdk::host::liveAllocations(), withTable);   // the call's reads go as it ends
  EXPECT_EQ(hb_XPathCallAttributes(doc, p2)->len, 1u);  // id
  F_ApiSetId(doc, p2, FP_ElementDef, F_ApiGetNamedObject(doc, FO_ElementDef, "Note"));
  index = -1;
  EXPECT_EQ(hb_XPathStepAttribute(doc, p2, "a", &index), p2);
  // The engine's release at the end of the session takes the last list read.
}

// With the walker off, the descendant, preceding and following steps see their
// first element only, and end.
TEST_F(XPathNavigator, StepsWithTheWalkerOffSeeOnlyTheFirstElement) {
  F_ObjHandleT s2 = F_ApiGetId(doc, s1, FP_NextSiblingElement);
  hb_gWalkEnabled = 0;
  EXPECT_EQ(hb_XPathStepDescendant(doc, r, r, r, "P", 0, 1), hb_XPATH_NOTHING);
  EXPECT_EQ(hb_XPathStepDescendant(doc, r, r, r, "R", 1, 1), r);
  EXPECT_EQ(hb_XPathStepPrecedingOrFollowing(doc, s1, s1, "P", hb_XPATH_FOLLOWING, 0, 1), hb_XPATH_NOTHING);
  EXPECT_EQ(hb_XPathStepPrecedingOrFollowing(doc, s1, s1, "Sec", hb_XPATH_FOLLOWING, 0, 1), s2);
  EXPECT_EQ(hb_XPathStepPrecedingOrFollowing(doc, s2, s2, "P", hb_XPATH_PRECEDING, 0, 1), hb_XPATH_NOTHING);
  hb_gWalkEnabled = 1;
}

// The attribute step without a document or an element: 0 and the error.
TEST_F(XPathNavigator, TheAttributeStepNeedsADocumentAndAnElement) {
  struct {
    F_ObjHandleT doc, element;
    IntT error;
  } cases[] = {{doc, n1, 0}, {0, n1, hb_ERR_NO_DOC}, {doc, 0, hb_ERR_NO_ELEMENT}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.error);
    hb_gError = 0;
    IntT index = -1;
    EXPECT_EQ(hb_XPathStepAttribute(c.doc, c.element, "a", &index), c.error ? 0u : n1);
    EXPECT_EQ(hb_gError, c.error);
  }
}

TEST_F(XPathNavigator, ACriticalStopPutsTheWalkerBack) {
  // A test with three operands cannot be decided: the navigator stops with its
  // alert, and the caller's walk step is as it was.
  IntT seq = hb_XPathCompile("//P['a' = 'b']", 1);
  IntT predicate = hb_XPathGetHandlerNode(seq, 2) + 1;
  ASSERT_EQ(hb_gXPathNodes[predicate].type, hb_XPATH_PREDICATE);
  ASSERT_GT(hb_XPathAddChild(predicate, hb_XPATH_LITERAL_STRING, hb_XPATH_LAST_CHILD), 0);
  hb_gWalkStep = hb_WALK_NEXT;
  EXPECT_EQ(hb_XPathFindNext(doc, 0, seq, 0), 0u);
  EXPECT_EQ(hb_gWalkStep, hb_WALK_NEXT);
  ASSERT_EQ(transcript("alert").size(), 1u);
  EXPECT_NE(transcript("alert")[0].find("A predicate evaluation failed"), std::string::npos);
}

TEST_F(XPathNavigator, OperandValuesAreReadInTheOperandsDocument) {
  // The path inside the predicate moves to another document; its text is read
  // there, not in the document being searched.
  F_ObjHandleT other = openTree(el("R", "x", txt("elsewhere")), "C:\\other.fm", defs({"R"}));
  ASSERT_NE(other, 0u);
  EXPECT_EQ(matches(doc, "//Sec[fmfile::other.fm = 'elsewhere']"), list({"s1", "s2", "s3"}));
  EXPECT_EQ(matches(doc, "//Sec[fmfile::other.fm/@id = 'x']"), list({"s1", "s2", "s3"}));
  EXPECT_EQ(matches(doc, "//Sec[fmfile::other.fm = 'one']"), list({}));
}

TEST_F(XPathNavigator, TheMatchLimitWarnsWhenTheListReachesIt) {
  // The five P against limits below, at and above five, and no limit.
  struct {
    IntT limit;
    UIntT kept;
    bool warned;
  } cases[] = {{4, 4, true}, {5, 5, true}, {6, 5, false}, {0, 5, false}, {-1, 5, false}};
  F_UIntsT found = {0, nullptr};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.limit);
    size_t before = transcript("alert").size();
    hb_gXPathMaxMatches = c.limit;
    hb_XPathFindAll(&found, doc, 0, "//P", 0, nullptr, 1);
    EXPECT_EQ(found.len, c.kept);
    ASSERT_EQ(transcript("alert").size(), before + (c.warned ? 1 : 0));
    if (!c.warned) continue;
    std::string expected =
        "too broad and has exceeded the maximum number of matches allowed in your "
        "preferences (" +
        std::to_string(c.limit) + "): \\n\\n//P\\n\\n";
    EXPECT_NE(transcript("alert").back().find(expected), std::string::npos) << transcript("alert").back();
  }
  // A maximum of the caller below the limit stops quietly.
  hb_gXPathMaxMatches = 4;
  size_t before = transcript("alert").size();
  hb_XPathFindAll(&found, doc, 0, "//P", 2, nullptr, 1);
  EXPECT_EQ(found.len, 2u);
  EXPECT_EQ(transcript("alert").size(), before);
  hb_UIntsFree(&found);
}

TEST_F(XPathNavigator, TheTooBroadMessageFitsWhateverTheExpression) {
  // An expression far longer than the message buffer is cut on a character
  // boundary; the message keeps its closing lines.
  hb_XPathSetMaxExprLength(20000);
  std::string expression = "//P[@id != '";
  for (int i = 0; i < 3000; ++i) expression += "\xC3\xA9";  // é, two bytes each
  expression += "']";
  hb_gXPathMaxMatches = 1;
  F_UIntsT found = {0, nullptr};
  hb_XPathFindAll(&found, doc, 0, expression.c_str(), 0, nullptr, 1);
  EXPECT_EQ(found.len, 1u);
  hb_UIntsFree(&found);
  EXPECT_LT(std::strlen(hb_gMsgBuf), sizeof hb_gMsgBuf);
  std::string message = hb_gMsgBuf;
  EXPECT_NE(message.find("Error function: xpath_MatchAll()"), std::string::npos);
  size_t cut = message.find("\n\nTry to make");
  ASSERT_NE(cut, std::string::npos);
  EXPECT_EQ(message[cut - 1], '\xA9');  // the last character is whole
}

TEST_F(XPathNavigator, OneShotCallsPutInTheParameters) {
  hb_XPathSetParameter("$tag", "P");
  hb_XPathSetParameter("id", "p3");
  F_ObjHandleT md = 0;
  IntT attribute = 7;
  EXPECT_EQ(nameOf(doc, hb_XPathFindFirst(doc, 0, "//$tag", &md, &attribute, 1)), "p1");
  EXPECT_EQ(md, doc);
  EXPECT_EQ(attribute, -1);
  F_UIntsT found = {0, nullptr};
  hb_XPathFindAll(&found, doc, 0, "//P[@id = $id]", 0, nullptr, 1);
  ASSERT_EQ(found.len, 1u);
  EXPECT_EQ(nameOf(doc, found.val[0]), "p3");
  F_StringsT values = {0, nullptr};
  hb_XPathGetValues(&values, doc, 0, 0, "//P[@id = $id]", 1);
  ASSERT_EQ(values.len, 1u);
  EXPECT_STREQ(values.val[0], "three");
  // A new value takes effect at the next call; an undefined name stays a
  // reference and matches nothing.
  hb_XPathSetParameter("id", "p5");
  hb_XPathFindAll(&found, doc, 0, "//P[@id = $id]", 0, nullptr, 1);
  ASSERT_EQ(found.len, 1u);
  EXPECT_EQ(nameOf(doc, found.val[0]), "p5");
  hb_XPathFindAll(&found, doc, 0, "//P[@id = $none]", 0, nullptr, 1);
  EXPECT_EQ(found.len, 0u);
  // A parameter that is a whole predicate is a step, as a lone name there is;
  // as an operand it is a value, on either side.
  hb_XPathSetParameter("inner", "Note");
  hb_XPathFindAll(&found, doc, 0, "//Sec[$inner]", 0, nullptr, 1);
  ASSERT_EQ(found.len, 1u);
  EXPECT_EQ(nameOf(doc, found.val[0]), "s1");
  hb_XPathFindAll(&found, doc, 0, "//P[$id = @id]", 0, nullptr, 1);
  ASSERT_EQ(found.len, 1u);
  EXPECT_EQ(nameOf(doc, found.val[0]), "p5");
  hb_UIntsFree(&found);
  hb_StringsFree(&values);
}

TEST_F(XPathNavigator, AnExpressionThatNeverCompilesFindsNothingQuietly) {
  // The compiler's pass limit answers 0: a failure like an error code, with
  // the compiler's alert alone.
  std::string path = "a";
  for (int i = 0; i < 1000; ++i) path += "/a";
  hb_XPathSetMaxExprLength(5000);
  F_ObjHandleT md = 1;
  EXPECT_EQ(hb_XPathFindFirst(doc, 0, path.c_str(), &md, nullptr, 1), 0u);
  EXPECT_EQ(md, 0u);
  F_StringsT values = {0, nullptr};
  hb_XPathGetValues(&values, doc, 0, 0, path.c_str(), 1);
  EXPECT_EQ(values.len, 0u);
  F_UIntsT found = {0, nullptr};
  hb_XPathFindAll(&found, doc, 0, path.c_str(), 0, nullptr, 1);
  EXPECT_EQ(found.len, 0u);
  EXPECT_EQ(transcript("alert").size(), 3u);  // one per compilation
  for (const std::string &alert : transcript("alert"))
    EXPECT_EQ(alert.find("sequence number was not found"), std::string::npos);
  hb_StringsFree(&values);
}

}  // namespace
