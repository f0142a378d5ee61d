// Tests of the XPath engine's calls around one match or one compiled
// sequence: the values of a match, the axis of an expression's last step, and
// collecting every match whatever attribute index the caller starts with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hb_xpath_axes.h"
#include "hb_xpath_report.h"
#include "xpath_engine_fixture.h"

namespace {

// R holds Sec s1 (P p1 "one", P p2 "two") and Note n1, whose attribute a has
// the default "d" and no value, and whose attribute b holds "x y" and "z".
class XPathCalls : public XPathEngineTest {
 protected:
  F_ObjHandleT doc = 0, s1 = 0, n1 = 0;
  void SetUp() override {
    XPathEngineTest::SetUp();
    std::string definitions =
        "<element-definitions><element-definition name=\"R\" type=\"1\"/>"
        "<element-definition name=\"Sec\" type=\"1\"><attribute name=\"id\" type=\"0\"/></element-definition>"
        "<element-definition name=\"P\" type=\"1\"><attribute name=\"id\" type=\"0\"/></element-definition>"
        "<element-definition name=\"Note\" type=\"1\"><attribute name=\"id\" type=\"0\"/>"
        "<attribute name=\"a\" type=\"0\"><default>d</default></attribute>"
        "<attribute name=\"b\" type=\"1\"/></element-definition></element-definitions>";
    std::string note =
        "<element tag=\"Note\"><attribute name=\"id\"><value>n1</value></attribute>"
        "<attribute name=\"b\"><value>x y</value><value>z</value></attribute></element>";
    doc = openTree(el("R", "", el("Sec", "s1", el("P", "p1", txt("one")) + el("P", "p2", txt("two"))) + note),
                   "C:\\d.fm", definitions);
    ASSERT_NE(doc, 0u);
    s1 = F_ApiGetId(doc, rootOf(doc), FP_FirstChildElement);
    n1 = F_ApiGetId(doc, s1, FP_NextSiblingElement);
  }

  std::vector<std::string> values(F_ObjHandleT d, F_ObjHandleT element, IntT attributeIndex, IntT maxChars) {
    F_StringsT list = {0, nullptr};
    hb_StringsAppend(&list, "stale");  // the list is emptied first
    EXPECT_EQ(hb_XPathMatchValues(d, element, &list, attributeIndex, maxChars), 0);
    std::vector<std::string> out = itemsOf(list);
    hb_StringsFree(&list);
    return out;
  }
};

TEST_F(XPathCalls, MatchValuesOfAnElementOrOneAttribute) {
  struct {
    F_ObjHandleT element;
    IntT attributeIndex, maxChars;
    std::vector<std::string> expected;
  } cases[] = {
      {s1, -1, 0, list({"onetwo"})},  // the whole text, not only the first paragraph
      {s1, -1, 4, list({"onet"})},   {n1, 2, 0, list({"x y", "z"})},  // each value, none split
      {n1, 1, 0, list({""})},                                         // no value: no default either
      {n1, 7, 0, list({""})},                                         // no such attribute
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(nameOf(doc, c.element) + " " + std::to_string(c.attributeIndex));
    hb_gError = 0;
    EXPECT_EQ(values(doc, c.element, c.attributeIndex, c.maxChars), c.expected);
    EXPECT_EQ(hb_gError, 0);
  }
  EXPECT_TRUE(values(0, s1, -1, 0).empty());
  EXPECT_EQ(hb_gError, hb_ERR_NO_DOC);
  EXPECT_TRUE(values(doc, 0, -1, 0).empty());
  EXPECT_EQ(hb_gError, hb_ERR_NO_ELEMENT);
}

TEST_F(XPathCalls, LastAxisOfAnExpressionOrASequence) {
  struct {
    const char *expression;
    IntT axis;
  } cases[] = {
      {"//P", hb_XPATH_AXIS_DESCENDANT_OR_SELF},  // a leading "//" is one step
      {"/R/Sec/P", hb_XPATH_AXIS_CHILD},
      {"/R/Sec/..", hb_XPATH_AXIS_PARENT},
      {"//P/ancestor-or-self::Sec", hb_XPATH_AXIS_ANCESTOR_OR_SELF},
      {"/R/Sec[ancestor::R]", hb_XPATH_AXIS_CHILD},  // the path's own last step, not the predicate's
      {"//Note/@b", hb_XPATH_AXIS_ATTRIBUTE},
      {"//P/fmprop::PgfTag", hb_XPATH_AXIS_FMPROP},
      {"fmbook::*", hb_XPATH_AXIS_FMBOOK},
      {"//P[", 0},  // an error code
  };
  IntT reports = hb_gXPathReportCount;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.expression);
    EXPECT_EQ(hb_XPathLastAxis(c.expression, 0, 0), c.axis);
  }
  EXPECT_EQ(hb_gXPathReportCount, reports);  // not asked to report
  EXPECT_EQ(hb_XPathLastAxis("//P[", 0, 1), 0);
  EXPECT_EQ(hb_gXPathReportCount, reports + 1);

  // Without an expression, the sequence given: a compiled one, or none.
  IntT seq = hb_XPathCompile("//Sec/preceding-sibling::*", 0);
  EXPECT_EQ(hb_XPathLastAxis("", seq, 0), hb_XPATH_AXIS_PRECEDING_SIBLING);
  EXPECT_EQ(hb_XPathLastAxis(nullptr, seq, 0), hb_XPATH_AXIS_PRECEDING_SIBLING);
  EXPECT_EQ(hb_XPathLastAxis("/R/Sec", seq, 0), hb_XPATH_AXIS_CHILD);  // the expression wins
  for (IntT none : {0, -1, seq + 1, hb_XPathCompile("//P[", 0)}) {
    SCOPED_TRACE(none);
    EXPECT_EQ(hb_XPathLastAxis("", none, 0), 0);
  }
}

TEST_F(XPathCalls, MatchAllIgnoresTheAttributeIndexItStartsWith) {
  // Every iteration starts afresh, attribute index included: a start index
  // neither makes element steps attribute matches nor shifts positions.
  struct {
    const char *expression;
    F_ObjHandleT context;
  } cases[] = {
      {"//P", 0},        {"//*[position() = 2]", 0}, {"//Note/@*", 0}, {"//Note/@*[position() = 2]", 0},
      {"P[last()]", s1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.expression);
    IntT seq = hb_XPathCompile(c.expression, 0);
    ASSERT_TRUE(seq > 0 && seq < hb_XPATH_ERR_FIRST);
    std::vector<std::vector<UIntT>> first;
    for (IntT start : {-1, 0, 1, 2}) {
      SCOPED_TRACE(start);
      F_UIntsT elements = {0, nullptr}, attributes = {0, nullptr}, docs = {0, nullptr};
      EXPECT_EQ(xpath_MatchAll(doc, c.context, start, seq, 0, 0, &elements, &attributes, &docs), 1);
      std::vector<std::vector<UIntT>> found;
      for (F_UIntsT *l : {&elements, &attributes, &docs}) {
        found.emplace_back(l->val, l->val + l->len);
        hb_UIntsFree(l);
      }
      EXPECT_FALSE(found[0].empty());
      if (start == -1)
        first = found;
      else
        EXPECT_EQ(found, first);
    }
  }
}

}  // namespace
