// The library's table routines: finding tables by title, tag and cell text,
// the user's table selection, rows by type and position, cell texts read and
// written, rows added, and paragraph texts cut on a character boundary.
#include <string>
#include <vector>

#include "hb_paragraphs.h"
#include "hb_tables.h"
#include "library_fixture.h"

namespace {

using Items = std::vector<std::string>;

class TableRoutines : public TablesDocTest {
 protected:
  // Put the insertion point at an offset of a paragraph.
  void placeCursor(F_ObjHandleT pgf, IntT offset) {
    F_TextRangeT at{{pgf, offset}, {pgf, offset}};
    F_ApiSetTextRange(doc, doc, FP_TextSelection, &at);
  }
  std::vector<UIntT> cellsOfRow(F_ObjHandleT row) {
    std::vector<UIntT> cells;
    for (F_ObjHandleT c = cellOf(row, 0); c; c = F_ApiGetId(doc, c, FP_NextCellInRow)) cells.push_back(c);
    return cells;
  }
};

TEST_F(TableRoutines, PgfTextIsCutOnACharacterBoundary) {
  F_ObjHandleT title = F_ApiGetId(doc, table1, FP_FirstPgf);  // "Sizés of parts": é is two bytes
  struct Case {
    IntT max;
    const char *text;
  } cases[] = {{-1, "Sizés of parts"}, {3, "Siz"}, {4, "Siz"}, {5, "Sizé"}, {0, ""}, {100, "Sizés of parts"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.max);
    EXPECT_EQ(takeString(hb_GetPgfText(doc, title, c.max, 0, 0)), c.text);
  }
  // A line end counts as "\n" only when asked.
  EXPECT_EQ(takeString(hb_GetPgfText(doc, pgfOf(before), -1, 1, 0)), "Before\n");
  EXPECT_EQ(takeString(hb_GetPgfText(doc, pgfOf(before), -1, 0, 0)), "Before");
  EXPECT_EQ(takeString(hb_GetPgfText(0, pgfOf(before), -1, 0, 0)), "");
}

TEST_F(TableRoutines, TablesAreFoundByTitleTagAndCellText) {
  struct Case {
    const char *title, *tag;
    IntT caseSensitive;
    F_ObjHandleT want;
  } cases[] = {
      {"Sizés of parts", "", 1, table1},
      {"sizés OF parts", "", 0, table1},
      {"sizés OF parts", "", 1, 0},
      {"", "plain", 0, table2},
      {"", "plain", 1, 0},
      {"Sizés of parts", "Plain", 0, 0},
      {"", "", 0, 0},  // no criterion: nothing is searched
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.title) + "/" + c.tag);
    EXPECT_EQ(hb_FindTable(doc, c.title, c.tag, c.caseSensitive), c.want);
  }
  EXPECT_EQ(hb_FindTable(0, "Sizés of parts", "", 0), 0u);
  // A title longer than the compared length is compared by its first bytes,
  // and a cut never leaves half a character to compare.
  F_ApiSetString(doc, table2, FP_TblTag, "Normal_Title");
  EXPECT_EQ(takeStrings(hb_GetTableTitlesByTag(doc, "normal_title", 0)), (Items{"Sizés of parts"}));
  EXPECT_EQ(takeStrings(hb_GetTableTitlesByTag(doc, "", 0)), Items{});

  F_ObjHandleT row = 99;
  EXPECT_EQ(hb_FindTableByCellText(doc, "B2", 2, "", 0, &row), table1);
  EXPECT_EQ(row, rowsOf(table1)[2]);
  EXPECT_EQ(hb_FindTableByCellText(doc, "b2", 1, "", 0, &row), 0u);  // only the first column
  EXPECT_EQ(row, 0u);
  EXPECT_EQ(hb_FindTableByCellText(doc, "only", 0, "Normal_Title", 1, nullptr), table2);
  EXPECT_EQ(hb_FindTableByCellText(doc, "only", 0, "Plain", 1, nullptr), 0u);

  EXPECT_EQ(hb_FindTableInPgf(doc, pgfOf(seeHere)), table2);
  EXPECT_EQ(hb_FindTableInPgf(doc, pgfOf(before)), table1);
  EXPECT_EQ(hb_FindTableInPgf(doc, pgfOf(child(chapter, 0))), 0u);
}

TEST_F(TableRoutines, LongTitlesCompareByTheirFirstBytes) {
  // 99 ASCII bytes and then "é": the 100-byte cut falls inside the "é".
  std::string title(99, 'x');
  F_ObjHandleT pgf = F_ApiGetId(doc, table1, FP_FirstPgf);
  ASSERT_EQ(hb_ReplacePgfText(doc, pgf, (title + "é and more").c_str(), 0), 1);
  EXPECT_EQ(hb_FindTable(doc, title.c_str(), "", 1), table1);
  EXPECT_EQ(takeStrings(hb_GetTableTitlesByTag(doc, "Normal_Title", 1)), (Items{title}));
}

TEST_F(TableRoutines, RowsByTypeAndPosition) {
  std::vector<F_ObjHandleT> rows = rowsOf(table1);  // heading, body a1, body a2
  struct Case {
    IntT n, type;
    F_ObjHandleT want;
  } nth[] = {{1, FV_RowBody, rows[1]},    {2, FV_RowBody, rows[2]}, {3, FV_RowBody, 0},
             {1, FV_RowHeading, rows[0]}, {3, -1, rows[2]},         {0, -1, 0}};
  for (const auto &c : nth) {
    SCOPED_TRACE(std::to_string(c.n) + " of " + std::to_string(c.type));
    EXPECT_EQ(hb_GetNthRowOfType(doc, table1, c.n, c.type), c.want);
  }
  struct Position {
    F_ObjHandleT row;
    IntT type, want;
  } positions[] = {
      {rows[2], FV_RowBody, 2}, {rows[2], -1, 3}, {rows[0], FV_RowBody, 0}, {rows[0], FV_RowHeading, 1}};
  for (const auto &c : positions) EXPECT_EQ(hb_GetRowPositionOfType(doc, c.row, c.type), c.want);
  EXPECT_EQ(hb_GetLastCellOfRow(doc, rows[1], 0), cellOf(rows[1], 1));
  EXPECT_EQ(hb_GetLastCellOfRow(doc, 0, cellOf(rows[2], 0)), cellOf(rows[2], 1));
  EXPECT_EQ(hb_GetLastCellOfRow(doc, table1, 0), 0u);
  EXPECT_EQ(hb_CountCellsInRow(doc, F_ApiGetId(doc, rows[1], FP_Element), 0), 2);
  EXPECT_EQ(hb_CountCellsInRow(doc, 0, rowsOf(table2)[0]), 1);
}

TEST_F(TableRoutines, CellsAreFoundAndRead) {
  std::vector<F_ObjHandleT> rows = rowsOf(table1);
  F_ObjHandleT b1 = cellOf(rows[1], 1), bodyElement = F_ApiGetId(doc, table1, FP_TblBodyElement);
  struct Case {
    const char *what;
    F_ObjHandleT table, tableElement, row, rowElement, cellElement;
    IntT rowNumber, cellNumber;
    F_ObjHandleT want;
  } cases[] = {
      {"a cell element first", table2, 0, 0, 0, F_ApiGetId(doc, b1, FP_Element), 9, 9, b1},
      {"body row and cell numbers", table1, 0, 0, 0, 0, 1, 2, b1},
      {"through the table element", 0, tableElement1, 0, 0, 0, 2, 1, cellOf(rows[2], 0)},
      {"a row element", table1, 0, 0, child(bodyElement, 0), 0, 0, 0, cellOf(rows[1], 0)},
      {"a row without a table", 0, 0, rows[1], 0, 0, 0, 1, 0},
      {"a row element without a table", 0, 0, 0, child(bodyElement, 0), 0, 0, 1, 0},
      {"past the last cell", table1, 0, 0, 0, 0, 1, 3, 0},
      {"past the last body row", table1, 0, 0, 0, 0, 3, 1, 0},
      {"no table", 0, 0, 0, 0, 0, 1, 1, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(hb_GetCell(doc, c.table, c.tableElement, c.row, c.rowElement, c.cellElement, c.rowNumber,
                         c.cellNumber),
              c.want);
  }
  EXPECT_EQ(takeString(hb_GetCellText(doc, rows[2], 2, 0, 0, 0)), "b2");
  EXPECT_EQ(takeString(hb_GetCellText(doc, rows[2], 2, b1, 0, 0)), "b1");  // a given cell comes first
  EXPECT_EQ(takeString(hb_GetCellText(doc, rows[2], 3, 0, 0, 0)), "");
  EXPECT_EQ(hb_FindTableRowByCellText(doc, table1, 1, "A2", 0, FV_RowBody), rows[2]);
  EXPECT_EQ(hb_FindTableRowByCellText(doc, table1, 1, "A2", 1, FV_RowBody), 0u);
  EXPECT_EQ(hb_FindTableRowByCellText(doc, table1, 2, "size", 0, FV_RowBody), 0u);
  EXPECT_EQ(hb_FindTableRowByCellText(doc, table1, 2, "size", 0, -1), rows[0]);
}

TEST_F(TableRoutines, CellParagraphsAreListedAndJoined) {
  // A cell of three paragraphs: a text, an empty one and a text with blanks.
  writeFile("C:\\cells.fm",
            "<fm-document version=\"1\"><element-definitions>"
            "<element-definition name=\"Table\" type=\"8\"/><element-definition name=\"Row\" type=\"13\"/>"
            "<element-definition name=\"Cell\" type=\"14\"/><element-definition name=\"P\" type=\"1\"/>"
            "</element-definitions><flow name=\"A\" main=\"yes\"><element tag=\"Table\"><element tag=\"Row\">"
            "<element tag=\"Cell\"><element tag=\"P\"><text>one</text></element><element tag=\"P\"/>"
            "<element tag=\"P\"><text> two </text></element></element></element></element></flow>"
            "</fm-document>");
  F_ObjHandleT cells = openFile("C:\\cells.fm");
  F_ObjHandleT table = F_ApiGetId(0, cells, FP_FirstTblInDoc);
  F_ObjHandleT row = F_ApiGetId(cells, table, FP_FirstRowInTbl),
               cell = F_ApiGetId(cells, row, FP_FirstCellInRow);
  struct Case {
    IntT keepEmpty, trim;
    Items texts;
    const char *joined;
  } cases[] = {{0, 1, {"one", "two"}, "one\ntwo"},
               {1, 1, {"one", "", "two"}, "one\n\ntwo"},
               {0, 0, {"one", " two "}, "one\n two "}};
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.keepEmpty) + std::to_string(c.trim));
    EXPECT_EQ(takeStrings(hb_GetCellPgfTexts(cells, row, 1, 0, 0, c.keepEmpty, c.trim)), c.texts);
    EXPECT_EQ(takeString(hb_GetCellTextJoined(cells, 0, 0, cell, 0, c.keepEmpty, c.trim)), c.joined);
  }
  // The row and number win over a given cell; walking past the last cell gives none.
  EXPECT_EQ(takeStrings(hb_GetCellPgfTexts(cells, row, 2, cell, 0, 0, 1)), Items{});
  EXPECT_EQ(takeStrings(hb_GetCellPgfTexts(cells, 0, 0, 0, F_ApiGetId(cells, cell, FP_Element), 0, 1)),
            (Items{"one", "two"}));
  F_ApiClose(cells, FF_CLOSE_MODIFIED);
}

TEST_F(TableRoutines, CellsAreWrittenAndClearedAndRowsAdded) {
  std::vector<F_ObjHandleT> rows = rowsOf(table1);
  // Row and cell numbers count over all rows: row 1 is the heading row.
  F_ObjHandleT pgf = hb_SetCellText(doc, table1, 0, 1, 2, "Width", 0);
  EXPECT_EQ(pgf, F_ApiGetId(doc, cellOf(rows[0], 1), FP_FirstPgf));
  EXPECT_EQ(takeString(hb_GetCellText(doc, rows[0], 2, 0, 0, 0)), "Width");
  EXPECT_NE(hb_SetCellText(doc, 0, cellOf(rows[2], 0), 0, 0, "", 42), 0u);
  EXPECT_EQ(takeString(hb_GetCellText(doc, rows[2], 1, 0, 0, 0)), "42");
  EXPECT_EQ(hb_SetCellText(doc, table1, 0, 4, 1, "x", 0), 0u);
  EXPECT_EQ(hb_ClearCell(doc, table1, 0, 0, 2, 2), cellOf(rows[2], 1));
  EXPECT_EQ(takeString(hb_GetCellText(doc, rows[2], 2, 0, 0, 0)), "");

  struct Case {
    const char *what;
    IntT atTop, count;
    size_t rowsAfter;
    IntT resultIndex;  // the row returned, among the rows afterwards (-1: none)
  } cases[] = {{"one at the end", 0, 1, 4, 3}, {"two on top", 1, 2, 6, 0}, {"none", 0, 0, 6, -1}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    F_ObjHandleT got = hb_AddTableRows(doc, table1, c.atTop, c.count);
    std::vector<F_ObjHandleT> now = rowsOf(table1);
    EXPECT_EQ(now.size(), c.rowsAfter);
    EXPECT_EQ(got, c.resultIndex < 0 ? 0u : now[static_cast<size_t>(c.resultIndex)]);
  }
  // A new row's empty cell takes text.
  F_ObjHandleT last = F_ApiGetId(doc, table1, FP_LastRowInTbl);
  EXPECT_NE(hb_SetCellText(doc, 0, cellOf(last, 0), 0, 0, "new", 0), 0u);
  EXPECT_EQ(takeString(hb_GetCellText(doc, last, 1, 0, 0, 0)), "new");
  EXPECT_EQ(hb_AddTableRows(0, table1, 0, 1), 0u);
}

TEST_F(TableRoutines, SelectionsGiveTablesRowsAndCells) {
  std::vector<F_ObjHandleT> rows = rowsOf(table1);
  // No selection at all: nothing.
  EXPECT_EQ(takeUInts(hb_GetSelectedCells(doc, 0)), std::vector<UIntT>{});
  IntT count = 9;
  EXPECT_EQ(takeUInts(hb_GetSelectedCellsEx(doc, 0, 1, &count)), std::vector<UIntT>{});
  EXPECT_EQ(count, 0);

  // The insertion point in a cell: that cell, its row and table.
  F_ObjHandleT b1 = cellOf(rows[1], 1);
  placeCursor(F_ApiGetId(doc, b1, FP_FirstPgf), 1);
  EXPECT_EQ(hb_GetSelectedTableObject(doc, 1, FO_Cell), b1);
  EXPECT_EQ(hb_GetSelectedTableObject(doc, 1, FO_Row), rows[1]);
  EXPECT_EQ(hb_GetSelectedTableObject(doc, 1, FO_Tbl), table1);
  EXPECT_EQ(hb_GetSelectedTableObject(doc, 1, FO_Pgf), 0u);
  EXPECT_EQ(hb_GetSelectedTableObject(doc, 0, FO_Tbl), 0u);
  EXPECT_EQ(takeUInts(hb_GetSelectedCellsEx(doc, 0, 1, &count)), std::vector<UIntT>{b1});
  EXPECT_EQ(count, 1);
  EXPECT_EQ(takeUInts(hb_GetSelectedColumnNumbers(doc, 0, 1, &count)), std::vector<UIntT>{2});
  // In a paragraph that anchors a table: that table, with no row or cell.
  placeCursor(pgfOf(seeHere), 2);
  EXPECT_EQ(hb_GetSelectedTableObject(doc, 1, FO_Tbl), table2);
  EXPECT_EQ(hb_GetSelectedTableObject(doc, 1, FO_Cell), 0u);
  placeCursor(pgfOf(seeHere), 5);  // past the anchor
  EXPECT_EQ(hb_GetSelectedTableObject(doc, 1, FO_Tbl), 0u);

  // A text selection over both anchors: both tables, whole.
  F_TextRangeT both{{pgfOf(before), 0}, {pgfOf(seeHere), FV_OBJ_END_OFFSET}};
  F_ApiSetTextRange(doc, doc, FP_TextSelection, &both);
  F_UIntsT tables = {0, nullptr};
  EXPECT_EQ(hb_GetTablesInSelection(doc, &tables, 0), table1);
  EXPECT_EQ(takeUInts(tables), (std::vector<UIntT>{table1, table2}));
  std::vector<UIntT> all = cellsOfRow(rows[0]);
  for (size_t r = 1; r < rows.size(); ++r)
    for (UIntT c : cellsOfRow(rows[r])) all.push_back(c);
  for (UIntT c : cellsOfRow(rowsOf(table2)[0])) all.push_back(c);
  EXPECT_EQ(takeUInts(hb_GetSelectedCellsEx(doc, 1, 0, &count)), all);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(hb_GetTablesInSelection(doc, nullptr, 1), 0u);  // the insertion flag needs a list

  // A cell selection: the cells of the selected rows and columns, none of a
  // row below the bottom selected one.
  struct Selection {
    const char *what;
    int top, bottom;
    F_ObjHandleT topCell;
    std::vector<UIntT> cells;
  } selections[] = {
      {"down to the last row", 1, 2, b1, {b1, cellOf(rows[2], 1)}},
      {"the top rows", 0, 1, cellOf(rows[0], 1), {cellOf(rows[0], 1), b1}},
  };
  for (const Selection &s : selections) {
    SCOPED_TRACE(s.what);
    ASSERT_TRUE(fdk::host::selectCells(doc, table1, s.top, s.bottom, 1, 1));
    EXPECT_EQ(hb_GetSelectedTableObject(doc, 0, FO_Cell), s.topCell);
    EXPECT_EQ(takeUInts(hb_GetSelectedCells(doc, 0)), s.cells);
    EXPECT_EQ(takeUInts(hb_GetSelectedCellsEx(doc, 0, 0, &count)), s.cells);
    EXPECT_EQ(takeUInts(hb_GetSelectedColumnNumbers(doc, 0, 0, &count)), std::vector<UIntT>{2});
    EXPECT_EQ(count, 1);
  }
}

}  // namespace
