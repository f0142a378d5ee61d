// Tests of the report writer: a named report made from its template, found
// again, added to and saved; the structured error report and its messages; the
// developer's printf template.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "hb_elements.h"
#include "hb_paragraphs.h"
#include "hb_report.h"
#include "hb_tables.h"
#include "library_fixture.h"

namespace {

// 5 May 2026, 14:03:09 (the run's clock is UTC).
constexpr std::time_t kNow = 1777989789;
// The text the entry's head shows for kNow; newReport and the second entry of the first test
// expect it as a Body paragraph, so it has to change together with kNow.
const char kDate[] = "May 5, 2026 - 14:03:09";

// Each test starts with a fixed clock, the client directory holding the audit and error templates,
// and an existing reports folder; TearDown clears the writer's globals and closes every open
// document so no report carries over.
class Report : public LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    // hb_ReportTemplatePath joins this directory with "<name>_Report_Template.fm", so "Audit"
    // gives C:\Plugins\Audit_Report_Template.fm and "Missing" gives a path with no file behind it.
    fdk::host::setClientDir("C:\\Plugins");
    // The fixed clock makes each entry's date paragraph equal to kDate.
    fdk::host::setClock(kNow);
    writeFile("C:\\Plugins\\Audit_Report_Template.fm", fixtureFile("report_template.fm"));
    writeFile("C:\\Plugins\\error_template.fm", fixtureFile("error_report_template.fm"));
    // Save targets such as C:\Reports\audit.fm and C:\Reports\errors.fm need their folder to exist
    // already.
    std::filesystem::create_directories(onDisk("C:\\Reports"));
  }
  void TearDown() override {
    // The report writer's state lives for the session; each test starts it afresh.
    hb_StrFree(&hb_gReportName);
    hb_StrFree(&hb_gReportHeading);
    hb_StrFree(&hb_gErrorReportTemplate);
    hb_StrFree(&hb_gErrorReportPath);
    // Resetting the flags and handles to zero leaves reporting off and no report document
    // remembered, as at the start of a session.
    hb_gReportOn = hb_gReportNewEntry = hb_gErrorReportOff = hb_gErrorReportKind = 0;
    hb_gReportLastPgf = hb_gErrorReportDoc = 0;
    // One test points the printf template elsewhere; putting the default back keeps the
    // default-path check independent of test order.
    hb_gPrintfTemplatePath = HB_PRINTF_TEMPLATE_DEFAULT;
    while (F_ObjHandleT doc = F_ApiGetId(0, 0, FP_FirstOpenDoc)) F_ApiClose(doc, FF_CLOSE_MODIFIED);
    // The base class tears down only after every document has been closed above.
    LibraryTest::TearDown();
  }
  // The paragraphs of a document's main flow as "Format: text".
  std::vector<std::string> pgfs(F_ObjHandleT doc) {
    std::vector<std::string> out;
    // This walks the document's paragraph chain, not just one flow, so paragraphs inside table
    // cells show up after the paragraph that anchors their table.
    for (F_ObjHandleT p = F_ApiGetId(0, doc, FP_FirstPgfInDoc); p; p = F_ApiGetId(doc, p, FP_NextPgfInDoc))
      out.push_back(takeString(F_ApiGetString(doc, p, FP_Name)) + ": " +
                    takeString(hb_GetPgfText(doc, p, -1, 0, 0)));
    return out;
  }
  // The markers of a paragraph, in text order, as "type@offset text".
  std::vector<std::string> markers(F_ObjHandleT doc, F_ObjHandleT pgf) {
    // A range from offset 0 to FV_OBJ_END_OFFSET covers the whole paragraph, so every marker
    // anchored in it is listed.
    F_TextRangeT range{{pgf, 0}, {pgf, FV_OBJ_END_OFFSET}};
    F_TextItemsT items = F_ApiGetTextForRange(doc, &range, FTI_MarkerAnchor);
    std::vector<std::string> out;
    for (UIntT i = 0; i < items.len; ++i) {
      // For FTI_MarkerAnchor items the integer datum is the marker's handle, from which its type
      // name and text are read.
      F_ObjHandleT m = static_cast<F_ObjHandleT>(items.val[i].u.idata);
      out.push_back(takeString(F_ApiGetString(doc, F_ApiGetId(doc, m, FP_MarkerTypeId), FP_Name)) + "@" +
                    std::to_string(items.val[i].offset) + " " +
                    takeString(F_ApiGetString(doc, m, FP_MarkerText)));
    }
    // The text items are allocated by the API and must be freed here after use.
    F_ApiDeallocateTextItems(&items);
    return out;
  }
  // Returns the character format tag at one offset, or an empty string when the property value
  // holds no string.
  std::string charTag(F_ObjHandleT doc, F_ObjHandleT pgf, IntT offset) {
    F_TextLocT at{pgf, offset};
    F_PropValT v = F_ApiGetTextPropVal(doc, &at, FP_CharTag);
    std::string tag = v.propVal.u.sval ? v.propVal.u.sval : "";
    F_ApiDeallocatePropVal(&v);
    return tag;
  }
  // The document's label, which the report takes from its template's name: "Audit" gives "Audit
  // Report".
  std::string title(F_ObjHandleT doc) { return takeString(F_ApiGetString(0, doc, FP_Label)); }
  // A notice as the transcript shows it, answered with its default button.
  static std::string notice(const std::string &text) {
    // Builds the transcript line of an alert of type 3 answered with its default OK button; the
    // text is escaped the way the transcript escapes it.
    return "type 3 \"" + fdk::host::escape(text) + "\" -> OK (default)";
  }
};

// The first entry of a new report: the template's text, the title, and the
// entry's head.
std::vector<std::string> newReport(const std::string &heading) {
  // Two paragraphs come from the template, then five make the entry's head: SingleLine, empty
  // Body, the heading, the date, empty Body. The first written paragraph is therefore the eighth
  // in the chain.
  return {"Body: Link report",    "Title: _____ Audit Report _____", "SingleLine: ", "Body: ",
          "Heading1: " + heading, std::string("Body: ") + kDate,     "Body: "};
}

TEST_F(Report, IsMadeFoundAgainAddedToAndSaved) {
  // The template path is built from the client directory and the report's name.
  EXPECT_EQ(takeString(hb_ReportTemplatePath("Audit")), "C:\\Plugins\\Audit_Report_Template.fm");
  // Nothing is written before reporting is switched on.
  hb_ReportAddParagraph(0, "", 0, "Body", "", "lost", "", "");
  // With reporting off, starting an entry yields 0 and the paragraph above opens no document.
  EXPECT_EQ(hb_ReportStartEntry(), 0u);
  EXPECT_EQ(F_ApiGetId(0, 0, FP_FirstOpenDoc), 0u);

  // Init alone opens nothing; the report document appears with the first write.
  EXPECT_EQ(hb_ReportInit("Audit", "Broken links", 1), 1);
  // The three text parts are joined into one paragraph, and both keywords of "Bold Red" are
  // applied as character formats.
  hb_ReportAddParagraph(0, "C:\\Docs\\a.fm", 0, "Body", "Bold Red", "Found ", "two ", "links");
  // An empty name finds whatever report is open; the next line shows a name matched regardless of
  // case.
  F_ObjHandleT report = hb_FindOpenReport("");
  ASSERT_NE(report, 0u);
  EXPECT_EQ(hb_FindOpenReport("AUDIT"), report);
  EXPECT_EQ(title(report), "Audit Report");
  EXPECT_EQ(F_ApiGetId(0, 0, FP_ActiveDoc), report);
  // The report opens in report view with borders, rulers and text symbols hidden.
  EXPECT_EQ(F_ApiGetInt(0, report, FP_ReportViewFlag), 1);
  for (IntT property : {FP_ShowBorders, FP_ShowRulers, FP_ShowTextSymbols})
    EXPECT_EQ(F_ApiGetInt(0, report, property), 0) << property;
  std::vector<std::string> expected = newReport("Broken links");
  expected.push_back("Body: Found two links");
  EXPECT_EQ(pgfs(report), expected);

  // The paragraph carries its id at offset 0, by which it is found again, and
  // its link; the keywords' formats are applied in their fixed order.
  F_ObjHandleT found = hb_ReportLastPgf();
  // The paragraph's FP_Unique is the value its ID marker holds, and it must be non-zero for
  // lookups to work.
  IntT id = F_ApiGetInt(report, found, FP_Unique);
  ASSERT_NE(id, 0);
  EXPECT_EQ(markers(report, found),
            (Items{"ID@0 " + std::to_string(id), "Hypertext@2 openlink C:\\Docs\\a.fm:firstpage"}));
  EXPECT_EQ(charTag(report, found, 3), "Red");
  // Given 0, the id is read from the last report paragraph, which here is the same paragraph.
  EXPECT_EQ(hb_GetPgfIdMarker(0), id);
  EXPECT_EQ(hb_GetPgfIdMarker(found), id);

  // Further writes go into the same entry; a later init starts a new one. Each
  // write makes the report the active document again.
  writeFile("C:\\Docs\\other.fm", fixtureFile("chapter.fm"));
  F_ObjHandleT other = openFile("C:\\Docs\\other.fm");
  // Making another document active lets the next write show that writing brings the report to the
  // front again.
  hb_ActivateDoc(other);
  ASSERT_EQ(F_ApiGetId(0, 0, FP_ActiveDoc), other);
  // The count returned equals the number of spacer paragraphs added.
  EXPECT_EQ(hb_ReportAddSpacers(2), 2);
  EXPECT_EQ(F_ApiGetId(0, 0, FP_ActiveDoc), report);
  F_ApiClose(other, 0);
  // A report the user hid comes back on screen as the active document.
  F_ApiSetInt(0, report, FP_IsOnScreen, 0);
  ASSERT_EQ(F_ApiGetId(0, 0, FP_ActiveDoc), 0u);
  EXPECT_EQ(hb_ReportAddSingleLines(1), 1);
  EXPECT_EQ(F_ApiGetId(0, 0, FP_ActiveDoc), report);
  EXPECT_EQ(F_ApiGetInt(0, report, FP_IsOnScreen), 1);
  // Null text parts are accepted and add nothing, just like empty strings.
  hb_ReportAddParagraph(0, "", 0, "Note", "", "No more", nullptr, nullptr);
  EXPECT_EQ(hb_FindOpenReport(""), report);
  // Lookup by id returns the paragraph; id 0 and an id no paragraph carries both return 0.
  EXPECT_EQ(hb_ReportFindPgfById(id), found);
  EXPECT_EQ(hb_ReportFindPgfById(0), 0u);
  EXPECT_EQ(hb_ReportFindPgfById(id + 1000), 0u);
  // A second init in the same session adds a new entry head to the open report instead of opening
  // another document; the template's paragraphs are not repeated.
  hb_ReportInit("Audit", "Second run", 1);
  hb_ReportAddParagraph(0, "", 0, "Body", "", "Again", "", "");
  expected.insert(expected.end(), {"Spacer: ", "Spacer: ", "SingleLine: ", "Note: No more",
                                   "SingleLine: ", "Body: ", "Heading1: Second run",
                                   "Body: " + std::string(kDate), "Body: ", "Body: Again"});
  EXPECT_EQ(pgfs(report), expected);
  // The earlier paragraph is still found by its id after the second entry.
  EXPECT_EQ(hb_ReportFindPgfById(id), found);

  // Saved, the report keeps its text and its paragraphs' ids.
  ASSERT_NE(hb_SaveDocumentAs(report, "C:\\Reports\\audit.fm"), 0u);
  F_ApiClose(report, FF_CLOSE_MODIFIED);
  F_ObjHandleT saved = openFile("C:\\Reports\\audit.fm");
  ASSERT_NE(saved, 0u);
  EXPECT_EQ(pgfs(saved), expected);
  // Starting from the first paragraph, seven steps (index 0 to 7) reach the eighth, "Body: Found
  // two links", whose ID marker must survive the save.
  F_ObjHandleT again = pgfs(saved).empty() ? 0 : F_ApiGetId(0, saved, FP_FirstPgfInDoc);
  for (int i = 0; i < 7 && again; ++i) again = F_ApiGetId(saved, again, FP_NextPgfInDoc);
  EXPECT_EQ(markers(saved, again).front(), "ID@0 " + std::to_string(id));
}

// When the report is closed, later writes reopen it from the template and start with a fresh entry
// head.
TEST_F(Report, AClosedReportIsMadeAgainFromItsTemplate) {
  hb_ReportInit("Audit", "Links", 0);
  hb_ReportAddParagraph(0, "", 0, "Body", "", "first", "", "");
  F_ObjHandleT report = hb_FindOpenReport("");
  ASSERT_NE(report, 0u);
  // hb_ShowReport returns the open report, and 0 once it is closed.
  EXPECT_EQ(hb_ShowReport(), report);
  hb_CloseReport();
  EXPECT_EQ(hb_FindOpenReport(""), 0u);
  EXPECT_EQ(hb_ShowReport(), 0u);
  // The user's closing dropped the report: the next write starts over, with
  // the title and a new entry.
  hb_ReportAddParagraph(0, "", 0, "Body", "", "second", "", "");
  report = hb_FindOpenReport("");
  ASSERT_NE(report, 0u);
  std::vector<std::string> expected = newReport("Links");
  expected.push_back("Body: second");
  EXPECT_EQ(pgfs(report), expected);
}

// A missing template produces one alert naming the path built from the name, and no document is
// left open.
TEST_F(Report, AMissingTemplateIsReportedAndNothingIsWritten) {
  hb_ReportInit("Missing", "Links", 1);
  hb_ReportAddParagraph(0, "", 0, "Body", "", "text", "", "");
  EXPECT_EQ(F_ApiGetId(0, 0, FP_FirstOpenDoc), 0u);
  EXPECT_EQ(
      transcript("alert"),
      Items{notice("An error occurred while attempting to generate the plugin report, using  the following "
                   "template:\n\nC:\\Plugins\\Missing_Report_Template.fm\n\nMake sure that the template "
                   "exists  and that it isn't corrupt.")});
}

TEST_F(Report, MarkersFormatsAndVariablesGoToTheLastParagraph) {
  hb_ReportInit("Audit", "Links", 1);
  // Adding a marker before any report exists returns 0.
  EXPECT_EQ(hb_ReportAddMarker("Index", "early", 0), 0u);  // no report yet
  hb_ReportAddParagraph(0, "", 0, "Body", "", "Some text", "", "");
  F_ObjHandleT report = hb_FindOpenReport("");
  F_ObjHandleT last = hb_ReportLastPgf();
  // The marker goes into the last report paragraph at the given offset, 4.
  EXPECT_NE(hb_ReportAddMarker("Index", "entry", 4), 0u);
  EXPECT_EQ(markers(report, last).back(), "Index@4 entry");
  // A paragraph handle of 0 means the last report paragraph; the paragraph format and the
  // character format are both applied.
  hb_FormatReportPgf(0, "Heading1", "Italics");
  EXPECT_EQ(takeString(F_ApiGetString(report, last, FP_Name)), "Heading1");
  EXPECT_EQ(charTag(report, last, 0), "Italics");
  // Empty tag names leave the paragraph's format unchanged.
  hb_FormatReportPgf(last, "", "");  // nothing to apply
  EXPECT_EQ(takeString(F_ApiGetString(report, last, FP_Name)), "Heading1");
  // Setting a variable rewrites the definition of the named variable format; a name the report
  // lacks gives 0.
  EXPECT_NE(hb_ReportSetVariable("Checked", "12 files"), 0u);
  F_ObjHandleT format = F_ApiGetNamedObject(report, FO_VarFmt, "Checked");
  EXPECT_EQ(takeString(F_ApiGetString(report, format, FP_Fmt)), "12 files");
  EXPECT_EQ(hb_ReportSetVariable("Unknown", "x"), 0u);
  // The variable is inserted at offset 2 of the last paragraph, and its text also replaces the
  // format's definition, now "3 files".
  F_ObjHandleT var = hb_ReportAddVariable("Checked", 2, "3 files");
  ASSERT_EQ(FO_KindOf(var), FO_Var);
  EXPECT_EQ(takeString(F_ApiGetString(report, var, FP_Name)), "Checked");
  EXPECT_EQ(takeString(F_ApiGetString(report, format, FP_Fmt)), "3 files");
  F_TextRangeT range = F_ApiGetTextRange(report, var, FP_TextRange);
  EXPECT_EQ(range.beg.objId, last);
  EXPECT_EQ(range.beg.offset, 2);
}

// A table goes into a "Spacer" paragraph of its own, one column for each
// width up to the first that is not above zero; rows go below the last and
// cell paragraphs into the last row.
TEST_F(Report, TablesStartWithASpacerWhenTheirFirstWidthIsAboveZero) {
  hb_ReportInit("Audit", "Links", 0);
  // A first width of 0 refuses the table, and the report is not even opened.
  hb_ReportAddTable("Report", 0, 72, 72, 0, 0, 0);
  EXPECT_EQ(hb_FindOpenReport(""), 0u);
  // Columns stop at the first width that is not above zero, so 36 is never used; the 72.9 column
  // comes back as 72 points, 72 * 65536 = 4718592 metric units.
  hb_ReportAddTable("Report", 72.9, 0, 36, 0, 0, 0);
  F_ObjHandleT report = hb_FindOpenReport("");
  ASSERT_NE(report, 0u);
  // The table's anchor is the report's last paragraph, a Spacer.
  F_ObjHandleT spacer = hb_LastPgfOfFlow(report, "", 0);
  EXPECT_EQ(takeString(F_ApiGetString(report, spacer, FP_Name)), "Spacer");
  F_ObjHandleT table = hb_FindTableInPgf(report, spacer);
  ASSERT_NE(table, 0u);
  EXPECT_EQ(takeString(F_ApiGetString(report, table, FP_TblTag)), "Report");
  F_MetricsT widths = F_ApiGetMetrics(report, table, FP_TblColWidths);
  EXPECT_EQ(std::vector<MetricT>(widths.val, widths.val + widths.len), std::vector<MetricT>{72 * 65536});
  F_ApiDeallocateMetrics(&widths);

  // Columns are counted from 1; the new paragraph in the cell becomes the report's last paragraph.
  F_ObjHandleT first = hb_ReportAddCellParagraph(0, "", 0, 1, "Note", "", "cell");
  ASSERT_NE(first, 0u);
  EXPECT_EQ(hb_ReportLastPgf(), first);
  EXPECT_EQ(takeString(hb_GetPgfText(report, first, -1, 0, 0)), "cell");
  EXPECT_EQ(takeString(F_ApiGetString(report, first, FP_Name)), "Note");
  // Asking for column 2 of a one-column table returns 0.
  EXPECT_EQ(hb_ReportAddCellParagraph(0, "", 0, 2, "Body", "", "none"), 0u);  // no second column
  // A cell that holds text gets a new paragraph after it.
  F_ObjHandleT more = hb_ReportAddCellParagraph(0, "", 0, 1, "Body", "", "more");
  ASSERT_NE(more, 0u);
  EXPECT_EQ(F_ApiGetId(report, first, FP_NextPgfInFlow), more);
  EXPECT_EQ(takeString(hb_GetPgfText(report, first, -1, 0, 0)), "cell");
  EXPECT_EQ(takeString(hb_GetPgfText(report, more, -1, 0, 0)), "more");
  // The new row goes below the last row, and the next cell paragraph lands in that row's first
  // cell.
  hb_ReportAddTableRow();
  F_ObjHandleT row = F_ApiGetId(report, table, FP_LastRowInTbl);
  EXPECT_NE(row, F_ApiGetId(report, table, FP_FirstRowInTbl));
  F_ObjHandleT second = hb_ReportAddCellParagraph(0, "", 0, 1, "Body", "", "next row");
  EXPECT_EQ(second, F_ApiGetId(report, F_ApiGetId(report, row, FP_FirstCellInRow), FP_FirstPgf));
  EXPECT_EQ(takeString(hb_GetPgfText(report, second, -1, 0, 0)), "next row");
  // The cells' paragraphs follow the spacer in the document's chain.
  auto all = pgfs(report);
  // The last four paragraphs in the chain are the Spacer and then the three cell paragraphs in row
  // order.
  EXPECT_EQ(std::vector<std::string>(all.end() - 4, all.end()),
            (std::vector<std::string>{"Spacer: ", "Note: cell", "Body: more", "Body: next row"}));
}

TEST_F(Report, PrintfTemplateIsASettingThatStartsAtTheDevelopersPath) {
  // Before anything is set, the global points to its built-in default path.
  EXPECT_STREQ(hb_gPrintfTemplatePath, "C:\\Harbrook\\Development\\Common\\printf_template.fm");
  // When the template cannot be opened, the message is lost and an alert names the path.
  hb_PrintfToTemplate("lost", "Body");
  EXPECT_EQ(transcript("alert"), Items{notice("Error, couldn't open the printf template at "
                                              "C:\\Harbrook\\Development\\Common\\printf_template.fm.")});
  // One case uses the default path and one a path the user set; both must receive the text.
  struct Case {
    const char *path;
  } cases[] = {{"C:\\Harbrook\\Development\\Common\\printf_template.fm"}, {"C:\\Mine\\printf.fm"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.path);
    writeFile(c.path, fixtureFile("report_template.fm"));
    hb_gPrintfTemplatePath = c.path;
    hb_PrintfToTemplate("value 42", "Note");
    // The template document, left open by printf, shows its own paragraph followed by the new one
    // in the requested format.
    F_ObjHandleT doc = fdk::host::openFileObject(c.path);
    ASSERT_NE(doc, 0u);
    EXPECT_EQ(pgfs(doc), (Items{"Body: Link report", "Note: value 42"}));
  }
}

// The error report, with the text fixture open as the document its messages
// are about.
class ErrorReport : public Report {
 protected:
  F_ObjHandleT doc = 0, para = 0;
  void SetUp() override {
    Report::SetUp();
    // The error report's template and save path are heap strings, freed by the base TearDown.
    hb_gErrorReportTemplate = hb_StrNew("C:\\Plugins\\error_template.fm");
    hb_gErrorReportPath = hb_StrNew("C:\\Reports\\errors.fm");
    hb_gErrorReportKind = 101;
    writeFile("C:\\text.fm", fixtureFile("text.fm"));
    doc = openFile("C:\\text.fm");
    std::string fault;
    // The path finds the Para element under Chapter; when it fails, fault holds the reason.
    para = fdk::host::elementAt(doc, "/Chapter/Para", fault);
    ASSERT_NE(para, 0u) << fault;
  }
  // The report's message elements as "Tag: text", and each one's marker texts.
  struct Message {
    F_ObjHandleT element;
    std::string line;
    std::vector<std::string> links;
  };
  // Lists the children of the report's root element; inside each, marker objects supply link texts
  // and every other child supplies string text to the line.
  std::vector<Message> messages() {
    std::vector<Message> out;
    F_ObjHandleT report = hb_gErrorReportDoc;
    // The root is the highest-level element of the report's main flow.
    F_ObjHandleT root = F_ApiGetId(report, F_ApiGetId(0, report, FP_MainFlowInDoc), FP_HighestLevelElement);
    for (F_ObjHandleT e = F_ApiGetId(report, root, FP_FirstChildElement); e;
         e = F_ApiGetId(report, e, FP_NextSiblingElement)) {
      Message m{e, takeString(hb_GetElementTag(report, e, 0)) + ": ", {}};
      for (F_ObjHandleT c = F_ApiGetId(report, e, FP_FirstChildElement); c;
           c = F_ApiGetId(report, c, FP_NextSiblingElement)) {
        F_ObjHandleT object = F_ApiGetId(report, c, FP_Object);
        // Marker children carry the link and are kept out of the visible line.
        if (FO_KindOf(object) == FO_Marker) {
          m.links.push_back(takeString(F_ApiGetString(report, object, FP_MarkerText)));
        } else {
          // Only string items are collected, so markers and other anchored items do not change the
          // line.
          F_TextItemsT items = F_ApiGetText(report, c, FTI_String);
          for (UIntT i = 0; i < items.len; ++i) m.line += items.val[i].u.sdata;
          F_ApiDeallocateTextItems(&items);
        }
      }
      out.push_back(m);
    }
    return out;
  }
};

TEST_F(ErrorReport, IsMadeOnTheFirstWriteAndHoldsEachKindOfMessage) {
  std::string element = std::to_string(para);
  struct Case {
    IntT kind;
    std::string line;
  } cases[] = {
      {6, "NormalMessage: one two three"},
      {12, "NormalMessageIndent: one two "},
      {14, "BoldMessage: one two "},
      {1, "SingleLine: "},
      {10, "LongDate: "},
      {999, "SingleLine: "},
      {203,
       "HyperlinkMessage: An inset reference element in C:\\text.fm has no name. Without a name, the "
       "plugin cannot locate the source.  Element ID: " +
           element},
      {206,
       "HyperlinkMessage: Tessaline was unable to adjust a relative path during a Save As action. When "
       "you do a Save As, Tessaline attempts to adjust the relative paths of all inset, references to "
       "the new reference document location. Because you are using \"conref\" mode, this element will "
       "no longer work. Check to be sure that you haven't saved the document to a different drive "
       "letter than the original. Element ID: " +
           element},
      {207,
       "HyperlinkMessage: An update failed because one or both elements is a table row but the cell "
       "count (that is, the number of columns) is different. To use table rows as inset elements, they "
       "must have the same cell count. This error can also occur if the source or reference is a table "
       "row but the corresponding element is not. Source element tag: Para. Element ID: " +
           element},
  };
  // Every case shares the same element and texts, so the lines differ only by kind; kind 999
  // writes the same SingleLine as kind 1.
  for (const Case &c : cases) hb_ErrorReportWrite(c.kind, doc, para, 0, "one ", "two ", "three");
  ASSERT_NE(hb_gErrorReportDoc, 0u);
  // The report is saved to its configured path on the first write and stays open as that file.
  EXPECT_EQ(hb_gErrorReportDoc, fdk::host::openFileObject("C:\\Reports\\errors.fm"));
  EXPECT_FALSE(readFile("C:\\Reports\\errors.fm").empty());
  EXPECT_EQ(F_ApiGetInt(0, hb_gErrorReportDoc, FP_ReportViewFlag), 1);
  std::vector<Message> written = messages();
  std::vector<std::string> lines;
  for (const Message &m : written) lines.push_back(m.line);
  // The template supplies four messages of its own, which is why the id check starts at index 4.
  std::vector<std::string> expected{"Heading1: Document Inset Update",
                                    "LongDateAndTime: ", "NormalMessage: ", "SingleLine: "};
  for (const Case &c : cases) expected.push_back(c.line);
  EXPECT_EQ(lines, expected);
  // Each message element carries its own unique number as its id.
  for (size_t i = 4; i < written.size(); ++i)
    EXPECT_EQ(hb_GetAttributeInt(hb_gErrorReportDoc, written[i].element, "id"),
              F_ApiGetInt(hb_gErrorReportDoc, written[i].element, FP_Unique))
        << written[i].line;
  // No alert is raised for any of these kinds.
  EXPECT_TRUE(transcript("alert").empty());

  // Closed, the next write makes it again from the template.
  hb_ErrorReportClose();
  EXPECT_EQ(hb_gErrorReportDoc, 0u);
  hb_ErrorReportWrite(5, 0, 0, 0, "Again", "", "");
  ASSERT_NE(hb_gErrorReportDoc, 0u);
  // Kind 5 writes a Heading2; 4 template messages plus this one make 5.
  EXPECT_EQ(messages().back().line, "Heading2: Again");
  EXPECT_EQ(messages().size(), 5u);
}

TEST_F(ErrorReport, LinksOpenTheElementOrTheFile) {
  // The element links end in the element's FP_Unique.
  std::string unique = std::to_string(F_ApiGetInt(doc, para, FP_Unique));
  struct Case {
    IntT kind;
    F_ObjHandleT element;
    const char *text3;
    std::string link;  // "" for the new element's own unique number after text3
  } cases[] = {
      {8, para, "", "openObjectId C:\\text.fm:5 " + unique},
      {6, 0, "", "openlink C:\\text.fm:firstpage"},
      {12, 0, "C:\\Other.fm", "openlink C:\\Other.fm:firstpage"},
      {14, para, "C:\\Other.fm", "openObjectId C:\\Other.fm:5 " + unique},
      {13, 0, "C:\\Other.fm#", ""},
  };
  // With a non-zero flag, a link marker is added: an element gives openObjectId, no element gives
  // openlink to the first page, and a non-empty text3 replaces the document's path.
  for (const Case &c : cases) hb_ErrorReportWrite(c.kind, doc, c.element, 1, "see ", "here", c.text3);
  std::vector<Message> written = messages();
  // 4 template messages plus the 5 cases make 9.
  ASSERT_EQ(written.size(), 4 + std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Message &m = written[4 + i];
    SCOPED_TRACE(m.line);
    // Where text3 ends in "#", the link is completed with the new message element's own FP_Unique.
    std::string link = cases[i].link.empty()
                           ? std::string("C:\\Other.fm#") +
                                 std::to_string(F_ApiGetInt(hb_gErrorReportDoc, m.element, FP_Unique))
                           : cases[i].link;
    EXPECT_EQ(m.links, Items{link});
    EXPECT_NE(m.line.find("see here"), std::string::npos);
  }
}

TEST_F(ErrorReport, LongMessagesAreCutOnACharacterAndNothingOverflows) {
  std::string longText;
  // Each character is two bytes in UTF-8, and two such parts are written together.
  for (int i = 0; i < 1500; ++i) longText += "\xC3\xA9";  // 3000 bytes of "e acute"
  hb_ErrorReportWrite(6, doc, 0, 0, longText.c_str(), longText.c_str(), "end");
  std::string line = messages().back().line;
  std::string text = line.substr(std::string("NormalMessage: ").size());
  EXPECT_EQ(text.size(), 2046u);  // the most whole characters a 2048-byte buffer holds
  // A 2048-byte buffer leaves 2047 bytes for text; byte 2047 would split a two-byte character, so
  // the cut falls at 2046 and the rest of the second part and "end" are dropped.
  EXPECT_EQ(text, longText.substr(0, 2046));
}

TEST_F(ErrorReport, ATemplateThatFailsIsReportedOnceAndSwitchesTheReportOff) {
  // A missing template makes the first write fail.
  hb_StrSet(&hb_gErrorReportTemplate, "C:\\Plugins\\missing.fm");
  for (int i = 0; i < 3; ++i) hb_ErrorReportWrite(6, doc, 0, 0, "lost", "", "");
  EXPECT_EQ(
      transcript("alert"),
      Items{notice("An error occurred while generating the plugin report. Make sure that the template is in "
                   "your Harbrook subfolder and that it isn't corrupt.")});
  // After the first failure the report is switched off, which is why three writes raise only one
  // alert.
  EXPECT_EQ(hb_gErrorReportOff, 1);
  EXPECT_EQ(hb_gErrorReportDoc, 0u);
  // Later, even with the template in place, no report is tried again.
  hb_StrSet(&hb_gErrorReportTemplate, "C:\\Plugins\\error_template.fm");
  // Once switched off, the report is not tried again, even with a valid template.
  hb_ErrorReportWrite(6, doc, 0, 0, "lost", "", "");
  EXPECT_EQ(hb_gErrorReportDoc, 0u);
}

TEST_F(ErrorReport, AReportTheUserClosedIsMadeAgain) {
  // The next line closes the report the way a user would, behind the writer's back.
  hb_ErrorReportWrite(6, doc, 0, 0, "first", "", "");
  ASSERT_NE(hb_gErrorReportDoc, 0u);
  F_ApiClose(hb_gErrorReportDoc, FF_CLOSE_MODIFIED);
  // The writer sees its handle is stale, rebuilds the report, and neither raises an alert nor
  // switches reporting off.
  hb_ErrorReportWrite(6, doc, 0, 0, "second", "", "");
  ASSERT_NE(hb_gErrorReportDoc, 0u);
  EXPECT_EQ(messages().back().line, "NormalMessage: second");
  EXPECT_EQ(hb_gErrorReportOff, 0);
  EXPECT_TRUE(transcript("alert").empty());
}

// Without a path of its own the report is not saved (a save would go over the
// template): no report, no alert, and the template opened for it stays open,
// unsaved, as after a save that fails; the next message finds it open again.
TEST_F(ErrorReport, WithoutAPathNothingIsSavedOverTheTemplate) {
  // The template's bytes are kept to show they are untouched afterwards.
  const std::string template_ = readFile("C:\\Plugins\\error_template.fm");
  // An empty path means there is nowhere to save except over the template itself.
  hb_StrSet(&hb_gErrorReportPath, "");
  for (int i = 0; i < 2; ++i) hb_ErrorReportWrite(6, doc, 0, 0, "lost", "", "");
  EXPECT_EQ(hb_gErrorReportDoc, 0u);
  EXPECT_EQ(hb_gErrorReportOff, 0);
  EXPECT_TRUE(transcript("save").empty());
  EXPECT_TRUE(transcript("alert").empty());
  EXPECT_EQ(readFile("C:\\Plugins\\error_template.fm"), template_);
  // The template document opened for the report is still open and found by its path.
  F_ObjHandleT opened = hb_FindOpenDocByPath("C:\\Plugins\\error_template.fm");
  ASSERT_NE(opened, 0u);
  EXPECT_EQ(F_ApiClose(opened, 0), FE_Success);  // nothing unsaved: the view settings are not changes
}

TEST_F(ErrorReport, AMessageTheTemplateCannotHoldIsReported) {
  // This template defines no message elements beyond the root and Heading1, so message kind 8 has
  // nowhere to go.
  writeFile("C:\\Plugins\\error_template.fm",
            "<fm-document version=\"1\"><element-definitions><element-definition name=\"ErrorReport\" "
            "type=\"1\"/><element-definition name=\"Heading1\" type=\"1\"/></element-definitions>"
            "<flow name=\"A\" main=\"yes\"><element tag=\"ErrorReport\"/></flow></fm-document>");
  hb_ErrorReportWrite(8, doc, 0, 0, "lost", "", "");
  EXPECT_EQ(
      transcript("alert"),
      Items{notice("A critical error occurred while printing to the plugin error report. The template may "
                   "have been altered or it may be corrupt. Seek technical support")});
  // Unlike a template that fails to open, a message the template cannot hold does not switch the
  // report off.
  EXPECT_EQ(hb_gErrorReportOff, 0);
}

}  // namespace
