/*
 * Table cells and rows: finding a cell by its row and number, reading the text
 * of a cell's paragraphs, replacing or clearing it, and adding rows. Rows and
 * cells are counted from 1 here, as the callers count them.
 */
#include <string>

#include "hb_lists.h"
#include "hb_paragraphs.h"
#include "hb_strings.h"
#include "hb_tables.h"

/*
 * Return the cell of `row` at `cellNumber` (from 1; 1 or less: the first), or
 * 0 when the row has fewer cells.
 */
static F_ObjHandleT nthCell(F_ObjHandleT doc, F_ObjHandleT row, IntT cellNumber) {
  F_ObjHandleT cell = row ? F_ApiGetId(doc, row, FP_FirstCellInRow) : 0;
  for (IntT i = 1; cell && i < cellNumber; ++i) cell = F_ApiGetId(doc, cell, FP_NextCellInRow);
  return cell;
}

/*
 * Return a cell: the object of `cellElement` when given; else cell
 * `cellNumber` of the row (the object of `rowElement`, or `row`, or else body
 * row `rowNumber` of the table, which is the object of `tableElement` or
 * `table`). Without a cell element a table is needed, also with a row given:
 * 0 when there is no such cell or no table.
 */
F_ObjHandleT hb_GetCell(F_ObjHandleT doc, F_ObjHandleT table, F_ObjHandleT tableElement, F_ObjHandleT row,
                        F_ObjHandleT rowElement, F_ObjHandleT cellElement, IntT rowNumber, IntT cellNumber) {
  if (!doc) return 0;
  if (cellElement) return F_ApiGetId(doc, cellElement, FP_Object);
  if (tableElement) table = F_ApiGetId(doc, tableElement, FP_Object);
  if (rowElement) row = F_ApiGetId(doc, rowElement, FP_Object);
  if (!table) return 0;
  if (!row) row = hb_GetNthRowOfType(doc, table, rowNumber, FV_RowBody);
  return row ? nthCell(doc, row, cellNumber) : 0;
}

/*
 * Return a new string with the text of a cell's first paragraph, trimmed with
 * `trim`. The cell is `cell` when given, else cell `cellNumber` (from 1) of
 * `row` when both are given, else the object of `cellElement`. "" when there
 * is no cell or it has no paragraph. The caller releases it with hb_StrFree.
 */
StringT hb_GetCellText(F_ObjHandleT doc, F_ObjHandleT row, IntT cellNumber, F_ObjHandleT cell,
                       F_ObjHandleT cellElement, IntT trim) {
  if (!doc) return hb_StrNew("");
  if (!cell && row && cellNumber > 0) {
    cell = nthCell(doc, row, cellNumber);
  } else if (!cell && cellElement) {
    cell = F_ApiGetId(doc, cellElement, FP_Object);
  }
  F_ObjHandleT pgf = cell ? F_ApiGetId(doc, cell, FP_FirstPgf) : 0;
  return pgf ? hb_GetPgfText(doc, pgf, -1, 0, trim) : hb_StrNew("");
}

/*
 * Return a new list of the texts of all paragraphs of a cell, in order; empty
 * texts only with `keepEmpty`, each trimmed with `trim`. The cell is cell
 * `cellNumber` (from 1) of `row` whenever both are given, else `cell`, else
 * the object of `cellElement`. Empty when there is no cell. The caller
 * releases it with hb_StringsFree.
 */
F_StringsT hb_GetCellPgfTexts(F_ObjHandleT doc, F_ObjHandleT row, IntT cellNumber, F_ObjHandleT cell,
                              F_ObjHandleT cellElement, IntT keepEmpty, IntT trim) {
  F_StringsT texts = {0, nullptr};
  if (!doc) return texts;
  if (row && cellNumber > 0) {
    cell = nthCell(doc, row, cellNumber);
  } else if (!cell && cellElement) {
    cell = F_ApiGetId(doc, cellElement, FP_Object);
  }
  for (F_ObjHandleT pgf = cell ? F_ApiGetId(doc, cell, FP_FirstPgf) : 0; pgf;
       pgf = F_ApiGetId(doc, pgf, FP_NextPgfInFlow)) {
    StringT text = hb_GetPgfText(doc, pgf, -1, 0, trim);
    if (keepEmpty || !hb_StrIsEmpty(text)) hb_StringsAppend(&texts, text);
    hb_StrFree(&text);
  }
  return texts;
}

/*
 * Return a new string with the texts of hb_GetCellPgfTexts joined by "\n".
 * The caller releases it with hb_StrFree.
 */
StringT hb_GetCellTextJoined(F_ObjHandleT doc, F_ObjHandleT row, IntT cellNumber, F_ObjHandleT cell,
                             F_ObjHandleT cellElement, IntT keepEmpty, IntT trim) {
  F_StringsT texts = hb_GetCellPgfTexts(doc, row, cellNumber, cell, cellElement, keepEmpty, trim);
  StringT joined = hb_StringsToText(&texts, "\n");
  hb_StringsFree(&texts);
  return joined;
}

/*
 * Return the first row of the table, among rows of `rowType` (negative: any),
 * whose cell `cellNumber` (from 1) holds `text` (byte for byte, or ignoring
 * case without `caseSensitive`); 0 when none.
 */
F_ObjHandleT hb_FindTableRowByCellText(F_ObjHandleT doc, F_ObjHandleT table, IntT cellNumber, ConStringT text,
                                       IntT caseSensitive, IntT rowType) {
  if (!doc || !table) return 0;
  ConStringT wanted = text ? text : "";
  for (F_ObjHandleT r = F_ApiGetId(doc, table, FP_FirstRowInTbl); r;
       r = F_ApiGetId(doc, r, FP_NextRowInTbl)) {
    if (rowType >= 0 && F_ApiGetInt(doc, r, FP_RowType) != rowType) continue;
    StringT have = hb_GetCellText(doc, r, cellNumber, 0, 0, 0);
    IntT same = caseSensitive ? hb_StrEqual(have, wanted) : hb_StrIEqual(have, wanted);
    hb_StrFree(&have);
    if (same) return r;
  }
  return 0;
}

/*
 * Return the cell given, or cell `cellNumber` of row `rowNumber` of the table
 * (both from 1, over all rows whatever their type); 0 when there is none.
 */
static F_ObjHandleT cellAt(F_ObjHandleT doc, F_ObjHandleT table, F_ObjHandleT cell, IntT rowNumber,
                           IntT cellNumber) {
  if (cell) return cell;
  F_ObjHandleT row = hb_GetNthRowOfType(doc, table, rowNumber, -1);
  return row && cellNumber > 0 ? nthCell(doc, row, cellNumber) : 0;
}

/*
 * Replace the text of a cell's first paragraph by `text`, or by `number` in
 * decimal when `text` is empty. The cell is `cell`, or cell `cellNumber` of
 * row `rowNumber` of the table (both from 1, over all rows). Returns that
 * paragraph, or 0 when there is no cell or paragraph or the host refuses.
 */
F_ObjHandleT hb_SetCellText(F_ObjHandleT doc, F_ObjHandleT table, F_ObjHandleT cell, IntT rowNumber,
                            IntT cellNumber, ConStringT text, IntT number) {
  if (!doc) return 0;
  cell = cellAt(doc, table, cell, rowNumber, cellNumber);
  F_ObjHandleT pgf = cell ? F_ApiGetId(doc, cell, FP_FirstPgf) : 0;
  return pgf && hb_ReplacePgfText(doc, pgf, text, number) ? pgf : 0;
}

/*
 * Clear all text of a cell (given, or hb_GetCell of the table, row, body row
 * number and cell number) by selecting it from its first paragraph to the end
 * of its last one and clearing the selection. Returns the cell, 0 when there is
 * none.
 */
F_ObjHandleT hb_ClearCell(F_ObjHandleT doc, F_ObjHandleT table, F_ObjHandleT row, F_ObjHandleT cell,
                          IntT rowNumber, IntT cellNumber) {
  if (!doc) return 0;
  if (!cell) cell = hb_GetCell(doc, table, 0, row, 0, 0, rowNumber, cellNumber);
  F_ObjHandleT first = cell ? F_ApiGetId(doc, cell, FP_FirstPgf) : 0;
  if (!first) return cell;
  F_ObjHandleT last = first;
  for (F_ObjHandleT p = first; p; p = F_ApiGetId(doc, p, FP_NextPgfInFlow)) last = p;
  F_TextRangeT all{{first, 0}, {last, FV_OBJ_END_OFFSET}};
  F_ApiSetTextRange(doc, doc, FP_TextSelection, &all);
  F_ApiClear(doc, 0);
  return cell;
}

/*
 * Add `count` empty rows to the table: above its first row (the first one;
 * each further one below the new first row) with `atTop` 1, else each below
 * the table's last row. Returns the table's first row (`atTop` 1) or last row
 * as it is after the first row is added; 0 when doc or table is 0, `count` is
 * 0 or less, or the host refuses the first row.
 */
F_ObjHandleT hb_AddTableRows(F_ObjHandleT doc, F_ObjHandleT table, IntT atTop, IntT count) {
  if (!doc || !table || count <= 0) return 0;
  F_ObjHandleT result = 0;
  for (IntT i = 0; i < count; ++i) {
    IntT done = FE_Success;
    if (atTop == 1) {
      F_ObjHandleT ref = i == 0 ? F_ApiGetId(doc, table, FP_FirstRowInTbl) : result;
      done = F_ApiAddRows(doc, ref, i == 0 ? FV_Above : FV_Below, 1);
    } else {
      done = F_ApiAddRows(doc, F_ApiGetId(doc, table, FP_LastRowInTbl), FV_Below, 1);
    }
    if (i == 0) {
      if (done != FE_Success) return 0;
      result = F_ApiGetId(doc, table, atTop == 1 ? FP_FirstRowInTbl : FP_LastRowInTbl);
    }
  }
  return result;
}
