/*
 * Tables: reading the user's table selection.
 */
#include "hb_tables.h"

#include "hb_lists.h"

/* Document: the selected table. Table: top and bottom selected rows, left and
 * right selected columns.
 * Row: next row, first cell. Cell: next cell, column number (from 0). */
#define PROP_SELECTED_TABLE 129
#define PROP_TOP_SELECTED_ROW 1341
#define PROP_BOTTOM_SELECTED_ROW 1342
#define PROP_LEFT_SELECTED_COLUMN 1343
#define PROP_RIGHT_SELECTED_COLUMN 1344
#define PROP_NEXT_ROW 1245
#define PROP_FIRST_CELL 1247
#define PROP_NEXT_CELL 1202
#define PROP_CELL_COLUMN 1205

/*
 * Return a new list of the selected cells of `table` (0: the document's
 * selected table), row by row from the top selected row to the bottom one, each
 * row's cells whose column lies between the left and right selected columns.
 * Empty without a table or a selection in it.
 */
F_UIntsT hb_GetSelectedCells(F_ObjHandleT doc, F_ObjHandleT table) {
  F_UIntsT cells = {0, nullptr};
  if (!table && doc) table = F_ApiGetId(0, doc, PROP_SELECTED_TABLE);
  if (!doc || !table) return cells;
  F_ObjHandleT top = F_ApiGetId(doc, table, PROP_TOP_SELECTED_ROW);
  F_ObjHandleT bottom = F_ApiGetId(doc, table, PROP_BOTTOM_SELECTED_ROW);
  IntT left = F_ApiGetInt(doc, table, PROP_LEFT_SELECTED_COLUMN);
  IntT right = F_ApiGetInt(doc, table, PROP_RIGHT_SELECTED_COLUMN);
  for (F_ObjHandleT row = top; row; row = F_ApiGetId(doc, row, PROP_NEXT_ROW)) {
    for (F_ObjHandleT cell = F_ApiGetId(doc, row, PROP_FIRST_CELL); cell; cell = F_ApiGetId(doc, cell, PROP_NEXT_CELL)) {
      IntT column = F_ApiGetInt(doc, cell, PROP_CELL_COLUMN);
      if (column >= left && column <= right) hb_UIntsPush(&cells, cell);
    }
    if (row == bottom) break;
  }
  return cells;
}
