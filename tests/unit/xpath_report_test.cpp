// The XPath error report: wrong expressions compiled with a report append
// entries to the report document made from the delivered template, read back
// here element by element; the report document's set-up; and the notices when
// there is no report to write into.
#include <gtest/gtest.h>

#include "hb_xpath_compile.h"
#include "hb_xpath_report.h"
#include "translation_helpers.h"
#include "xpath_engine_fixture.h"

namespace {

const char kPluginDir[] = "C:\\Plugins";
const char kTemplate[] = "C:\\Plugins\\XPath_Error_Report_Template.fm";
const char kReport[] = "C:\\Plugins\\XPath_Error_Report.fm";

// What the message lookup gives while the plug-in installs no message table.
std::string messagingError(const std::string &id) {
  return "MESSAGING ERROR: A message that should have appeared here could not be retrieved. See your User "
         "Guide and/or contact Harbrook for assistance. Message ID: " +
         id;
}

std::string deliveredTemplate() {
  std::ifstream in(std::string(HB_RESOURCES_DIR) + "/XPath_Error_Report_Template.fm", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class XPathReport : public XPathEngineTest {
 protected:
  void SetUp() override {
    XPathEngineTest::SetUp();
    fdk::host::setClientDir(kPluginDir);
    writeFile(kTemplate, deliveredTemplate());
    hb_XPathInit(0, 512, 0);
  }
  void TearDown() override {
    for (F_ObjHandleT d = F_ApiGetId(0, 0, FP_FirstOpenDoc); d; d = F_ApiGetId(0, 0, FP_FirstOpenDoc))
      F_ApiClose(d, FF_CLOSE_MODIFIED);
    XPathEngineTest::TearDown();
  }

  // Compile the expression with a report; it must fail.
  void report(const std::string &expression) {
    IntT result = hb_XPathCompile(expression.c_str(), 1);
    EXPECT_GE(result, hb_XPATH_ERR_FIRST) << expression;
  }

  F_ObjHandleT reportDoc() { return hb_FindOpenDocOrBook(kTemplate, 0, 0); }

  // The report's root's children as "Tag: text", in order.
  std::vector<std::string> entries() {
    std::vector<std::string> out;
    F_ObjHandleT doc = reportDoc();
    F_ObjHandleT root = F_ApiGetId(doc, F_ApiGetId(0, doc, FP_MainFlowInDoc), FP_HighestLevelElement);
    for (F_ObjHandleT e = F_ApiGetId(doc, root, FP_FirstChildElement); e;
         e = F_ApiGetId(doc, e, FP_NextSiblingElement)) {
      StringT tag = hb_GetElementTag(doc, e, 0);
      StringT text = hb_GetElementText(doc, e, 0, 0, 0, 0);
      out.push_back(std::string(tag ? tag : "") + ": " + (text ? text : ""));
      hb_StrFree(&tag);
      hb_StrFree(&text);
    }
    return out;
  }

  // The entry of one error: the heading, each line with its marker line, the message.
  static std::vector<std::string> entry(const std::vector<std::pair<std::string, std::string>> &lines,
                                        const std::string &id) {
    std::vector<std::string> out = {"XPathErrorHeading: "};
    for (const auto &[text, marker] : lines) {
      out.push_back("XPath: " + text);
      out.push_back("ErrorPosition: " + marker);
    }
    out.push_back("ErrorMessage: " + messagingError(id));
    return out;
  }
};

TEST_F(XPathReport, EachWrongExpressionGetsItsLinesAndCaret) {
  const std::string dots60(60, '.');
  const std::string longPath = "/" + std::string(600, 'a');  // longer than 512 bytes
  std::vector<std::pair<std::string, std::string>> longLines;
  for (size_t at = 0; at < 600; at += 60) longLines.push_back({longPath.substr(at, 60), dots60});
  longLines.push_back({longPath.substr(600), "^"});
  const std::string crossing = "//" + std::string(57, 'a') + "\xC3\xA9" + std::string(70, 'b') + "[]";
  struct {
    std::string expression;
    std::vector<std::pair<std::string, std::string>> lines;
    std::string id;
  } cases[] = {
      {"//P[]", {{"//P[]", "....^"}}, "XPATH_ERR_EMPTY_PREDICATE"},  // one on from the "["
      {"/", {{"/", "^"}}, "XPATH_ERR_SINGLE_SLASH_EXPRESSION"},
      {"//x/ y", {{"//x/ y", "...^"}}, "XPATH_ERR_BAD_ARG_AFTER_SLASH"},  // on the slash
      {"//foo::bar", {{"//foo::bar", "..^"}}, "XPATH_ERR_UNKNOWN_AXIS"},
      {"a\\b", {{"a\\b", "^"}}, "XPATH_ERR_ILLEGAL_BACKSLASH"},  // the character before it
      {"\\x", {{"\\x", ""}}, "XPATH_ERR_ILLEGAL_BACKSLASH"},     // before the first: no caret
      // Columns count characters: the "é" is one.
      {"//\xC3\xA9[]", {{"//\xC3\xA9[]", "....^"}}, "XPATH_ERR_EMPTY_PREDICATE"},
      // Lines of 60 bytes; the caret under the last character.
      {longPath, longLines, "XPATH_ERR_TOO_DAMNED_LONG"},
      // A line whose character crosses byte 60 runs on to the end: nothing is lost.
      {crossing, {{crossing, std::string(131, '.') + "^"}}, "XPATH_ERR_EMPTY_PREDICATE"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.expression);
    report(c.expression);
    EXPECT_EQ(entries(), entry(c.lines, c.id));
    F_ApiClose(reportDoc(), FF_CLOSE_MODIFIED);  // the next case starts a new report
  }
}

TEST_F(XPathReport, ReportsInARowGoIntoTheOneOpenReport) {
  report("//P[]");
  report("/");
  std::vector<std::string> expected = entry({{"//P[]", "....^"}}, "XPATH_ERR_EMPTY_PREDICATE");
  for (const std::string &line : entry({{"/", "^"}}, "XPATH_ERR_SINGLE_SLASH_EXPRESSION"))
    expected.push_back(line);
  EXPECT_EQ(entries(), expected);
  // The template was opened once, on screen, set up as the report, and never saved.
  EXPECT_EQ(transcript("open"), std::vector<std::string>{kTemplate});
  EXPECT_TRUE(transcript("save").empty());
  F_ObjHandleT doc = reportDoc();
  EXPECT_EQ(takeString(F_ApiGetString(0, doc, FP_Label)), kReport);
  EXPECT_EQ(F_ApiGetInt(0, doc, FP_IsInFront), 1);
  EXPECT_EQ(F_ApiGetInt(0, doc, FP_ReportViewFlag), 1);
  for (IntT property : {FP_ShowBorders, FP_ShowRulers, FP_ShowTextSymbols, FP_ElementBoundaryDisplay}) {
    SCOPED_TRACE(property);
    EXPECT_EQ(F_ApiGetInt(0, doc, property), 0);
  }
  EXPECT_TRUE(transcript("alert").empty());
  EXPECT_EQ(hb_gXPathReportedCode, hb_XPATH_ERR_SINGLE_SLASH_EXPRESSION);
}

// The report is found by its title, whatever the case.
TEST_F(XPathReport, FindsTheReportByItsTitle) {
  report("/");
  F_ObjHandleT doc = reportDoc();
  F_ApiSetString(0, doc, FP_Label, "c:\\plugins\\XPATH_ERROR_REPORT.FM");
  EXPECT_EQ(hb_XPathOpenErrorReport(), doc);
  // Found as it is: not opened and named again.
  EXPECT_EQ(takeString(F_ApiGetString(0, doc, FP_Label)), "c:\\plugins\\XPATH_ERROR_REPORT.FM");
  EXPECT_EQ(transcript("open").size(), 1u);
  F_ApiSetString(0, doc, FP_Label, "Something else");
  F_ApiClose(doc, FF_CLOSE_MODIFIED);
  EXPECT_NE(hb_XPathOpenErrorReport(), 0u);
  EXPECT_EQ(transcript("open").size(), 2u);
}

TEST_F(XPathReport, WithoutAReportANoticeSaysWhy) {
  struct {
    const char *name;
    std::string templateText;  // "" no template
    bool initialised;
    std::string alert;
  } cases[] = {
      {"no template", "", true, messagingError("XPATH_GEN_ERR_3")},
      {"no root element", "<fm-document version=\"1\"><flow name=\"A\" main=\"yes\"/></fm-document>", true,
       messagingError("XPATH_GEN_ERR_2")},
      {"engine not set up", deliveredTemplate(), false, messagingError("XPATH_GEN_ERR_1")},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    fdk::host::transcript().clear();
    std::filesystem::remove(onDisk(kTemplate));
    if (!c.templateText.empty()) writeFile(kTemplate, c.templateText);
    if (!c.initialised) {
      hb_StrFree(&hb_gXPathTemplatePath);
      hb_StrFree(&hb_gXPathReportPath);
    }
    report("/");
    EXPECT_EQ(transcript("alert"), std::vector<std::string>{"type 3 \"" + c.alert + "\" -> OK (default)"});
    EXPECT_EQ(hb_gXPathReportedCode, hb_XPATH_ERR_SINGLE_SLASH_EXPRESSION);  // recorded all the same
    F_ObjHandleT doc = reportDoc();
    if (doc) F_ApiClose(doc, FF_CLOSE_MODIFIED);
  }
}

// The notice's message comes from a table: the template's path goes in place of
// its "%s" and the rest stands as written, never read as a format.
TEST_F(XPathReport, TheTemplateNoticeFillsInItsMessageAsText) {
  cacheTable("German", HB_GENERAL_STRINGS_TABLE, {"XPATH_GEN_ERR_3"}, {"Vorlage %s fehlt zu 100%%."});
  std::filesystem::remove(onDisk(kTemplate));
  report("/");
  switchTranslationOff();
  // The transcript writes the path's backslashes escaped.
  EXPECT_EQ(
      transcript("alert"),
      std::vector<std::string>{
          R"(type 3 "Vorlage C:\\Plugins\\XPath_Error_Report_Template.fm fehlt zu 100%%." -> OK (default))"});
}

// A template that lacks a definition of the entry's elements gets the entry up to
// the element that cannot be made: no text lands in what the report has selected,
// and the earlier entries stay as they were.
TEST_F(XPathReport, AnElementThatCannotBeMadeEndsTheEntry) {
  struct {
    const char *missing;
    std::vector<std::string> entries;  // after two reports, of "//P[]" and "/"
  } cases[] = {
      {"XPath", {"XPathErrorHeading: ", "XPathErrorHeading: "}},
      {"ErrorMessage",
       {"XPathErrorHeading: ", "XPath: //P[]", "ErrorPosition: ....^", "XPathErrorHeading: ", "XPath: /",
        "ErrorPosition: ^"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.missing);
    std::string text = deliveredTemplate();
    const std::string definition = std::string("<element-definition name=\"") + c.missing + "\" type=\"1\"/>";
    ASSERT_NE(text.find(definition), std::string::npos);
    text.erase(text.find(definition), definition.size());
    writeFile(kTemplate, text);
    report("//P[]");
    report("/");
    EXPECT_EQ(entries(), c.entries);
    F_ApiClose(reportDoc(), FF_CLOSE_MODIFIED);
  }
}

}  // namespace
