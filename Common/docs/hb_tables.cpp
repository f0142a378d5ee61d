/*
 * Tables: finding tables by their title or the text of a cell, reading the
 * user's table selection, finding the table, row or cell around a paragraph or
 * an element, and counting rows by type. Cell text and row edits are in
 * hb_cells.cpp.
 */
#include "hb_tables.h"

#include <climits>
#include <vector>

#include "hb_lists.h"
#include "hb_paragraphs.h"
#include "hb_strings.h"

/* ---------------------------------------------------------------- finding */

/*
 * Return 1 when `have` equals `want` (byte for byte, or ignoring case without
 * `caseSensitive`) or `want` is empty, else 0.
 */
static IntT criterionMatches(ConStringT have, ConStringT want, IntT caseSensitive) {
  if (hb_StrIsEmpty(want)) return 1;
  return caseSensitive ? hb_StrEqual(have, want) : hb_StrIEqual(have, want);
}

/*
 * Return a new string with the text that table searches compare for a title or
 * cell: its first paragraph's text cut to hb_TABLE_TEXT_MAX bytes (never inside
 * a character). The caller releases it with hb_StrFree.
 */
static StringT searchText(F_ObjHandleT doc, F_ObjHandleT holder) {
  return hb_GetPgfText(doc, F_ApiGetId(doc, holder, FP_FirstPgf), hb_TABLE_TEXT_MAX, 0, 0);
}

/* Return 1 when the table's format tag matches `tag` (empty: any), else 0. */
static IntT tagMatches(F_ObjHandleT doc, F_ObjHandleT table, ConStringT tag, IntT caseSensitive) {
  if (hb_StrIsEmpty(tag)) return 1;
  StringT have = F_ApiGetString(doc, table, FP_TblTag);
  IntT same = criterionMatches(have, tag, caseSensitive);
  hb_StrFree(&have);
  return same;
}

/*
 * Return the first table of the document whose title text equals `title` and
 * whose format tag equals `tag`; an empty criterion matches any table. 0 when
 * none matches, for document 0, and when both criteria are empty.
 */
F_ObjHandleT hb_FindTable(F_ObjHandleT doc, ConStringT title, ConStringT tag, IntT caseSensitive) {
  if (!doc || (hb_StrIsEmpty(title) && hb_StrIsEmpty(tag))) return 0;
  for (F_ObjHandleT t = F_ApiGetId(0, doc, FP_FirstTblInDoc); t; t = F_ApiGetId(doc, t, FP_NextTblInDoc)) {
    if (!tagMatches(doc, t, tag, caseSensitive)) continue;
    StringT text = searchText(doc, t);
    IntT same = criterionMatches(text, title, caseSensitive);
    hb_StrFree(&text);
    if (same) return t;
  }
  return 0;
}

/*
 * Return a new list of the title texts of the tables whose format tag equals
 * `tag`, in document order, empty titles left out. Empty for document 0 or an
 * empty tag. The caller releases it with hb_StringsFree.
 */
F_StringsT hb_GetTableTitlesByTag(F_ObjHandleT doc, ConStringT tag, IntT caseSensitive) {
  F_StringsT titles = {0, nullptr};
  if (!doc || hb_StrIsEmpty(tag)) return titles;
  for (F_ObjHandleT t = F_ApiGetId(0, doc, FP_FirstTblInDoc); t; t = F_ApiGetId(doc, t, FP_NextTblInDoc)) {
    if (!tagMatches(doc, t, tag, caseSensitive)) continue;
    StringT text = searchText(doc, t);
    if (!hb_StrIsEmpty(text)) hb_StringsAppend(&titles, text);
    hb_StrFree(&text);
  }
  return titles;
}

/*
 * Return the first table, in document order and among those whose format tag
 * equals `tag` (empty: any), with a cell whose first paragraph's text equals
 * `text`; only cells of `column` (from 1) count when it is above 0. OUT: `row`
 * (optional) gets that cell's row, 0 when no table is found. 0 when none.
 */
F_ObjHandleT hb_FindTableByCellText(F_ObjHandleT doc, ConStringT text, IntT column, ConStringT tag,
                                    IntT caseSensitive, F_ObjHandleT *row) {
  if (row) *row = 0;
  if (!doc) return 0;
  ConStringT wanted = text ? text : "";
  for (F_ObjHandleT t = F_ApiGetId(0, doc, FP_FirstTblInDoc); t; t = F_ApiGetId(doc, t, FP_NextTblInDoc)) {
    if (!tagMatches(doc, t, tag, caseSensitive)) continue;
    for (F_ObjHandleT r = F_ApiGetId(doc, t, FP_FirstRowInTbl); r; r = F_ApiGetId(doc, r, FP_NextRowInTbl)) {
      for (F_ObjHandleT c = F_ApiGetId(doc, r, FP_FirstCellInRow); c;
           c = F_ApiGetId(doc, c, FP_NextCellInRow)) {
        if (column > 0 && F_ApiGetInt(doc, c, FP_CellColNum) != column - 1) continue;
        StringT have = searchText(doc, c);
        IntT same = caseSensitive ? hb_StrEqual(have, wanted) : hb_StrIEqual(have, wanted);
        hb_StrFree(&have);
        if (!same) continue;
        if (row) *row = r;
        return t;
      }
    }
  }
  return 0;
}

/*
 * Return the first table of the document (in the document's table order) whose
 * anchor lies in the paragraph `pgf`; 0 when none.
 */
F_ObjHandleT hb_FindTableInPgf(F_ObjHandleT doc, F_ObjHandleT pgf) {
  if (!doc || !pgf) return 0;
  for (F_ObjHandleT t = F_ApiGetId(0, doc, FP_FirstTblInDoc); t; t = F_ApiGetId(doc, t, FP_NextTblInDoc))
    if (F_ApiGetTextLoc(doc, t, FP_AnchorLocation).objId == pgf) return t;
  return 0;
}

/* ---------------------------------------------------------------- selections */

/*
 * Return a new list of the selected cells of `table` (0: the document's
 * selected table), row by row from the top selected row to the bottom one, each
 * row's cells whose column lies between the left and right selected columns.
 * Empty without a table or a selection in it.
 */
F_UIntsT hb_GetSelectedCells(F_ObjHandleT doc, F_ObjHandleT table) {
  F_UIntsT cells = {0, nullptr};
  if (!table && doc) table = F_ApiGetId(0, doc, FP_SelectedTbl);
  if (!doc || !table) return cells;
  F_ObjHandleT top = F_ApiGetId(doc, table, FP_TopRowSelection);
  F_ObjHandleT bottom = F_ApiGetId(doc, table, FP_BottomRowSelection);
  IntT left = F_ApiGetInt(doc, table, FP_LeftColNum);
  IntT right = F_ApiGetInt(doc, table, FP_RightColNum);
  for (F_ObjHandleT row = top; row; row = F_ApiGetId(doc, row, FP_NextRowInTbl)) {
    for (F_ObjHandleT cell = F_ApiGetId(doc, row, FP_FirstCellInRow); cell;
         cell = F_ApiGetId(doc, cell, FP_NextCellInRow)) {
      IntT column = F_ApiGetInt(doc, cell, FP_CellColNum);
      if (column >= left && column <= right) hb_UIntsPush(&cells, cell);
    }
    if (row == bottom) break;
  }
  return cells;
}

/*
 * Return the table object of `kind` (FO_Cell, FO_Row, any other: FO_Tbl) that
 * encloses a paragraph or an element. A paragraph's cell is its text object;
 * an element is climbed through its parents, itself first, to the first cell,
 * row or table element, whose object is the answer. 0 for document or object
 * 0, for any other kind of object, and when nothing encloses it.
 */
F_ObjHandleT hb_GetEnclosingTableObject(F_ObjHandleT doc, F_ObjHandleT object, IntT kind) {
  if (!doc || !object) return 0;
  if (FO_KindOf(object) == FO_Pgf) {
    F_ObjHandleT cell = F_ApiGetId(doc, object, FP_InTextObj);
    if (!cell || FO_KindOf(cell) != FO_Cell) return 0;
    if (kind == FO_Cell) return cell;
    F_ObjHandleT row = F_ApiGetId(doc, cell, FP_CellRow);
    if (kind == FO_Row) return row;
    return row ? F_ApiGetId(doc, row, FP_RowTbl) : 0;
  }
  if (FO_KindOf(object) != FO_Element) return 0;
  IntT wanted = kind == FO_Cell ? FV_ElemTableCell : kind == FO_Row ? FV_ElemTableRow : FV_ElemTable;
  for (F_ObjHandleT e = object; e; e = F_ApiGetId(doc, e, FP_ParentElement))
    if (F_ApiGetInt(doc, e, FP_ElementType) == wanted) return F_ApiGetId(doc, e, FP_Object);
  return 0;
}

/*
 * Return the first table anchored in the text from `loc` to the end of its
 * paragraph, or 0.
 */
static F_ObjHandleT firstAnchoredTable(F_ObjHandleT doc, const F_TextRangeT &range) {
  F_TextItemsT items = F_ApiGetTextForRange(doc, &range, FTI_TblAnchor);
  F_ObjHandleT table = 0;
  for (UIntT i = 0; i < items.len && !table; ++i)
    if (items.val[i].dataType == FTI_TblAnchor) table = items.val[i].u.idata;
  F_ApiDeallocateTextItems(&items);
  return table;
}

/*
 * Return where the selected anchored frame is anchored (the frame selected, or
 * the frame that holds the selected graphic); all zero when none is selected.
 */
static F_TextLocT selectedFrameAnchor(F_ObjHandleT doc) {
  F_ObjHandleT first = F_ApiGetId(0, doc, FP_FirstSelectedGraphicInDoc);
  F_ObjHandleT frame = FO_KindOf(first) == FO_AFrame ? first
                       : first                       ? F_ApiGetId(doc, first, FP_FrameParent)
                                                     : 0;
  if (!frame || FO_KindOf(frame) != FO_AFrame) return F_TextLocT{0, 0};
  return F_ApiGetTextLoc(doc, frame, FP_AnchorLocation);
}

/*
 * Return the selected table (kind FO_Tbl), row (FO_Row) or cell (FO_Cell).
 * With `insertion`, the insertion point (or the anchor of the selected anchored
 * frame) decides: in a cell, that cell, its row and its table; elsewhere the
 * first table anchored from there on (no row or cell). Without it, or when
 * there is no insertion point, the document's cell selection decides: its
 * table, top selected row and that row's cell in the left selected column. 0
 * when the object asked for is not found, for any other kind and document 0.
 */
F_ObjHandleT hb_GetSelectedTableObject(F_ObjHandleT doc, IntT insertion, IntT kind) {
  if (!doc) return 0;
  F_ObjHandleT table = 0, row = 0, cell = 0;
  F_TextLocT loc{0, 0};
  if (insertion) {
    loc = F_ApiGetTextRange(doc, doc, FP_TextSelection).beg;
    if (!loc.objId) loc = selectedFrameAnchor(doc);
  }
  if (insertion && loc.objId) {
    F_ObjHandleT holder = F_ApiGetId(doc, loc.objId, FP_InTextObj);
    if (FO_KindOf(holder) == FO_Cell) {
      cell = holder;
      row = F_ApiGetId(doc, cell, FP_CellRow);
      table = row ? F_ApiGetId(doc, row, FP_RowTbl) : 0;
    } else {
      table = firstAnchoredTable(doc, F_TextRangeT{loc, {loc.objId, FV_OBJ_END_OFFSET}});
    }
  } else {
    table = F_ApiGetId(0, doc, FP_SelectedTbl);
    row = table ? F_ApiGetId(doc, table, FP_TopRowSelection) : 0;
    cell = row ? hb_GetCell(doc, table, 0, row, 0, 0, 0, F_ApiGetInt(doc, table, FP_LeftColNum) + 1) : 0;
  }
  switch (kind) {
    case FO_Tbl:
      return table;
    case FO_Row:
      return row;
    case FO_Cell:
      return cell;
    default:
      return 0;
  }
}

/*
 * Return the first table anchored in the document's text selection (document
 * 0: the active one), after filling `tables` (emptied first; optional without
 * `insertion`) with every such table in order. When none is found and
 * `insertion` is set, the table at the insertion point is the one. 0 when there
 * is none, and when `insertion` is set without a list.
 */
F_ObjHandleT hb_GetTablesInSelection(F_ObjHandleT doc, F_UIntsT *tables, IntT insertion) {
  if (!doc) doc = F_ApiGetId(0, 0, FP_ActiveDoc);
  if (tables) hb_UIntsFree(tables);
  if (!doc || (insertion && !tables)) return 0;
  F_ObjHandleT first = 0;
  F_TextRangeT selection = F_ApiGetTextRange(doc, doc, FP_TextSelection);
  if (selection.beg.objId) {
    F_TextItemsT items = F_ApiGetTextForRange(doc, &selection, FTI_TblAnchor);
    for (UIntT i = 0; i < items.len; ++i) {
      if (items.val[i].dataType != FTI_TblAnchor) continue;
      if (!first) first = items.val[i].u.idata;
      if (tables) hb_UIntsPush(tables, items.val[i].u.idata);
    }
    F_ApiDeallocateTextItems(&items);
  }
  if (!first && insertion && (first = hb_GetSelectedTableObject(doc, 1, FO_Tbl))) hb_UIntsPush(tables, first);
  return first;
}

/* A range of cells of one table: its rows from `top` to `bottom`, its columns
 * (from 0) from `left` to `right`. */
struct CellRange {
  F_ObjHandleT table, top, bottom;
  IntT left, right;
};

/*
 * Return a new list of the selected cells, row by row. With `wholeTables`, every
 * cell of the tables in the text selection (hb_GetTablesInSelection); else the
 * cell selection of the selected table, or, when no cell is selected, the cell
 * at the insertion point. Document 0 means the active one. OUT: `count`
 * (optional) gets the number of tables (at least 1 when any), 0 when none. The
 * caller releases the list with hb_UIntsFree.
 */
F_UIntsT hb_GetSelectedCellsEx(F_ObjHandleT doc, IntT wholeTables, IntT insertion, IntT *count) {
  F_UIntsT cells = {0, nullptr};
  if (count) *count = 0;
  if (!doc) doc = F_ApiGetId(0, 0, FP_ActiveDoc);
  if (!doc) return cells;
  std::vector<CellRange> ranges;
  if (wholeTables) {
    F_UIntsT tables = {0, nullptr};
    hb_GetTablesInSelection(doc, &tables, insertion);
    for (UIntT i = 0; i < tables.len; ++i)
      ranges.push_back({tables.val[i], F_ApiGetId(doc, tables.val[i], FP_FirstRowInTbl),
                        F_ApiGetId(doc, tables.val[i], FP_LastRowInTbl), 0, INT_MAX});
    hb_UIntsFree(&tables);
  } else if (F_ObjHandleT table = hb_GetSelectedTableObject(doc, insertion, FO_Tbl)) {
    if (!hb_GetSelectedTableObject(doc, 0, FO_Cell)) {
      F_ObjHandleT cell = hb_GetSelectedTableObject(doc, insertion, FO_Cell);
      F_ObjHandleT row = cell ? F_ApiGetId(doc, cell, FP_CellRow) : 0;
      IntT column = cell ? F_ApiGetInt(doc, cell, FP_CellColNum) : 0;
      if (row) ranges.push_back({table, row, row, column, column});
    } else {
      ranges.push_back({table, F_ApiGetId(doc, table, FP_TopRowSelection),
                        F_ApiGetId(doc, table, FP_BottomRowSelection), F_ApiGetInt(doc, table, FP_LeftColNum),
                        F_ApiGetInt(doc, table, FP_RightColNum)});
    }
  }
  if (ranges.empty()) return cells;
  if (count) *count = wholeTables ? static_cast<IntT>(ranges.size()) : 1;
  for (const CellRange &r : ranges) {
    for (F_ObjHandleT row = r.top; row; row = F_ApiGetId(doc, row, FP_NextRowInTbl)) {
      for (F_ObjHandleT c = F_ApiGetId(doc, row, FP_FirstCellInRow); c;
           c = F_ApiGetId(doc, c, FP_NextCellInRow)) {
        IntT column = F_ApiGetInt(doc, c, FP_CellColNum);
        if (column >= r.left && column <= r.right) hb_UIntsPush(&cells, c);
      }
      if (row == r.bottom) break;
    }
  }
  return cells;
}

/*
 * Return a new list of the column numbers (from 1) of the selected cells
 * (hb_GetSelectedCellsEx) of one row: up to the first cell whose column repeats
 * the first cell's. OUT: `count` (optional) gets their number. The caller
 * releases the list with hb_UIntsFree.
 */
F_UIntsT hb_GetSelectedColumnNumbers(F_ObjHandleT doc, IntT wholeTables, IntT insertion, IntT *count) {
  F_UIntsT columns = {0, nullptr};
  F_UIntsT cells = hb_GetSelectedCellsEx(doc, wholeTables, insertion, nullptr);
  if (!doc) doc = F_ApiGetId(0, 0, FP_ActiveDoc);
  IntT first = -1;
  for (UIntT i = 0; i < cells.len; ++i) {
    IntT column = F_ApiGetInt(doc, cells.val[i], FP_CellColNum);
    if (i > 0 && column == first) break;
    if (i == 0) first = column;
    hb_UIntsPush(&columns, static_cast<UIntT>(column + 1));
  }
  hb_UIntsFree(&cells);
  if (count) *count = static_cast<IntT>(columns.len);
  return columns;
}

/* ---------------------------------------------------------------- rows */

/*
 * Return the last cell of a row (row 0: the row of `cell`); 0 when the object
 * is no row, or for document 0.
 */
F_ObjHandleT hb_GetLastCellOfRow(F_ObjHandleT doc, F_ObjHandleT row, F_ObjHandleT cell) {
  if (!doc) return 0;
  if (!row && cell) row = F_ApiGetId(doc, cell, FP_CellRow);
  if (!row || FO_KindOf(row) != FO_Row) return 0;
  F_ObjHandleT last = 0;
  for (F_ObjHandleT c = F_ApiGetId(doc, row, FP_FirstCellInRow); c; c = F_ApiGetId(doc, c, FP_NextCellInRow))
    last = c;
  return last;
}

/* Return the number of cells of a row (row 0: the object of `rowElement`). */
IntT hb_CountCellsInRow(F_ObjHandleT doc, F_ObjHandleT rowElement, F_ObjHandleT row) {
  if (!doc) return 0;
  if (!row && rowElement) row = F_ApiGetId(doc, rowElement, FP_Object);
  IntT n = 0;
  for (F_ObjHandleT c = row ? F_ApiGetId(doc, row, FP_FirstCellInRow) : 0; c;
       c = F_ApiGetId(doc, c, FP_NextCellInRow))
    ++n;
  return n;
}

/*
 * Return the n-th row (from 1) of a table counting only rows of `rowType`
 * (FV_Row...; negative: any); 0 when there is none.
 */
F_ObjHandleT hb_GetNthRowOfType(F_ObjHandleT doc, F_ObjHandleT table, IntT n, IntT rowType) {
  if (!doc || !table || n < 1) return 0;
  for (F_ObjHandleT r = F_ApiGetId(doc, table, FP_FirstRowInTbl); r; r = F_ApiGetId(doc, r, FP_NextRowInTbl))
    if ((rowType < 0 || F_ApiGetInt(doc, r, FP_RowType) == rowType) && --n == 0) return r;
  return 0;
}

/*
 * Return the position (from 1) of a row among the rows of its table of
 * `rowType` (negative: any); 0 when the row is not of that type or has no table.
 */
IntT hb_GetRowPositionOfType(F_ObjHandleT doc, F_ObjHandleT row, IntT rowType) {
  F_ObjHandleT table = doc && row ? F_ApiGetId(doc, row, FP_RowTbl) : 0;
  if (!table || (rowType >= 0 && F_ApiGetInt(doc, row, FP_RowType) != rowType)) return 0;
  IntT position = 0;
  for (F_ObjHandleT r = F_ApiGetId(doc, table, FP_FirstRowInTbl); r;
       r = F_ApiGetId(doc, r, FP_NextRowInTbl)) {
    if (rowType < 0 || F_ApiGetInt(doc, r, FP_RowType) == rowType) ++position;
    if (r == row) return position;
  }
  return 0;
}
