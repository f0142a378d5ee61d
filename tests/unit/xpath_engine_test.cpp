// Tests of the XPath engine's evaluation where it agrees with XPath 1.0: paths,
// axes, predicates and functions over a small document.
#include <gtest/gtest.h>

#include "hb_xpath_axes.h"
#include "hb_xpath_predicates.h"
#include "xpath_engine_fixture.h"

namespace {

// R holds Sec s1 (P p1 "one", P p2 "two", Note n1), Sec s2 (P p3 "three", Sec s3
// (P p4 "four")) and P p5 "five".
class XPathBasics : public XPathEngineTest {
 protected:
  F_ObjHandleT doc = 0;
  void SetUp() override {
    XPathEngineTest::SetUp();
    doc = openTree(
        el("R", "r",
           el("Sec", "s1", el("P", "p1", txt("one")) + el("P", "p2", txt("two")) + el("Note", "n1")) +
               el("Sec", "s2", el("P", "p3", txt("three")) + el("Sec", "s3", el("P", "p4", txt("four")))) +
               el("P", "p5", txt("five"))),
        "C:\\d.fm", defs({"R", "Sec", "P", "Note"}));
    ASSERT_NE(doc, 0u);
  }
};

TEST_F(XPathBasics, PathsFromTheDocument) {
  struct {
    const char *expression;
    std::vector<std::string> expected;
  } cases[] = {
      {"/*", list({"r"})},
      {"/R/Sec", list({"s1", "s2"})},
      {"/Sec", {}},  // the first name is the root's own tag
      {"/Sec/P", {}},
      {"/R/Sec/P", list({"p1", "p2", "p3"})},
      {"//P", list({"p1", "p2", "p3", "p4", "p5"})},
      {"//Sec/P[2]", list({"p2"})},
      {"//P[1]", list({"p1", "p3", "p4", "p5"})},
      {"//Sec[@id='s2']/P", list({"p3"})},
      {"//P[. = 'two']", list({"p2"})},
      {"/R/Sec[last()]", list({"s2"})},
      {"//P[last()]", list({"p2", "p3", "p4", "p5"})},
      {"//Sec/*[position() > 1]", list({"p2", "n1", "s3"})},
      {"//P/..", list({"s1", "s2", "s3", "r"})},
      {"//P[contains(., 'o')]", list({"p1", "p2", "p4"})},
      {"//Note/preceding-sibling::P", list({"p2", "p1"})},
      {"/R/Sec/following-sibling::*", list({"s2", "p5"})},
      {"//*[not(P)]", list({"p1", "p2", "n1", "p3", "p4", "p5"})},
      {"//Sec[P = 'three']", list({"s2"})},
      {"//P/@id", list({"p1@id", "p2@id", "p3@id", "p4@id", "p5@id"})},
      {"//P[starts-with(., 't')]", list({"p2", "p3"})},
      {"//Sec[P][Sec]", list({"s2"})},
      {"//Sec[ 'text' ]", list({"s1", "s2", "s3"})},  // a literal on its own is true
      {"//Sec[Note or Sec]", list({"s1", "s2"})},
      {"//Sec[P and //Note]", list({"s1", "s2", "s3"})},  // after and/or a slash starts at the root
      {"//Sec[Note or /R/P]", list({"s1", "s2", "s3"})},
      {"//P[ancestor::Sec[@id='s2']]", list({"p3", "p4"})},
      {"/R/P[preceding-sibling::Sec]", list({"p5"})},
      {"//*[2]", list({"p2", "s2", "s3"})},  // counted among each parent's children
      {"//*[3]", list({"n1", "p5"})},
      {"//*[last()]", list({"r", "n1", "s3", "p4", "p5"})},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.expression);
    EXPECT_EQ(matches(doc, c.expression), c.expected);
  }
}

// A path compared with a path: any value of the one equal to any of the other,
// the first path's later values too; a position predicate cached by context
// is counted again for each context.
TEST_F(XPathBasics, PathsComparedWithPathsAndPositionsPerContext) {
  F_ObjHandleT other = openTree(
      el("R", "r",
         el("Sec", "s1", el("P", "pa", txt("a")) + el("P", "pb", txt("b")) + el("Q", "q1", txt("b"))) +
             el("Sec", "s2", el("P", "pc", txt("a")) + el("Q", "q2", txt("c"))) + el("X", "x1") +
             el("X", "x2") + el("Y", "y")),
      "C:\\e.fm", defs({"R", "Sec", "P", "Q", "X", "Y"}));
  ASSERT_NE(other, 0u);
  struct {
    const char *expression;
    std::vector<std::string> expected;
  } cases[] = {
      {"//Sec[P = Q]", list({"s1"})},
      {"//Sec[Q = P]", list({"s1"})},
      {"//X/following-sibling::*[1][self::Y]", list({"y"})},
      {"//X/following-sibling::*[1]", list({"x2", "y"})},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.expression);
    EXPECT_EQ(matches(other, c.expression), c.expected);
  }
}

TEST_F(XPathBasics, PathsFromAContextElement) {
  F_ObjHandleT s1 = F_ApiGetId(doc, rootOf(doc), FP_FirstChildElement);
  struct {
    const char *expression;
    std::vector<std::string> expected;
  } cases[] = {
      {"P", list({"p1", "p2"})},
      {"ancestor::*", list({"r"})},
      {"descendant-or-self::*", list({"s1", "p1", "p2", "n1"})},
      {"descendant::P[2]", list({"p2"})},
      {"following::P", list({"p3", "p4", "p5"})},
      {"..", list({"r"})},
      {".", list({"s1"})},
      {"self::Note", {}},
      {"*[last()]", list({"n1"})},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.expression);
    EXPECT_EQ(matches(doc, c.expression, s1), c.expected);
  }
}

// position() and last() as the library counts them for a step whose axis runs
// over children: among the children of the element's parent that pass the
// node test, up to the element (1 without a parent); last() is 0 for an
// element that fails the test.
TEST_F(XPathBasics, PositionAndLastAmongTheParentsChildren) {
  F_ObjHandleT r = rootOf(doc), s1 = F_ApiGetId(doc, r, FP_FirstChildElement);
  F_ObjHandleT p1 = F_ApiGetId(doc, s1, FP_FirstChildElement),
               p2 = F_ApiGetId(doc, p1, FP_NextSiblingElement);
  F_ObjHandleT n1 = F_ApiGetId(doc, p2, FP_NextSiblingElement);
  struct {
    F_ObjHandleT element;
    const char *test;
    IntT position, last;
  } cases[] = {
      {p2, "P", 2, 2}, {p2, "*", 2, 3}, {n1, "*", 3, 3}, {n1, "P", 2, 0}, {r, "*", 1, 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(nameOf(doc, c.element) + " " + c.test);
    EXPECT_EQ(hb_XPathPosition(doc, c.element, s1, hb_XPATH_AXIS_CHILD, c.test), c.position);
    EXPECT_EQ(hb_XPathLast(doc, c.element, s1, hb_XPATH_AXIS_DESCENDANT, c.test), c.last);
  }
  // Without document, element or (for position()) context: 0 and the error.
  struct {
    F_ObjHandleT doc, element, context;
    IntT error;
  } failures[] = {
      {0, p1, s1, hb_ERR_NO_DOC}, {doc, 0, s1, hb_ERR_NO_ELEMENT}, {doc, p1, 0, hb_ERR_NO_ELEMENT}};
  for (const auto &f : failures) {
    hb_gError = 0;
    EXPECT_EQ(hb_XPathPosition(f.doc, f.element, f.context, hb_XPATH_AXIS_CHILD, "P"), 0);
    EXPECT_EQ(hb_gError, f.error);
    if (!f.context) continue;  // last() over children needs no context
    hb_gError = 0;
    EXPECT_EQ(hb_XPathLast(f.doc, f.element, f.context, hb_XPATH_AXIS_CHILD, "P"), 0);
    EXPECT_EQ(hb_gError, f.error);
  }
}

}  // namespace

namespace {

// Comparisons: numbers only between plain decimal integers, existential over
// all values, empty values, and not() of texts.
class XPathComparisons : public XPathEngineTest {};

TEST_F(XPathComparisons, ValuesCompareAsTheyAreWritten) {
  auto attr = [](const char *name, const char *value) {
    return std::string("<attribute name=\"") + name + "\"><value>" + value + "</value></attribute>";
  };
  std::string p1 =
      "<element tag=\"P\">" + attr("id", "a") + attr("n", "10") + attr("w", "red blue") + "</element>";
  std::string p2 = "<element tag=\"P\">" + attr("id", "b") + attr("n", "10.5") + "</element>";
  F_ObjHandleT doc = openTree(el("R", "r", p1 + p2 + el("Q", "q", txt("x")) + el("Q", "q2", txt("y"))),
                              "C:\\d.fm", defs({"R", "P", "Q"}, "n,w"));
  ASSERT_NE(doc, 0u);
  struct {
    const char *expression;
    std::vector<std::string> expected;
  } cases[] = {
      {"//P[@n > 9]", list({"a"})},  // 10 > 9 as numbers; "10.5" < "9" as bytes
      {"//P[@n < 9]", list({"b"})},
      {"//P[@n = '10']", list({"a"})},
      {"//P[@w = 'blue']", {}},  // one value, not split
      {"//P[contains(@w, 'blue')]", list({"a"})},
      {"//P[@w = '']", list({"b"})},  // no value equals the empty text
      {"//P[@w != '']", list({"a"})},
      {"/R[Q != 'x']", list({"r"})},  // some Q differs
      {"/R[Q = 'y']", list({"r"})},
      {"/R[Q = 'z']", {}},
      {"//P[not('false')]", list({"a", "b"})},
      {"//P[not('False')]", {}},
      {"//P[not(Q)]", list({"a", "b"})},
      {"//P[contains(@n, '')]", {}},
      {"//P[starts-with-ci(@w, 'RED')]", list({"a"})},
      {"//P[contains-ci(@w, 'BLUE')]", list({"a"})},
      {"//P[contains(@w, 'BLUE')]", {}},
      {"//P[@n != 10]", list({"b"})},  // 10 equals 10; "10.5" differs as bytes
      // Texts in byte order; a missing value is below every value.
      {"//P[@w >= 'red']", list({"a"})},
      {"//P[@w <= 'red']", list({"b"})},
      {"//P[@w <= 'z']", list({"a", "b"})},
      {"//P[@w >= 'red blue']", list({"a"})},  // equal texts
      {"//P[@w <= 'red blue']", list({"a", "b"})},
      {"//P[@w > '']", list({"a"})},
      {"//P[@w >= '']", list({"a", "b"})},
      {"//P[@w < '']", {}},
      {"//P['' < @w]", list({"a"})},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.expression);
    EXPECT_EQ(matches(doc, c.expression), c.expected);
  }
}

}  // namespace
