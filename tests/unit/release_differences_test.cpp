// What the deliverables for different FrameMaker releases do differently. This
// file is built against the libraries of each tested release (FM2022 and the
// older ones), so each test states what its release does.
#include <string>

#include "bk_commands.h"
#include "bk_expand.h"
#include "bk_main.h"
#include "bk_processrun.h"
#include "bk_saveas.h"
#include "bk_settings.h"
#include "bk_version.h"
#include "hb_commands.h"
#include "hb_dialogs.h"
#include "hb_docs.h"
#include "hb_elements.h"
#include "hb_filetests.h"
#include "hb_report.h"
#include "hb_strings.h"
#include "hb_textfiles.h"
#include "list_helpers.h"
#include "process_book_fixture.h"

namespace {

class Release : public LibraryTest {};

TEST_F(Release, VersionValues) {
  skipLeakCheck();  // the version strings live for the session
  ASSERT_EQ(F_ApiClientInit(), 0);
  fdk::host::initialize(FA_Init_First);
  EXPECT_EQ(gBuildHostVersion, HB_BUILD_HOST_VERSION);
  EXPECT_EQ(fdk::host::clientRelease(), HB_BUILD_HOST_VERSION);
  EXPECT_STREQ(gVersionMajor, "2");
#if HB_BUILD_HOST_VERSION <= 13
  EXPECT_STREQ(gVersionMinor, "30");
#elif HB_BUILD_HOST_VERSION <= 16
  EXPECT_STREQ(gVersionMinor, "43");
#else
  EXPECT_STREQ(gVersionMinor, "44");
#endif
}

TEST_F(Release, ViewCheckBeforeOpening) {
  skipLeakCheck();  // the question is built once and kept
  F_ApiSetString(0, 0, FP_CurrentView, "Author View");
  fdk::host::answerAlert(-1);
  IntT answer = hb_CanOpenInCurrentView("C:\\a.fm");
#if HB_BUILD_HOST_VERSION >= 11 && HB_BUILD_HOST_VERSION <= 13
  // FrameMaker 11 to 2015 ask to switch to the WYSIWYG view; No refuses the open.
  EXPECT_EQ(answer, 0);
  ASSERT_EQ(transcript("alert").size(), 1u);
  EXPECT_NE(transcript("alert")[0].find("Current view: Author View\\nFile path: C:\\\\a.fm"),
            std::string::npos);
  EXPECT_EQ(hb_CanOpenInCurrentView("C:\\a.XML"), 1);  // XML opens in any view
  fdk::host::answerAlert(0);
  EXPECT_EQ(hb_CanOpenInCurrentView("C:\\100%s.fm"), 1);
  EXPECT_EQ(takeString(F_ApiGetString(0, 0, FP_CurrentView)), "WYSIWYG View");
#else
  EXPECT_EQ(answer, 1);
  EXPECT_TRUE(transcript("alert").empty());  // nothing is asked
#endif
}

// Mode 2 asks the first time only: after that question the mode is 4, and the
// view switches without asking.
TEST_F(Release, ViewCheckInModeTwoAsksOnce) {
  skipLeakCheck();  // the question is built once and kept
  hb_SetViewSwitchMessage(nullptr, 2);
  for (const char *path : {"C:\\a.fm", "C:\\b.fm"}) {
    SCOPED_TRACE(path);
    F_ApiSetString(0, 0, FP_CurrentView, "Author View");
    fdk::host::answerAlert(0);  // Yes, switch
    EXPECT_EQ(hb_CanOpenInCurrentView(path), 1);
  }
#if HB_BUILD_HOST_VERSION >= 11 && HB_BUILD_HOST_VERSION <= 13
  EXPECT_EQ(transcript("alert").size(), 1u);
  EXPECT_EQ(hb_gViewSwitchMode, 4);
  EXPECT_EQ(takeString(F_ApiGetString(0, 0, FP_CurrentView)), "WYSIWYG View");
#else
  EXPECT_TRUE(transcript("alert").empty());
  EXPECT_EQ(hb_gViewSwitchMode, 2);
#endif
}

TEST_F(Release, ComponentPositions) {
  writeBook();
  F_ObjHandleT book = openFile("C:\\Books\\manual.book");
  F_ObjHandleT a = openFile("C:\\Books\\a.fm");
#if HB_BUILD_HOST_VERSION >= 14
  EXPECT_EQ(hb_GetComponentDoc(book, 0, 0, 0, 1, 0, 1, nullptr), a);  // position 0: the first component
#else
  EXPECT_EQ(hb_GetComponentDoc(book, 0, 0, 0, 1, 0, 1, nullptr), 0u);  // always an id: 0 names none
#endif
  F_ObjHandleT first = F_ApiGetId(0, book, FP_FirstComponentInBook);
  EXPECT_EQ(hb_GetComponentDoc(book, first, 0, 0, 1, 0, 1, nullptr), a);
  EXPECT_TRUE(hb_IsBookOpen(book));
  F_ApiClose(a, 0);
  F_ApiClose(book, 0);
}

TEST_F(Release, TableCellText) {
  writeFile("C:\\text.fm", fixtureFile("text.fm"));
  F_ObjHandleT doc = openFile("C:\\text.fm");
  // Chapter > Table > TableBody > Row > the second cell, which holds two paragraphs.
  F_ObjHandleT e = hb_GetRootElement(doc, "", 0);
  for (int step : {FP_FirstChildElement, FP_NextSiblingElement, FP_NextSiblingElement, FP_NextSiblingElement,
                   FP_NextSiblingElement, FP_NextSiblingElement, FP_FirstChildElement, FP_NextSiblingElement,
                   FP_FirstChildElement, FP_FirstChildElement, FP_NextSiblingElement})
    e = F_ApiGetId(doc, e, step);
  ASSERT_EQ(takeString(hb_GetElementTag(doc, e, 0)), "Cell");
#if HB_BUILD_HOST_VERSION >= 15
  EXPECT_EQ(takeString(hb_GetElementText(doc, e, 0, 0, 1, 0)), "b1 first");  // the first paragraph only
#else
  EXPECT_EQ(takeString(hb_GetElementText(doc, e, 0, 0, 1, 0)), "");    // a cell as a whole has no text
#endif
  EXPECT_EQ(takeString(hb_GetElementText(doc, e, 0, 0, 0, 0)), "b1 firstb1 second");  // its content
  F_ApiClose(doc, FF_CLOSE_MODIFIED);
}

TEST_F(Release, CommandViews) {
  char tag[] = "Cmd";
  hb_DefineCommand(1, 0, tag, "Test", "+t");
#if HB_BUILD_HOST_VERSION <= 10
  EXPECT_EQ(transcript("command-define"), (Items{"1 Cmd \"Test (Shift+t)\" shortcut +t"}));  // no views
#else
  EXPECT_EQ(transcript("command-define"),
            (Items{"1 Cmd \"Test (Shift+t)\" shortcut +t views WYSIWYG View|Author View"}));
#endif
}

TEST_F(Release, CleanOutVariablesCommand) {
  F_ApiCommand(BK_CMD_CLEAN_OUT_VARIABLES);  // nothing open
#if HB_BUILD_HOST_VERSION <= 13
  ASSERT_EQ(transcript("alert").size(), 1u);
  EXPECT_NE(transcript("alert")[0].find("No active book or document. Cannot continue"), std::string::npos);
#else
  EXPECT_TRUE(transcript("alert").empty());  // defined, but runs nothing
#endif
}

TEST_F(Release, ToggleElementBrackets) {
  writeBook();
  F_ObjHandleT doc = openFile("C:\\Books\\a.fm");  // brackets shown (1484 is 1)
  F_ApiCommand(BK_CMD_TOGGLE_ELEMENT_BRACKETS);
  EXPECT_EQ(F_ApiGetInt(0, doc, FP_ElementBoundaryDisplay), 0);
  F_ObjHandleT book = openFile("C:\\Books\\manual.book");
  ASSERT_EQ(F_ApiGetId(0, 0, FP_ActiveBook), book);
  fdk::host::transcript().clear();
  F_ApiCommand(BK_CMD_TOGGLE_ELEMENT_BRACKETS);
#if HB_BUILD_HOST_VERSION <= 13
  // Set by the plug-in on the document, and refused while a book is active.
  EXPECT_EQ(F_ApiGetInt(0, doc, FP_ElementBoundaryDisplay), 0);
  ASSERT_EQ(transcript("alert").size(), 1u);
  EXPECT_NE(transcript("alert")[0].find("Bracket toggling is not supported on a book-wide basis."),
            std::string::npos);
#else
  // The host's own toggle of the active document: there is none in the book window.
  EXPECT_EQ(F_ApiGetInt(0, doc, FP_ElementBoundaryDisplay), 0);
  EXPECT_EQ(transcript("fcode"), (Items{std::to_string(FC_ToggleElementBrackets)}));
#endif
  // In the document's window again, with the book still open.
  F_ApiSetInt(0, doc, FP_IsInFront, 1);
  F_ApiCommand(BK_CMD_TOGGLE_ELEMENT_BRACKETS);
  EXPECT_EQ(F_ApiGetInt(0, doc, FP_ElementBoundaryDisplay), 1);
  F_ApiClose(book, FF_CLOSE_MODIFIED);
  F_ApiClose(doc, FF_CLOSE_MODIFIED);
}

// Expand and collapse read an element's display first and write only a change
// from FrameMaker 2017 on; the older releases write every element.
TEST_F(Release, ExpandCollapseWritesOnlyChangesFrom2017) {
  writeBook();
  F_ObjHandleT doc = openFile("C:\\Books\\a.fm");  // only /Chapter/Para starts collapsed
  fdk::host::noteDisplayWrites(true);
  fdk::host::transcript().clear();
  ExpandCollapse(BK_EXPAND_WHOLE_TREE, doc, hb_GetRootElement(doc, "", 0));
  fdk::host::noteDisplayWrites(false);
  Items writes = transcript("element-display");
#if HB_BUILD_HOST_VERSION >= 14
  EXPECT_EQ(writes, Items{"/Chapter/Para 1627 := 0"});
#else
  EXPECT_GT(writes.size(), 2u);
  EXPECT_EQ(writes[0], "/Chapter 1627 := 0");
#endif
  F_ApiClose(doc, FF_CLOSE_MODIFIED);
}

// A new report and a new error report show no element boundaries in every
// release: the older ones set the document's display themselves.
TEST_F(Release, ReportsStartWithoutElementBoundaries) {
  skipLeakCheck();  // opening a template builds the view question once and keeps it (11 to 2015)
  fdk::host::setClientDir("C:\\Plugins");
  // Both templates show element brackets.
  auto bracketed = [&](const char *fixture) {
    std::string text = fixtureFile(fixture);
    const std::string head = "<fm-document version=\"1\">";
    return text.replace(text.find(head), head.size(), head + "<property num=\"1484\" value=\"1\"/>");
  };
  writeFile("C:\\Plugins\\Audit_Report_Template.fm", bracketed("report_template.fm"));
  writeFile("C:\\Plugins\\error_template.fm", bracketed("error_report_template.fm"));
  hb_ReportInit("Audit", "Links", 1);
  hb_gErrorReportTemplate = hb_StrNew("C:\\Plugins\\error_template.fm");
  hb_gErrorReportPath = hb_StrNew("C:\\errors.fm");
  F_ObjHandleT report = hb_ReportStartEntry();
  hb_ErrorReportOpen();
  for (F_ObjHandleT doc : {report, hb_gErrorReportDoc}) {
    ASSERT_NE(doc, 0u);
    EXPECT_EQ(F_ApiGetInt(0, doc, FP_ElementBoundaryDisplay), 0);
  }
#if HB_BUILD_HOST_VERSION <= 13
  EXPECT_TRUE(transcript("fcode").empty());
#endif
  for (StringT *text : {&hb_gReportName, &hb_gReportHeading, &hb_gErrorReportTemplate, &hb_gErrorReportPath})
    hb_StrFree(text);
  hb_gReportOn = hb_gReportNewEntry = 0;
  hb_gReportLastPgf = hb_gErrorReportDoc = 0;
  while (F_ObjHandleT doc = F_ApiGetId(0, 0, FP_FirstOpenDoc)) F_ApiClose(doc, FF_CLOSE_MODIFIED);
}

// The automatic pass after the host's screen refresh (920) is there from
// FrameMaker 2017 on only.
TEST_F(Release, ScreenRefreshPass) {
  skipLeakCheck();  // start-up values live for the session
  ASSERT_EQ(F_ApiClientInit(), 0);
  fdk::host::initialize(FA_Init_First);
  writeFile("C:\\a.fm", fixtureFile("branches.fm"));
  F_ObjHandleT doc = fdk::host::userOpen("C:\\a.fm");
  ASSERT_NE(doc, 0u);
  gAutoCollapseOnScreenRefresh = 1;
  EXPECT_EQ(fdk::host::userFunction(FC_ScreenRefresh), "");
  gAutoCollapseOnScreenRefresh = 0;
  EXPECT_EQ(F_ApiGetInt(doc, hb_GetRootElement(doc, "", 0), FP_AttrDisplay),
            HB_BUILD_HOST_VERSION >= 14 ? FV_AttrDisplayPopulatedRequired : FV_AttrDisplayAll);
  F_ApiClose(doc, FF_CLOSE_MODIFIED);
}

TEST_F(Release, AdditionalSettingsKeys) {
  skipLeakCheck();  // the settings values live for the session
  InitPathsAndDefaults();
  writeFile(std::string(gSettingsTextPath),
            "BATCH_FILE_PATH=C:\\after.bat\r\nAUTO_COLLAPSE_ATTRS_-_ON_SCREEN_REFRESH=Yes\r\n");
  gAutoCollapseOnScreenRefresh = 0;
  ReadAdditionalSettings(0);
#if HB_BUILD_HOST_VERSION >= 17
  EXPECT_STREQ(gBatchFilePath, "C:\\after.bat");
#else
  EXPECT_STREQ(gBatchFilePath, "");  // not read by these releases
#endif
  EXPECT_EQ(gAutoCollapseOnScreenRefresh, HB_BUILD_HOST_VERSION >= 15 ? 1 : 0);
}

// Only the builds from FrameMaker 2019 on have a path test; those for 2019 and
// 2020 take a folder for no path.
#if HB_BUILD_HOST_VERSION >= 15
TEST_F(Release, PathExists) {
  writeFile("C:\\Docs\\a.fm", "x");
  EXPECT_EQ(hb_PathExists("C:\\Docs\\a.fm"), 1);
  EXPECT_EQ(hb_PathExists("C:\\Docs\\none.fm"), 0);
  EXPECT_EQ(hb_PathExists("C:\\Docs"), HB_BUILD_HOST_VERSION >= 17 ? 1 : 0);
}
#endif

// The builds before FrameMaker 2022 end every line with a line end, whatever
// separator the caller gives.
TEST_F(Release, WriteFileLinesSeparator) {
  F_StringsT lines = makeStrings({"one", "two\nlines"});
  EXPECT_EQ(hb_WriteFileLines("C:\\out.txt", &lines, "; "), 1);
#if HB_BUILD_HOST_VERSION >= 17
  EXPECT_EQ(readFile("C:\\out.txt"), "one; two\r\nlines; ");
#else
  EXPECT_EQ(readFile("C:\\out.txt"), "one\r\ntwo\r\nlines\r\n");
#endif
  hb_StringsFree(&lines);
}

// FrameMaker 9's deliverable does not ask whether a dialog is shown.
TEST_F(Release, DialogShownTests) {
  fdk::host::setResourceDir(HB_FIXTURES_DIR "/dialogs");
  F_ObjHandleT dlg = F_ApiOpenResource(FO_DialogResource, "Test_Options");
  hb_DlgSetState(dlg, 5, 1);
  F_ObjHandleT held = dlg, none = 0;
  EXPECT_EQ(hb_DlgOpenState(&none, -1, 1), 1);
#if HB_BUILD_HOST_VERSION <= 9
  EXPECT_EQ(takeString(hb_DlgGetSelectedLabel(dlg, 5, "")), "Beta");
  EXPECT_EQ(hb_DlgOpenState(&held, 2, 1), 3);
  EXPECT_EQ(hb_DlgOpenState(&held, 8, 1), 3);
#else
  EXPECT_EQ(takeString(hb_DlgGetSelectedLabel(dlg, 5, "")), "");
  EXPECT_EQ(hb_DlgOpenState(&held, 2, 1), 2);
  EXPECT_EQ(hb_DlgOpenState(&held, 8, 0), 1);  // an empty probe: the dialog is gone
  EXPECT_EQ(held, dlg);
  EXPECT_EQ(hb_DlgOpenState(&held, 8, 1), 1);
  EXPECT_EQ(held, 0u);
#endif
  F_ApiClose(dlg, 0);
}

// The status dialog's host flag is cleared before it shows, except in
// FrameMaker 9, which keeps the resource's.
TEST_F(Release, StatusDialogHostFlag) {
  skipLeakCheck();  // the toolkit's state and the status lines live for the session
  fdk::host::setResourceDir(HB_RESOURCES_DIR "/dialogs");
  ASSERT_EQ(hb_StatusDialogOpen(HB_DLG_STATUS, "Saving", 0, ""), FE_Success);
  EXPECT_EQ(F_ApiGetInt(0, hb_gStatusDlg, FP_DlgHostFlag), HB_BUILD_HOST_VERSION <= 9 ? 1 : 0);
  hb_StatusDialogClose();
}

// The batch file after Save As XML: FrameMaker 2022's is the configured one,
// the older deliverables' the fixed one; each runs only when it exists.
TEST_F(Release, SaveAsXmlBatchFile) {
  StringT before = gBatchFilePath;  // an earlier test's value, put back after
  gBatchFilePath = hb_StrNew("C:\\Tools\\mine.bat");
  writeFile("C:\\Tools\\mine.bat", "x");
  RunSaveAsXmlBatchFile();
  writeFile(BK_FIXED_BATCH_FILE, "x");
  RunSaveAsXmlBatchFile();
  hb_StrFree(&gBatchFilePath);
  gBatchFilePath = before;
#if HB_BUILD_HOST_VERSION >= 17
  EXPECT_EQ(fdk::host::processStarts(),
            (std::vector<std::string>{"\"C:\\\\Tools\\\\mine.bat\"", "\"C:\\\\Tools\\\\mine.bat\""}));
#else
  // Nothing while the fixed file is missing, then the fixed file by its path alone.
  EXPECT_EQ(fdk::host::processStarts(),
            std::vector<std::string>{"\"C:\\\\tools_and_templates\\\\batch_files\\\\"
                                     "Copy_all_files_to_local_webserver.bat\""});
#endif
}

// Process Book deletes the colours Color8 and Color9 of every document from
// FrameMaker 2017 on; every release hides element boundaries by setting each
// component's own display, whichever document is active.
TEST_F(Release, ProcessBookColoursAndBoundaries) {
  skipLeakCheck();  // the run's record lives for the session
  fdk::host::setResourceDir(HB_RESOURCES_DIR "/dialogs");
  ASSERT_EQ(F_ApiClientInit(), 0);
  writeFile("C:\\Books\\a.fm", pbChapter("Alpha"));
  writeFile("C:\\Books\\b.fm", pbChapter("Beta"));
  writeFile("C:\\Books\\two.book",
            "<fm-book version=\"1\"><component type=\"file\" path=\"a.fm\"/>"
            "<component type=\"file\" path=\"b.fm\"/></fm-book>");
  F_ObjHandleT a = openFile("C:\\Books\\a.fm");
  F_ObjHandleT b = openFile("C:\\Books\\b.fm");
  F_ObjHandleT book = openFile("C:\\Books\\two.book");
  hb_ActivateDoc(a);
  // No options at all (what an earlier start-up in this process set is freed).
  freshProcessBookRecord();
  gProcessBookParms.hideElemBoundaries = 1;
  RunProcessBook(book, 0);
  for (F_ObjHandleT doc : {a, b}) {
    EXPECT_EQ(F_ApiGetInt(0, doc, FP_ElementBoundaryDisplay), 0);
    EXPECT_NE(F_ApiGetNamedObject(doc, FO_Color, "Black"), 0u);
#if HB_BUILD_HOST_VERSION >= 14
    EXPECT_EQ(F_ApiGetNamedObject(doc, FO_Color, "Color8"), 0u);
#else
    EXPECT_NE(F_ApiGetNamedObject(doc, FO_Color, "Color8"), 0u);
#endif
  }
  for (F_ObjHandleT h : {a, b, book}) F_ApiClose(h, FF_CLOSE_MODIFIED);
}

}  // namespace
