/*
 * Tables: reading the user's table selection, and finding the table, row or
 * cell around a paragraph or an element.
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
