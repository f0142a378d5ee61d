/*
 * Tables and paragraphs of language documents (see hb_translate_internal.h):
 * reading rows, cells and paragraph texts through the host's table properties,
 * and finding, copying and filling tables and paragraphs through the library's
 * table and paragraph routines (one call each).
 */
#include "hb_translate_internal.h"

#include <string>

#include "hb_formats.h"
#include "hb_lists.h"
#include "hb_paragraphs.h"
#include "hb_strings.h"
#include "hb_tables.h"

/* ---------------------------------------------------------------- reading */

/* Return the cell of a row at `column` (from 0), or 0 when the row has fewer. */
F_ObjHandleT hb_TrRowCell(F_ObjHandleT doc, F_ObjHandleT row, IntT column) {
  F_ObjHandleT cell = row ? F_ApiGetId(doc, row, FP_FirstCellInRow) : 0;
  for (IntT i = 0; cell && i < column; ++i) cell = F_ApiGetId(doc, cell, FP_NextCellInRow);
  return cell;
}

/*
 * Return the first body row of the table whose first cell's text equals
 * `text` (case-folded); 0 when none.
 */
F_ObjHandleT hb_TrFindBodyRow(F_ObjHandleT doc, F_ObjHandleT table, ConStringT text) {
  for (F_ObjHandleT row = table ? F_ApiGetId(doc, table, FP_FirstRowInTbl) : 0; row;
       row = F_ApiGetId(doc, row, FP_NextRowInTbl)) {
    if (F_ApiGetInt(doc, row, FP_RowType) != FV_RowBody) continue;
    StringT first = hb_GetCellText(doc, row, 1, 0, 0, 0);
    bool same = hb_StrIEqual(first, text);
    hb_StrFree(&first);
    if (same) return row;
  }
  return 0;
}

/* Return the last paragraph of the document's main flow, or 0. */
F_ObjHandleT hb_TrLastPgfOfMainFlow(F_ObjHandleT doc) {
  F_ObjHandleT flow = doc ? F_ApiGetId(0, doc, FP_MainFlowInDoc) : 0;
  F_ObjHandleT frame = flow ? F_ApiGetId(doc, flow, FP_FirstTextFrameInFlow) : 0;
  F_ObjHandleT pgf = frame ? F_ApiGetId(doc, frame, FP_FirstPgf) : 0;
  for (F_ObjHandleT next = pgf; next; next = F_ApiGetId(doc, next, FP_NextPgfInFlow)) pgf = next;
  return pgf;
}

/*
 * Close a language document this layer opened, without saving: it reads them
 * and never changes them.
 */
void hb_TrCloseDoc(F_ObjHandleT doc) {
  if (doc) F_ApiClose(doc, FF_CLOSE_MODIFIED);
}

/* ---------------------------------------------------------------- tables */

/*
 * Return the first table of the document whose title text equals `title` and
 * whose format tag equals `tag` (case-folded; an empty criterion matches any);
 * 0 when none.
 */
F_ObjHandleT hb_TrFindTable(F_ObjHandleT doc, ConStringT title, ConStringT tag) {
  return hb_FindTable(doc, title, tag, 0);
}

/* Return the paragraph that holds the table's anchor, or 0. */
F_ObjHandleT hb_TrTablePgf(F_ObjHandleT doc, F_ObjHandleT table) {
  if (!doc || !table) return 0;
  return F_ApiGetTextLoc(doc, table, FP_AnchorLocation).objId;
}

/* Return the first table anchored in the paragraph, or 0. */
F_ObjHandleT hb_TrTableInPgf(F_ObjHandleT doc, F_ObjHandleT pgf) { return hb_FindTableInPgf(doc, pgf); }

/* Replace the whole text of a paragraph by `text`; 1 when done, else 0. */
IntT hb_TrReplacePgfText(F_ObjHandleT doc, F_ObjHandleT pgf, ConStringT text) {
  return hb_ReplacePgfText(doc, pgf, text, 0);
}

/* Add one row after the table's last row and return it, or 0. */
F_ObjHandleT hb_TrAddRowAtEnd(F_ObjHandleT doc, F_ObjHandleT table) {
  return hb_AddTableRows(doc, table, 0, 1);
}

/* Replace the text of a cell's first paragraph by `text`; 1 when done, else 0. */
IntT hb_TrSetCellText(F_ObjHandleT doc, F_ObjHandleT cell, ConStringT text) {
  return hb_SetCellText(doc, 0, cell, 0, 0, text, 0) ? 1 : 0;
}

/*
 * Copy the paragraph `source` into a new paragraph after `after`, both of the
 * document; returns the new paragraph, or 0.
 */
F_ObjHandleT hb_TrCopyPgfAfter(F_ObjHandleT doc, F_ObjHandleT source, F_ObjHandleT after) {
  return hb_CopyParagraph(doc, source, doc, after, 2);
}

/* Apply the named character format to the whole paragraph; 1 when done, else 0. */
IntT hb_TrApplyCharFormat(F_ObjHandleT doc, F_ObjHandleT pgf, ConStringT format) {
  return hb_ApplyCharFormatToPgf(doc, pgf, format);
}
