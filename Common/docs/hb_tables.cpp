/*
 * Tables: reading the user's table selection.
 */
#include "hb_tables.h"

#include "hb_lists.h"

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
