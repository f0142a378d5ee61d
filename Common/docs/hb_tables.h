/*
 * Tables: finding tables by title or cell text, the cells of the user's table
 * selection, the table, row or cell that encloses a paragraph or an element,
 * rows by type and position, and reading, writing and adding cells and rows.
 * Every returned string or list is new and belongs to the caller.
 */
#ifndef HB_TABLES_H
#define HB_TABLES_H

#include <fdk/fdk.h>

#include "hb_globals.h"

/* The most bytes of a title or cell text the table searches compare. */
#define hb_TABLE_TEXT_MAX 100

/* ---- Finding tables */
F_ObjHandleT hb_FindTable(F_ObjHandleT doc, ConStringT title, ConStringT tag, IntT caseSensitive);
F_StringsT hb_GetTableTitlesByTag(F_ObjHandleT doc, ConStringT tag, IntT caseSensitive);
F_ObjHandleT hb_FindTableByCellText(F_ObjHandleT doc, ConStringT text, IntT column, ConStringT tag,
                                    IntT caseSensitive, F_ObjHandleT *row);
F_ObjHandleT hb_FindTableInPgf(F_ObjHandleT doc, F_ObjHandleT pgf);

/* ---- Selections */
F_UIntsT hb_GetSelectedCells(F_ObjHandleT doc, F_ObjHandleT table);
F_ObjHandleT hb_GetSelectedTableObject(F_ObjHandleT doc, IntT insertion, IntT kind);
F_ObjHandleT hb_GetTablesInSelection(F_ObjHandleT doc, F_UIntsT *tables, IntT insertion);
F_UIntsT hb_GetSelectedCellsEx(F_ObjHandleT doc, IntT wholeTables, IntT insertion, IntT *count);
F_UIntsT hb_GetSelectedColumnNumbers(F_ObjHandleT doc, IntT wholeTables, IntT insertion, IntT *count);
F_ObjHandleT hb_GetEnclosingTableObject(F_ObjHandleT doc, F_ObjHandleT object, IntT kind);

/* ---- Rows and cells */
F_ObjHandleT hb_GetLastCellOfRow(F_ObjHandleT doc, F_ObjHandleT row, F_ObjHandleT cell);
IntT hb_CountCellsInRow(F_ObjHandleT doc, F_ObjHandleT rowElement, F_ObjHandleT row);
F_ObjHandleT hb_GetNthRowOfType(F_ObjHandleT doc, F_ObjHandleT table, IntT n, IntT rowType);
IntT hb_GetRowPositionOfType(F_ObjHandleT doc, F_ObjHandleT row, IntT rowType);
F_ObjHandleT hb_GetCell(F_ObjHandleT doc, F_ObjHandleT table, F_ObjHandleT tableElement, F_ObjHandleT row,
                        F_ObjHandleT rowElement, F_ObjHandleT cellElement, IntT rowNumber, IntT cellNumber);
F_ObjHandleT hb_FindTableRowByCellText(F_ObjHandleT doc, F_ObjHandleT table, IntT cellNumber, ConStringT text,
                                       IntT caseSensitive, IntT rowType);

/* ---- Cell text and rows */
StringT hb_GetCellText(F_ObjHandleT doc, F_ObjHandleT row, IntT cellNumber, F_ObjHandleT cell,
                       F_ObjHandleT cellElement, IntT trim);
F_StringsT hb_GetCellPgfTexts(F_ObjHandleT doc, F_ObjHandleT row, IntT cellNumber, F_ObjHandleT cell,
                              F_ObjHandleT cellElement, IntT keepEmpty, IntT trim);
StringT hb_GetCellTextJoined(F_ObjHandleT doc, F_ObjHandleT row, IntT cellNumber, F_ObjHandleT cell,
                             F_ObjHandleT cellElement, IntT keepEmpty, IntT trim);
F_ObjHandleT hb_SetCellText(F_ObjHandleT doc, F_ObjHandleT table, F_ObjHandleT cell, IntT rowNumber,
                            IntT cellNumber, ConStringT text, IntT number);
F_ObjHandleT hb_ClearCell(F_ObjHandleT doc, F_ObjHandleT table, F_ObjHandleT row, F_ObjHandleT cell,
                          IntT rowNumber, IntT cellNumber);
F_ObjHandleT hb_AddTableRows(F_ObjHandleT doc, F_ObjHandleT table, IntT atTop, IntT count);

#endif /* HB_TABLES_H */
