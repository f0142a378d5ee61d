// What the XPath engine does differently in the deliverables for different
// FrameMaker releases. This file is built against the libraries of each tested
// release (FM2022 and the older ones), so each test states what its release does.
#include <gtest/gtest.h>

#include <string>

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

TEST_F(XPathRelease, CellPropertiesComeFromTheCellsFirstParagraph) {
  // Later builds read a cell's fmprop:: values from the cell's first
  // paragraph, the builds for FrameMaker 9 to 2015 from the cell element's own
  // text range. The host starts that range in the same paragraph (an empty
  // cell too), so every build finds all three cells.
  std::string defsDoc =
      "<element-definitions><element-definition name=\"Table\" type=\"8\"/>"
      "<element-definition name=\"TBody\" type=\"11\"/><element-definition name=\"Row\" "
      "type=\"13\"/><element-definition name=\"Cell\" type=\"14\"/></element-definitions>";
  std::string cells = el("Cell", "", el("P", "", txt("a"))) + el("Cell", "", txt("b")) + el("Cell", "");
  F_ObjHandleT doc = openTree(el("Table", "", el("TBody", "", el("Row", "", cells))), "C:\\d.fm", defsDoc);
  ASSERT_NE(doc, 0u);
  F_ObjHandleT row =
      F_ApiGetId(doc, F_ApiGetId(doc, rootOf(doc), FP_FirstChildElement), FP_FirstChildElement);
  for (F_ObjHandleT cell = F_ApiGetId(doc, row, FP_FirstChildElement); cell;
       cell = F_ApiGetId(doc, cell, FP_NextSiblingElement)) {
    F_ObjHandleT pgf = F_ApiGetId(doc, F_ApiGetId(doc, cell, FP_Object), FP_FirstPgf);
    F_ApiSetString(doc, pgf, FP_Name, "CellBody");
  }
  EXPECT_EQ(matches(doc, "//Cell[fmprop::PgfTag = 'CellBody']"), list({"Cell", "Cell", "Cell"}));
  EXPECT_EQ(matches(doc, "//Cell[fmprop::FChangeBar = 'false']"), list({"Cell", "Cell", "Cell"}));
}

}  // namespace
