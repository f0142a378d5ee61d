// Tests of the XPath engine's FrameMaker additions: fmprop:: values by element
// type, the book and file axes (fmbook, fmcomp, fmchap, fmfile) with and
// without opening documents, the flow axes by page kind, parameters and their
// sentinel, the options and their ranges, and collecting all matches over the
// flows of a document.
#include <gtest/gtest.h>

#include <string>

#include "hb_elements.h"
#include "hb_xpath_axes.h"
#include "xpath_engine_fixture.h"

namespace {

// A definition with an "id" attribute, of an element type.
std::string def(const char *tag, int type) {
  return std::string("<element-definition name=\"") + tag + "\" type=\"" + std::to_string(type) +
         "\"><attribute name=\"id\" type=\"0\"/></element-definition>";
}

// R holds P p1 "one", a table t (body tb, row w, cell c (P pc "in a cell")), a
// graphic g with an imported file, an Index marker m "see: also" and a
// cross-reference x in the format Page to "12345: Intro" in C:\Docs\a.fm.
class XPathFmProp : public XPathEngineTest {
 protected:
  F_ObjHandleT doc = 0, p1 = 0, pc = 0, table = 0, xref = 0;
  void SetUp() override {
    XPathEngineTest::SetUp();
    std::string defs = "<element-definitions>" + def("R", 1) + def("P", 1) + def("Table", 8) +
                       def("TBody", 11) + def("Row", 13) + def("Cell", 14) + def("G", 6) + def("M", 4) +
                       def("X", 3) + "</element-definitions>";
    std::string graphic =
        "<element tag=\"G\"><attribute name=\"id\"><value>g</value></attribute>"
        "<graphic kind=\"inset\" path=\"C:\\Art\\a.tif\"/></element>";
    doc = openTree(
        el("R", "r",
           el("P", "p1", txt("one")) +
               el("Table", "t",
                  el("TBody", "tb", el("Row", "w", el("Cell", "c", el("P", "pc", txt("in a cell")))))) +
               graphic + el("M", "m", "<marker type=\"Index\">see: also</marker>") +
               el("X", "x", "<xref format=\"Page\" path=\"C:\\Docs\\a.fm\">12345: Intro</xref>")),
        "C:\\d.fm", defs);
    ASSERT_NE(doc, 0u);
    F_ObjHandleT r = rootOf(doc);
    p1 = F_ApiGetId(doc, r, FP_FirstChildElement);
    F_ObjHandleT t = F_ApiGetId(doc, p1, FP_NextSiblingElement);
    table = F_ApiGetId(doc, t, FP_Object);
    F_ObjHandleT cell =
        F_ApiGetId(doc, F_ApiGetId(doc, F_ApiGetId(doc, t, FP_FirstChildElement), FP_FirstChildElement),
                   FP_FirstChildElement);
    pc = F_ApiGetId(doc, cell, FP_FirstChildElement);
    xref = F_ApiGetId(doc, F_ApiGetId(doc, r, FP_LastChildElement), FP_Object);
  }
  F_ObjHandleT paragraphOf(F_ObjHandleT e) { return F_ApiGetTextRange(doc, e, FP_TextRange).beg.objId; }
};

TEST_F(XPathFmProp, PropertiesBelongToTheirElementTypes) {
  struct {
    const char *expression;
    std::vector<std::string> expected;
  } cases[] = {
      {"//*[fmprop::TblTag]", list({"t", "tb", "w", "c"})},
      {"//*[fmprop::ImportObFile]", list({"g"})},
      {"//*[fmprop::MText]", list({"m"})},
      {"//*[fmprop::MTypeName]", list({"m"})},
      {"//*[fmprop::XRefName]", list({"x"})},
      {"//*[fmprop::XRefSrcText]", list({"x"})},
      {"//*[fmprop::XRefSrcFile]", list({"x"})},
      {"//P[fmprop::PgfTag]", list({"p1", "pc"})},
      {"/R[fmprop::FChangeBar]", list({"r"})},
      {"/R[fmprop::PageNumStr]", list({"r"})},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.expression);
    EXPECT_EQ(matches(doc, c.expression), c.expected);
  }
}

TEST_F(XPathFmProp, PropertyValues) {
  F_ApiSetString(doc, table, FP_TblTag, "Wide");
  F_ApiSetInt(doc, paragraphOf(p1), FP_ChangeBar, 1);
  F_ApiSetString(doc, paragraphOf(p1), FP_Name, "Heading");
  struct {
    const char *expression;
    F_ObjHandleT context;
    std::vector<std::string> expected;
  } cases[] = {
      {"//*[fmprop::TblTag = 'Wide']", 0, list({"t", "tb", "w", "c"})},  // the table that holds it
      {"//G[fmprop::ImportObFile = 'C:/Art/a.tif']", 0, list({"g"})},    // the path and its "/" copy
      {"//G[fmprop::ImportObFile = 'C:\\Art\\a.tif']", 0, list({"g"})},
      {"//P[fmprop::FChangeBar = 'true']", 0, list({"p1"})},
      {"//P[fmprop::FChangeBar = 'false']", 0, list({"pc"})},
      {"//P[fmprop::PgfTag = 'Heading']", 0, list({"p1"})},
      {"//P[fmprop::PageNumInt = 1]", 0, list({"p1", "pc"})},
      {"//P[fmprop::PageNumStr = '1']", 0, list({"p1", "pc"})},
      {"fmprop::PgfTag = 'Heading'", p1, list({"p1"})},  // a comparison of the property itself
      {"fmprop::PgfTag = 'Body'", p1, {}},
      {"//M[fmprop::MTypeName = 'Index']", 0, list({"m"})},
      {"//M[fmprop::MText = 'see: also']", 0, list({"m"})},  // whole: only the source text is cut
      {"//M[fmprop::MText = 'see']", 0, {}},
      {"//X[fmprop::XRefName = 'Page']", 0, list({"x"})},
      {"//X[fmprop::XRefSrcText = '12345']", 0, list({"x"})},  // up to its first ":"
      {"//X[fmprop::XRefSrcText = '12345: Intro']", 0, {}},
      {"//X[fmprop::XRefSrcFile = 'C:\\Docs\\a.fm']", 0, list({"x"})},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.expression);
    EXPECT_EQ(matches(doc, c.expression, c.context), c.expected);
  }
  // A source text without a ":" is kept whole.
  F_ApiSetString(doc, xref, FP_XRefSrcText, "Intro");
  EXPECT_EQ(matches(doc, "//X[fmprop::XRefSrcText = 'Intro']"), list({"x"}));
}

// The book C:\Books\manual.book lists a.fm, Part/b.fm and c.fm; the book and
// a.fm are open.
class XPathBooks : public XPathEngineTest {
 protected:
  F_ObjHandleT book = 0, a = 0;
  void SetUp() override {
    XPathEngineTest::SetUp();
    writeBook();
    book = openFile("C:\\Books\\manual.book");
    a = openFile("C:\\Books\\a.fm");
    ASSERT_NE(book, 0u);
    ASSERT_NE(a, 0u);
    keepOpen(book);
    keepOpen(a);
  }
  // Each match's document path and the match's tag.
  std::vector<std::string> found(F_ObjHandleT d, const char *expression) {
    std::vector<std::string> out;
    IntT seq = hb_XPathCompile(expression, 1);
    hb_XPathResetSequence(seq, 1);
    F_ObjHandleT md = 0;
    while (F_ObjHandleT e = hb_FindNextNodeWithXpath(d, seq, 0, 0, &md, nullptr)) {
      StringT tag = hb_GetElementTag(md, e, 0);
      out.push_back(pathOf(md) + " " + (tag ? tag : ""));
      hb_StrFree(&tag);
    }
    return out;
  }
};

TEST_F(XPathBooks, BookAndComponentOfADocument) {
  EXPECT_EQ(found(a, "fmbook::*"), list({"C:\\Books\\manual.book Manual"}));
  EXPECT_EQ(found(book, "fmbook::*"), list({"C:\\Books\\manual.book Manual"}));
  EXPECT_EQ(found(a, "fmcomp::*"), list({"C:\\Books\\manual.book Chapter"}));
  EXPECT_EQ(found(a, "fmcomp::*/fmchap::*"), list({"C:\\Books\\a.fm Chapter"}));
  EXPECT_EQ(found(a, "fmbook::*/Chapter[2]"), list({"C:\\Books\\manual.book Chapter"}));
  // A rooted expression on the book itself starts at the book's own element.
  EXPECT_EQ(found(book, "/Manual"), list({"C:\\Books\\manual.book Manual"}));
  EXPECT_EQ(found(book, "/Manual/Chapter[3]"), list({"C:\\Books\\manual.book Chapter"}));
  writeFile("C:\\Loose\\x.fm", fixtureFile("chapter.fm"));
  F_ObjHandleT loose = openFile("C:\\Loose\\x.fm");
  keepOpen(loose);
  EXPECT_TRUE(found(loose, "fmbook::*").empty());  // in no open book
  EXPECT_TRUE(found(loose, "fmcomp::*").empty());
}

TEST_F(XPathBooks, ChaptersOpenOnlyWhenAllowed) {
  const char *chapters = "fmbook::*//Chapter/fmchap::*";
  hb_XPathSetOpenFiles(0);
  EXPECT_EQ(found(a, chapters), list({"C:\\Books\\a.fm Chapter"}));
  EXPECT_EQ(hb_gXPathOpenedDocs.len, 0u);
  hb_XPathSetOpenFiles(1);
  EXPECT_EQ(found(a, chapters),
            list({"C:\\Books\\a.fm Chapter", "C:\\Books\\b.fm Chapter", "C:\\Books\\c.fm Chapter"}));
  // The two opened stay open and are listed for the caller.
  EXPECT_EQ(itemsOf(hb_gXPathOpenedDocs), list({"C:\\Books\\b.fm", "C:\\Books\\c.fm"}));
  EXPECT_NE(hb_FindOpenDocOrBook("C:\\Books\\c.fm", 0, 0), 0u);
}

TEST_F(XPathBooks, FilesByIdPathNameAndRelativePath) {
  hb_XPathSetOpenFiles(0);
  std::string byId = "fmfile::'" + std::to_string(a) + "'";  // quoted: a number alone is no node test
  EXPECT_EQ(found(book, byId.c_str()), list({"C:\\Books\\a.fm Chapter"}));
  EXPECT_EQ(found(book, "fmfile::a.fm"), list({"C:\\Books\\a.fm Chapter"}));
  EXPECT_EQ(found(book, "fmfile::'C:/Books/a.fm'/Title"), list({"C:\\Books\\a.fm Title"}));
  EXPECT_TRUE(found(a, "fmfile::'C:/Books/c.fm'").empty());  // not open, and not to be opened
  EXPECT_TRUE(found(a, "fmfile::c.fm").empty());
  hb_XPathSetOpenFiles(1);
  EXPECT_EQ(found(a, "fmfile::c.fm"), list({"C:\\Books\\c.fm Chapter"}));  // beside a.fm
  EXPECT_EQ(found(a, "fmfile::'../Books/b.fm'"), list({"C:\\Books\\b.fm Chapter"}));
  EXPECT_TRUE(found(a, "fmfile::missing.fm").empty());
  EXPECT_EQ(itemsOf(hb_gXPathOpenedDocs), list({"C:\\Books\\c.fm", "C:\\Books\\b.fm"}));
}

TEST_F(XPathBooks, MatchAllOverEveryFlowCollectsAMatchOutsideTheFlowsOnce) {
  // From each of two flows the expression leaves for the same element of
  // another document: it is one match, collected once.
  F_ObjHandleT two =
      openTree(el("R", "x") + "</flow><flow name=\"B\">" + el("R", "y"), "C:\\Books\\two.fm", defs({"R"}));
  ASSERT_NE(two, 0u);
  IntT seq = hb_XPathCompile("/R/fmfile::a.fm", 1);
  F_UIntsT elements = {0, nullptr}, docs = {0, nullptr};
  EXPECT_EQ(xpath_MatchAll(two, 0, -1, seq, 2, 0, &elements, nullptr, &docs), 1);
  std::vector<std::string> out;
  for (UIntT i = 0; i < elements.len; ++i) {
    StringT tag = hb_GetElementTag(docs.val[i], elements.val[i], 0);
    out.push_back(pathOf(docs.val[i]) + " " + (tag ? tag : ""));
    hb_StrFree(&tag);
  }
  hb_UIntsFree(&elements);
  hb_UIntsFree(&docs);
  EXPECT_EQ(out, list({"C:\\Books\\a.fm Chapter"}));
}

// The main flow A holds R (P p1); flow Notes lies once on the reference page
// Ref (holding N n1) and once on the body page (N n2); flow Side on the master
// page Right (N n3).
class XPathFlows : public XPathEngineTest {
 protected:
  F_ObjHandleT doc = 0;
  void SetUp() override {
    XPathEngineTest::SetUp();
    std::string pages =
        "<pages><page kind=\"master\" name=\"Right\"/><page kind=\"reference\" name=\"Ref\"/>"
        "<page kind=\"body\" master=\"Right\"/></pages>";
    std::string flows = "</flow><flow name=\"Notes\" page=\"Ref\">" + el("N", "n1", el("P", "pn1")) +
                        "</flow><flow name=\"Notes\">" + el("N", "n2", el("P", "pn2")) +
                        "</flow><flow name=\"Side\" page=\"Right\">" + el("N", "n3");
    doc = openTree(el("R", "r", el("P", "p1")) + flows, "C:\\d.fm", defs({"R", "P", "N"}) + pages);
    ASSERT_NE(doc, 0u);
  }
  // The flows a flow step finds, by the tag of their root element.
  std::vector<std::string> flowsOf(const char *expression) {
    std::vector<std::string> out;
    IntT seq = hb_XPathCompile(expression, 1);
    hb_XPathResetSequence(seq, 1);
    while (F_ObjHandleT f = hb_XPathFindNext(doc, 0, seq, 0)) {
      EXPECT_EQ(FO_KindOf(f), FO_Flow);
      out.push_back(nameOf(doc, F_ApiGetId(doc, f, FP_HighestLevelElement)));
    }
    return out;
  }
};

TEST_F(XPathFlows, FlowsByNameAndPageKind) {
  struct {
    const char *expression;
    std::vector<std::string> expected;
  } cases[] = {
      {"flow-any::Notes", list({"n1", "n2"})},
      {"flow-ref::Notes", list({"n1"})},
      {"flow-body::Notes", list({"n2"})},
      {"flow-master::Notes", {}},
      {"flow-master::Side", list({"n3"})},
      {"flow-any::*", {}},      // no wildcard
      {"flow-any::notes", {}},  // names compare exactly
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.expression);
    EXPECT_EQ(flowsOf(c.expression), c.expected);
  }
  // The steps after a flow start at its document level.
  EXPECT_EQ(matches(doc, "flow-ref::Notes/*"), list({"n1"}));
  EXPECT_EQ(matches(doc, "flow-any::Notes//P"), list({"pn1", "pn2"}));
  EXPECT_EQ(matches(doc, "flow-body::Notes/N/P"), list({"pn2"}));
}

TEST_F(XPathFlows, MatchAllOverTheFlowsOfAScope) {
  IntT seq = hb_XPathCompile("//P", 1);
  F_UIntsT elements = {0, nullptr}, attributes = {0, nullptr}, docs = {0, nullptr};
  auto names = [&] {
    std::vector<std::string> out;
    for (UIntT i = 0; i < elements.len; ++i) out.push_back(nameOf(doc, elements.val[i]));
    return out;
  };
  xpath_MatchAll(doc, 0, -1, seq, 0, 0, &elements, &attributes, &docs);  // the main flow
  EXPECT_EQ(names(), list({"p1"}));
  ASSERT_EQ(docs.len, 1u);
  EXPECT_EQ(docs.val[0], doc);
  EXPECT_EQ(static_cast<IntT>(attributes.val[0]), -1);
  xpath_MatchAll(doc, 0, -1, seq, 2, 0, &elements, &attributes, &docs);  // every flow
  EXPECT_EQ(names(), list({"p1", "pn1", "pn2"}));
  F_ObjHandleT notes = F_ApiGetId(doc, F_ApiGetId(0, doc, FP_MainFlowInDoc), FP_NextFlowInDoc);
  // The caller's walker is as it was afterwards, switched off and its step too.
  hb_gWalkEnabled = 0;
  hb_gWalkStep = hb_WALK_NEXT;
  xpath_MatchAll(doc, 0, -1, seq, notes, 0, &elements, &attributes, &docs);  // one flow by id
  EXPECT_EQ(names(), list({"pn1"}));
  EXPECT_EQ(hb_gWalkEnabled, 0);
  EXPECT_EQ(hb_gWalkStep, hb_WALK_NEXT);
  hb_gWalkEnabled = 1;
  // With a context element the scope does not count: one run from there.
  IntT relative = hb_XPathCompile("P", 1);
  xpath_MatchAll(doc, rootOf(doc), -1, relative, 2, 0, &elements, nullptr, nullptr);
  EXPECT_EQ(names(), list({"p1"}));
  // A relative expression without a context finds nothing.
  xpath_MatchAll(doc, 0, -1, relative, 2, 0, &elements, nullptr, nullptr);
  EXPECT_EQ(elements.len, 0u);
  hb_UIntsFree(&elements);
  hb_UIntsFree(&attributes);
  hb_UIntsFree(&docs);
}

class XPathSettings : public XPathEngineTest {};

TEST_F(XPathSettings, ParametersAndTheirSentinel) {
  hb_XPathSetParameter("$tag", "P");
  auto value = [](const char *name) { return takeString(hb_XPathGetParameter(name)); };
  EXPECT_EQ(value("tag"), "P");
  EXPECT_EQ(value("$tag"), "P");
  EXPECT_EQ(value("Tag"), hb_XPATH_PARAMETER_SENTINEL);  // names compare by case
  hb_XPathSetParameter("tag", "Q");
  EXPECT_EQ(value("$tag"), "Q");
  EXPECT_EQ(hb_gXPathParamNames.len, 1u);
  IntT seq = hb_XPathCompile("//$tag[@id = $id]", 1);
  F_UIntsT nodes = {0, nullptr};
  EXPECT_EQ(hb_XPathListParameters(seq, &nodes), 1);
  EXPECT_EQ(nodes.len, 2u);
  hb_UIntsFree(&nodes);
  F_StringsT undefined = {0, nullptr};
  hb_XPathSubstituteParameters(&undefined, seq);
  EXPECT_EQ(itemsOf(undefined), list({"$id"}));  // as the expression holds it
  IntT step = hb_XPathLastStep(seq);
  EXPECT_STREQ(hb_gXPathNodes[step].nodeTest, "Q");
  hb_XPathResetSequence(seq, 1);  // the reference comes back
  EXPECT_STREQ(hb_gXPathNodes[step].nodeTest, "$tag");
  hb_XPathClearParameters();
  EXPECT_EQ(value("tag"), hb_XPATH_PARAMETER_SENTINEL);
  EXPECT_EQ(hb_XPathListParameters(hb_XPathCompile("//P", 1), nullptr), 0);
  hb_StringsFree(&undefined);
}

TEST_F(XPathSettings, OptionsTakeOnlyTheirRange) {
  struct {
    IntT given, kept;
  } textMax[] = {{1, 255}, {2, 2}, {9999, 9999}, {10000, 9999}, {-5, 9999}, {300, 300}};
  for (const auto &c : textMax) {
    SCOPED_TRACE(c.given);
    hb_XPathSetTextMax(c.given);
    EXPECT_EQ(hb_gXPathTextMax, c.kept);
  }
  for (IntT v : {1, 2, -1, 0}) {
    hb_XPathSetOpenFiles(v);
    hb_XPathSetUseEddDefaults(v);
  }
  EXPECT_EQ(hb_gXPathOpenFiles, 0);
  EXPECT_EQ(hb_gXPathUseEddDefaults, 0);
  EXPECT_EQ(hb_XPathSetCacheLimit(-3), -3);  // stored as given
  EXPECT_EQ(hb_XPathGetCacheLimit(), -3);
  EXPECT_EQ(hb_XPathSetMaxMatches(0), 0);
  hb_XPathInit(0, 512, 0);
  EXPECT_EQ(hb_gXPathCacheLimit, 1000);
  EXPECT_EQ(hb_gXPathMaxExprLength, 512);
  EXPECT_EQ(hb_gXPathMaxMatches, 10000);
  EXPECT_NE(std::string(hb_gXPathTemplatePath).find("XPath_Error_Report_Template.fm"), std::string::npos);
  IntT seq = hb_XPathCompile("//P", 1);
  hb_XPathInit(0, 0, 0);  // a second call changes the limits only
  EXPECT_EQ(hb_gXPathMaxExprLength, 255);
  EXPECT_EQ(hb_XPathFindCompiled("//P"), seq);
}

TEST_F(XPathSettings, TextMaxAndDefaultsShapeOperandValues) {
  std::string defsDoc =
      "<element-definitions><element-definition name=\"P\" type=\"1\">"
      "<attribute name=\"id\" type=\"0\"/><attribute name=\"Status\" type=\"0\">"
      "<default>Draft</default></attribute></element-definition>"
      "<element-definition name=\"R\" type=\"1\"/></element-definitions>";
  F_ObjHandleT d =
      openTree(el("R", "", el("P", "p1", txt("one")) + el("P", "p2", txt("two"))), "C:\\d.fm", defsDoc);
  ASSERT_NE(d, 0u);
  EXPECT_EQ(matches(d, "//P[. = 'on']"), list({}));
  hb_XPathSetTextMax(2);  // element text is read up to two characters
  EXPECT_EQ(matches(d, "//P[. = 'on']"), list({"p1"}));
  EXPECT_EQ(matches(d, "//P[@Status = 'Draft']"), list({"p1", "p2"}));  // the definition's default
  hb_XPathSetUseEddDefaults(0);
  EXPECT_EQ(matches(d, "//P[@Status = 'Draft']"), list({}));
}

}  // namespace
