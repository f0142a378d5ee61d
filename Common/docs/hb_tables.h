/*
 * Tables: the cells of the user's table selection. Every returned list is new
 * and belongs to the caller.
 */
#ifndef HB_TABLES_H
#define HB_TABLES_H

#include <fdk/fdk.h>

#include "hb_globals.h"

F_UIntsT hb_GetSelectedCells(F_ObjHandleT doc, F_ObjHandleT table);

#endif /* HB_TABLES_H */
