/*
 * Tables: the cells of the user's table selection, and the table, row or cell
 * that encloses a paragraph or an element. Every returned list is new and
 * belongs to the caller.
 */
#ifndef HB_TABLES_H
#define HB_TABLES_H

#include <fdk/fdk.h>

#include "hb_globals.h"

F_UIntsT hb_GetSelectedCells(F_ObjHandleT doc, F_ObjHandleT table);
F_ObjHandleT hb_GetEnclosingTableObject(F_ObjHandleT doc, F_ObjHandleT object, IntT kind);

#endif /* HB_TABLES_H */
