// What the XPath engine does differently in the deliverables for different
// FrameMaker releases. This file is built against the libraries of each tested
// release (FM2022 and the older ones), so each test states what its release does.
#include <gtest/gtest.h>

#include <string>

#include "hb_xpath_report.h"
#include "xpath_engine_fixture.h"

// A stand-in that answers only where the engine declares no query of the match
// limit: a declared function takes precedence over a template.
namespace probe {
template <class = void>
IntT hb_XPathGetMaxMatches() {
  return -1;
}
}  // namespace probe
using namespace probe;

namespace {

class XPathRelease : public XPathEngineTest {};

TEST_F(XPathRelease, MatchLimitQuery) {
  hb_XPathSetMaxMatches(77);
#if HB_BUILD_HOST_VERSION <= 13
  EXPECT_EQ(hb_XPathGetMaxMatches(), -1);  // FrameMaker 9 to 2015: no such call
#else
  EXPECT_EQ(hb_XPathGetMaxMatches(), 77);
#endif
}

TEST_F(XPathRelease, TheErrorReportHidesElementBoundaries) {
  // The report is made from the delivered template with its boundaries shown as
  // brackets (1) or as tags (2): the builds for FrameMaker 9 to 2015 set the
  // display to none themselves, the later ones run the host's toggle of what
  // is shown.
  const std::string delivered = fixtureFile("../../resources/XPath_Error_Report_Template.fm");
  const std::string brackets = "<property num=\"1484\" value=\"1\"/>";
  ASSERT_NE(delivered.find(brackets), std::string::npos);
  struct {
    int shown;
    IntT toggle;
  } cases[] = {{1, FC_ToggleElementBrackets}, {2, FC_ToggleElementTags}};
  fdk::host::setClientDir("C:\\Plugins");
  hb_XPathInit(0, 512, 0);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.shown);
    std::string text = delivered;
    text.replace(text.find(brackets), brackets.size(),
                 "<property num=\"1484\" value=\"" + std::to_string(c.shown) + "\"/>");
    writeFile("C:\\Plugins\\XPath_Error_Report_Template.fm", text);
    fdk::host::transcript().clear();
    EXPECT_GE(hb_XPathCompile("//P[", 1), hb_XPATH_ERR_FIRST);
    F_ObjHandleT report = hb_XPathOpenErrorReport();
    ASSERT_NE(report, 0u);
    EXPECT_EQ(F_ApiGetInt(0, report, FP_ElementBoundaryDisplay), 0);
#if HB_BUILD_HOST_VERSION <= 13
    EXPECT_TRUE(transcript("fcode").empty());
#else
    EXPECT_EQ(transcript("fcode"), std::vector<std::string>{std::to_string(c.toggle)});
#endif
    F_ApiClose(report, FF_CLOSE_MODIFIED);
  }
  hb_StrFree(
      &hb_gViewSwitchMessage);  // the open's view question (FrameMaker 11 to 2015), kept for the session
}

TEST_F(XPathRelease, CellPropertiesComeFromTheCellsFirstParagraph) {
  // Later builds read a cell's fmprop:: values from the cell's first
  // paragraph, the builds for FrameMaker 9 to 2015 from the start of the cell
  // element's text range. The host lays a cell's content out into the cell's
  // own paragraphs in order, and its range starts where the first of them
  // does, whatever the content: a paragraph element, text, nothing, or a table
  // before the first paragraph. So every build finds all four cells, and the
  // range is checked to start there, the ground on which both agree.
  std::string defsDoc =
      "<element-definitions><element-definition name=\"Table\" type=\"8\"/>"
      "<element-definition name=\"TBody\" type=\"11\"/><element-definition name=\"Row\" "
      "type=\"13\"/><element-definition name=\"Cell\" type=\"14\"/></element-definitions>";
  auto table = [](const std::string &cells) {
    return el("Table", "", el("TBody", "", el("Row", "", cells)));
  };
  std::string cells = el("Cell", "", el("P", "", txt("a"))) + el("Cell", "", txt("b")) + el("Cell", "") +
                      el("Cell", "", table(el("Cell", "", txt("inner"))) + el("P", "", txt("d")));
  F_ObjHandleT doc = openTree(table(cells), "C:\\d.fm", defsDoc);
  ASSERT_NE(doc, 0u);
  F_ObjHandleT row =
      F_ApiGetId(doc, F_ApiGetId(doc, rootOf(doc), FP_FirstChildElement), FP_FirstChildElement);
  int count = 0;
  for (F_ObjHandleT cell = F_ApiGetId(doc, row, FP_FirstChildElement); cell;
       cell = F_ApiGetId(doc, cell, FP_NextSiblingElement), ++count) {
    SCOPED_TRACE(count);
    F_ObjHandleT pgf = F_ApiGetId(doc, F_ApiGetId(doc, cell, FP_Object), FP_FirstPgf);
    ASSERT_NE(pgf, 0u);
    F_TextRangeT range = F_ApiGetTextRange(doc, cell, FP_TextRange);
    EXPECT_EQ(range.beg.objId, pgf);
    EXPECT_EQ(range.beg.offset, 0);
    F_ApiSetString(doc, pgf, FP_Name, "CellBody");
  }
  EXPECT_EQ(count, 4);
  const auto four = list({"Cell", "Cell", "Cell", "Cell"});
  EXPECT_EQ(matches(doc, "/Table/TBody/Row/Cell[fmprop::PgfTag = 'CellBody']"), four);
  EXPECT_EQ(matches(doc, "/Table/TBody/Row/Cell[fmprop::FChangeBar = 'false']"), four);
}

}  // namespace
