// Graphics, anchored frames and pages: the graphics of a frame and their paths,
// the selection, showing and importing, listing by page, clearing a flow, and
// the pages of objects and elements.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "hb_elements.h"
#include "hb_graphics.h"
#include "library_fixture.h"

namespace {

using Ids = std::vector<UIntT>;

// Each test reopens a fresh copy of pages.fm and starts from the same handles into the chapter and
// the figure's anchored frame, so edits made by one test never reach another.
class Graphics : public LibraryTest {
 protected:
  // Handles stay 0 until SetUp fills them; loose is the document's first graphic, which the tests
  // below expect to sit on body page 1 outside any frame.
  F_ObjHandleT doc = 0, chapter = 0, para1 = 0, para2 = 0, figure = 0, table = 0, frame = 0, fig1 = 0,
               rect = 0, blank = 0, loose = 0;
  void SetUp() override {
    LibraryTest::SetUp();
    writeFile("C:\\pages.fm", fixtureFile("pages.fm"));
    doc = openFile("C:\\pages.fm");
    chapter = hb_GetRootElement(doc, "", 0);
    para1 = hb_GetNthChild(doc, chapter, 1, 0);
    para2 = hb_GetNthChild(doc, chapter, 2, 0);
    table = hb_GetNthChild(doc, chapter, 3, 0);
    // Child numbers count from 1, and untagged text counts as a child: para2's first child is
    // text, so the figure is its second.
    figure = hb_GetNthChild(doc, para2, 2, 0);
    // A graphic element's FP_Object is its anchored frame, whose graphics are then walked in order
    // as fig1, rect and blank.
    frame = F_ApiGetId(doc, figure, FP_Object);
    fig1 = F_ApiGetId(doc, frame, FP_FirstGraphicInFrame);
    rect = F_ApiGetId(doc, fig1, FP_NextGraphicInFrame);
    blank = F_ApiGetId(doc, rect, FP_NextGraphicInFrame);
    // Document-level properties are read with 0 as the first argument and the document as the
    // object.
    loose = F_ApiGetId(0, doc, FP_FirstGraphicInDoc);
  }
  void TearDown() override {
    // FF_CLOSE_MODIFIED closes without a prompt even though the tests have changed the document.
    F_ApiClose(doc, FF_CLOSE_MODIFIED);
    LibraryTest::TearDown();
  }
  // Page numbers count from 1: bodyPage(1) returns the first body page, bodyPage(3) steps forward
  // twice, and a number past the last page yields 0 once FP_PageNext runs out.
  F_ObjHandleT bodyPage(int n) {
    F_ObjHandleT p = F_ApiGetId(0, doc, FP_FirstBodyPageInDoc);
    while (p && --n > 0) p = F_ApiGetId(doc, p, FP_PageNext);
    return p;
  }
};

TEST_F(Graphics, PagesOfElements) {
  struct Case {
    const char *what;
    F_ObjHandleT element;
    Ids numbers;
  } cases[] = {
      {"a paragraph running over two pages", para1, {1, 2}},
      {"a paragraph on one page", para2, {3}},
      {"the whole chapter: where its paragraphs begin, and where it ends", chapter, {1, 3, 5}},
      {"a graphic element", figure, {3}},
      {"a table: its rows, its title last", table, {4, 5, 3}},
      {"a table heading: its own rows only", hb_GetNthChild(doc, table, 2, 0), {4}},
      {"a table title", hb_GetNthChild(doc, table, 1, 0), {3}},
      {"a table body", hb_GetNthChild(doc, table, 3, 0), {4, 5}},
      {"a table row", hb_GetNthChild(doc, hb_GetNthChild(doc, table, 3, 0), 2, 0), {5}},
      {"a table cell",
       hb_GetNthChild(doc, hb_GetNthChild(doc, hb_GetNthChild(doc, table, 3, 0), 1, 0), 1, 0),
       {4}},
      {"untagged text", hb_GetNthChild(doc, para2, 1, 0), {3}},
  };
  // The expected page lists keep the order the library returns, not sorted order: the chapter
  // gives 1, 3, 5 and the table lists its rows' pages before its title's.
  for (const auto &c : cases)
    EXPECT_EQ(takeUInts(hb_GetElementPageNumbers(doc, c.element)), c.numbers) << c.what;
  // The string form gives the same pages as text, here "1" and "2" for the paragraph that spans
  // two pages.
  EXPECT_EQ(takeStrings(hb_GetElementPageNumStrings(doc, para1)), (Items{"1", "2"}));
  // A document handle of 0 gives an empty list.
  EXPECT_EQ(takeUInts(hb_GetElementPages(0, para1)), Ids{});
}

TEST_F(Graphics, PagesOfObjects) {
  F_ObjHandleT page3 = bodyPage(3);
  EXPECT_EQ(hb_PageOfGraphic(doc, fig1), page3);
  EXPECT_EQ(hb_PageOfGraphic(doc, loose), bodyPage(1));
  EXPECT_EQ(hb_PageOfGraphic(doc, 0), 0u);
  F_ObjHandleT tbl = F_ApiGetId(doc, table, FP_Object);
  F_ObjHandleT cell = F_ApiGetId(doc, F_ApiGetId(doc, tbl, FP_FirstRowInTbl), FP_FirstCellInRow);
  // The heading row's cell lies on page 4, although the table's title sits on page 3.
  EXPECT_EQ(hb_GetPageOfObject(doc, cell), bodyPage(4));  // the heading row's, below the title
  EXPECT_EQ(hb_GetPageOfObject(doc, fig1), page3);
  // A page maps to itself.
  EXPECT_EQ(hb_GetPageOfObject(doc, page3), page3);
  EXPECT_EQ(hb_GetPageOfAnyObject(doc, tbl), bodyPage(4));  // its first row's
  // The beginning of a text range names the paragraph object, so this checks that a paragraph is
  // accepted as well.
  EXPECT_EQ(hb_GetPageOfAnyObject(doc, F_ApiGetTextRange(doc, para1, FP_TextRange).beg.objId), bodyPage(1));
  EXPECT_EQ(hb_GetPageOfAnyObject(doc, fig1), page3);
}

TEST_F(Graphics, FramesAndPaths) {
  EXPECT_EQ(takeUInts(hb_GraphicsInFrame(doc, 0, figure, 0)), (Ids{fig1, rect, blank}));
  EXPECT_EQ(takeUInts(hb_GraphicsInFrame(doc, frame, 0, 0)), (Ids{fig1, rect, blank}));
  // The chapter element anchors no frame, so nothing is listed.
  EXPECT_EQ(takeUInts(hb_GraphicsInFrame(doc, 0, chapter, 0)), Ids{});  // no anchored frame
  F_ApiSetInt(doc, rect, FP_GraphicIsSelected, 1);
  // A last argument of 1 limits the list to selected graphics; only rect was selected just above.
  EXPECT_EQ(takeUInts(hb_GraphicsInFrame(doc, 0, figure, 1)), (Ids{rect}));
  // With neither a frame nor an element given, the frame holding the selected rect is used.
  EXPECT_EQ(takeUInts(hb_GraphicsInFrame(doc, 0, 0, 0)), (Ids{fig1, rect, blank}));  // the selection's frame
  // Each of the three graphics yields its path with backslashes, then again with forward slashes;
  // rect and blank have no file and give empty strings.
  EXPECT_EQ(takeStrings(hb_GraphicFilePathsInFrame(doc, 0, figure, 0, 1, 2)),
            (Items{"C:\\Art\\Fig1.tif", "", "", "C:/Art/Fig1.tif", "", ""}));
  // These arguments drop the empty entries and keep only the forward-slash form.
  EXPECT_EQ(takeStrings(hb_GraphicFilePathsInFrame(doc, 0, figure, 0, 0, 3)), (Items{"C:/Art/Fig1.tif"}));
  F_UIntsT some = makeUInts({fig1, rect});
  std::string number = std::to_string(F_ApiGetInt(doc, fig1, FP_Unique));
  // A found path gets "::" and the graphic's FP_Unique number appended, and the graphic without a
  // file gets the given placeholder instead.
  EXPECT_EQ(takeStrings(hb_GraphicFilePaths(doc, &some, "none", 1)),
            (Items{"C:\\Art\\Fig1.tif::" + number, "none"}));
  // With these arguments the path carries no number and the graphic without a file adds nothing.
  EXPECT_EQ(takeStrings(hb_GraphicFilePaths(doc, &some, "SKIP", 0)), (Items{"C:\\Art\\Fig1.tif"}));
  // takeStrings consumed only the result, so the input list is freed here.
  F_ApiDeallocateUInts(&some);
}

TEST_F(Graphics, Selection) {
  // Both start at 1 so the test can see the call write 0 to each when nothing is selected.
  F_ObjHandleT f = 1, g = 1;
  EXPECT_EQ(hb_GetSelectedFrameAndGraphic(doc, &f, &g), 0);
  EXPECT_EQ(f, 0u);
  EXPECT_EQ(g, 0u);
  // Selecting the frame itself reports the frame together with its first graphic.
  F_ApiSetInt(doc, frame, FP_GraphicIsSelected, 1);
  EXPECT_EQ(hb_GetSelectedFrameAndGraphic(doc, &f, &g), 0);
  EXPECT_EQ(f, frame);
  EXPECT_EQ(g, fig1);
  F_ApiSetInt(doc, frame, FP_GraphicIsSelected, 0);
  F_ApiSetInt(doc, rect, FP_GraphicIsSelected, 1);
  F_ApiSetInt(doc, loose, FP_GraphicIsSelected, 1);
  // A handle of -1 stands for the active document.
  EXPECT_EQ(hb_GetSelectedFrameAndGraphic(static_cast<F_ObjHandleT>(-1), &f, &g), 1);  // the active document
  EXPECT_EQ(g, loose);
  EXPECT_EQ(f, 0u);  // no frame holds it
  EXPECT_EQ(hb_GetSelectedFrameAndGraphic(0, &f, &g), 1);
  hb_DeselectGraphics(doc);
  EXPECT_EQ(F_ApiGetId(0, doc, FP_FirstSelectedGraphicInDoc), 0u);
  // Showing a graphic selects it alone and scrolls to its frame's anchor.
  F_ApiSetInt(doc, loose, FP_GraphicIsSelected, 1);
  // Showing fig1 must clear loose's selection, leave fig1 selected alone, make page 3 current and
  // log one scroll.
  hb_ShowGraphic(doc, fig1, 0);
  EXPECT_EQ(F_ApiGetId(0, doc, FP_FirstSelectedGraphicInDoc), fig1);
  EXPECT_EQ(F_ApiGetId(doc, fig1, FP_NextSelectedGraphicInDoc), 0u);
  EXPECT_EQ(F_ApiGetId(0, doc, FP_CurrentPage), bodyPage(3));
  EXPECT_EQ(transcript("scroll").size(), 1u);
}

TEST_F(Graphics, ListingAndSortingByPage) {
  // fig1 and blank are listed only under different last arguments, and rect is listed under
  // neither.
  EXPECT_EQ(takeUInts(hb_ListGraphicsOnPages(doc, 0, 0)), (Ids{loose, fig1}));
  EXPECT_EQ(takeUInts(hb_ListGraphicsOnPages(doc, 0, 1)), (Ids{loose, fig1, blank}));
  EXPECT_EQ(takeUInts(hb_ListGraphicsOnPages(doc, FO_MasterPage, 1)), Ids{});
  F_UIntsT list = makeUInts({fig1, rect, loose});
  // loose is on page 1 and so goes first; fig1 and rect share page 3 and keep their frame order.
  hb_SortGraphicsByPage(doc, &list);
  EXPECT_EQ(takeUInts(list), (Ids{loose, fig1, rect}));
}

// Graphics on each kind of page: one outside any frame on the body page, on
// the master page, on the reference page and on the hidden page.
TEST_F(Graphics, PageKindsWhenListingAndSorting) {
  // A small inline document with one graphic on each kind of page; the inset without a page
  // attribute lands on the body page.
  writeFile(
      "C:\\kinds.fm",
      "<fm-document version=\"1\"><pages><page kind=\"master\" name=\"Right\" />"
      "<page kind=\"reference\" name=\"Ref\" /><page kind=\"hidden\" name=\"Hidden\" />"
      "<page kind=\"body\" master=\"Right\" /></pages><graphics>"
      "<inset path=\"C:\\Art\\Ref.png\" page=\"Ref\" /><inset path=\"C:\\Art\\Hidden.png\" page=\"Hidden\" />"
      "<inset path=\"C:\\Art\\Master.png\" page=\"Right\" /><inset path=\"C:\\Art\\Body.png\" />"
      "</graphics><flow name=\"A\" main=\"yes\"><paragraph>x</paragraph></flow></fm-document>");
  F_ObjHandleT kinds = openFile("C:\\kinds.fm");
  ASSERT_NE(kinds, 0u);
  // Walking the document's graphics yields them in the order the insets appear in the file.
  F_ObjHandleT ref = F_ApiGetId(0, kinds, FP_FirstGraphicInDoc);
  F_ObjHandleT hidden = F_ApiGetId(kinds, ref, FP_NextGraphicInDoc);
  F_ObjHandleT master = F_ApiGetId(kinds, hidden, FP_NextGraphicInDoc);
  F_ObjHandleT body = F_ApiGetId(kinds, master, FP_NextGraphicInDoc);
  // This guard confirms that the hidden graphic really lies on a hidden page, so the cases below
  // test what they claim.
  ASSERT_EQ(FO_KindOf(hb_PageOfGraphic(kinds, hidden)), FO_HiddenPage);
  struct {
    IntT pageKind;
    Ids listed;
  } cases[] = {
      {0, {ref, master, body}},  // every kind of page but the hidden one
      {FO_MasterPage, {master}},
      {FO_RefPage, {ref}},
      {FO_HiddenPage, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.pageKind);
    EXPECT_EQ(takeUInts(hb_ListGraphicsOnPages(kinds, c.pageKind, 0)), c.listed);
  }
  // Body pages first, then master pages, then reference pages; hidden pages drop out.
  F_UIntsT list = makeUInts({ref, hidden, master, body});
  // The sort ranks page kinds and removes the graphic on the hidden page from the list.
  hb_SortGraphicsByPage(kinds, &list);
  EXPECT_EQ(takeUInts(list), (Ids{body, master, ref}));
  F_ApiClose(kinds, FF_CLOSE_MODIFIED);
}

TEST_F(Graphics, ImportingAndClearing) {
  // The file has to exist on disk, because the import of a missing file below returns 0.
  writeFile("C:\\Art\\New.png", "png");
  F_TextRangeT at = F_ApiGetTextRange(doc, para2, FP_TextRange);
  // The import goes to the selection, here the start of para2, which the transcript later shows as
  // offset 0.
  F_ApiSetTextRange(doc, doc, FP_TextSelection, &at);
  // The import's settings: the fixed ones, the two values, and the flag's mode.
  using Params = std::vector<std::pair<int, int>>;
  const Params fixed = {{FS_ImportParam8, 1},  {FS_ImportParam7, 1},  {FS_ImportParam12, 1},
                        {FS_ImportParam33, 1}, {FS_ImportParam43, 1}, {FS_ImportParam14, 0}};
  struct {
    IntT flag, value, value2, mode;
  } imports[] = {{1, 7, 9, 5}, {0, 2, 3, 6}};
  for (const auto &c : imports) {
    SCOPED_TRACE(c.flag);
    EXPECT_EQ(hb_ImportGraphic(doc, "C:\\Art\\New.png", c.flag, c.value, c.value2), 1);
    std::map<int, int> seen;
    // Only the parameters of the most recent import are inspected.
    for (const auto &[num, value] : fdk::host::lastImportParams()) seen[num] = value;
    for (const auto &[num, value] : fixed) EXPECT_EQ(seen[num], value) << num;
    EXPECT_EQ(seen[FS_ImportParam15], c.value);
    EXPECT_EQ(seen[FS_ImportParam2], c.value2);
    EXPECT_EQ(seen[FS_ImportParam4], c.mode);
  }
  // The transcript doubles each backslash and records the import point as para2's first object at
  // offset 0.
  EXPECT_EQ(transcript("import").back(), "C:\\\\Art\\\\New.png at " + std::to_string(at.beg.objId) + ":0");
  EXPECT_EQ(hb_ImportGraphic(doc, "C:\\Art\\Missing.png", 1, 0, 0), 0);
  EXPECT_EQ(hb_ImportGraphic(doc, "", 1, 0, 0), 0);
  EXPECT_EQ(transcript("import").size(), 3u);
  // The flow's whole text, then clearing it: the structure goes.
  F_ObjHandleT flow = F_ApiGetId(0, doc, FP_MainFlowInDoc);
  F_TextRangeT whole{};
  // The range runs from para1's start to the end of the chapter's fourth child.
  hb_GetFlowTextRange(&whole, doc, flow);
  EXPECT_EQ(whole.beg.objId, F_ApiGetTextRange(doc, para1, FP_TextRange).beg.objId);
  EXPECT_EQ(whole.end.objId,
            F_ApiGetTextRange(doc, hb_GetNthChild(doc, chapter, 4, 0), FP_TextRange).beg.objId);
  EXPECT_EQ(whole.end.offset, FV_OBJ_END_OFFSET);
  // For a structured flow, clearing deletes the root element once, and the table parts go along
  // with it.
  EXPECT_EQ(hb_ClearFlow(doc, flow), 0);
  EXPECT_EQ(transcript("clear").back(), "1 element(s) flags 2");  // the root, table parts cut too
  EXPECT_EQ(hb_GetRootElement(doc, "", 0), 0u);
  // Its paragraphs went with it: one frame is left, and no text.
  F_ObjHandleT firstFrame = F_ApiGetId(doc, flow, FP_FirstTextFrameInFlow);
  // A single text frame remains, and it holds no paragraph.
  EXPECT_EQ(F_ApiGetId(doc, firstFrame, FP_NextTextFrameInFlow), 0u);
  EXPECT_EQ(F_ApiGetId(doc, firstFrame, FP_LastPgf), 0u);
  hb_GetFlowTextRange(&whole, doc, flow);
  // Once cleared, the flow's range has no end object.
  EXPECT_EQ(whole.end.objId, 0u);
  // An unstructured flow loses its text.
  F_ObjHandleT notes = openFile("C:\\notes.fm");
  // Opening a file that has not been written yet returns 0.
  EXPECT_EQ(notes, 0u);
  writeFile("C:\\notes.fm",
            "<fm-document version=\"1\"><flow name=\"A\" main=\"yes\"><paragraph>one</paragraph>"
            "<paragraph>two</paragraph></flow></fm-document>");
  notes = openFile("C:\\notes.fm");
  F_ObjHandleT notesFlow = F_ApiGetId(0, notes, FP_MainFlowInDoc);
  EXPECT_EQ(hb_ClearFlow(notes, notesFlow), 0);
  // An unstructured flow has no root element, so its text is deleted instead.
  EXPECT_EQ(transcript("clear").back(), "text flags 2");
  F_ObjHandleT first = F_ApiGetId(notes, F_ApiGetId(notes, notesFlow, FP_FirstTextFrameInFlow), FP_FirstPgf);
  // The single paragraph that remains has no format name.
  EXPECT_EQ(takeString(F_ApiGetString(notes, first, FP_Name)), "");  // its format: none given
  EXPECT_EQ(F_ApiGetId(notes, first, FP_NextPgfInFlow), 0u);
  // A range over that whole paragraph returns no string items: the text is gone.
  F_TextRangeT rest{{first, 0}, {first, FV_OBJ_END_OFFSET}};
  F_TextItemsT items = F_ApiGetTextForRange(notes, &rest, FTI_String);
  EXPECT_EQ(items.len, 0u);
  F_ApiDeallocateTextItems(&items);
  F_ApiClose(notes, FF_CLOSE_MODIFIED);
}

}  // namespace
