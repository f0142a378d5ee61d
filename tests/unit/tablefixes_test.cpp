// The table fixes: titles put back below their tables, the bottom ruling of
// the last row of tables of certain formats, and the first body row made a
// heading row; on a document and over a book, checked in the saved files.
#include <cerrno>
#include <string>
#include <vector>

#include "bk_commands.h"
#include "bk_settings.h"
#include "bk_tablefixes.h"
#include "library_fixture.h"

namespace {

using Items = std::vector<std::string>;

class TableFixes : public LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    skipLeakCheck();  // start-up values live for the session
    ASSERT_EQ(F_ApiClientInit(), 0);
    fdk::host::initialize(FA_Init_First);
    writeFile("C:\\Docs\\tablefix.fm", fixtureFile("tablefix.fm"));
    fdk::host::transcript().clear();
  }
  // Write C:\Docs\manual.book of tablefix.fm and second.fm, the second a copy
  // of the first.
  void writeTwoChapterBook() {
    writeFile("C:\\Docs\\second.fm", fixtureFile("tablefix.fm"));
    writeFile("C:\\Docs\\manual.book",
              "<fm-book version=\"1\"><component type=\"file\" path=\"tablefix.fm\"/>"
              "<component type=\"file\" path=\"second.fm\"/></fm-book>");
  }
  // The tables of a document in order.
  std::vector<F_ObjHandleT> tablesOf(F_ObjHandleT doc) {
    std::vector<F_ObjHandleT> tables;
    for (F_ObjHandleT t = F_ApiGetId(0, doc, FP_FirstTblInDoc); t; t = F_ApiGetId(doc, t, FP_NextTblInDoc))
      tables.push_back(t);
    return tables;
  }
  std::vector<IntT> titlePositions(F_ObjHandleT doc) {
    std::vector<IntT> positions;
    for (F_ObjHandleT t : tablesOf(doc)) positions.push_back(F_ApiGetInt(doc, t, FP_TblTitlePosition));
    return positions;
  }
  // The bottom ruling of each cell of each table's last row, by name ("" none),
  // with "!" when the cell's override flag is set.
  std::vector<Items> lastRowRulings(F_ObjHandleT doc) {
    std::vector<Items> out;
    for (F_ObjHandleT t : tablesOf(doc)) {
      Items cells;
      F_ObjHandleT last = F_ApiGetId(doc, t, FP_LastRowInTbl);
      for (F_ObjHandleT c = F_ApiGetId(doc, last, FP_FirstCellInRow); c;
           c = F_ApiGetId(doc, c, FP_NextCellInRow)) {
        F_ObjHandleT ruling = F_ApiGetId(doc, c, FP_CellBottomRuling);
        cells.push_back((ruling ? takeString(F_ApiGetString(doc, ruling, FP_Name)) : std::string()) +
                        (F_ApiGetInt(doc, c, FP_CellOverrideBottomRuling) ? "!" : ""));
      }
      out.push_back(cells);
    }
    return out;
  }
  // Save a document in place, close it and open it again.
  F_ObjHandleT saveAndReopen(F_ObjHandleT doc, ConStringT path) {
    EXPECT_EQ(F_ApiSave(doc, path, nullptr, nullptr), doc);
    F_ApiClose(doc, FF_CLOSE_MODIFIED);
    return openFile(path);
  }
  Items alerts() { return transcript("alert"); }
  bool alerted(const std::string &text) {
    for (const std::string &a : alerts())
      if (a.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(TableFixes, TitlesMoveBelowWhereTheFormatSaysSo) {
  F_ObjHandleT doc = openFile("C:\\Docs\\tablefix.fm");
  // Above with a format that says below moves; above with a format that says
  // above, and no title at all, stay.
  EXPECT_EQ(titlePositions(doc), (std::vector<IntT>{1, 1, 0, 1, 1}));
  fdk::host::answerAlert(fdk::host::AlertButton::Yes);
  ASSERT_TRUE(fdk::host::runCommand(BK_CMD_FIX_TABLE_TITLES));
  EXPECT_TRUE(alerted("Process complete. 3 table heading(s) adjusted."));
  doc = saveAndReopen(doc, "C:\\Docs\\tablefix.fm");
  EXPECT_EQ(titlePositions(doc), (std::vector<IntT>{1, 2, 0, 2, 2}));
  // Run again, nothing is left to move; answered No, nothing runs.

  EXPECT_EQ(FixTableTitlePositions(doc), 0);
  fdk::host::transcript().clear();
  fdk::host::answerAlert(fdk::host::AlertButton::No);
  FixTableTitles(1);
  EXPECT_FALSE(alerted("Process complete"));
  // The first title, above, under each position its format may give: only
  // "below" moves it; "above" and no title position leave it.
  F_ObjHandleT plain = F_ApiGetNamedObject(doc, FO_TblFmt, "Plain");
  const struct {
    IntT format, moved;
  } formats[] = {{FV_TblTitleAbove, 0}, {FV_TblNoTitle, 0}, {FV_TblTitleBelow, 1}};
  for (const auto &f : formats) {
    SCOPED_TRACE(f.format);
    F_ApiSetInt(doc, plain, FP_TblTitlePosition, f.format);
    EXPECT_EQ(FixTableTitlePositions(doc), f.moved);
    EXPECT_EQ(titlePositions(doc).front(), f.moved ? FV_TblTitleBelow : FV_TblTitleAbove);
  }
  F_ApiClose(doc, FF_CLOSE_MODIFIED);
}

TEST_F(TableFixes, AnOpenedXmlDocumentHasItsTitlesFixedWhenTheSettingSaysSo) {
  F_ObjHandleT doc = openFile("C:\\Docs\\tablefix.fm");
  for (IntT setting : {0, 1}) {
    SCOPED_TRACE(setting);
    gFixTableTitlesOnXml = setting;
    fdk::host::notify(FA_Note_PostOpenXML, doc, "", 0);
    EXPECT_EQ(titlePositions(doc),
              setting ? (std::vector<IntT>{1, 2, 0, 2, 2}) : (std::vector<IntT>{1, 1, 0, 1, 1}));
  }
  gFixTableTitlesOnXml = 0;
  F_ApiClose(doc, FF_CLOSE_MODIFIED);
}

TEST_F(TableFixes, TitlesOverABookOpenFixSaveAndCloseClosedComponents) {
  // The closed component lies in a folder; a component's file is missing.
  writeFile("C:\\Docs\\second.fm", fixtureFile("tablefix.fm"));
  writeFile("C:\\Docs\\manual.book",
            "<fm-book version=\"1\"><component type=\"file\" path=\"tablefix.fm\"/>"
            "<component type=\"file\" path=\"gone.fm\"/><component type=\"folder\" name=\"Part\">"
            "<component type=\"file\" path=\"second.fm\"/></component></fm-book>");
  F_ObjHandleT open = openFile("C:\\Docs\\tablefix.fm");
  F_ObjHandleT book = openFile("C:\\Docs\\manual.book");
  F_ApiSetId(0, 0, FP_ActiveDoc, 0);
  ASSERT_EQ(F_ApiGetId(0, 0, FP_ActiveBook), book);
  ASSERT_EQ(F_ApiGetId(0, 0, FP_ActiveDoc), 0u);
  fdk::host::answerAlert(fdk::host::AlertButton::Yes);
  FixTableTitles(1);
  EXPECT_TRUE(alerted("Process complete. 6 table heading(s) adjusted."));
  EXPECT_TRUE(alerted("could not be opened:\\n\\nC:\\\\Docs\\\\gone.fm\\n"));
  // The open document is changed but left open and unsaved; the closed one is saved and closed.
  EXPECT_EQ(titlePositions(open), (std::vector<IntT>{1, 2, 0, 2, 2}));
  EXPECT_NE(readFile("C:\\Docs\\second.fm"), fixtureFile("tablefix.fm"));
  F_ObjHandleT second = openFile("C:\\Docs\\second.fm");
  EXPECT_EQ(titlePositions(second), (std::vector<IntT>{1, 2, 0, 2, 2}));
  F_ApiClose(second, FF_CLOSE_MODIFIED);
  F_ApiClose(open, FF_CLOSE_MODIFIED);
  F_ApiClose(book, FF_CLOSE_MODIFIED);
}

TEST_F(TableFixes, ACancelEndsWithoutAReport) {
  // Esc found at a poll: before the first component, inside the last
  // component's tables, and not at all. The polls: before each component and
  // after each table while none has changed (the first table of each).
  writeTwoChapterBook();
  struct Case {
    const char *what;
    int poll;  // 0: no Esc
    bool secondSaved;
  } cases[] = {
      {"before the first component", 1, false}, {"in the last component", 4, true}, {"never", 0, true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    writeFile("C:\\Docs\\tablefix.fm", fixtureFile("tablefix.fm"));
    writeFile("C:\\Docs\\second.fm", fixtureFile("tablefix.fm"));
    fdk::host::transcript().clear();
    F_ObjHandleT book = openFile("C:\\Docs\\manual.book");
    fdk::host::answerAlert(fdk::host::AlertButton::Yes);  // go ahead
    if (c.poll) {
      fdk::host::pressEscAtPoll(c.poll);
      fdk::host::answerAlert(fdk::host::AlertButton::Yes);  // yes, cancel
    }
    FixTableTitles(1);
    EXPECT_EQ(alerted("Operation cancelled."), c.poll != 0);
    EXPECT_EQ(alerted("Process complete"), c.poll == 0);
    // The document at hand when the cancel came is still saved.
    EXPECT_EQ(readFile("C:\\Docs\\second.fm") != fixtureFile("tablefix.fm"), c.secondSaved);
    F_ApiClose(book, FF_CLOSE_MODIFIED);
  }
}

// A component the command opened and cannot save stays open with its changes;
// the report names each such file with the cause in place of "Process
// complete.", and a cancel still names them after "Operation cancelled.".
TEST_F(TableFixes, AComponentThatCannotBeSavedStaysOpenAndIsNamed) {
  writeTwoChapterBook();
  struct Case {
    const char *what;
    int poll;  // 0: no Esc
    const char *end;
  } cases[] = {{"run through", 0, "\\n\\n6 table heading(s) adjusted."},
               {"cancelled in the last component", 4, ""}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    fdk::host::transcript().clear();
    F_ObjHandleT book = openFile("C:\\Docs\\manual.book");
    fdk::host::answerAlert(fdk::host::AlertButton::Yes);  // go ahead
    if (c.poll) {
      fdk::host::pressEscAtPoll(c.poll);
      fdk::host::answerAlert(fdk::host::AlertButton::Yes);  // yes, cancel
    }
    fdk::host::failSaves(ENOSPC);
    FixTableTitles(1);
    fdk::host::failSaves(0);
    EXPECT_FALSE(alerted("Process complete"));
    EXPECT_EQ(alerted("Operation cancelled."), c.poll != 0);
    EXPECT_TRUE(
        alerted("Fix Table Titles could not save the following files. Documents it opened were left "
                "open with their changes:\\n\\n - C:\\\\Docs\\\\tablefix.fm: cannot write: no space "
                "left on the disk\\n\\n - C:\\\\Docs\\\\second.fm: cannot write: no space left on "
                "the disk" +
                std::string(c.end) + "\""))
        << alerts().back();
    // The first component's changes are kept in its open document.
    EXPECT_EQ(titlePositions(fdk::host::openFileObject("C:\\Docs\\tablefix.fm")),
              (std::vector<IntT>{1, 2, 0, 2, 2}));
    for (const char *path : {"C:\\Docs\\tablefix.fm", "C:\\Docs\\second.fm"}) {
      F_ObjHandleT doc = fdk::host::openFileObject(path);
      ASSERT_NE(doc, 0u) << path;
      EXPECT_EQ(readFile(path), fixtureFile("tablefix.fm"));
      F_ApiClose(doc, FF_CLOSE_MODIFIED);
    }
    F_ApiClose(book, FF_CLOSE_MODIFIED);
  }
}

// The status dialog keeps its first and last lines for the whole run: only the
// second names the document at hand. A cancel is told while the dialog is up.
TEST_F(TableFixes, TheStatusDialogNamesEachDocumentAndClosesAfterTheCancel) {
  writeTwoChapterBook();
  F_ObjHandleT book = openFile("C:\\Docs\\manual.book");
  fdk::host::setResourceDir(HB_RESOURCES_DIR "/dialogs");
  fdk::host::answerAlert(fdk::host::AlertButton::Yes);  // go ahead
  fdk::host::pressEscAtPoll(4);                         // in the second document
  fdk::host::answerAlert(fdk::host::AlertButton::Yes);  // yes, cancel
  FixTableTitles(1);
  Items seen;
  for (const std::string &line : fdk::host::transcript().lines())
    if (line.rfind("dialog-label: hb_Dialog_Status", 0) == 0 ||
        line.rfind("dialog-close: hb_Dialog_Status", 0) == 0 ||
        line.find("Operation cancelled.") != std::string::npos)
      seen.push_back(line);
  EXPECT_EQ(seen,
            (Items{"dialog-label: hb_Dialog_Status item 1 \"Fixing table titles, please wait...\"",
                   "dialog-label: hb_Dialog_Status item 2 \"\"", "dialog-label: hb_Dialog_Status item 3 \"\"",
                   "dialog-label: hb_Dialog_Status item 4 \"Press Esc to cancel\"",
                   "dialog-label: hb_Dialog_Status item 2 \"Currently processing:  tablefix.fm\"",
                   "dialog-label: hb_Dialog_Status item 2 \"Currently processing:  second.fm\"",
                   "alert: type 3 \"-- HB Bramble Kit Message --\\n\\nOperation cancelled.\" -> OK (default)",
                   "dialog-close: hb_Dialog_Status"}));
  F_ApiClose(book, FF_CLOSE_MODIFIED);
}

TEST_F(TableFixes, BottomRulingsGoToTheLastRowsOfRuledFormats) {
  F_ObjHandleT doc = openFile("C:\\Docs\\tablefix.fm");
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    fdk::host::transcript().clear();
    ASSERT_TRUE(fdk::host::runCommand(BK_CMD_FIX_TABLE_BOTTOM_RULINGS));
    EXPECT_TRUE(alerted("Done.\\n\\nFiles processed: 1\\nTables processed: 3"));
  }
  doc = saveAndReopen(doc, "C:\\Docs\\tablefix.fm");
  // Normal_Title twice and my_normal_title_wide are ruled; Plain and NormalTitle are not.
  const std::string k = std::string(BK_BOTTOM_RULING) + "!";
  EXPECT_EQ(lastRowRulings(doc), (std::vector<Items>{{""}, {k, k}, {k}, {k}, {""}}));
  // Exactly one ruling format of that name, with its settings.
  std::string file = readFile("C:\\Docs\\tablefix.fm");
  size_t count = 0;
  for (size_t at = file.find("name=\"KestrelBottomRow\""); at != std::string::npos;
       at = file.find("name=\"KestrelBottomRow\"", at + 1))
    ++count;
  EXPECT_EQ(count, 1u);
  F_ObjHandleT ruling = F_ApiGetNamedObject(doc, FO_RulingFmt, BK_BOTTOM_RULING);
  EXPECT_EQ(F_ApiGetInt(doc, ruling, FP_Pen), 0);
  EXPECT_EQ(F_ApiGetMetric(doc, ruling, FP_RulingPenWidth), 32768);
  EXPECT_EQ(F_ApiGetInt(doc, ruling, FP_RulingLines), 1);
  EXPECT_EQ(F_ApiGetId(doc, ruling, FP_RulingColor), F_ApiGetNamedObject(doc, FO_Color, "Black"));
  F_ApiClose(doc, FF_CLOSE_MODIFIED);
}

TEST_F(TableFixes, BottomRulingsOverABookAndBelowAnElement) {
  // Over a book only the open component documents are ruled.
  writeFile("C:\\Docs\\second.fm", fixtureFile("tablefix.fm"));
  writeFile("C:\\Docs\\closed.fm", fixtureFile("tablefix.fm"));
  writeFile(
      "C:\\Docs\\manual.book",
      "<fm-book version=\"1\"><component type=\"file\" path=\"tablefix.fm\"/>"
      "<component type=\"file\" path=\"closed.fm\"/><component type=\"file\" path=\"second.fm\"/></fm-book>");
  F_ObjHandleT first = openFile("C:\\Docs\\tablefix.fm"), second = openFile("C:\\Docs\\second.fm");
  F_ObjHandleT book = openFile("C:\\Docs\\manual.book");
  FixTableBottomRulings(book, 0, 1);
  EXPECT_TRUE(alerted("Files processed: 2\\nTables processed: 6"));
  const std::string k = std::string(BK_BOTTOM_RULING) + "!";
  second = saveAndReopen(second, "C:\\Docs\\second.fm");
  EXPECT_EQ(lastRowRulings(second), (std::vector<Items>{{""}, {k, k}, {k}, {k}, {""}}));
  EXPECT_EQ(readFile("C:\\Docs\\closed.fm"), fixtureFile("tablefix.fm"));
  // Below a context element only the tables there count; without a report nothing is shown.
  fdk::host::transcript().clear();
  F_ApiClose(first, FF_CLOSE_MODIFIED);
  first = openFile("C:\\Docs\\tablefix.fm");
  F_ObjHandleT third = F_ApiGetId(first, tablesOf(first)[2], FP_Element);
  FixTableBottomRulings(first, third, 0);
  EXPECT_EQ(alerts(), Items{});
  EXPECT_EQ(lastRowRulings(first), (std::vector<Items>{{""}, {"", ""}, {k}, {""}, {""}}));
  for (F_ObjHandleT h : {first, second, book}) F_ApiClose(h, FF_CLOSE_MODIFIED);
}

TEST_F(TableFixes, FirstBodyRowBecomesAHeadingRow) {
  F_ObjHandleT doc = openFile("C:\\Docs\\tablefix.fm");
  std::vector<F_ObjHandleT> tables = tablesOf(doc);
  // Whole cells selected leave the element selection empty (the library reads
  // the cells of such a selection instead), so the command finds no table there:
  // it wants an insertion point or text in a cell.
  ASSERT_EQ(fdk::host::userSelectCells(F_ApiGetId(doc, tables[1], FP_Element), 0, 1, 0, 1), "");
  ASSERT_TRUE(fdk::host::runCommand(BK_CMD_MAKE_HEADING_ROW));
  EXPECT_TRUE(alerted("No table detected in hierarchy. Cannot continue"));
  EXPECT_EQ(F_ApiGetId(doc, tables[1], FP_TblHeadingElement), 0u);
  fdk::host::transcript().clear();
  // In the second table (two body rows, no heading): select text in cell b2.
  F_ObjHandleT secondRow = F_ApiGetId(doc, F_ApiGetId(doc, tables[1], FP_FirstRowInTbl), FP_NextRowInTbl);
  F_ObjHandleT pgf = F_ApiGetId(
      doc, F_ApiGetId(doc, F_ApiGetId(doc, secondRow, FP_FirstCellInRow), FP_NextCellInRow), FP_FirstPgf);
  F_TextRangeT at{{pgf, 1}, {pgf, 1}};
  F_ApiSetTextRange(doc, doc, FP_TextSelection, &at);
  ASSERT_TRUE(fdk::host::runCommand(BK_CMD_MAKE_HEADING_ROW));
  EXPECT_EQ(alerts(), Items{});
  doc = saveAndReopen(doc, "C:\\Docs\\tablefix.fm");
  F_ObjHandleT table = tablesOf(doc)[1];
  F_ObjHandleT heading = F_ApiGetId(doc, table, FP_TblHeadingElement);
  ASSERT_NE(heading, 0u);
  F_ObjHandleT headRow = F_ApiGetId(doc, heading, FP_FirstChildElement);
  EXPECT_EQ(F_ApiGetId(doc, headRow, FP_NextSiblingElement), 0u);  // the empty row added on the way is gone
  std::vector<IntT> types;
  for (F_ObjHandleT r = F_ApiGetId(doc, table, FP_FirstRowInTbl); r; r = F_ApiGetId(doc, r, FP_NextRowInTbl))
    types.push_back(F_ApiGetInt(doc, r, FP_RowType));
  EXPECT_EQ(types, (std::vector<IntT>{0, 1}));
  F_ObjHandleT firstHeadCell = F_ApiGetId(doc, headRow, FP_FirstChildElement);
  EXPECT_EQ(takeString(F_ApiGetString(doc, F_ApiGetId(doc, firstHeadCell, FP_ElementDef), FP_Name)), "th");
  F_ObjHandleT headCell = F_ApiGetId(doc, F_ApiGetId(doc, table, FP_FirstRowInTbl), FP_FirstCellInRow);
  F_TextRangeT text{{F_ApiGetId(doc, headCell, FP_FirstPgf), 0},
                    {F_ApiGetId(doc, headCell, FP_FirstPgf), FV_OBJ_END_OFFSET}};
  F_TextItemsT items = F_ApiGetTextForRange(doc, &text, FTI_String);
  ASSERT_EQ(items.len, 1u);
  EXPECT_STREQ(items.val[0].u.sdata, "a1");
  F_ApiDeallocateTextItems(&items);

  // A table whose body has one row is left as it is.
  F_ObjHandleT only = F_ApiGetId(doc, F_ApiGetId(doc, tablesOf(doc)[0], FP_FirstRowInTbl), FP_FirstCellInRow);
  F_TextRangeT inOnly{{F_ApiGetId(doc, only, FP_FirstPgf), 0}, {F_ApiGetId(doc, only, FP_FirstPgf), 0}};
  F_ApiSetTextRange(doc, doc, FP_TextSelection, &inOnly);
  ASSERT_TRUE(fdk::host::runCommand(BK_CMD_MAKE_HEADING_ROW));
  EXPECT_TRUE(alerted("only one row"));
  EXPECT_EQ(F_ApiGetId(doc, tablesOf(doc)[0], FP_TblHeadingElement), 0u);
  // Outside any table, or without a document: refused.
  F_TextRangeT outside{{F_ApiGetId(0, doc, FP_FirstPgfInDoc), 0}, {F_ApiGetId(0, doc, FP_FirstPgfInDoc), 0}};
  F_ApiSetTextRange(doc, doc, FP_TextSelection, &outside);
  ASSERT_TRUE(fdk::host::runCommand(BK_CMD_MAKE_HEADING_ROW));
  EXPECT_TRUE(alerted("No table detected in hierarchy. Cannot continue"));
  F_ApiClose(doc, FF_CLOSE_MODIFIED);
  ASSERT_TRUE(fdk::host::runCommand(BK_CMD_MAKE_HEADING_ROW));
  EXPECT_TRUE(alerted("No active document. Cannot continue."));
}

TEST_F(TableFixes, AHeadingRowThatCannotBeMadeLosesNothing) {
  // The host runs out of object handles at every step in turn: the row's text
  // is then either in the heading or still in the body, once, and the table
  // has its two rows.
  bool everMoved = false, everRefused = false;
  for (long handles = 0; handles < 40; ++handles) {
    SCOPED_TRACE(handles);
    F_ObjHandleT doc = openFile("C:\\Docs\\tablefix.fm");
    F_ObjHandleT table = tablesOf(doc)[1];
    F_ObjHandleT cell = F_ApiGetId(doc, F_ApiGetId(doc, table, FP_FirstRowInTbl), FP_FirstCellInRow);
    F_TextRangeT at{{F_ApiGetId(doc, cell, FP_FirstPgf), 0}, {F_ApiGetId(doc, cell, FP_FirstPgf), 0}};
    F_ApiSetTextRange(doc, doc, FP_TextSelection, &at);
    fdk::host::limitHandles(handles);
    MakeHeadingRow();
    fdk::host::limitHandles(-1);
    Items firstCells;
    std::vector<IntT> types;
    for (F_ObjHandleT r = F_ApiGetId(doc, table, FP_FirstRowInTbl); r;
         r = F_ApiGetId(doc, r, FP_NextRowInTbl)) {
      types.push_back(F_ApiGetInt(doc, r, FP_RowType));
      F_ObjHandleT first = F_ApiGetId(doc, F_ApiGetId(doc, r, FP_FirstCellInRow), FP_FirstPgf);
      F_TextRangeT text{{first, 0}, {first, FV_OBJ_END_OFFSET}};
      F_TextItemsT items = F_ApiGetTextForRange(doc, &text, FTI_String);
      firstCells.push_back(items.len ? items.val[0].u.sdata : "");
      F_ApiDeallocateTextItems(&items);
    }
    bool moved = types == std::vector<IntT>{0, 1};
    EXPECT_TRUE(moved || types == (std::vector<IntT>{1, 1})) << types.size();
    EXPECT_EQ(firstCells, (Items{"a1", "a2"}));
    EXPECT_EQ(alerted("Nothing was changed."), !moved);
    (moved ? everMoved : everRefused) = true;
    fdk::host::transcript().clear();
    F_ApiClose(doc, FF_CLOSE_MODIFIED);
  }
  EXPECT_TRUE(everMoved);
  EXPECT_TRUE(everRefused);
}

}  // namespace
