// Clean-up operations on a document and over a book's components.
#include <iterator>
#include <string>

#include "hb_cleanup.h"
#include "hb_docs.h"
#include "library_fixture.h"

namespace {

class Cleanup : public LibraryTest {
 protected:
  F_ObjHandleT doc = 0;
  void SetUp() override {
    LibraryTest::SetUp();
    writeFile("C:\\clean.fm", kCleanDocument);
    doc = openFile("C:\\clean.fm");
  }
  // Two user variables and two unused master pages to delete, two imported
  // graphics (one a TIF) and a cross-reference with a path.
  static constexpr const char *kCleanDocument =
      "<fm-document version=\"1\"><formats>"
      "<format kind=\"paragraph\" name=\"Body\"/><format kind=\"paragraph\" name=\"Heading\"/>"
      "<format kind=\"character\" name=\"Emphasis\"/>"
      "<format kind=\"variable\" name=\"ProductName\"/><format kind=\"variable\" name=\"Chapter\"/>"
      "<format kind=\"variable\" name=\"BleedTab1\"/><format kind=\"variable\" name=\"bleedtab1\"/>"
      "<format kind=\"variable\" name=\"Page Count\"><property num=\"1049\" value=\"1\"/></format>"
      "</formats><pages><page kind=\"master\" name=\"Left\"/><page kind=\"master\" name=\"Unused\"/>"
      "<page kind=\"master\" name=\"Right\"/><page kind=\"master\" name=\"Cover\"/>"
      "<page kind=\"master\" name=\"Spare\"/><page kind=\"body\" master=\"Cover\"/></pages>"
      "<graphics><inset path=\"D:\\Art\\Fig.TIFF\"/><rectangle/><inset path=\"C:\\A.tif\"/></graphics>"
      "<cross-references><xref path=\"D:\\Docs\\Ch1.fm\"/><xref path=\"\"/></cross-references>"
      "</fm-document>";
  void TearDown() override {
    F_ApiClose(doc, FF_CLOSE_MODIFIED);
    LibraryTest::TearDown();
  }
  Items names(IntT first, IntT next) {
    Items out;
    for (F_ObjHandleT o = F_ApiGetId(0, doc, first); o; o = F_ApiGetId(doc, o, next))
      out.push_back(takeString(F_ApiGetString(doc, o, FP_Name)));
    return out;
  }
  Items insetPaths() {
    Items out;
    for (F_ObjHandleT g = F_ApiGetId(0, doc, FP_FirstGraphicInDoc); g;
         g = F_ApiGetId(doc, g, FP_NextGraphicInDoc))
      if (FO_KindOf(g) == FO_Inset) out.push_back(takeString(F_ApiGetString(doc, g, FP_InsetFile)));
    return out;
  }
};

TEST_F(Cleanup, Formats) {
  fdk::host::answerAlert(-1);
  EXPECT_EQ(hb_DeleteAllFormats(doc, hb_FORMATS_PARAGRAPH, 1), -1);  // No: nothing changes
  EXPECT_EQ(F_ApiGetId(0, doc, FP_FirstPgfFmtInDoc) != 0, true);
  EXPECT_EQ(hb_DeleteAllFormats(doc, hb_FORMATS_PARAGRAPH, 0), 2);
  EXPECT_EQ(F_ApiGetId(0, doc, FP_FirstPgfFmtInDoc), 0u);
  EXPECT_EQ(hb_DeleteAllFormats(doc, hb_FORMATS_CHARACTER, 0), 1);
  EXPECT_EQ(hb_DeleteAllFormats(doc, 99, 0), 0);
  EXPECT_EQ(hb_DeleteAllFormats(0, hb_FORMATS_PARAGRAPH, 0), -1);
}

TEST_F(Cleanup, MasterPagesAndVariables) {
  EXPECT_EQ(hb_DeleteUnusedMasterPages(doc, 0), 2);
  EXPECT_EQ(names(FP_FirstMasterPageInDoc, FP_PageNext), (Items{"Left", "Right", "Cover"}));
  // System variables, the product names and BleedTab... stay; bleedtab1 goes.
  EXPECT_EQ(hb_DeleteUserVariables(doc, 0), 2);
  EXPECT_EQ(names(FP_FirstVarFmtInDoc, FP_NextVarFmtInDoc),
            (Items{"ProductName", "BleedTab1", "Page Count"}));
}

TEST_F(Cleanup, GraphicAndCrossReferencePaths) {
  EXPECT_EQ(hb_TifToPngPaths(doc), 2);
  EXPECT_EQ(insetPaths(), (Items{"D:\\Art\\Fig.png", "C:\\A.png"}));
  EXPECT_EQ(hb_LowerCaseGraphicPaths(doc), 2);
  EXPECT_EQ(insetPaths(), (Items{"d:\\art\\fig.png", "c:\\a.png"}));
  // A drive letter keeps its case; a cross-reference without a path is left out.
  EXPECT_EQ(hb_LowerCaseXrefPaths(doc), 1);
  F_ObjHandleT xref = F_ApiGetId(0, doc, FP_FirstXRefInDoc);
  EXPECT_EQ(takeString(F_ApiGetString(doc, xref, FP_XRefFile)), "D:\\docs\\ch1.fm");
  EXPECT_EQ(transcript("alert").size(), 2u);  // the path written and the path read back
  EXPECT_EQ(transcript("update-document"), (Items{"C:\\clean.fm flags 7", "C:\\clean.fm flags 7"}));
  // A change of case alone names the same file: the marked path in between
  // makes the host update the cross-reference to the new spelling.
  EXPECT_EQ(transcript("update-xref"),
            (Items{"C:\\clean.fm: D:\\Docs\\Ch1.fmplovermarsh", "C:\\clean.fm: D:\\docs\\ch1.fm"}));
  // The file format keeps graphics and cross-references.
  ASSERT_EQ(F_ApiSave(doc, "C:\\again.fm", nullptr, nullptr), doc);
  std::string saved = readFile("C:\\again.fm");
  EXPECT_NE(saved.find("<inset path=\"d:\\art\\fig.png\" />"), std::string::npos);
  EXPECT_NE(saved.find("<rectangle />"), std::string::npos);
  EXPECT_NE(saved.find("<xref path=\"D:\\docs\\ch1.fm\" />"), std::string::npos);
}

// Only a file name's own .tif or .tiff extension (any case) becomes .png: a
// folder named like a TIF file, or a longer extension, stays; every imported
// graphic is still counted.
TEST_F(Cleanup, TifToPngReplacesOnlyTheFinalExtension) {
  const struct {
    const char *path, *result;
  } cases[] = {
      {"C:\\Scans.tif\\Fig.TIF", "C:\\Scans.tif\\Fig.png"},
      {"D:\\Art\\Fig.TiFf", "D:\\Art\\Fig.png"},
      {"C:/a.tiff/b.tif", "C:/a.tiff/b.png"},
      {"fig.tif", "fig.png"},
      {"C:\\Art\\fig.tiffany", "C:\\Art\\fig.tiffany"},
      {"C:\\Art\\fig.tif.bak", "C:\\Art\\fig.tif.bak"},
      {"C:\\Art.tif\\readme", "C:\\Art.tif\\readme"},
      {"C:\\Art\\fig.png", "C:\\Art\\fig.png"},
  };
  std::string graphics;
  Items expected;
  for (const auto &c : cases) {
    graphics += "<inset path=\"" + std::string(c.path) + "\"/>";
    expected.push_back(c.result);
  }
  writeFile("C:\\tifs.fm", "<fm-document version=\"1\"><graphics>" + graphics + "</graphics></fm-document>");
  F_ApiClose(doc, FF_CLOSE_MODIFIED);
  doc = openFile("C:\\tifs.fm");
  EXPECT_EQ(hb_TifToPngPaths(doc), static_cast<IntT>(std::size(cases)));
  EXPECT_EQ(insetPaths(), expected);
}

TEST_F(Cleanup, OverABook) {
  writeBook();
  F_ObjHandleT book = openFile("C:\\Books\\manual.book");
  F_ObjHandleT a = openFile("C:\\Books\\a.fm"), c = openFile("C:\\Books\\c.fm");
  fdk::host::answerAlert(0);
  EXPECT_EQ(hb_ForEachBookComponent(book, hb_CLEANUP_PARAGRAPH_FORMATS, 0, 1, 1), 4);
  Items alerts = transcript("alert");
  ASSERT_EQ(alerts.size(), 3u);
  EXPECT_NE(alerts[1].find("4 paragraph formats deleted throughout the book."), std::string::npos);
  EXPECT_NE(alerts[2].find("Some files in the book are not currently open. These files were not processed."),
            std::string::npos);
  // Opening the closed ones; a refused question does nothing.
  fdk::host::transcript().clear();
  fdk::host::answerAlert(-1);
  EXPECT_EQ(hb_ForEachBookComponent(book, hb_CLEANUP_CHARACTER_FORMATS, 1, 1, 1), -1);
  fdk::host::answerAlert(0);
  EXPECT_EQ(hb_ForEachBookComponent(book, hb_CLEANUP_CHARACTER_FORMATS, 1, 1, 1), 3);
  F_ObjHandleT b = hb_FindOpenDocOrBook("C:\\Books\\b.fm", 0, 0);
  EXPECT_NE(b, 0u);
  // The cross-reference operation asks nothing.
  fdk::host::transcript().clear();
  EXPECT_EQ(hb_ForEachBookComponent(book, hb_CLEANUP_XREF_PATHS, 0, 1, 1), 0);
  EXPECT_EQ(transcript("alert").size(), 1u);  // the summary only
  EXPECT_EQ(hb_ForEachBookComponent(0, hb_CLEANUP_XREF_PATHS, 0, 1, 1), -1);
  for (F_ObjHandleT d : {a, b, c}) F_ApiClose(d, FF_CLOSE_MODIFIED);
  F_ApiClose(book, 0);
}

// Every operation over a book asks its own question, runs on each open
// component and sums their counts in its own summary.
TEST_F(Cleanup, EveryOperationOverABookHasItsQuestionAndSummary) {
  for (const char *name : {"x.fm", "y.fm"}) writeFile(std::string("C:\\B\\") + name, kCleanDocument);
  writeFile("C:\\B\\b.book",
            "<fm-book version=\"1\" root=\"Manual\"><component type=\"file\" path=\"x.fm\"/>"
            "<component type=\"file\" path=\"y.fm\"/></fm-book>");
  F_ObjHandleT book = openFile("C:\\B\\b.book");
  F_ObjHandleT x = openFile("C:\\B\\x.fm"), y = openFile("C:\\B\\y.fm");
  const struct {
    IntT op;
    const char *question, *summary;  // question nullptr: none asked
    IntT total;
    size_t alerts;
  } cases[] = {
      {hb_CLEANUP_PARAGRAPH_FORMATS,
       "type 5 \"This will delete every paragraph format out of the entire book, used or unused. Are you "
       "sure "
       "you want to continue?\"",
       "4 paragraph formats deleted throughout the book.\\n\\n Note that no files have been saved.", 4, 2},
      {hb_CLEANUP_CHARACTER_FORMATS,
       "This will delete every character format out of the entire book, used or unused. Are you sure you "
       "want "
       "to continue?",
       "2 character formats deleted throughout the book.", 2, 2},
      // Each cross-reference path is shown as written and as read back.
      {hb_CLEANUP_XREF_PATHS, nullptr, "type 3 \"2 xrefs processed throughout the book.", 2, 5},
      {hb_CLEANUP_MASTER_PAGES,
       "This will delete every unused master page format out of the entire book, except the Left and Right "
       "pages.",
       "4 master pages deleted throughout the book.\\n\\n Note that no files have been saved.", 4, 2},
      {hb_CLEANUP_USER_VARIABLES,
       "This will delete every variable definition out of the of the whole book except for ProductName, "
       "ProductNameShort, IssueNumber, PartNumber, DocumentTitle, and BleedTab(x).",
       "4 variable definitions deleted throughout the book.", 4, 2},
      {hb_CLEANUP_TIF_TO_PNG, "This will convert all TIF graphic references to  .png references.",
       "4 graphics processed throughout the book.", 4, 2},
      {hb_CLEANUP_GRAPHIC_PATHS,
       "This will set all referenced graphic file paths to use lower case characters.",
       "4 graphics processed throughout the book.", 4, 2},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.summary);
    fdk::host::transcript().clear();
    if (c.question) fdk::host::answerAlert(0);
    EXPECT_EQ(hb_ForEachBookComponent(book, c.op, 0, 1, 1), c.total);
    Items alerts = transcript("alert");
    ASSERT_EQ(alerts.size(), c.alerts);
    if (c.question) {
      EXPECT_NE(alerts[0].find(c.question), std::string::npos) << alerts[0];
    }
    EXPECT_NE(alerts.back().find(c.summary), std::string::npos) << alerts.back();
  }
  for (F_ObjHandleT d : {x, y}) {
    F_ObjHandleT g = F_ApiGetId(0, d, FP_FirstGraphicInDoc);
    EXPECT_EQ(takeString(F_ApiGetString(d, g, FP_InsetFile)), "d:\\art\\fig.png");
    F_ApiClose(d, FF_CLOSE_MODIFIED);
  }
  F_ApiClose(book, 0);
}

// On one document each operation asks its own question (No the default) and
// does nothing when the answer is No.
TEST_F(Cleanup, EachDocumentOperationAsksItsOwnQuestion) {
  const struct {
    IntT (*run)(F_ObjHandleT);
    const char *question;
  } cases[] = {
      {[](F_ObjHandleT d) { return hb_DeleteAllFormats(d, hb_FORMATS_PARAGRAPH, 1); },
       "This will delete every paragraph format out of the active document, used or unused. Are you sure you "
       "want to continue?"},
      {[](F_ObjHandleT d) { return hb_DeleteAllFormats(d, hb_FORMATS_CHARACTER, 1); },
       "This will delete every character format out of the active document, used or unused. Are you sure you "
       "want to continue?"},
      {[](F_ObjHandleT d) { return hb_DeleteUnusedMasterPages(d, 1); },
       "This will delete every unused master page out of the active document, except for the Left and Right "
       "pages. Are you sure you want to continue?"},
      {[](F_ObjHandleT d) { return hb_DeleteUserVariables(d, 1); },
       "This will delete every variable definition out of the of the active document except for ProductName, "
       "ProductNameShort, IssueNumber, PartNumber, DocumentTitle, and BleedTab(x). Are you sure you want to "
       "continue?"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.question);
    fdk::host::transcript().clear();
    EXPECT_EQ(c.run(doc), -1);  // the default answer: No
    EXPECT_EQ(transcript("alert"), (Items{"type 5 \"" + std::string(c.question) + "\" -> No (default)"}));
  }
  EXPECT_EQ(names(FP_FirstVarFmtInDoc, FP_NextVarFmtInDoc).size(), 5u);
  EXPECT_NE(F_ApiGetId(0, doc, FP_FirstCharFmtInDoc), 0u);
}

// A component that is not processed is reported after the summary, only when
// the run asked its question, in the words of the open flag.
TEST_F(Cleanup, OverABookTheUnprocessedComponentsAreReported) {
  writeFile("C:\\B\\x.fm", kCleanDocument);
  writeFile("C:\\B\\b.book",
            "<fm-book version=\"1\" root=\"Manual\"><component type=\"file\" path=\"x.fm\"/>"
            "<component type=\"file\" path=\"gone.fm\"/></fm-book>");
  F_ObjHandleT book = openFile("C:\\B\\b.book");
  F_ObjHandleT x = openFile("C:\\B\\x.fm");
  const std::string notOpen =
      "Some files in the book are not currently open. These files were not processed.";
  const std::string notOpened =
      "Some files in the book are not currently open, and could not be opened for some reason. These files "
      "were not processed. Try opening the book chapters manually to see what the problem might be.";
  const std::string summary = "2 graphics processed throughout the book.";
  const struct {
    IntT openClosed, confirm, summary;
    std::vector<std::string> alerts;  // the start of each, after the question
  } cases[] = {
      {0, 1, 1, {summary, notOpen}},
      {1, 1, 1, {summary, notOpened}},
      {0, 1, 0, {notOpen}},
      {1, 0, 1, {summary}},
      {0, 0, 0, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.openClosed) + std::to_string(c.confirm) + std::to_string(c.summary));
    fdk::host::transcript().clear();
    if (c.confirm) fdk::host::answerAlert(0);
    EXPECT_EQ(hb_ForEachBookComponent(book, hb_CLEANUP_TIF_TO_PNG, c.openClosed, c.confirm, c.summary), 2);
    Items alerts = transcript("alert");
    if (c.confirm) {
      ASSERT_FALSE(alerts.empty());
      alerts.erase(alerts.begin());  // the question
    }
    ASSERT_EQ(alerts.size(), c.alerts.size());
    for (size_t i = 0; i < alerts.size(); ++i)
      EXPECT_EQ(alerts[i].rfind("type 3 \"" + c.alerts[i], 0), 0u) << alerts[i];
  }
  F_ApiClose(x, FF_CLOSE_MODIFIED);
  F_ApiClose(book, 0);
}

// A closed chapter is opened with the option flags every other caller of
// hb_OpenDocument gives (FrameMaker's answers at open time depend on them).
TEST_F(Cleanup, OverABookOpensClosedChaptersAsEveryCallerDoes) {
  writeBook();
  F_ObjHandleT book = openFile("C:\\Books\\manual.book");
  F_ObjHandleT a = openFile("C:\\Books\\a.fm"), b = openFile("C:\\Books\\b.fm");
  EXPECT_EQ(hb_ForEachBookComponent(book, hb_CLEANUP_XREF_PATHS, 1, 0, 0), 0);
  F_ObjHandleT c = hb_FindOpenDocOrBook("C:\\Books\\c.fm", 0, 0);
  ASSERT_NE(c, 0u);
  EXPECT_EQ(F_ApiGetInt(0, c, FP_IsOnScreen), 1);
  const auto used = fdk::host::lastOpenParams();
  F_ApiClose(c, FF_CLOSE_MODIFIED);
  c = hb_OpenDocument("C:\\Books\\c.fm", 0, 0, 1, 0, 0, 1);
  EXPECT_EQ(used, fdk::host::lastOpenParams());
  for (F_ObjHandleT d : {a, b, c}) F_ApiClose(d, FF_CLOSE_MODIFIED);
  F_ApiClose(book, 0);
}

}  // namespace
