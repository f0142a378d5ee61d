/*
 * What the translation sources share; not part of the library's interface:
 * callers use hb_translate.h. The table reading works on the host's tables;
 * finding a table by its title or format tag, adding rows, writing cells,
 * copying and rewriting paragraphs and applying character formats go through
 * the library's table and paragraph routines.
 */
#ifndef HB_TRANSLATE_INTERNAL_H
#define HB_TRANSLATE_INTERNAL_H

#include <fdk/fdk.h>

#include "hb_globals.h"

/* ---- Messages */
void hb_TrCopyCut(char *buffer, UIntT size, ConStringT text);

/* ---- Reading tables and paragraphs */
F_ObjHandleT hb_TrRowCell(F_ObjHandleT doc, F_ObjHandleT row, IntT column);
F_ObjHandleT hb_TrFindBodyRow(F_ObjHandleT doc, F_ObjHandleT table, ConStringT text);
F_ObjHandleT hb_TrLastPgfOfMainFlow(F_ObjHandleT doc);
void hb_TrCloseDoc(F_ObjHandleT doc);

/* ---- Waiting for the table and paragraph routines */
F_ObjHandleT hb_TrFindTable(F_ObjHandleT doc, ConStringT title, ConStringT tag);
F_ObjHandleT hb_TrTablePgf(F_ObjHandleT doc, F_ObjHandleT table);
F_ObjHandleT hb_TrTableInPgf(F_ObjHandleT doc, F_ObjHandleT pgf);
F_ObjHandleT hb_TrCopyPgfAfter(F_ObjHandleT doc, F_ObjHandleT source, F_ObjHandleT after);
IntT hb_TrReplacePgfText(F_ObjHandleT doc, F_ObjHandleT pgf, ConStringT text);
F_ObjHandleT hb_TrAddRowAtEnd(F_ObjHandleT doc, F_ObjHandleT table);
IntT hb_TrSetCellText(F_ObjHandleT doc, F_ObjHandleT cell, ConStringT text);
IntT hb_TrApplyCharFormat(F_ObjHandleT doc, F_ObjHandleT pgf, ConStringT format);

#endif /* HB_TRANSLATE_INTERNAL_H */
