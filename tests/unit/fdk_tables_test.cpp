// The host's tables: the document's chain, anchors in text, title positions,
// heading and body elements, rows added, new tables, column widths, ruling
// formats and cell bottom rulings, and all of it kept in the file; tables in
// unstructured text, copied and pasted with their paragraph.
#include <string>
#include <vector>

#include "host_fixture.h"
#include "library_fixture.h"

namespace {

// Adds readers on top of the fixture's open document; each one reads through doc, so it is only
// good while that document is open.
class Tables : public TablesDocTest {
 protected:
  // Asks for anchors and strings together over the whole paragraph, from 0 to FV_OBJ_END_OFFSET,
  // and keeps only the anchors as pairs of offset and table handle. The items are freed before
  // returning.
  std::vector<std::pair<IntT, F_ObjHandleT>> anchorsIn(F_ObjHandleT pgf) {
    F_TextRangeT r{{pgf, 0}, {pgf, FV_OBJ_END_OFFSET}};
    F_TextItemsT items = F_ApiGetTextForRange(doc, &r, FTI_TblAnchor | FTI_String);
    std::vector<std::pair<IntT, F_ObjHandleT>> out;
    for (UIntT i = 0; i < items.len; ++i)
      if (items.val[i].dataType == FTI_TblAnchor) out.emplace_back(items.val[i].offset, items.val[i].u.idata);
    F_ApiDeallocateTextItems(&items);
    return out;
  }
  // A tag is not read from the element itself: the element names its definition object, and the
  // tag is that object's name.
  std::string tagOf(F_ObjHandleT e) {
    return takeString(F_ApiGetString(doc, F_ApiGetId(doc, e, FP_ElementDef), FP_Name));
  }
  // Row types in the order rowsOf gives. The cases below read them as 0 for heading, 1 for body
  // and 2 for footing.
  std::vector<IntT> rowTypes(F_ObjHandleT table) {
    std::vector<IntT> types;
    for (F_ObjHandleT r : rowsOf(table)) types.push_back(F_ApiGetInt(doc, r, FP_RowType));
    return types;
  }
};

// The document's chain of tables follows their order in the text, and each table's anchor is a
// text location in a paragraph.
TEST_F(Tables, ChainAndAnchorsFollowTheText) {
  ASSERT_NE(table1, 0u);
  ASSERT_NE(table2, 0u);
  EXPECT_EQ(F_ApiGetId(0, doc, FP_FirstTblInDoc), table1);
  EXPECT_EQ(F_ApiGetId(doc, table1, FP_NextTblInDoc), table2);
  EXPECT_EQ(F_ApiGetId(doc, table2, FP_NextTblInDoc), 0u);
  // Out of order, and again: each answer is the table's own next.
  EXPECT_EQ(F_ApiGetId(doc, table1, FP_NextTblInDoc), table2);
  EXPECT_EQ(F_ApiGetId(doc, table1, FP_NextTblInDoc), table2);
  EXPECT_EQ(F_ApiGetId(doc, table2, FP_NextTblInDoc), 0u);
  // A table between paragraphs is anchored at the end of the one before it; an
  // anchored table where it stands in its paragraph.
  F_TextLocT a1 = F_ApiGetTextLoc(doc, table1, FP_AnchorLocation);
  F_TextLocT a2 = F_ApiGetTextLoc(doc, table2, FP_AnchorLocation);
  EXPECT_EQ(a1.objId, pgfOf(before));
  EXPECT_EQ(a1.offset, 6);
  EXPECT_EQ(a2.objId, pgfOf(seeHere));
  EXPECT_EQ(a2.offset, 4);
  using Anchors = std::vector<std::pair<IntT, F_ObjHandleT>>;
  EXPECT_EQ(anchorsIn(pgfOf(before)), (Anchors{{6, table1}}));
  EXPECT_EQ(anchorsIn(pgfOf(seeHere)), (Anchors{{4, table2}}));
  // Only the part of the paragraph asked for: the anchor stands before "here.".
  F_TextRangeT head{{pgfOf(seeHere), 0}, {pgfOf(seeHere), 4}};
  // The range 0 to 4 ends at the anchor's offset and does not include it, so no anchor comes back.
  F_TextItemsT items = F_ApiGetTextForRange(doc, &head, FTI_TblAnchor);
  EXPECT_EQ(items.len, 0u);
  F_ApiDeallocateTextItems(&items);
  // The range 4 to 5 takes the anchor and one character. The anchor comes before the string that
  // starts at the same offset.
  F_TextRangeT tail{{pgfOf(seeHere), 4}, {pgfOf(seeHere), 5}};
  items = F_ApiGetTextForRange(doc, &tail, FTI_TblAnchor | FTI_String);
  ASSERT_EQ(items.len, 2u);
  EXPECT_EQ(items.val[0].dataType, FTI_TblAnchor);
  EXPECT_STREQ(items.val[1].u.sdata, "h");
  F_ApiDeallocateTextItems(&items);
  // Deleting a table takes it out of the chain.
  F_ApiDelete(doc, tableElement1);
  EXPECT_EQ(F_ApiGetId(0, doc, FP_FirstTblInDoc), table2);
}

TEST_F(Tables, TitleTextHasTextLocations) {
  // A title's text lies in the table's title paragraph, so text can be added there.
  F_ObjHandleT titleText = child(child(tableElement1, 0), 0), titlePgf = F_ApiGetId(doc, table1, FP_FirstPgf);
  // An element location gives the title element as parent, its text as child, and 3 as the offset
  // in that text. It maps to the same offset in the title paragraph.
  F_ElementLocT inTitle{child(tableElement1, 0), titleText, 3};
  F_TextLocT loc = F_ApiElementLocToTextLoc(doc, &inTitle);
  EXPECT_EQ(loc.objId, titlePgf);
  EXPECT_EQ(loc.offset, 3);
  // AddText returns the location after what it inserted: offset 3 plus one character gives 4.
  F_TextLocT after = F_ApiAddText(doc, &loc, "e");
  EXPECT_EQ(after.objId, titlePgf);
  EXPECT_EQ(after.offset, 4);
}

// A format's title position and a table's own can differ: Normal_Title says below, while table1,
// which has that tag, reads above.
TEST_F(Tables, TitlePositionsAndParts) {
  F_ObjHandleT normal = F_ApiGetNamedObject(doc, FO_TblFmt, "Normal_Title");
  EXPECT_EQ(F_ApiGetInt(doc, normal, FP_TblTitlePosition), FV_TblTitleBelow);
  EXPECT_EQ(F_ApiGetInt(doc, F_ApiGetNamedObject(doc, FO_TblFmt, "Plain"), FP_TblTitlePosition),
            FV_TblTitleAbove);
  EXPECT_EQ(takeString(F_ApiGetString(doc, table1, FP_TblTag)), "Normal_Title");
  EXPECT_EQ(F_ApiGetInt(doc, table1, FP_TblTitlePosition), FV_TblTitleAbove);
  EXPECT_EQ(F_ApiGetInt(doc, table2, FP_TblTitlePosition), FV_TblNoTitle);
  EXPECT_EQ(F_ApiGetId(doc, table1, FP_TblHeadingElement), child(tableElement1, 1));
  EXPECT_EQ(F_ApiGetId(doc, table1, FP_TblBodyElement), child(tableElement1, 2));
  EXPECT_EQ(F_ApiGetId(doc, table2, FP_TblHeadingElement), 0u);
  F_ApiSetInt(doc, table1, FP_TblTitlePosition, FV_TblTitleBelow);
  EXPECT_EQ(F_ApiGetInt(doc, table1, FP_TblTitlePosition), FV_TblTitleBelow);
  // 3 is not a title position. It is refused with FE_BadParameter, and the position set before it
  // stays.
  F_ApiSetInt(doc, table1, FP_TblTitlePosition, 3);
  EXPECT_EQ(FA_errno, FE_BadParameter);
  EXPECT_EQ(F_ApiGetInt(doc, table1, FP_TblTitlePosition), FV_TblTitleBelow);
  // Setting no title removes the title element and its paragraph.
  F_ApiSetInt(doc, table1, FP_TblTitlePosition, FV_TblNoTitle);
  EXPECT_EQ(F_ApiGetInt(doc, table1, FP_TblTitlePosition), FV_TblNoTitle);
  // With the title element gone, the heading element is now the first child of the table element.
  // The rows are untouched, so three remain.
  EXPECT_EQ(tagOf(child(tableElement1, 0)), "TableHead");
  EXPECT_EQ(F_ApiGetId(doc, table1, FP_FirstPgf), 0u);
  EXPECT_EQ(rowsOf(table1).size(), 3u);
}

// Each case starts from a freshly reloaded table1. For example, "above the first body row" gives
// row 1 and a count of 2: the two new body rows stand at 1 and 2, giving {0, 1, 1, 1, 1}.
TEST_F(Tables, RowsAddedWhereAsked) {
  // Table 1's rows: a heading row, then the body rows a1 and a2.
  struct Case {
    const char *what;
    size_t ref;  // the row given
    IntT position, count;
    std::vector<IntT> types;  // the row types afterwards
    size_t newAt;             // where the first new row stands
  } cases[] = {
      {"above the first body row", 1, FV_Above, 2, {0, 1, 1, 1, 1}, 1},
      {"below the last", 2, FV_Below, 1, {0, 1, 1, 1}, 3},
      {"into the heading", 1, FV_Heading, 1, {0, 0, 1, 1}, 1},
      {"into a new footing", 2, FV_Footing, 2, {0, 1, 1, 2, 2}, 3},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // Without the reload, each case would see the rows the earlier cases added, and the indexes in
    // the table would be wrong.
    reload();
    F_ObjHandleT ref = rowsOf(table1)[c.ref];
    ASSERT_EQ(F_ApiAddRows(doc, ref, c.position, c.count), FE_Success);
    EXPECT_EQ(rowTypes(table1), c.types);
    F_ObjHandleT added = rowsOf(table1)[c.newAt];
    EXPECT_EQ(tagOf(F_ApiGetId(doc, added, FP_Element)), "Row");
    // The new row copies the tags of the given row's cells and holds no text.
    EXPECT_EQ(tagOf(F_ApiGetId(doc, cellOf(added, 0), FP_Element)),
              tagOf(F_ApiGetId(doc, cellOf(ref, 0), FP_Element)));
    // The new row has a first cell and a second cell with a paragraph, but no third cell, because
    // table1 has two columns.
    EXPECT_EQ(F_ApiGetId(doc, cellOf(added, 1), FP_FirstPgf) != 0, true);
    EXPECT_EQ(cellOf(added, 2), 0u);
  }
  // A new footing goes after the body; refusals change nothing.
  EXPECT_EQ(tagOf(child(tableElement1, 3)), "TableFooting");
  // The count is taken before the refusals and must still hold after them. Zero rows, a position
  // outside the valid values, and a table handle passed where a row is expected each fail.
  size_t count = rowsOf(table1).size();
  F_ObjHandleT body = rowsOf(table1)[1];
  EXPECT_EQ(F_ApiAddRows(doc, body, FV_Below, 0), FE_BadParameter);
  EXPECT_EQ(F_ApiAddRows(doc, body, FV_Heading - 1, 1), FE_BadParameter);
  EXPECT_EQ(F_ApiAddRows(doc, table1, FV_Below, 1), FE_BadObjId);
  EXPECT_EQ(rowsOf(table1).size(), count);
}

// Deleting a table or row object deletes its element, which would otherwise
// make it again.
TEST_F(Tables, DeletedRowsAndTablesStayDeleted) {
  F_ObjHandleT row = rowsOf(table1)[1];
  F_ObjHandleT rowElement = F_ApiGetId(doc, row, FP_Element);
  ASSERT_EQ(F_ApiDelete(doc, row), FE_Success);
  // Three rows less the deleted body row leave two, and the row's element is gone with it.
  EXPECT_EQ(rowsOf(table1).size(), 2u);
  EXPECT_FALSE(F_ApiObjectValid(doc, rowElement));
  ASSERT_EQ(F_ApiDelete(doc, table1), FE_Success);
  EXPECT_EQ(F_ApiGetId(0, doc, FP_FirstTblInDoc), table2);
  EXPECT_FALSE(F_ApiObjectValid(doc, tableElement1));
}

TEST_F(Tables, NewTableAtATextLocation) {
  F_TextLocT at{pgfOf(before), 3};
  // After the tag, the arguments are columns, body rows, heading rows and footing rows. Here 3, 2,
  // 1, 0 gives a heading and two body rows {0, 1, 1}, with cells at indexes 0 to 2 only.
  F_ObjHandleT made = F_ApiNewTable(doc, "Plain", 3, 2, 1, 0, &at);
  ASSERT_NE(made, 0u) << FA_errno;
  // The new table is anchored at offset 3 of the same paragraph as table1, which is anchored at
  // offset 6. Because it stands earlier in the text, it comes first in the chain.
  EXPECT_EQ(F_ApiGetId(0, doc, FP_FirstTblInDoc), made);
  EXPECT_EQ(F_ApiGetId(doc, made, FP_NextTblInDoc), table1);
  EXPECT_EQ(takeString(F_ApiGetString(doc, made, FP_TblTag)), "Plain");
  EXPECT_EQ(rowTypes(made), (std::vector<IntT>{0, 1, 1}));
  EXPECT_NE(cellOf(rowsOf(made)[2], 2), 0u);
  EXPECT_EQ(cellOf(rowsOf(made)[2], 3), 0u);
  F_TextLocT anchor = F_ApiGetTextLoc(doc, made, FP_AnchorLocation);
  EXPECT_EQ(anchor.objId, at.objId);
  EXPECT_EQ(anchor.offset, 3);
  // The document's own definitions serve: the heading is a TableHead.
  EXPECT_EQ(tagOf(F_ApiGetId(doc, made, FP_TblHeadingElement)), "TableHead");
  struct Bad {
    const char *what;
    F_TextLocT loc;
    IntT cols, body;
  } bad[] = {{"no columns", at, 0, 1}, {"no body rows", at, 2, 0}, {"no paragraph", {0, 0}, 2, 1}};
  for (const auto &b : bad) {
    SCOPED_TRACE(b.what);
    // FA_errno is cleared first, because a call that succeeds leaves it alone and an old error
    // would otherwise pass the check.
    FA_errno = 0;
    EXPECT_EQ(F_ApiNewTable(doc, "Plain", b.cols, b.body, 0, 0, &b.loc), 0u);
    EXPECT_EQ(FA_errno, FE_BadParameter);
  }
}

TEST_F(Tables, ColumnWidthsAndRulings) {
  F_MetricsT widths = F_ApiGetMetrics(doc, table1, FP_TblColWidths);
  ASSERT_EQ(widths.len, 2u);
  // Widths are metrics with 65536 to a unit, so this is 72 units.
  EXPECT_EQ(widths.val[0], 72 * 65536);
  F_ApiDeallocateMetrics(&widths);
  MetricT set[] = {36 * 65536, 100 * 65536};
  // The list points at the local array, so changing set[0] below changes what the second
  // SetMetrics sees.
  F_MetricsT list{2, set};
  F_ApiSetMetrics(doc, table1, FP_TblColWidths, &list);
  widths = F_ApiGetMetrics(doc, table1, FP_TblColWidths);
  ASSERT_EQ(widths.len, 2u);
  EXPECT_EQ(widths.val[1], 100 * 65536);
  F_ApiDeallocateMetrics(&widths);
  // A negative width is refused.
  set[0] = -1;
  F_ApiSetMetrics(doc, table1, FP_TblColWidths, &list);
  EXPECT_EQ(FA_errno, FE_BadParameter);

  F_ObjHandleT thin = F_ApiGetNamedObject(doc, FO_RulingFmt, "Thin");
  F_ObjHandleT black = F_ApiGetNamedObject(doc, FO_Color, "Black");
  ASSERT_NE(thin, 0u);
  EXPECT_EQ(F_ApiGetId(doc, thin, FP_RulingColor), black);
  // 32768 is half of 65536, half a unit of pen width.
  EXPECT_EQ(F_ApiGetMetric(doc, thin, FP_RulingPenWidth), 32768);
  EXPECT_EQ(F_ApiGetInt(doc, thin, FP_RulingLines), 1);
  F_ObjHandleT b2 = cellOf(rowsOf(table1)[2], 1), a2 = cellOf(rowsOf(table1)[2], 0);
  EXPECT_EQ(F_ApiGetId(doc, b2, FP_CellBottomRuling), thin);
  // b2 has a ruling of its own, with its override flag set. a2 names no ruling and reads 0.
  EXPECT_EQ(F_ApiGetInt(doc, b2, FP_CellOverrideBottomRuling), 1);
  EXPECT_EQ(F_ApiGetId(doc, a2, FP_CellBottomRuling), 0u);
  // References must name an object of the right kind in the same document.
  F_ApiSetId(doc, thin, FP_RulingColor, thin);
  EXPECT_EQ(FA_errno, FE_BadObjId);
  F_ApiSetId(doc, a2, FP_CellBottomRuling, black);
  EXPECT_EQ(FA_errno, FE_BadObjId);
  // A cell names its ruling by name: deleted, it reads none; made again, the new one.
  EXPECT_EQ(F_ApiDelete(doc, thin), FE_Success);
  EXPECT_EQ(F_ApiGetId(doc, b2, FP_CellBottomRuling), 0u);
  F_ObjHandleT again = F_ApiNewNamedObject(doc, FO_RulingFmt, "Thin");
  EXPECT_EQ(F_ApiGetId(doc, b2, FP_CellBottomRuling), again);
  // The new Thin has default values, a pen width of 65536 and no color, not the deleted one's
  // 32768 and Black. The cell follows the name, not the old values.
  EXPECT_EQ(F_ApiGetMetric(doc, again, FP_RulingPenWidth), 65536);
  EXPECT_EQ(F_ApiGetId(doc, again, FP_RulingColor), 0u);
}

// Every handle changes across the close and reopen, so after reopening the test finds each object
// again by chain position or by name.
TEST_F(Tables, EverythingSurvivesASaveAndReopen) {
  // Change every kept property, add rows and a table, then save twice: the
  // reopened document reads the same and writes the same file.
  F_ObjHandleT red = F_ApiGetNamedObject(doc, FO_Color, "Red");
  F_ObjHandleT rule = F_ApiNewNamedObject(doc, FO_RulingFmt, "KestrelBottomRow");
  F_ApiSetInt(doc, rule, FP_Pen, 2);
  F_ApiSetMetric(doc, rule, FP_RulingPenWidth, 3 * 65536);
  F_ApiSetInt(doc, rule, FP_RulingLines, 2);
  F_ApiSetId(doc, rule, FP_RulingColor, red);
  F_ApiSetInt(doc, F_ApiGetNamedObject(doc, FO_TblFmt, "Plain"), FP_TblTitlePosition, FV_TblTitleBelow);
  F_ApiSetInt(doc, table1, FP_TblTitlePosition, FV_TblTitleBelow);
  MetricT set[] = {50 * 65536, 60 * 65536};
  F_MetricsT list{2, set};
  F_ApiSetMetrics(doc, table1, FP_TblColWidths, &list);
  // table2 had no heading, so adding a heading row at its only body row gives {0, 1} after
  // reopening.
  ASSERT_EQ(F_ApiAddRows(doc, rowsOf(table2)[0], FV_Heading, 1), FE_Success);
  F_ObjHandleT a1 = cellOf(rowsOf(table1)[1], 0);
  F_ApiSetId(doc, a1, FP_CellBottomRuling, rule);
  F_ApiSetInt(doc, a1, FP_CellOverrideBottomRuling, 1);
  F_TextLocT at{pgfOf(before), 0};
  // "Fresh" has one column, one body row and one footing row. Anchored at offset 0 of before, it
  // becomes the first table in the chain.
  ASSERT_NE(F_ApiNewTable(doc, "Fresh", 1, 1, 0, 1, &at), 0u);
  // Save returns the document on success.
  ASSERT_EQ(F_ApiSave(doc, "C:\\saved.fm", nullptr, nullptr), doc);
  ASSERT_EQ(F_ApiClose(doc, 0), FE_Success);
  doc = openFile("C:\\saved.fm");
  ASSERT_NE(doc, 0u);

  // The chain now reads Fresh, then the old table1, then the old table2.
  F_ObjHandleT first = F_ApiGetId(0, doc, FP_FirstTblInDoc);
  F_ObjHandleT t1 = F_ApiGetId(doc, first, FP_NextTblInDoc), t2 = F_ApiGetId(doc, t1, FP_NextTblInDoc);
  EXPECT_EQ(takeString(F_ApiGetString(doc, first, FP_TblTag)), "Fresh");
  EXPECT_EQ(rowTypes(first), (std::vector<IntT>{1, 2}));
  EXPECT_EQ(F_ApiGetInt(doc, t1, FP_TblTitlePosition), FV_TblTitleBelow);
  F_MetricsT widths = F_ApiGetMetrics(doc, t1, FP_TblColWidths);
  ASSERT_EQ(widths.len, 2u);
  EXPECT_EQ(widths.val[1], 60 * 65536);
  F_ApiDeallocateMetrics(&widths);
  EXPECT_EQ(rowTypes(t2), (std::vector<IntT>{0, 1}));
  EXPECT_EQ(F_ApiGetInt(doc, F_ApiGetNamedObject(doc, FO_TblFmt, "Plain"), FP_TblTitlePosition),
            FV_TblTitleBelow);
  F_ObjHandleT kept = F_ApiGetNamedObject(doc, FO_RulingFmt, "KestrelBottomRow");
  EXPECT_EQ(F_ApiGetInt(doc, kept, FP_Pen), 2);
  EXPECT_EQ(F_ApiGetMetric(doc, kept, FP_RulingPenWidth), 3 * 65536);
  EXPECT_EQ(F_ApiGetInt(doc, kept, FP_RulingLines), 2);
  EXPECT_EQ(F_ApiGetId(doc, kept, FP_RulingColor), F_ApiGetNamedObject(doc, FO_Color, "Red"));
  F_ObjHandleT cell = cellOf(rowsOf(t1)[1], 0);
  EXPECT_EQ(F_ApiGetId(doc, cell, FP_CellBottomRuling), kept);
  EXPECT_EQ(F_ApiGetInt(doc, cell, FP_CellOverrideBottomRuling), 1);
  EXPECT_EQ(F_ApiGetTextLoc(doc, t2, FP_AnchorLocation).offset, 4);

  ASSERT_EQ(F_ApiSave(doc, "C:\\again.fm", nullptr, nullptr), doc);
  // Saving the reopened document must give the same bytes again.
  EXPECT_EQ(readFile("C:\\again.fm"), readFile("C:\\saved.fm"));
}

TEST_F(Tables, AnObjectOutsideATableElementIsRefused) {
  std::string file = fixtureFile("tables.fm");
  // The 21 characters are exactly `<element tag="Title">`. An object is put inside a Title
  // element, where the file is then refused as FE_BadFileType.
  file.replace(file.find("<element tag=\"Title\">"), 21, "<element tag=\"Title\"><object/>");
  writeFile("C:\\bad.fm", file);
  EXPECT_EQ(openFile("C:\\bad.fm"), 0u);
  EXPECT_EQ(FA_errno, FE_BadFileType);
}

// Tables in unstructured text: a document of two plain paragraphs.
class PlainTables : public LibraryTest {
 protected:
  // open sets all three again each time a document is opened.
  F_ObjHandleT doc = 0, one = 0, two = 0;
  void SetUp() override {
    LibraryTest::SetUp();
    // Two Body paragraphs, "Before" with 6 characters and "After text" with 10, in a main flow
    // that has no elements.
    writeFile("C:\\plain.fm",
              "<fm-document version=\"1\"><flow name=\"A\" main=\"yes\">"
              "<paragraph format=\"Body\">Before</paragraph><paragraph format=\"Body\">After text</paragraph>"
              "</flow></fm-document>");
    open("C:\\plain.fm");
  }
  // The document is closed with FF_CLOSE_MODIFIED, whatever the test did to it.
  void TearDown() override {
    F_ApiClose(doc, FF_CLOSE_MODIFIED);
    LibraryTest::TearDown();
  }
  // one and two are the first paragraph in the document and the next paragraph in its flow.
  void open(ConStringT path) {
    doc = openFile(path);
    one = F_ApiGetId(0, doc, FP_FirstPgfInDoc);
    two = F_ApiGetId(doc, one, FP_NextPgfInFlow);
  }
  // Only string items are asked for, so anchors add nothing to the text.
  std::string textOf(F_ObjHandleT pgf) {
    F_TextRangeT r{{pgf, 0}, {pgf, FV_OBJ_END_OFFSET}};
    F_TextItemsT items = F_ApiGetTextForRange(doc, &r, FTI_String);
    std::string text;
    for (UIntT i = 0; i < items.len; ++i) text += items.val[i].u.sdata;
    F_ApiDeallocateTextItems(&items);
    return text;
  }
  std::vector<F_ObjHandleT> tables() {
    std::vector<F_ObjHandleT> out;
    for (F_ObjHandleT t = F_ApiGetId(0, doc, FP_FirstTblInDoc); t; t = F_ApiGetId(doc, t, FP_NextTblInDoc))
      out.push_back(t);
    return out;
  }
  // The table as the text of its cells' first paragraphs, row by row.
  std::vector<std::vector<std::string>> cells(F_ObjHandleT table) {
    std::vector<std::vector<std::string>> out;
    for (F_ObjHandleT r = F_ApiGetId(doc, table, FP_FirstRowInTbl); r;
         r = F_ApiGetId(doc, r, FP_NextRowInTbl)) {
      out.emplace_back();
      for (F_ObjHandleT c = F_ApiGetId(doc, r, FP_FirstCellInRow); c;
           c = F_ApiGetId(doc, c, FP_NextCellInRow))
        out.back().push_back(textOf(F_ApiGetId(doc, c, FP_FirstPgf)));
    }
    return out;
  }
  // Walks to the cell by next links from the first row and first cell. Text is inserted at offset
  // 0, before anything already in the cell.
  void write(F_ObjHandleT table, int row, int column, const char *text) {
    F_ObjHandleT r = F_ApiGetId(doc, table, FP_FirstRowInTbl);
    for (int i = 0; i < row; ++i) r = F_ApiGetId(doc, r, FP_NextRowInTbl);
    F_ObjHandleT c = F_ApiGetId(doc, r, FP_FirstCellInRow);
    for (int i = 0; i < column; ++i) c = F_ApiGetId(doc, c, FP_NextCellInRow);
    F_TextLocT at{F_ApiGetId(doc, c, FP_FirstPgf), 0};
    F_ApiAddText(doc, &at, text);
  }
  // Unlike Tables::anchorsIn, only anchors are asked for, so nothing needs filtering out.
  std::vector<std::pair<IntT, F_ObjHandleT>> anchorsIn(F_ObjHandleT pgf) {
    F_TextRangeT r{{pgf, 0}, {pgf, FV_OBJ_END_OFFSET}};
    F_TextItemsT items = F_ApiGetTextForRange(doc, &r, FTI_TblAnchor);
    std::vector<std::pair<IntT, F_ObjHandleT>> out;
    for (UIntT i = 0; i < items.len; ++i) out.emplace_back(items.val[i].offset, items.val[i].u.idata);
    F_ApiDeallocateTextItems(&items);
    return out;
  }
};

using Grid = std::vector<std::vector<std::string>>;
using Anchors = std::vector<std::pair<IntT, F_ObjHandleT>>;

TEST_F(PlainTables, ANewTableStandsInItsParagraphAndIsKeptInTheFile) {
  F_TextLocT at{two, 5};
  // Two columns, one body row and one heading row, anchored at offset 5 of "After text", between
  // "After" and " text".
  F_ObjHandleT table = F_ApiNewTable(doc, "Format A", 2, 1, 1, 0, &at);
  ASSERT_NE(table, 0u);
  EXPECT_EQ(tables(), std::vector<F_ObjHandleT>{table});
  EXPECT_EQ(anchorsIn(two), (Anchors{{5, table}}));
  EXPECT_EQ(textOf(two), "After text");  // the anchor takes no characters
  EXPECT_EQ(takeString(F_ApiGetString(doc, table, FP_TblTag)), "Format A");
  write(table, 0, 0, "Head");
  write(table, 1, 1, "Body");
  F_ObjHandleT body = F_ApiGetId(doc, table, FP_LastRowInTbl);
  // The last row is the body row, so the new one stands at index 2.
  ASSERT_EQ(F_ApiAddRows(doc, body, FV_Below, 1), FE_Success);
  write(table, 2, 0, "Added");
  const Grid grid{{"Head", ""}, {"", "Body"}, {"Added", ""}};
  EXPECT_EQ(cells(table), grid);
  EXPECT_EQ(F_ApiGetInt(doc, F_ApiGetId(doc, table, FP_FirstRowInTbl), FP_RowType), FV_RowHeading);
  // The cells' paragraphs follow the paragraph that anchors the table.
  F_ObjHandleT next = F_ApiGetId(doc, two, FP_NextPgfInDoc);
  EXPECT_EQ(textOf(next), "Head");
  // The anchor moves with the text before it, and the document stays unstructured.
  F_TextLocT start{two, 0};
  // "New " is four characters before the anchor, so it moves from offset 5 to 9.
  F_ApiAddText(doc, &start, "New ");
  EXPECT_EQ(anchorsIn(two), (Anchors{{9, table}}));
  EXPECT_EQ(F_ApiGetId(doc, F_ApiGetId(0, doc, FP_MainFlowInDoc), FP_HighestLevelElement), 0u);

  ASSERT_EQ(F_ApiSave(doc, "C:\\saved.fm", nullptr, nullptr), doc);
  F_ApiClose(doc, FF_CLOSE_MODIFIED);
  // open finds one and two again in the reopened document.
  open("C:\\saved.fm");
  ASSERT_NE(doc, 0u);
  ASSERT_EQ(tables().size(), 1u);
  table = tables()[0];
  EXPECT_EQ(anchorsIn(two), (Anchors{{9, table}}));
  EXPECT_EQ(cells(table), grid);
  EXPECT_EQ(takeString(F_ApiGetString(doc, table, FP_TblTag)), "Format A");
  ASSERT_EQ(F_ApiSave(doc, "C:\\again.fm", nullptr, nullptr), doc);
  EXPECT_EQ(readFile("C:\\again.fm"), readFile("C:\\saved.fm"));
}

TEST_F(PlainTables, CopyingTheParagraphCopiesItsTable) {
  F_TextLocT at{two, 0};
  // An empty tag, one column and two body rows, anchored at the very start of two.
  F_ObjHandleT table = F_ApiNewTable(doc, "", 1, 2, 0, 0, &at);
  ASSERT_NE(table, 0u);
  write(table, 0, 0, "first");
  write(table, 1, 0, "sample");
  // The whole paragraph includes its anchor at offset 0, so the copy carries the table with it.
  F_TextRangeT whole{{two, 0}, {two, FV_OBJ_END_OFFSET}};
  F_ApiSetTextRange(doc, doc, FP_TextSelection, &whole);
  ASSERT_EQ(F_ApiCopy(doc, 0), FE_Success);
  // An insertion point at offset 6, the end of "Before".
  F_TextRangeT end{{one, 6}, {one, 6}};
  F_ApiSetTextRange(doc, doc, FP_TextSelection, &end);
  ASSERT_EQ(F_ApiPaste(doc, 0), FE_Success);
  // The pasted anchor lands at 6, its offset 0 plus the paste point. Because one comes before two,
  // the copy is first in the chain.
  EXPECT_EQ(textOf(one), "BeforeAfter text");
  auto all = tables();
  ASSERT_EQ(all.size(), 2u);
  F_ObjHandleT copy = all[0];
  EXPECT_NE(copy, table);
  EXPECT_EQ(anchorsIn(one), (Anchors{{6, copy}}));
  EXPECT_EQ(cells(copy), (Grid{{"first"}, {"sample"}}));
  // The copy is a table of its own: deleting a row of it leaves the other be.
  EXPECT_EQ(F_ApiDelete(doc, F_ApiGetId(doc, copy, FP_LastRowInTbl)), FE_Success);
  EXPECT_EQ(cells(copy), (Grid{{"first"}}));
  EXPECT_EQ(cells(table), (Grid{{"first"}, {"sample"}}));
  // Cutting the text around an anchor, or deleting the paragraph, deletes the table.
  F_ApiSetTextRange(doc, doc, FP_TextSelection, &whole);
  ASSERT_EQ(F_ApiCut(doc, 0), FE_Success);
  EXPECT_EQ(tables(), std::vector<F_ObjHandleT>{copy});
  // Deleting paragraph one takes the copy's anchor and so the copy, leaving no tables.
  EXPECT_EQ(F_ApiDelete(doc, one), FE_Success);
  EXPECT_EQ(tables(), std::vector<F_ObjHandleT>{});
}

}  // namespace
